// The soak: random play for many frames, every level, with the world's invariants checked
// after every frame. Deterministic for a seed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sim {
struct Game;
}

namespace probe {

struct SoakReport {
  long frames = 0;
  long levelsStarted = 0, deaths = 0, completions = 0, kills = 0, resizes = 0, pauses = 0;
  std::string failure; // empty when every check held
};

// Runs `frames` frames of random input on g at `fps` display frames a second. `frame(tMs)` runs
// one frame of the real game; `resizeTo(w, h)` resizes the window; `releaseLock()` ends the pointer
// lock as the platform would.
SoakReport soak(sim::Game& g, long frames, double fps, uint64_t seed, const std::function<void(double)>& frame,
                const std::function<void(int, int)>& resizeTo, const std::function<void()>& releaseLock);

// Empty when the world holds together, else what is wrong.
std::string checkWorld(sim::Game& g);

} // namespace probe
