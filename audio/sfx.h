// Sound requests. Every effect a rule asks for goes through sfx; the synthesiser plays it
// once a sound output exists, and the log keeps what was asked for (for the probe's dump).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sounds.h"

namespace sim {
struct Game;
}

namespace audio {

struct SoundRequest {
  long frame = 0;
  std::string name;
  double vol = 1;
  bool heard = false; // false while no sound output exists yet
};

class Synth;

// Opens the sound output on first use (a user action: a key in a menu, a click or tap on an
// entry, the fire button, the start of play) and wakes it when the platform suspended it.
// A failure is swallowed; the next call tries again. Returns the output or nullptr.
Synth* audio(sim::Game& g);
// Asks for a sound at the loudness factor `vol`; heard only once audio() has made the output.
void sfx(sim::Game& g, data::SoundId id, double vol = 1);
// The loudness factor of a sound made at (x, z): max(0.08, 1 - d / 14), d the distance to the player.
double volAt(const sim::Game& g, double x, double z);

} // namespace audio
