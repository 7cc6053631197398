// The effect table: the 27 named sounds the game asks for, each one to three synthesiser voices.
// Constant data over audio/synth.h; never the audio device, the game's state or its timers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "audio/synth.h"
#include "data/sounds.h"

namespace audio {

// One voice of an effect: a noise voice low-passed at f0, or a tone sweeping f0 -> f1.
struct SfxVoice {
  enum class Kind : uint8_t { None, Noise, Tone };
  Kind kind = Kind::None;
  Wave wave = Wave::Sine;
  double f0 = 0, f1 = 0; // Hz
  double dur = 0;        // s
  double loud = 0;       // linear gain at the start
  bool scaled = false;   // the loudness is multiplied by the effect's factor
};

struct SfxEffect {
  std::string_view name;
  std::array<SfxVoice, 3> voices; // in order; unused ones have Kind::None
  // A voice that follows afterMs later on a real-time timer, whatever the game does meanwhile
  // (the "ssg" click); Kind::None for most.
  SfxVoice after{};
  int afterMs = 0;
};

inline constexpr int kEffectCount = int(data::kSoundCount);

// The row of a sound.
const SfxEffect& effectOf(data::SoundId id);
// The row of the effect named `name`, or nullptr for a name not in the table (for tools and tests;
// the game asks by id).
const SfxEffect* findEffect(std::string_view name);

// Starts one voice now, at the loudness factor `vol` where the table scales it.
void playVoice(Synth& s, const SfxVoice& voice, double vol = 1);
// Starts the voices of a sound now, in order, and gives back its row. The row's `after` voice is
// the caller's to time.
const SfxEffect& playEffect(Synth& s, data::SoundId id, double vol = 1);
// The same by name; nullptr, and nothing played, for a name not in the table.
const SfxEffect* playEffect(Synth& s, std::string_view name, double vol = 1);

} // namespace audio
