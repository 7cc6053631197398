// The warlord: sword and pistol duel, fury, calling the guard.
#pragma once

#include <cstddef>

#include "sim/world.h"

namespace sim {

struct Game;

// Wakes the boss: the bar, the roar and the message.
void wakeBoss(Game& g, Enemy& e);
// One frame of the boss enemies[i]. Takes an index: calling the guard appends to the list.
void updateBoss(Game& g, size_t i, double dt);

} // namespace sim
