// The synthesiser: noise and tone voices with exponential ramps, mixed to one mono stream and
// clocked by the samples it renders. Pure standard C++; never the audio device or a platform library.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "sim/random.h"

namespace audio {

enum class Wave { Square, Sawtooth, Sine };

// A second-order section normalised by a0: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct Biquad {
  double b0, b1, b2, a1, a2;
};

// The low-pass coefficients as the Web Audio biquad computes them: Q in dB, the cut-off clamped to
// [0, Nyquist], pass-through at Nyquist and silence at 0.
Biquad lowpassCoefficients(double cutoffHz, double qDb, double sampleRate);

// Threads: noise, tone and setMaster come from one game thread, render from one audio thread (or the
// same thread, offline). Neither waits on the other: new voices are handed over under a lock that is
// held only for a push or a swap, and render skips the hand-over rather than wait for it.
class Synth {
public:
  // The noise buffer (one second at the rate) and the noise voices' start offsets come from `seed`.
  Synth(int sampleRate, uint64_t seed);
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  int sampleRate() const { return rate_; }
  // Frames rendered so far; the clock.
  uint64_t frames() const { return frames_.load(std::memory_order_acquire); }
  // The clock in seconds: frames rendered so far over the rate.
  double now() const { return static_cast<double>(frames()) / rate_; }

  // The noise buffer from a random point in its first half, low-passed at `freq`, loudness `vol`
  // falling exponentially to 0.001 at now + dur, where it stops. Not looped: it falls silent early
  // when the buffer runs out.
  void noise(double dur, double freq, double vol);
  // A band-limited oscillator sweeping exponentially from f0 to max(20, f1) over dur, its loudness
  // as for noise.
  void tone(Wave w, double f0, double f1, double dur, double vol);

  // The master gain over the whole mix; takes effect at the next render, on sounding voices too.
  void setMaster(double gain) { master_.store(gain, std::memory_order_relaxed); }
  double master() const { return master_.load(std::memory_order_relaxed); }

  // Mixes every voice into out (overwriting it) and advances the clock by `count` frames.
  // Allocates only when more voices sound at once than ever before.
  void render(float* out, int count);

  // Voices made and not yet released: sounding, or waiting to be picked up by render.
  int voices() const { return live_.load(std::memory_order_acquire); }
  const std::vector<float>& noiseBuffer() const { return nbuf_; }

private:
  struct Voice {
    bool isNoise = false;
    bool started = false; // render has picked it up
    bool drained = false; // a noise voice's buffer has run out
    Wave shape = Wave::Sine;
    uint64_t startFrame = 0, endFrame = 0; // sounds on frames [startFrame, endFrame)
    double durFrames = 0;
    double vol = 0, gain = 0, gainStep = 1;
    double f0 = 0, f1 = 0, freq = 0, freqStep = 1, phase = 0; // phase in periods
    uint32_t pos = 0;                                         // noise playhead, frames
    Biquad bq{};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  void add(const Voice& v);
  void start(Voice& v, uint64_t frame) const;
  // Mixes frames [from, to) of v into out, whose first sample is frame `from`; false once v has ended.
  bool play(Voice& v, float* out, uint64_t from, uint64_t to) const;
  float wave(Wave w, double phase, double freq) const;

  int rate_;
  sim::SplitMix rng_;
  std::vector<float> nbuf_;
  // The band-limited square and sawtooth: ranges_ tables of tableSize_ + 1 samples each (the last
  // repeats the first), table r keeping the partials below 2^(-r/3) of the first table's.
  int tableSize_ = 0, ranges_ = 0;
  double lowestFundamental_ = 0;
  std::vector<float> square_, sawtooth_;

  std::atomic<uint64_t> frames_{0};
  std::atomic<double> master_{1.0};
  std::atomic<int> live_{0};

  std::mutex handover_;
  std::vector<Voice> pending_;  // guarded by handover_
  std::vector<Voice> incoming_; // render's side of the swap
  std::vector<Voice> active_;   // render only
};

} // namespace audio
