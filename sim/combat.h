// Combat: firing the weapon in hand, the instant-hit rays, explosions, damage to the player
// and to monsters (death, flinch, waking), particles, and weapon selection.
#pragma once

#include <string_view>

#include "gfx/scene/scene.h"
#include "sim/world.h"

namespace sim {

struct Game;

struct ExplosionOptions {
  double r = 2.6;   // radius
  double dmg = 100; // damage at the centre before the constant 20 is added
  double self = 40; // the most the player can take
  data::Tx tex = data::Tx::boom;
  double size = 1.4; // the flash's starting size
  bool big = false;  // the infernal cannon's blast
};

// Adds one effect sprite to the particles.
void spawnParticle(Game& g, scene::TextureId tex, double x, double y, double z, double size, double life, double vy = 0,
                   double grow = 0, bool additive = false);
// The height at which a ray that meets a wall at distance dist strikes it.
double hitY(const Game& g, double dist);
// The player takes round(dmg); at 0 health play ends in defeat. Ignored outside play.
void hurtPlayer(Game& g, double dmg);
// A monster takes dmg (never rounded): it dies, or may flinch, and wakes.
void damageEnemy(Game& g, Enemy& e, double dmg);
// Every shot and blast wakes the sleeping monsters near the player.
void wakeNearby(Game& g);
// Casts one ray of the weapon in hand, spread and damage as given.
void hitscan(Game& g, double spread, data::Range dmg);
void explode(Game& g, double x, double z, double y, ExplosionOptions o = {});
bool hasAmmo(const Game& g, int slot);
// Fires the weapon in hand, or switches away from an empty one.
void fire(Game& g);
void selectWeapon(Game& g, int slot);
void cycleWeapon(Game& g, int dir);

} // namespace sim
