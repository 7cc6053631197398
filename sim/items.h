// Projectiles, particles and pickups in play: their per-frame passes, and collecting.
#pragma once

#include <string>
#include <string_view>

#include "data/tables.h"

namespace sim {

struct Game;

// Each pass walks its list from the last element to the first, so removals skip nothing.
void updateProjectiles(Game& g, double dt);
void updateParticles(Game& g, double dt);
void updatePickups(Game& g, double dt);
// Applies the effect of a pickup letter; false when it is refused (it stays where it lies).
bool collect(Game& g, char letter);
// Gives a weapon slot (selecting it when new) and its ammunition; returns the message to show.
std::string giveWeapon(Game& g, int slot, data::AmmoKey key, int amount, std::string_view message);

} // namespace sim
