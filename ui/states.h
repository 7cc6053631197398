// Game states and play control: starting, beginning and restarting levels, and the count
// of unlocked levels kept in the per-user store. The screens they open are the menus'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/world.h"

namespace sim {
struct Game;
}

namespace ui {

// Play resumes or begins: the clock base is reset and the pointer lock asked for.
void startPlay(sim::Game& g);
void beginLevel(sim::Game& g, int i, sim::Kit kit);
void newGame(sim::Game& g);
void startLevel(sim::Game& g, int i);
void nextLevel(sim::Game& g);
void retry(sim::Game& g);
// Play goes on where it stood.
void resume(sim::Game& g);
// Level 1 reloaded behind the title menu.
void toTitle(sim::Game& g);
// Only in play: play stops behind the pause screen.
void pause(sim::Game& g);

// The last monster is down and its delay has run out: "next" or "win", the unlock stored.
void levelComplete(sim::Game& g);
// The player's health reached 0: play ends in defeat.
void endGame(sim::Game& g);

// "Tiempo 1:15    Salud 62    Demonios 12" on a win, "Demonios 3 de 15    Tiempo 0:09" on a death.
std::string statsLine(const sim::Game& g, bool win);

} // namespace ui
