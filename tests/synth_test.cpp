#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/effects.h"
#include "audio/synth.h"

namespace {

constexpr int kRate = 48000;
constexpr uint64_t kSeed = 7;

std::vector<float> renderFor(audio::Synth& s, double seconds, int block = 256) {
  std::vector<float> out(static_cast<size_t>(std::lround(seconds * s.sampleRate())));
  for (size_t i = 0; i < out.size(); i += block)
    s.render(&out[i], static_cast<int>(std::min<size_t>(block, out.size() - i)));
  return out;
}

// The index of the last sample that is not exactly zero, or -1.
long lastNonZero(const std::vector<float>& x) {
  for (long i = static_cast<long>(x.size()) - 1; i >= 0; --i)
    if (x[i] != 0) return i;
  return -1;
}

double peakOf(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
  double p = 0;
  for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(double(x[i])));
  return p;
}

// Power at `hz` of the Hann-windowed x[from, from + n).
double powerAt(const std::vector<float>& x, size_t from, size_t n, double hz) {
  const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * hz / kRate);
  std::complex<double> rot = 1, sum = 0;
  for (size_t i = 0; i < n; ++i, rot *= step) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n));
    sum += w * double(x[from + i]) * rot;
  }
  return std::norm(sum);
}

// Mean power over the DFT bins in [lo, hi] Hz, averaged over half-overlapping windows of x[0, len).
double bandPower(const std::vector<float>& x, size_t len, double lo, double hi) {
  constexpr size_t kWin = 2048;
  const double binHz = double(kRate) / kWin;
  double sum = 0;
  int terms = 0;
  for (size_t from = 0; from + kWin <= len; from += kWin / 2)
    for (double f = std::ceil(lo / binHz) * binHz; f <= hi; f += binHz, ++terms) sum += powerAt(x, from, kWin, f);
  return sum / terms;
}

double dB(double powerRatio) { return 10 * std::log10(powerRatio); }

// An exponential sweep measured on its rising zero crossings: log f fitted as a line in t.
struct Sweep {
  double start, end; // Hz, the fit at the voice's first and last instant
  double worst;      // the largest relative gap between a measured period and the fit
};
Sweep measureSweep(const std::vector<float>& x, size_t frames) {
  std::vector<double> cross;
  for (size_t i = 1; i < frames; ++i)
    if (x[i - 1] < 0 && x[i] >= 0) cross.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
  std::vector<double> ts, lf;
  for (size_t i = 1; i < cross.size(); ++i) {
    ts.push_back((cross[i] + cross[i - 1]) / 2 / kRate);
    lf.push_back(std::log(kRate / (cross[i] - cross[i - 1])));
  }
  const double n = double(ts.size());
  double st = 0, sl = 0, stt = 0, stl = 0;
  for (size_t i = 0; i < ts.size(); ++i) st += ts[i], sl += lf[i], stt += ts[i] * ts[i], stl += ts[i] * lf[i];
  const double slope = (n * stl - st * sl) / (n * stt - st * st), icept = (sl - slope * st) / n;
  double worst = 0;
  for (size_t i = 0; i < ts.size(); ++i) worst = std::max(worst, std::abs(std::exp(lf[i] - icept - slope * ts[i]) - 1));
  return {std::exp(icept), std::exp(icept + slope * double(frames) / kRate), worst};
}

// -------------------------------------------------------------------------------------------------

TEST(Biquad, LowpassCoefficientsAreWebAudios) {
  struct Case {
    double rate, cutoff;
    audio::Biquad want;
  };
  const Case cases[] = {
      // hand-computed: alpha = sin w0 / (2 * 10^(1/20)), all divided by a0
      {48000, 600, {0.001489263462, 0.002978526924, 0.001489263462, -1.926478485, 0.9324355387}},
      {44100, 2200, {0.02141877134, 0.04283754269, 0.02141877134, -1.672715242, 0.758390327}},
      {48000, 5000, {0.08127506338, 0.1625501268, 0.08127506338, -1.248117789, 0.5732180428}},
      // at and beyond Nyquist the filter passes everything; at 0 it passes nothing
      {48000, 24000, {1, 0, 0, 0, 0}},
      {48000, 30000, {1, 0, 0, 0, 0}},
      {48000, 0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const audio::Biquad q = audio::lowpassCoefficients(c.cutoff, 1, c.rate);
    SCOPED_TRACE(testing::Message() << c.cutoff << " Hz at " << c.rate);
    EXPECT_NEAR(q.b0, c.want.b0, 1e-9);
    EXPECT_NEAR(q.b1, c.want.b1, 1e-9);
    EXPECT_NEAR(q.b2, c.want.b2, 1e-9);
    EXPECT_NEAR(q.a1, c.want.a1, 1e-9);
    EXPECT_NEAR(q.a2, c.want.a2, 1e-9);
  }
}

TEST(Synth, NoiseBufferIsOneSecondOfUniformNoiseFromTheSeed) {
  for (int rate : {8000, 44100, 48000}) {
    const audio::Synth a(rate, kSeed), b(rate, kSeed), c(rate, kSeed + 1);
    const std::vector<float>& n = a.noiseBuffer();
    ASSERT_EQ(int(n.size()), rate);
    double sum = 0, sq = 0;
    for (float s : n) {
      ASSERT_GE(s, -1.0f);
      ASSERT_LT(s, 1.0f);
      sum += s;
      sq += double(s) * s;
    }
    EXPECT_NEAR(sum / rate, 0, 0.03) << rate;
    EXPECT_NEAR(sq / rate, 1.0 / 3, 0.02) << rate;
    EXPECT_EQ(n, b.noiseBuffer());
    EXPECT_NE(n, c.noiseBuffer());
  }
}

TEST(Synth, TheSameSeedRendersTheSameNoiseVoices) {
  audio::Synth a(kRate, kSeed), b(kRate, kSeed), c(kRate, kSeed + 1);
  for (audio::Synth* s : {&a, &b, &c}) s->noise(0.3, 1500, 0.5);
  const auto ra = renderFor(a, 0.35), rb = renderFor(b, 0.35), rc = renderFor(c, 0.35);
  EXPECT_EQ(ra, rb);
  EXPECT_NE(ra, rc);
}

// A voice started on the clock sounds from then on and stops exactly at t + dur.
TEST(Synth, VoicesSoundFromNowForTheirDurationThenAreReleased) {
  struct Case {
    const char* what;
    bool noise;
    audio::Wave wave;
    double f0, f1, dur, vol;
  };
  const Case cases[] = {
      {"noise", true, audio::Wave::Sine, 2200, 0, 0.18, 0.45},
      {"short noise", true, audio::Wave::Sine, 4000, 0, 0.05, 0.1},
      {"square", false, audio::Wave::Square, 220, 60, 0.1, 0.15},
      {"sawtooth", false, audio::Wave::Sawtooth, 260, 90, 0.25, 0.3},
      {"sine", false, audio::Wave::Sine, 70, 40, 0.12, 0.25},
      {"short square", false, audio::Wave::Square, 140, 120, 0.05, 0.1},
  };
  constexpr int kLead = 1000; // frames rendered before the voice starts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    audio::Synth s(kRate, kSeed);
    std::vector<float> lead(kLead);
    s.render(lead.data(), kLead);
    EXPECT_DOUBLE_EQ(s.now(), double(kLead) / kRate);
    if (c.noise)
      s.noise(c.dur, c.f0, c.vol);
    else
      s.tone(c.wave, c.f0, c.f1, c.dur, c.vol);
    EXPECT_EQ(s.voices(), 1);
    const auto out = renderFor(s, 0.4, 128);
    EXPECT_EQ(lastNonZero(out), std::lround(c.dur * kRate) - 1);
    // a tone starts at phase 0, whose band-limited value is 0
    EXPECT_NE(out[c.noise ? 0 : 1], 0);
    EXPECT_EQ(s.voices(), 0);
  }
}

// The loudness falls exponentially to the absolute 0.001, so a quiet voice falls by a smaller ratio.
TEST(Synth, LoudnessDecaysExponentiallyToAThousandth) {
  struct Case {
    double vol, dur;
  };
  const Case cases[] = {{1, 0.2}, {0.5, 0.4}, {0.05, 0.4}};
  constexpr int kPeriod = 48; // a 1 kHz sine peaks on frame 12 of each period
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vol " << c.vol);
    audio::Synth s(kRate, kSeed);
    s.tone(audio::Wave::Sine, 1000, 1000, c.dur, c.vol);
    const auto out = renderFor(s, c.dur);
    const long frames = std::lround(c.dur * kRate);
    const long mid = frames / 2 / kPeriod * kPeriod + 12, last = (frames - 13) / kPeriod * kPeriod + 12;
    EXPECT_NEAR(out[12] / c.vol, 1, 0.015);
    // an exponential is at the geometric mean half-way
    EXPECT_NEAR(out[mid] / std::sqrt(c.vol * 0.001), 1, 0.05);
    EXPECT_GE(out[last], 0.001 * 0.999);
    EXPECT_LE(out[last], 0.001 * 1.04);
  }
}

TEST(Synth, NoiseFallsOffAboveItsCutoff) {
  for (double fc : {500.0, 2000.0, 6000.0}) {
    SCOPED_TRACE(testing::Message() << fc << " Hz");
    audio::Synth s(kRate, kSeed);
    s.noise(100, fc, 1); // nearly steady over the half second the buffer surely lasts
    const auto out = renderFor(s, 0.5);
    const double pass = bandPower(out, out.size(), 0.1 * fc, 0.5 * fc);
    // the response rises about 1.5 dB towards the cut-off, then falls 12 dB an octave
    EXPECT_NEAR(dB(bandPower(out, out.size(), 0.6 * fc, 0.9 * fc) / pass), 1.5, 1.5);
    EXPECT_LT(dB(bandPower(out, out.size(), 2 * fc, 3 * fc) / pass), -9);
  }
}

TEST(Synth, NoiseLongerThanTheRestOfTheBufferEndsEarly) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    audio::Synth s(kRate, seed);
    s.noise(1.3, 2000, 1);
    const auto out = renderFor(s, 1.4);
    // the start lies in the first half second, and the filter rings out within a few ms
    const long last = lastNonZero(out);
    EXPECT_GT(last, kRate / 2);
    EXPECT_LT(last, kRate + kRate / 100);
    EXPECT_EQ(s.voices(), 0);
  }
}

TEST(Synth, TonesSweepExponentiallyBetweenTheirEnds) {
  struct Case {
    audio::Wave wave;
    double f0, f1, dur;
    double end; // Hz
  };
  const Case cases[] = {
      {audio::Wave::Square, 220, 60, 0.1, 60},     {audio::Wave::Sawtooth, 500, 90, 0.2, 90},
      {audio::Wave::Sine, 180, 1400, 0.55, 1400},  {audio::Wave::Square, 90, 700, 0.55, 700},
      {audio::Wave::Sawtooth, 80, 160, 0.35, 160}, {audio::Wave::Sine, 100, 5, 0.5, 20}, // sweeps never end below 20 Hz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f0 << " -> " << c.f1);
    audio::Synth s(kRate, kSeed);
    s.tone(c.wave, c.f0, c.f1, c.dur, 0.5);
    const auto out = renderFor(s, c.dur);
    const Sweep m = measureSweep(out, out.size());
    EXPECT_NEAR(m.start / c.f0, 1, 0.01);
    EXPECT_NEAR(m.end / c.end, 1, 0.01);
    EXPECT_LT(m.worst, 0.01);
  }
}

// Web Audio scales each wave so that its band-limited peak is 1; the square's flat part is then
// below 1 by the Gibbs overshoot.
TEST(Synth, WavesAreNormalisedToAPeakOfOne) {
  struct Case {
    audio::Wave wave;
    double quarter; // the value a quarter period in
  };
  const Case cases[] = {{audio::Wave::Square, 0.848}, {audio::Wave::Sawtooth, 0.424}, {audio::Wave::Sine, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.wave));
    audio::Synth s(kRate, kSeed);
    s.tone(c.wave, 100, 100, 1000, 1); // the loudness hardly moves over the first periods
    const auto out = renderFor(s, 0.05);
    EXPECT_NEAR(out[120], c.quarter, 0.01);
    // the overshoot is about a sample wide, so sampling may miss some of it
    EXPECT_LE(peakOf(out), 1.0);
    EXPECT_GT(peakOf(out), 0.9);
  }
}

// Harmonics above Nyquist are left out, not folded back: none of a naive square's aliases is there.
TEST(Synth, SquareWavesAreBandLimited) {
  constexpr size_t kWin = 4800;
  for (double f : {5000.0, 7000.0, 9500.0}) {
    SCOPED_TRACE(testing::Message() << f << " Hz");
    audio::Synth s(kRate, kSeed);
    s.tone(audio::Wave::Square, f, f, 1, 1);
    const auto out = renderFor(s, 0.2);
    const double fundamental = powerAt(out, 0, kWin, f);
    for (int n = 3; n < 40; n += 2) {
      if (n * f < kRate / 2) continue;
      double alias = std::fmod(n * f, kRate);
      if (alias > kRate / 2) alias = kRate - alias;
      bool onHarmonic = false;
      for (int h = 1; h * f < kRate / 2; h += 2) onHarmonic |= std::abs(alias - h * f) < 200;
      if (onHarmonic) continue;
      EXPECT_LT(dB(powerAt(out, 0, kWin, alias) / fundamental), -60) << "harmonic " << n << " at " << alias;
    }
  }
}

TEST(Synth, MasterGainActsAtOnceOnSoundingVoices) {
  audio::Synth a(kRate, kSeed), b(kRate, kSeed);
  for (audio::Synth* s : {&a, &b}) {
    s->noise(0.4, 1100, 0.8);
    s->tone(audio::Wave::Square, 120, 40, 0.2, 0.25);
  }
  const auto a1 = renderFor(a, 0.1), b1 = renderFor(b, 0.1);
  EXPECT_EQ(a1, b1);
  a.setMaster(0.5);
  const auto a2 = renderFor(a, 0.1), b2 = renderFor(b, 0.1);
  ASSERT_NE(peakOf(b2), 0);
  for (size_t i = 0; i < a2.size(); ++i) ASSERT_EQ(a2[i], 0.5f * b2[i]) << i;
  a.setMaster(0);
  EXPECT_EQ(peakOf(renderFor(a, 0.1)), 0);
  EXPECT_GT(a.voices(), 0);
}

TEST(Synth, VolumeZeroSilencesTheMixButVoicesAreStillMade) {
  audio::Synth s(kRate, kSeed);
  s.setMaster(0);
  s.noise(0.9, 300, 1);
  s.tone(audio::Wave::Sine, 90, 30, 0.7, 0.6);
  s.tone(audio::Wave::Sawtooth, 90, 45, 1.2, 0.35);
  EXPECT_EQ(s.voices(), 3);
  EXPECT_EQ(peakOf(renderFor(s, 0.1)), 0);
  EXPECT_EQ(s.voices(), 3);
}

// A voice handed over while another thread renders is picked up and heard.
TEST(Synth, PicksUpAVoiceAddedWhileRendering) {
  audio::Synth s(kRate, kSeed);
  std::atomic<bool> rendering = false, heard = false;
  std::thread audio([&] {
    std::vector<float> block(256);
    for (int i = 0; i < 200000 && !heard; ++i) {
      s.render(block.data(), int(block.size()));
      rendering = true;
      heard = peakOf(block) > 0;
    }
  });
  while (!rendering) std::this_thread::yield();
  const double before = s.now();
  s.tone(audio::Wave::Sine, 440, 440, 5000, 0.5);
  audio.join();
  EXPECT_TRUE(heard);
  EXPECT_GT(s.now(), before);
  EXPECT_EQ(s.voices(), 1);
}

// -------------------------------------------------------------------------------------------------

// Each effect lasts as long as its longest voice; its voices follow the loudness factor or ignore it
// all together, so at factor 0 an effect is either silent or unchanged.
TEST(Effects, EveryEffectLastsAsItsLongestVoiceAndFollowsItsFactor) {
  struct Case {
    const char* name;
    int voices;
    double tone, noise; // the longest voice of each kind, s
    bool scaled;
  };
  // clang-format off
  const Case cases[] = {
      {"pistol",  2, 0.1,  0.18, true},  {"shotgun", 2, 0.2,  0.4,  true},  {"chain",   2, 0.05, 0.09, true},
      {"rocket",  2, 0.4,  0.45, true},  {"boom",    2, 0.7,  0.9,  true},  {"ssg",     2, 0.3,  0.6,  true},
      {"plasma",  2, 0.09, 0.05, true},  {"bfg",     3, 0.55, 0.6,  true},  {"bfgboom", 3, 1.1,  1.3,  true},
      {"zshot",   2, 0.08, 0.14, true},  {"bossgun", 2, 0.14, 0.22, true},  {"slash",   3, 0.2,  0.25, false},
      {"swish",   1, 0,    0.22, true},  {"roar",    3, 1.2,  0.9,  false}, {"bossdie", 2, 2,    1.6,  false},
      {"step",    2, 0.12, 0.06, true},  {"hurt",    1, 0.25, 0,    false}, {"pain",    1, 0.14, 0,    true},
      {"die",     2, 0.6,  0.3,  true},  {"wake",    1, 0.35, 0,    true},  {"fire",    2, 0.35, 0.25, true},
      {"punch",   2, 0.12, 0.12, false}, {"pickup",  1, 0.13, 0,    false}, {"weapon",  1, 0.25, 0,    false},
      {"mmove",   2, 0.05, 0.04, false}, {"msel",    2, 0.18, 0.28, false}, {"empty",   1, 0.05, 0,    false},
  };
  // clang-format on
  static_assert(std::size(cases) == audio::kEffectCount);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio::Synth full(kRate, kSeed), none(kRate, kSeed);
    ASSERT_TRUE(audio::playEffect(full, c.name, 1));
    ASSERT_TRUE(audio::playEffect(none, c.name, 0));
    EXPECT_EQ(full.voices(), c.voices);
    const auto out = renderFor(full, 2.1), quiet = renderFor(none, 2.1);
    const long length = lastNonZero(out) + 1;
    const double longest = std::max(c.tone, c.noise);
    if (c.noise > std::max(c.tone, 0.5)) {
      // the noise voice may run out of buffer, which lasts at least half a second
      EXPECT_LE(length, std::lround(c.noise * kRate));
      EXPECT_GE(length, std::lround(std::max(c.tone, 0.5) * kRate));
    } else {
      EXPECT_EQ(length, std::lround(longest * kRate));
    }
    if (c.scaled)
      EXPECT_EQ(peakOf(quiet), 0);
    else
      EXPECT_EQ(quiet, out);
  }
}

TEST(Effects, UnknownNamesPlayNothing) {
  for (const char* name : {"", "Pistol", "pistol ", "ssgclick", "click", "bfg2"}) {
    SCOPED_TRACE(name);
    audio::Synth s(kRate, kSeed);
    EXPECT_FALSE(audio::playEffect(s, name));
    EXPECT_EQ(s.voices(), 0);
    std::vector<float> out(512, 7.0f);
    s.render(out.data(), int(out.size()));
    EXPECT_EQ(peakOf(out), 0);
  }
}

TEST(Effects, TheSsgClickIsAShortFallingSquare) {
  audio::Synth s(kRate, kSeed);
  audio::playVoice(s, audio::findEffect("ssg")->after);
  EXPECT_EQ(s.voices(), 1);
  const auto out = renderFor(s, 0.2);
  EXPECT_EQ(lastNonZero(out), std::lround(0.08 * kRate) - 1);
  const Sweep m = measureSweep(out, std::lround(0.08 * kRate));
  EXPECT_NEAR(m.start, 600, 6);
  EXPECT_NEAR(m.end, 300, 3);
  EXPECT_NEAR(peakOf(out, 0, kRate / 600), 0.08, 0.004);
}

// A fight: a shotgun blast, an explosion nearby and a monster dying at mid range, at the default volume.
TEST(Effects, AFightMixStaysBelowClipping) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    audio::Synth s(kRate, seed);
    s.setMaster(0.8);
    audio::playEffect(s, "shotgun", 1);
    audio::playEffect(s, "boom", 0.7);
    audio::playEffect(s, "die", 0.5);
    EXPECT_LT(peakOf(renderFor(s, 1)), 1.0) << "seed " << seed;
  }
}

} // namespace
