// Random streams, the same on every machine; pure standard C++, never a platform library. Random
// is the rules' source behind rr; SplitMix a fixed-seed stream for what must repeat from its seed
// (the synthesiser's noise, the pictures paint-assets draws). The start-up painters use neither.
#pragma once

#include <cstdint>

namespace sim {

// splitmix64: the next draw of the stream kept in `state`; any state, 0 included, gives a
// full-period stream.
inline uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The top 53 bits of a draw as a double in [0, 1).
inline double unitInterval(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

// One splitmix64 stream: a copy goes on from the same point, so two copies draw the same numbers.
class SplitMix {
public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}

  uint64_t bits() { return splitmix64(state_); }
  // Uniform in [0, 1) (53 bits).
  double unit() { return unitInterval(bits()); }
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
  uint64_t state_;
};

class Random {
public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }

  void reseed(uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over the xorshift state
    for (uint64_t& s : s_) s = splitmix64(seed);
  }

  // Uniform in [0, 1) (xorshift128+, 53 bits).
  double next() {
    uint64_t s1 = s_[0];
    const uint64_t s0 = s_[1];
    s_[0] = s0;
    s1 ^= s1 << 23;
    s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return unitInterval(s_[1] + s0);
  }

private:
  uint64_t s_[2];
};

} // namespace sim
