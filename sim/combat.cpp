/*
 * Applies damage and fires weapons. hitscan and explode hit monsters through damageEnemy, which
 * wakes, kills, and sets off the warlord's fall, and they hurt the player through hurtPlayer,
 * which can end the game. fire spends ammo, then either launches a projectile or runs one hitscan
 * per pellet, and always wakes nearby monsters. An empty weapon switches through selectWeapon to a
 * loaded fallback. Every path writes the shared world, effects and sprite state in Game.
 */
#include "sim/combat.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "maths/maths.h"
#include "sim/boss.h"
#include "sim/build_level.h"
#include "sim/game.h"
#include "sim/monsters.h"
#include "ui/hud.h"
#include "ui/states.h"

namespace sim {

// A half rounds upwards, also for the small blast edges that land on exactly x.5.
static double roundHalfUp(double v) { return std::floor(v + 0.5); }

// A monster killed a moment ago already lies on the floor.
static double baseOf(const Enemy& e) { return e.dead ? 0 : spriteBase(e); }

void spawnParticle(Game& g, scene::TextureId tex, double x, double y, double z, double size, double life, double vy,
                   double grow, bool additive) {
  const SpriteHandle s = makeSprite(g, tex, size, additive);
  g.scene.sprites.get(s)->position = {x, y, z};
  g.world.particles.push_back(Particle{s, life, life, vy, grow, size});
}

double hitY(const Game& g, double dist) {
  // At pitch 0 this is the eye height; it is kept 0.1 away from both floor and ceiling.
  return std::clamp(data::EYE + maths::tan(g.world.player.pitch) * dist, 0.1, g.map.WALL_H - 0.1);
}

void hurtPlayer(Game& g, double dmg) {
  // Outside Play no damage lands, so delayed blasts or late shots cannot hurt the player.
  if (g.state != State::Play) return;
  const double d = roundHalfUp(dmg);
  g.world.player.hp -= d;
  // With hurtT 0, a 10-point hit adds 0.6 + 0.25 = 0.85, and the cap keeps it at most 1.
  g.fx.hurtT = std::min(1.0, g.fx.hurtT + 0.6 + d / 40);
  audio::sfx(g, data::SoundId::hurt);
  ui::updateHUD(g);
  if (g.world.player.hp <= 0) ui::endGame(g);
}

// Seven blasts in real time around where the warlord fell. Each holds only the spot, so a
// level loaded meanwhile is never read; the state test is the only guard.
static void bossDeathBlasts(Game& g, double bx, double bz) {
  for (int i = 0; i < 7; ++i) {
    // The blasts start i * 230 apart, from 0 to 1380, each at a random spot within 0.6 of the
    // fall.
    setTimeout(g, i * 230.0, [bx, bz](Game& g) {
      if (g.state != State::Play) return;
      const double x = bx + g.rr(-0.6, 0.6);
      const double y = g.rr(0.3, 1.6);
      const double z = bz + g.rr(-0.6, 0.6);
      const double size = g.rr(1, 1.8);
      spawnParticle(g, g.art.TX(data::Tx::boom), x, y, z, size, 0.5, 0.2, 2, true);
      audio::sfx(g, data::SoundId::boom, 0.7);
      g.fx.flash = std::max(g.fx.flash, 0.4);
    });
  }
}

void damageEnemy(Game& g, Enemy& e, double dmg) {
  if (e.dead) return;
  e.hp -= dmg;
  const bool boss = e.cfg->boss;
  // A hit wakes a sleeping monster, and a sleeping warlord also gets its bar and roar.
  if (!e.awake) {
    e.awake = true;
    if (boss) wakeBoss(g, e);
  }
  World& w = g.world;
  if (e.hp <= 0) {
    e.dead = true;
    setFrame(g, e, Frame::dead);
    if (scene::Sprite* s = g.scene.sprites.get(e.sprite)) s->position.y = 0;
    ++w.kills;
    audio::sfx(g, data::SoundId::die, audio::volAt(g, e.x, e.z));
    ui::updateHUD(g);
    if (boss) {
      ui::hideBossBar(g);
      audio::sfx(g, data::SoundId::bossdie);
      ui::say(g, "¡El Señor de la Guerra ha caído!");
      bossDeathBlasts(g, e.x, e.z);
    }
    // Only the last kill sets doneT, and the guards the warlord calls are counted in totalEnemies.
    if (w.kills == w.totalEnemies) w.doneT = boss ? 2.6 : 1;
    return;
  }
  // cfg->pain is the chance of a flinch for each hit that does not kill.
  if (g.rr(0, 1) < e.cfg->pain) {
    // the warlord's swing or burst only waits out the flinch
    e.painT = boss ? 0.12 : 0.18;
    // An ordinary monster's attack under way is dropped; the warlord's is kept.
    if (!boss) e.atkT = 0;
    audio::sfx(g, data::SoundId::pain, audio::volAt(g, e.x, e.z));
  }
}

void wakeNearby(Game& g) {
  const Player& p = g.world.player;
  for (Enemy& e : g.world.enemies) {
    if (e.dead || e.awake) continue;
    const double d = maths::hypot(e.x - p.x, e.z - p.z);
    // A monster wakes within 5 units regardless of walls, or within 13 if it can see the player.
    if (d < 5 || (d < 13 && hasLOS(g.map, e.x, e.z, p.x, p.z))) {
      e.awake = true;
      if (e.cfg->boss) wakeBoss(g, e);
    }
  }
}

void hitscan(Game& g, double spread, data::Range dmg) {
  const Player& p = g.world.player;
  // The shot's angle is spread evenly within yaw ± spread.
  const double a = p.yaw + (g.rr(0, 1) - 0.5) * 2 * spread;
  const double dx = -maths::sin(a), dz = -maths::cos(a);
  const double wd = castWall(g.map, p.x, p.z, dx, dz);

  Enemy* best = nullptr;
  double bt = wd;
  for (Enemy& e : g.world.enemies) {
    if (e.dead) continue;
    const double ex = e.x - p.x, ez = e.z - p.z;
    // t is the distance along the shot, and the cross product is the side distance; starting bt at
    // the wall distance skips monsters behind the wall.
    const double t = ex * dx + ez * dz;
    if (t <= 0 || t >= bt) continue; // an equal distance keeps the earlier monster
    if (std::abs(ex * dz - ez * dx) < e.cfg->radius + 0.08) {
      best = &e;
      bt = t;
    }
  }

  if (best) {
    damageEnemy(g, *best, g.rr(dmg.min, dmg.max));
    const double y = baseOf(*best) + best->cfg->size * g.rr(0.4, 0.7);
    // The blood appears 0.2 short of the hit along the shot, and the puff 0.04 short of the wall.
    spawnParticle(g, g.art.TX(data::Tx::blood), p.x + dx * (bt - 0.2), y, p.z + dz * (bt - 0.2), 0.18, 0.35, -0.6, 0.1);
  } else {
    spawnParticle(g, g.art.TX(data::Tx::puff), p.x + dx * (wd - 0.04), hitY(g, wd), p.z + dz * (wd - 0.04), 0.16, 0.3,
                  0.5, 0.25);
  }
}

void explode(Game& g, double x, double z, double y, ExplosionOptions o) {
  // A zero field takes its default, so a radius, damage or size of zero cannot be asked for.
  const ExplosionOptions def;
  if (o.r == 0) o.r = def.r;
  if (o.dmg == 0) o.dmg = def.dmg;
  if (o.size == 0) o.size = def.size;

  audio::sfx(g, o.big ? data::SoundId::bfgboom : data::SoundId::boom, audio::volAt(g, x, z));
  g.fx.flash = std::max(g.fx.flash, o.big ? 1.0 : 0.6);
  spawnParticle(g, g.art.TX(o.tex), x, y - 0.3, z, o.size, 0.45, 0.2, 2.2, true);
  spawnParticle(g, g.art.TX(data::Tx::smoke), x, y, z, 0.8, 0.9, 0.4, 1.2);

  for (Enemy& e : g.world.enemies) {
    if (e.dead) continue;
    const double d = maths::hypot(e.x - x, e.z - z);
    // Damage falls linearly from dmg + 20 at the centre to 20 at the edge: r 3, dmg 100, d 1.5
    // gives 70.
    if (d < o.r && hasLOS(g.map, x, z, e.x, e.z)) damageEnemy(g, e, o.dmg * (1 - d / o.r) + 20);
  }

  const Player& p = g.world.player;
  const double pd = maths::hypot(p.x - x, p.z - z), reach = 0.85 * o.r;
  // Self damage reaches only 0.85 r: with r 2, self 40 and pd 0.85, reach is 1.7 and the hurt is
  // 20.
  if (o.self != 0 && pd < reach) hurtPlayer(g, roundHalfUp(o.self * (1 - pd / reach)));
  wakeNearby(g);
}

bool hasAmmo(const Game& g, int slot) {
  const data::WeaponConfig& w = data::WEAPONS[slot];
  // A weapon using no ammo is always ready.
  return w.ammo == data::AmmoKey::none || data::ammoOf(g.world.player.ammo, w.ammo) >= w.cost;
}

// The plasma rifle first: what an empty weapon falls back on. The infernal cannon never.
static constexpr int kFallbackOrder[] = {5, 2, 4, 1, 3};

void fire(Game& g) {
  Player& p = g.world.player;
  const data::WeaponConfig& w = data::WEAPONS[p.weapon];
  if (!hasAmmo(g, p.weapon)) {
    audio::sfx(g, data::SoundId::empty);
    g.fx.fireCd = 0.3;
    // Slot 0 stays the choice when no owned fallback has ammo.
    int next = 0;
    for (int s : kFallbackOrder) {
      if (p.owned[s] && hasAmmo(g, s)) {
        next = s;
        break;
      }
    }
    selectWeapon(g, next);
    return;
  }
  if (w.ammo != data::AmmoKey::none) data::ammoOf(p.ammo, w.ammo) -= w.cost;

  g.fx.fireCd = w.rate;
  g.fx.recoil = w.recoil;
  g.fx.flash = 1;
  audio::sfx(g, w.sfx, 1);

  if (w.proj) {
    const double a = p.yaw + (w.jitter ? g.rr(-w.jitter, w.jitter) : 0);
    const double dx = -maths::sin(a), dz = -maths::cos(a);
    Projectile pr;
    // The projectile starts 0.3 ahead of the player, just under eye height, climbing with the
    // pitch at 0.55 of its speed.
    pr.x = p.x + dx * 0.3;
    pr.z = p.z + dz * 0.3;
    pr.y = data::EYE - 0.08;
    pr.vx = dx * w.pspeed;
    pr.vz = dz * w.pspeed;
    pr.vy = maths::tan(p.pitch) * w.pspeed * 0.55;
    pr.owner = 'p';
    pr.kind = *w.proj;
    pr.sprite = makeSprite(g, g.art.TX(*w.proj), w.psize, true);
    pr.life = 4;
    g.world.projectiles.push_back(pr);
  } else {
    for (int i = 0; i < w.pellets; ++i) hitscan(g, w.spread, w.dmg);
  }

  if (p.weapon == 2) g.fx.spinV = 1;
  wakeNearby(g);
  ui::updateHUD(g);
}

void selectWeapon(Game& g, int slot) {
  assert(slot >= 0 && slot < data::NW);
  Player& p = g.world.player;
  // Choosing the current or an unowned slot changes nothing.
  if (slot == p.weapon || !p.owned[slot]) return;
  p.weapon = slot;
  g.fx.switchT = 0.3;
  ui::updateHUD(g);
}

void cycleWeapon(Game& g, int dir) {
  const Player& p = g.world.player;
  for (int k = 1; k <= data::NW; ++k) {
    // Adding 2 * NW keeps the sum non-negative for a backward step, so slot 0 with dir -1 gives NW
    // - 1; the last try, k = NW, is the current slot, which selectWeapon ignores.
    const int s = (p.weapon + dir * k + 2 * data::NW) % data::NW;
    if (p.owned[s]) {
      selectWeapon(g, s);
      return;
    }
  }
}

} // namespace sim
