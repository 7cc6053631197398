// Monster behaviour: waking, chasing along the flow field, keeping distance, blows and
// volleys, and the frames their sprites show.
#pragma once

#include <cstddef>
#include <string_view>

#include "sim/art_ids.h"
#include "sim/world.h"

namespace sim {

struct Game;

// One frame of the ordinary monster enemies[i]. Takes an index: the list may grow meanwhile.
void updateEnemy(Game& g, size_t i, double dt);
// Shows the named frame of the monster's FrameSet; the texture changes only when it differs.
void setFrame(Game& g, Enemy& e, Frame frame);
// A flinch holds every other action (an attack under way stands still): counts it down, shows
// the pain frame and says true while it lasts.
bool flinchStep(Game& g, Enemy& e, double dt);
// Launches one monster projectile towards the player's present position.
// (ox, oz) is a flat offset added to the muzzle point; y the launch height; spread is added to the aim.
void enemyShot(Game& g, const Enemy& e, data::Tx kind, double speed, double size, data::Range dmg, double ox, double oz,
               double y, double spread);
// The height the monster's sprite stands at: 0, or a floating kind's hover height.
double spriteBase(const Enemy& e);

// The half-side of a monster's body against walls: its radius, but never so wide that a one-cell
// doorway stops it (a half-side of 0.5 spans two cells wherever the body stands).
double wallHalfSide(const data::EnemyConfig& c);

// Where a monster that sees the player walks: straight at the player, unless a wall would hold
// that step back while the path field offers a neighbour nearer the player. A body heading
// straight through a doorway at a slant would otherwise press into the wall beside it for good.
CellCentre chaseTarget(const Game& g, const Enemy& e, double speed, double dt);

// Walks towards the target at speed, never past it; notes whether a wall held part of it back.
void stepTowards(Game& g, Enemy& e, CellCentre target, double speed, double dt);

} // namespace sim
