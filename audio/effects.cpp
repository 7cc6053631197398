/*
 * A constant table of synthesiser recipes, one row per sound id, each row holding up to three
 * voices and an optional delayed voice. playEffect finds a row by id (a direct index) or by name
 * (a linear search) and starts its voices in order through playVoice. playVoice multiplies a
 * voice's loudness by the caller's factor only where the row marks it scaled. Static asserts tie
 * the table's length and row order to the sound ids, so indexing by id is sound. The delayed voice
 * is left to the caller to time.
 */
#include "audio/effects.h"

#include <iterator>

namespace audio {

namespace {

// The notation of the table: N(dur, freq, loudness), T(shape, f0, f1, dur, loudness), and v the
// effect's loudness factor, so that a row reads as the sound was designed.
struct Factor {};
constexpr Factor v;

// A gain plus whether the effect's factor multiplies it. A plain number is unscaled, v alone is 1
// scaled, and k * v is k scaled; for example 0.45 * v gives {0.45, true}.
struct Loudness {
  double k;
  bool scaled;
  constexpr Loudness(double k) : k(k), scaled(false) {}
  constexpr Loudness(Factor) : k(1), scaled(true) {}
  constexpr Loudness(double k, bool scaled) : k(k), scaled(scaled) {}
};
constexpr Loudness operator*(double k, Factor) { return {k, true}; }

constexpr Wave square = Wave::Square, sawtooth = Wave::Sawtooth, sine = Wave::Sine;

// A noise voice keeps its cut-off in both f0 and f1; the Sine wave is never read for noise.
constexpr SfxVoice N(double dur, double freq, Loudness l) {
  return {SfxVoice::Kind::Noise, Wave::Sine, freq, freq, dur, l.k, l.scaled};
}
constexpr SfxVoice T(Wave w, double f0, double f1, double dur, Loudness l) {
  return {SfxVoice::Kind::Tone, w, f0, f1, dur, l.k, l.scaled};
}

// clang-format off
constexpr SfxEffect SFX[] = {
    {"pistol",  {N(0.18, 2200, 0.45 * v),             T(square, 220, 60, 0.1, 0.15 * v)}},
    {"shotgun", {N(0.4, 1100, 0.8 * v),               T(square, 120, 40, 0.2, 0.25 * v)}},
    {"chain",   {N(0.09, 2600, 0.35 * v),             T(square, 160, 70, 0.05, 0.1 * v)}},
    {"rocket",  {N(0.45, 600, 0.4 * v),               T(sawtooth, 200, 50, 0.4, 0.2 * v)}},
    {"boom",    {N(0.9, 300, v),                      T(sine, 90, 30, 0.7, 0.6 * v)}},
    {"ssg",     {N(0.6, 900, v),                      T(square, 90, 30, 0.3, 0.3 * v)},
                T(square, 600, 300, 0.08, 0.08), 450},
    {"plasma",  {T(square, 900, 260, 0.09, 0.09 * v), N(0.05, 4000, 0.1 * v)}},
    {"bfg",     {T(sine, 180, 1400, 0.55, 0.25 * v),  T(square, 90, 700, 0.55, 0.08 * v),  N(0.6, 700, 0.25 * v)}},
    {"bfgboom", {N(1.3, 500, v),                      T(sine, 140, 25, 1.1, 0.7 * v),      T(square, 600, 60, 0.8, 0.1 * v)}},
    {"zshot",   {N(0.14, 2400, 0.35 * v),             T(square, 260, 80, 0.08, 0.1 * v)}},
    {"bossgun", {N(0.22, 1800, 0.6 * v),              T(square, 180, 50, 0.14, 0.2 * v)}},
    {"slash",   {N(0.25, 3200, 0.5),                  T(sawtooth, 500, 90, 0.2, 0.25),     N(0.15, 600, 0.5)}},
    {"swish",   {N(0.22, 5000, 0.25 * v)}},
    {"roar",    {T(sawtooth, 90, 45, 1.2, 0.35),      T(square, 140, 60, 1.1, 0.12),       N(0.9, 400, 0.25)}},
    {"bossdie", {T(sawtooth, 160, 25, 2, 0.4),        N(1.6, 300, 0.5)}},
    {"step",    {T(sine, 70, 40, 0.12, 0.25 * v),     N(0.06, 300, 0.15 * v)}},
    {"hurt",    {T(sawtooth, 260, 90, 0.25, 0.3)}},
    {"pain",    {T(square, 330, 160, 0.14, 0.15 * v)}},
    {"die",     {T(sawtooth, 240, 35, 0.6, 0.25 * v), N(0.3, 500, 0.2 * v)}},
    {"wake",    {T(sawtooth, 80, 160, 0.35, 0.18 * v)}},
    {"fire",    {T(sine, 520, 160, 0.35, 0.18 * v),   N(0.25, 900, 0.12 * v)}},
    {"punch",   {N(0.12, 700, 0.6),                   T(sine, 120, 50, 0.12, 0.4)}},
    {"pickup",  {T(square, 520, 1040, 0.13, 0.12)}},
    {"weapon",  {T(square, 300, 900, 0.25, 0.14)}},
    {"mmove",   {T(square, 260, 200, 0.05, 0.12),     N(0.04, 1800, 0.12)}},
    {"msel",    {N(0.28, 1100, 0.45),                 T(square, 150, 55, 0.18, 0.18)}},
    {"empty",   {T(square, 140, 120, 0.05, 0.1)}},
};
// clang-format on
static_assert(std::size(SFX) == kEffectCount);

// The table's rows stand in the order of the ids.
constexpr bool rowsByIds() {
  // A row moved out of SoundId order fails compilation here rather than playing the wrong sound.
  for (size_t i = 0; i < std::size(SFX); ++i)
    if (SFX[i].name != data::kSoundNames[i]) return false;
  return true;
}
static_assert(rowsByIds(), "the effect table's rows in SoundId order");

} // namespace

void playVoice(Synth& s, const SfxVoice& voice, double vol) {
  // Only scaled voices follow vol: at vol 0.5 the pistol's noise starts at 0.225, while every
  // voice of "slash" keeps its table loudness at any distance.
  const double loud = voice.scaled ? voice.loud * vol : voice.loud;
  switch (voice.kind) {
  case SfxVoice::Kind::Noise: s.noise(voice.dur, voice.f0, loud); break;
  case SfxVoice::Kind::Tone: s.tone(voice.wave, voice.f0, voice.f1, voice.dur, loud); break;
  // Slots the table leaves unfilled default to Kind::None and play nothing.
  case SfxVoice::Kind::None: break;
  }
}

// Linear search returning the first row with that name.
const SfxEffect* findEffect(std::string_view name) {
  for (const SfxEffect& e : SFX)
    if (e.name == name) return &e;
  return nullptr;
}

const SfxEffect& effectOf(data::SoundId id) { return SFX[size_t(id)]; }

const SfxEffect& playEffect(Synth& s, data::SoundId id, double vol) {
  const SfxEffect& e = effectOf(id);
  // All three slots are walked; None slots are skipped inside playVoice, and the after voice is
  // not started.
  for (const SfxVoice& voice : e.voices) playVoice(s, voice, vol);
  return e;
}

const SfxEffect* playEffect(Synth& s, std::string_view name, double vol) {
  const SfxEffect* e = findEffect(name);
  // The row's offset from the start of the table is its id, by the order assertion, so playing by
  // name matches playing by id.
  if (e) playEffect(s, data::SoundId(e - SFX), vol);
  return e;
}

} // namespace audio
