#include "audio/synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <complex>
#include <numbers>

#include "maths/maths.h"

namespace audio {

namespace {

constexpr double kEndGain = 0.001;     // every voice decays to this absolute loudness
constexpr double kMinToneHz = 20;      // the lowest end of a tone sweep
constexpr double kFilterQDb = 1;       // the Web Audio biquad's default Q
constexpr double kRangesPerOctave = 3; // wavetable ranges, as Chromium cuts them
constexpr size_t kVoiceReserve = 256;
// A drained noise voice lets its filter ring out; below this its output is far under any output's LSB.
constexpr double kRingOut = 1e-12;

// Chromium's table size for a rate: shorter tables at low rates, longer at very high ones.
int tableSizeFor(int rate) { return rate <= 24000 ? 2048 : rate <= 88200 ? 4096 : 16384; }

// In-place inverse DFT (no scaling), n a power of two.
void inverseFft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = 2 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> w(maths::cos(ang), maths::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

// One band-limited table per range of a wave whose sine coefficients are b(n). All tables share the
// scale that brings the fullest one's peak to 1, as Web Audio normalises a periodic wave.
std::vector<float> buildTables(int size, int ranges, double (*b)(int)) {
  const int maxPartials = size / 2;
  std::vector<float> out(static_cast<size_t>(ranges) * (size + 1));
  std::vector<std::complex<double>> bins(size);
  double scale = 1;
  for (int r = 0; r < ranges; ++r) {
    const int partials = static_cast<int>(maxPartials * maths::pow(2.0, -r / kRangesPerOctave));
    std::fill(bins.begin(), bins.end(), 0);
    for (int n = 1; n < partials; ++n) bins[n] = b(n);
    inverseFft(bins); // the imaginary part is sum b(n) sin(2 pi n k / size)
    float* t = &out[static_cast<size_t>(r) * (size + 1)];
    for (int k = 0; k < size; ++k) t[k] = static_cast<float>(bins[k].imag());
    if (r == 0) {
      float peak = 0;
      for (int k = 0; k < size; ++k) peak = std::max(peak, std::abs(t[k]));
      if (peak > 0) scale = 1 / peak;
    }
    for (int k = 0; k < size; ++k) t[k] = static_cast<float>(t[k] * scale);
    t[size] = t[0];
  }
  return out;
}

double squareCoefficient(int n) { return n % 2 ? 4 / (n * std::numbers::pi) : 0; }
double sawtoothCoefficient(int n) { return (n % 2 ? 2 : -2) / (n * std::numbers::pi); }

// A value ramping exponentially from v0 towards v1 over `frames`: its value `elapsed` frames in and
// the factor per frame. Web Audio holds v0 when the ramp cannot be exponential.
void ramp(double v0, double v1, double frames, double elapsed, double& value, double& step) {
  if (v0 * v1 <= 0 || !(frames > 0)) {
    value = v0;
    step = 1;
    return;
  }
  value = v0 * maths::pow(v1 / v0, elapsed / frames);
  step = maths::pow(v1 / v0, 1 / frames);
}

} // namespace

Biquad lowpassCoefficients(double cutoffHz, double qDb, double sampleRate) {
  const double c = std::clamp(cutoffHz / (sampleRate / 2), 0.0, 1.0);
  if (c == 1) return {1, 0, 0, 0, 0};
  if (c == 0) return {0, 0, 0, 0, 0};
  const double w0 = std::numbers::pi * c;
  const double alpha = maths::sin(w0) / (2 * maths::pow(10.0, qDb / 20));
  const double cw = maths::cos(w0);
  const double a0 = 1 + alpha;
  return {(1 - cw) / 2 / a0, (1 - cw) / a0, (1 - cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

Synth::Synth(int sampleRate, uint64_t seed) : rate_(sampleRate), rng_(seed) {
  assert(sampleRate > 0);
  nbuf_.resize(static_cast<size_t>(rate_));
  // k / 2^23 - 1 for k < 2^24 is exact in a float, so no sample rounds up to 1
  for (float& s : nbuf_) s = static_cast<float>(static_cast<double>(rng_.bits() >> 40) * 0x1.0p-23 - 1);

  tableSize_ = tableSizeFor(rate_);
  ranges_ = static_cast<int>(std::lround(kRangesPerOctave * maths::log2(tableSize_)));
  lowestFundamental_ = (rate_ / 2.0) / (tableSize_ / 2);
  square_ = buildTables(tableSize_, ranges_, squareCoefficient);
  sawtooth_ = buildTables(tableSize_, ranges_, sawtoothCoefficient);

  pending_.reserve(kVoiceReserve);
  incoming_.reserve(kVoiceReserve);
  active_.reserve(kVoiceReserve);
}

void Synth::noise(double dur, double freq, double vol) {
  Voice v;
  v.isNoise = true;
  v.f0 = freq;
  v.vol = vol;
  v.durFrames = dur * rate_;
  v.pos = static_cast<uint32_t>(rng_.unit() * 0.5 * rate_);
  v.bq = lowpassCoefficients(freq, kFilterQDb, rate_);
  add(v);
}

void Synth::tone(Wave w, double f0, double f1, double dur, double vol) {
  Voice v;
  v.shape = w;
  v.f0 = f0;
  v.f1 = std::max(kMinToneHz, f1);
  v.vol = vol;
  v.durFrames = dur * rate_;
  add(v);
}

void Synth::add(const Voice& proto) {
  Voice v = proto;
  v.startFrame = frames();
  // a frame sounds while its time is before t + dur; the tolerance keeps whole-frame durations whole
  const double count = v.durFrames > 0 ? std::ceil(std::min(v.durFrames, 1e15) - 1e-6) : 0;
  v.endFrame = v.startFrame + static_cast<uint64_t>(std::max(0.0, count));
  live_.fetch_add(1, std::memory_order_acq_rel);
  std::lock_guard lock(handover_);
  pending_.push_back(v);
}

// Picked up late, a voice starts at once from its beginning (phase 0, the buffer at its offset) but
// its ramps stay on absolute time, as a Web Audio source started in the past does.
void Synth::start(Voice& v, uint64_t frame) const {
  const double elapsed = static_cast<double>(frame - v.startFrame);
  ramp(v.vol, kEndGain, v.durFrames, elapsed, v.gain, v.gainStep);
  if (!v.isNoise) ramp(v.f0, v.f1, v.durFrames, elapsed, v.freq, v.freqStep);
  v.started = true;
}

float Synth::wave(Wave w, double phase, double freq) const {
  if (w == Wave::Sine) return static_cast<float>(maths::sin(2 * std::numbers::pi * phase));
  const std::vector<float>& tables = w == Wave::Square ? square_ : sawtooth_;
  // one range up from the fundamental's own, so the top partial stays under Nyquist
  const double ratio = freq != 0 ? std::abs(freq) / lowestFundamental_ : 0.5;
  const double pitch = std::clamp(1 + kRangesPerOctave * maths::log2(ratio), 0.0, ranges_ - 1.0);
  const int fuller = static_cast<int>(pitch);
  const int thinner = std::min(fuller + 1, ranges_ - 1);
  const double mix = pitch - fuller;
  const double at = phase * tableSize_;
  const int k = std::min(static_cast<int>(at), tableSize_ - 1);
  const double frac = at - k;
  const float* a = &tables[static_cast<size_t>(fuller) * (tableSize_ + 1) + k];
  const float* b = &tables[static_cast<size_t>(thinner) * (tableSize_ + 1) + k];
  const double sa = a[0] + frac * (a[1] - a[0]);
  const double sb = b[0] + frac * (b[1] - b[0]);
  return static_cast<float>(sa + mix * (sb - sa));
}

bool Synth::play(Voice& v, float* out, uint64_t from, uint64_t to) const {
  if (from >= v.endFrame) return false;
  if (!v.started) start(v, from);
  const uint64_t end = std::min(to, v.endFrame);
  float* o = out;
  double gain = v.gain;
  if (v.isNoise) {
    const Biquad q = v.bq;
    double x1 = v.x1, x2 = v.x2, y1 = v.y1, y2 = v.y2;
    for (uint64_t k = from; k < end; ++k) {
      double x = 0;
      if (v.pos < nbuf_.size())
        x = nbuf_[v.pos++];
      else if (!v.drained)
        v.drained = true;
      const double y = q.b0 * x + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      *o++ += static_cast<float>(y * gain);
      gain *= v.gainStep;
      if (v.drained && x1 == 0 && x2 == 0 && std::abs(y1) + std::abs(y2) < kRingOut) {
        v.endFrame = k + 1;
        break;
      }
    }
    v.x1 = x1, v.x2 = x2, v.y1 = y1, v.y2 = y2;
  } else {
    const double nyquist = rate_ / 2.0;
    double freq = v.freq, phase = v.phase;
    for (uint64_t k = from; k < end; ++k) {
      const double f = std::clamp(freq, -nyquist, nyquist);
      *o++ += static_cast<float>(wave(v.shape, phase, f) * gain);
      phase += f / rate_;
      phase -= std::floor(phase);
      gain *= v.gainStep;
      freq *= v.freqStep;
    }
    v.freq = freq;
    v.phase = phase;
  }
  v.gain = gain;
  return end < v.endFrame;
}

void Synth::render(float* out, int count) {
  if (count <= 0) return;
  std::fill(out, out + count, 0.0f);
  // never wait for the game thread: a voice missed now is picked up on the next call (a voice
  // never starts after the clock: it takes the clock's frame when it is asked for)
  if (handover_.try_lock()) {
    incoming_.swap(pending_);
    handover_.unlock();
    active_.insert(active_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
  }
  const uint64_t base = frames_.load(std::memory_order_relaxed);
  const uint64_t to = base + static_cast<uint64_t>(count);
  size_t kept = 0;
  for (Voice& v : active_) {
    if (play(v, out, base, to)) active_[kept++] = v;
  }
  const int released = static_cast<int>(active_.size() - kept);
  active_.resize(kept);

  const float m = static_cast<float>(master());
  if (m != 1)
    for (int i = 0; i < count; ++i) out[i] *= m;
  frames_.store(to, std::memory_order_release);
  if (released) live_.fetch_sub(released, std::memory_order_acq_rel);
}

} // namespace audio
