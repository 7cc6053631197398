/*
 * Builds the live world. It makes starting and carried-over kits and appends monsters with their
 * sprites. It also empties the four lists of live things and loads a level. loadLevel first clears
 * everything and builds the level. It then equips the player from the kit and scans the map's
 * characters. A 'P' cell places the player, a monster key spawns a sleeping monster, and a pickup
 * key places a pickup. Last it counts the monsters, fills the path field and refreshes the HUD.
 */
#include "sim/world.h"

#include <cmath>
#include <numbers>

#include "sim/build_level.h"
#include "sim/game.h"
#include "ui/hud.h"

namespace sim {

Kit kitFor(int i) {
  const data::KitTemplate& t = data::KITS[i];
  Kit k;
  k.hp = 100;
  k.owned = t.owned;
  // The loop overwrites weapon, so the highest owned slot wins; with none owned it stays at Kit's
  // default of 0.
  for (int s = 0; s < data::NW; ++s)
    if (t.owned[s]) k.weapon = s;
  k.ammo = t.ammo;
  return k;
}

// Health is rounded up and kept at least 50: 12.3 gives 50 and 73.2 gives 74.
Kit currentKit(const Player& p) { return Kit{std::max(50.0, std::ceil(p.hp)), p.weapon, p.owned, p.ammo}; }

Enemy& spawnEnemy(Game& g, char c, double x, double z, bool awake) {
  const data::EnemyConfig& cfg = *data::findEnemy(c);
  const char look = data::lookOf(cfg);
  SpriteHandle sprite = makeSprite(g, g.art.FR(look)->w0, cfg.size, false);
  scene::Sprite& s = *g.scene.sprites.get(sprite);
  // Anchored at its bottom centre, so the sprite stands on its position.
  s.centerX = 0.5;
  s.centerY = 0;
  // Ghost kinds are drawn translucent and tinted, and they don't write depth.
  if (cfg.ghost) {
    s.material.opacity = 0.42;
    s.material.alphaTest = 0.05;
    s.material.depthWrite = false;
    s.material.color = 0x8a9ad0;
  }
  Enemy e;
  e.t = c;
  e.fr = look;
  e.cfg = &cfg;
  e.x = x;
  e.z = z;
  e.hp = cfg.hp;
  e.sprite = sprite;
  e.awake = awake;
  // The cooldown, animation and bob phase are drawn at random, so monsters of one kind don't act
  // in step.
  e.cd = g.rr(0.5, 1.5);
  e.anim = g.rr(0, 1);
  e.ph = g.rr(0, 6);
  g.world.enemies.push_back(e);
  // If a level holds more than one boss kind, the last one spawned is the one recorded.
  if (cfg.boss) g.world.boss = g.world.enemies.size() - 1;
  // The reference points into enemies and goes stale on the next push_back.
  return g.world.enemies.back();
}

void computeFlow(Game& g) { computeFlow(g.world.flow, g.map, g.world.player.x, g.world.player.z); }

void clearLiveThings(Game& g) {
  World& w = g.world;
  // Each sprite is killed in the scene before its list is emptied, so no handle is left without an
  // owner.
  for (const Enemy& e : w.enemies) killSprite(g, e.sprite);
  for (const Projectile& p : w.projectiles) killSprite(g, p.sprite);
  for (const Particle& p : w.particles) killSprite(g, p.sprite);
  for (const Pickup& p : w.pickups) killSprite(g, p.sprite);
  w.enemies.clear();
  w.projectiles.clear();
  w.particles.clear();
  w.pickups.clear();
  w.boss.reset();
}

void loadLevel(Game& g, int i, Kit kit) {
  World& w = g.world;
  clearLiveThings(g);
  w.kills = 0;
  w.elapsed = 0;
  w.doneT = 0;

  // The level must be built before the scan below, which reads g.map.
  buildLevel(g, i);

  // kit is our own copy, so a retry that passes levelStart itself restores it exactly
  w.levelStart = kit;
  Player& p = w.player;
  p.hp = kit.hp;
  p.weapon = kit.weapon;
  p.owned = kit.owned;
  p.ammo = data::Ammo{};
  p.ammo = kit.ammo;
  p.pitch = 0;
  // Forward is (-sin yaw, -cos yaw). With wallH > 0 the player faces -z; otherwise -pi/2 turns
  // them to +x.
  p.yaw = data::LEVELS[i].wallH > 0 ? 0 : -std::numbers::pi / 2;

  // Every cell is scanned row by row, and each thing is placed at its cell centre (x + 0.5, z +
  // 0.5).
  for (int z = 0; z < g.map.MH; ++z) {
    for (int x = 0; x < g.map.MW; ++x) {
      const char c = g.map.MAP[z][x];
      if (c == 'P') {
        p.x = x + 0.5;
        p.z = z + 0.5;
      } else if (data::findEnemy(c)) {
        spawnEnemy(g, c, x + 0.5, z + 0.5, false);
      } else if (g.art.PK(c).valid()) {
        // Pickups are sprites of size 0.5, lifted 0.02 above the floor, each with its own random
        // phase.
        SpriteHandle sprite = makeSprite(g, g.art.PK(c), 0.5, false);
        scene::Sprite& s = *g.scene.sprites.get(sprite);
        s.centerX = 0.5;
        s.centerY = 0;
        s.position = {x + 0.5, 0.02, z + 0.5};
        w.pickups.push_back(Pickup{c, x + 0.5, z + 0.5, sprite, g.rr(0, 6)});
      }
    }
  }
  // The total is counted after the scan and includes a boss.
  w.totalEnemies = static_cast<int>(w.enemies.size());
  // The path field is refilled from the player's new cell.
  computeFlow(g);
  ui::updateHUD(g);
  ui::hideBossBar(g);
}

} // namespace sim
