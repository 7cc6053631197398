#include "sim/items.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "maths/maths.h"
#include "sim/build_level.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "sim/monsters.h"
#include "ui/hud.h"

namespace sim {

// A shot is stopped this near the floor and the ceiling; a monster's shot strikes the player
// within this flat distance.
static constexpr double kSurfaceMargin = 0.02;
static constexpr double kShotReach = 0.35;

namespace {

// One frame's flight of a projectile: from (x0, z0, y0) by (dx, dz, dy). Hits are tested along the
// whole path, so that a fast shot at a low frame rate cannot step over what it flies through.
struct Path {
  double x0, z0, y0, dx, dz, dy;
  double wall; // the share of the path flown before it met a wall, the floor or the ceiling; 1: none

  double yAt(double t) const { return y0 + dy * t; }
};

// The part [in, out] of the path (shares of it) that lies less than reach from (cx, cz).
struct Span {
  double in, out;
};
std::optional<Span> within(const Path& p, double cx, double cz, double reach) {
  const double fx = p.x0 - cx, fz = p.z0 - cz;
  const double a = p.dx * p.dx + p.dz * p.dz, b = fx * p.dx + fz * p.dz, c = fx * fx + fz * fz - reach * reach;
  if (a == 0) return c < 0 ? std::optional<Span>(Span{0, 1}) : std::nullopt;
  const double disc = b * b - a * c;
  if (disc <= 0) return std::nullopt;
  const double root = std::sqrt(disc);
  const double in = (-b - root) / a, out = (-b + root) / a;
  if (out <= 0 || in >= 1) return std::nullopt;
  return Span{std::max(in, 0.0), std::min(out, 1.0)};
}

// Where along the path a projectile that ends its step in a wall, the floor or the ceiling met it.
double wallShare(const Game& g, const Path& p) {
  double t = 1;
  const double len = maths::hypot(p.dx, p.dz);
  if (isWall(g.map, static_cast<int>(std::floor(p.x0)), static_cast<int>(std::floor(p.z0))))
    t = 0;
  else if (len > 0)
    t = std::min(t, castWall(g.map, p.x0, p.z0, p.dx / len, p.dz / len) / len);
  const double lo = kSurfaceMargin, hi = g.map.WALL_H - kSurfaceMargin, y1 = p.y0 + p.dy;
  if (y1 < lo) t = std::min(t, p.y0 <= lo ? 0 : (p.y0 - lo) / (p.y0 - y1));
  if (y1 > hi) t = std::min(t, p.y0 >= hi ? 0 : (hi - p.y0) / (y1 - p.y0));
  return std::clamp(t, 0.0, 1.0);
}

// The first live monster in list order that the path reaches before any wall, below its top.
Enemy* struckMonster(Game& g, const Projectile& p, const Path& path) {
  const double reach = p.kind == data::Tx::bfg ? 0.4 : 0.15;
  for (Enemy& e : g.world.enemies) {
    if (e.dead) continue;
    const std::optional<Span> s = within(path, e.x, e.z, e.cfg->radius + reach);
    if (!s || s->in >= path.wall) continue;
    const double top = spriteBase(e) + e.cfg->size;
    if (std::min(path.yAt(s->in), path.yAt(std::min(s->out, path.wall))) < top) return &e;
  }
  return nullptr;
}

// One step of a player's projectile; true when it is spent.
bool stepPlayerShot(Game& g, const Projectile& p, const Path& path) {
  if (p.kind == data::Tx::rocket) {
    if (g.rr(0, 1) < 0.7) spawnParticle(g, g.art.TX(data::Tx::smoke), p.x, p.y, p.z, 0.18, 0.5, 0.3, 0.5);
  } else if (p.kind == data::Tx::bfg) {
    if (g.rr(0, 1) < 0.5) spawnParticle(g, g.art.TX(data::Tx::bfg), p.x, p.y, p.z, 0.35, 0.3, 0, 0.8, true);
  }
  Enemy* hit = struckMonster(g, p, path);
  if (path.wall >= 1 && !hit) return false;

  // it struck from where it was before this step, at its new height
  const double ix = path.x0, iz = path.z0, iy = p.y;
  if (p.kind == data::Tx::rocket) {
    if (hit) damageEnemy(g, *hit, 40);
    explode(g, ix, iz, iy);
  } else if (p.kind == data::Tx::bfg) {
    if (hit) damageEnemy(g, *hit, 220);
    explode(g, ix, iz, iy, {.r = 4.6, .dmg = 420, .self = 0, .tex = data::Tx::bfg, .size = 2.8, .big = true});
  } else {
    if (hit) damageEnemy(g, *hit, g.rr(18, 28));
    spawnParticle(g, g.art.TX(data::Tx::pbolt), ix, iy, iz, 0.4, 0.2, 0, 1.5, true);
  }
  return true;
}

// One step of a monster's shot; true when it is spent. Monsters are no obstacle to it.
bool stepMonsterShot(Game& g, const Projectile& p, const Path& path) {
  const scene::TextureId tex = g.art.TX(p.kind);
  const Player& pl = g.world.player;
  const std::optional<Span> s = within(path, pl.x, pl.z, kShotReach);
  if (!s || s->in >= path.wall) {
    if (path.wall >= 1) return false;
    spawnParticle(g, tex, path.x0, p.y, path.z0, 0.45, 0.22, 0, 1.5, true);
    return true;
  }
  hurtPlayer(g, std::floor(g.rr(p.dmg.min, p.dmg.max) + 0.5));
  // the spark where the shot is, or where it met the player when it flew on past
  const double t = s->out >= 1 ? 1 : s->in;
  spawnParticle(g, tex, path.x0 + path.dx * t, path.yAt(t), path.z0 + path.dz * t, 0.45, 0.22, 0, 1.5, true);
  return true;
}

} // namespace

void updateProjectiles(Game& g, double dt) {
  std::vector<Projectile>& list = g.world.projectiles;
  for (size_t i = list.size(); i-- > 0;) {
    Projectile& p = list[i];
    Path path{p.x, p.z, p.y, p.vx * dt, p.vz * dt, p.vy * dt, 1};
    p.life -= dt;
    p.x += path.dx;
    p.z += path.dz;
    p.y += path.dy;
    bool spent = p.life <= 0;
    // floor and ceiling stop a shot as walls do
    const bool inWall = isWall(g.map, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z))) ||
                        p.y < kSurfaceMargin || p.y > g.map.WALL_H - kSurfaceMargin;
    if (inWall) path.wall = wallShare(g, path);
    const Projectile shot = p; // read from a copy, whatever the calls below do to the lists
    if (shot.owner == 'p' ? stepPlayerShot(g, shot, path) : stepMonsterShot(g, shot, path)) spent = true;

    if (spent) {
      killSprite(g, shot.sprite);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (scene::Sprite* s = g.scene.sprites.get(shot.sprite)) {
      s->position = {shot.x, shot.y, shot.z};
      if (shot.owner == 'e') s->material.rotation += 8 * dt;
    }
  }
}

void updateParticles(Game& g, double dt) {
  std::vector<Particle>& list = g.world.particles;
  for (size_t i = list.size(); i-- > 0;) {
    Particle& p = list[i];
    p.life -= dt;
    if (p.life <= 0) {
      killSprite(g, p.sprite);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const double k = 1 - p.life / p.max;
    if (scene::Sprite* s = g.scene.sprites.get(p.sprite)) {
      s->position.y += p.vy * dt;
      s->scaleX = s->scaleY = p.size * (1 + p.grow * k);
      s->material.opacity = 1 - k;
    }
  }
}

void updatePickups(Game& g, double dt) {
  std::vector<Pickup>& list = g.world.pickups;
  for (size_t i = list.size(); i-- > 0;) {
    Pickup& p = list[i];
    p.ph += 3 * dt;
    if (scene::Sprite* s = g.scene.sprites.get(p.sprite)) s->position.y = 0.03 + 0.04 * maths::sin(p.ph) + 0.04;
    const Player& pl = g.world.player;
    if (maths::hypot(p.x - pl.x, p.z - pl.z) >= 0.6) continue;
    const SpriteHandle sprite = p.sprite;
    if (!collect(g, p.t)) continue;
    killSprite(g, sprite);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Lower case for the weapon names: ASCII and the accented capitals of Latin-1.
static std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char& c = reinterpret_cast<unsigned char&>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      c += 'a' - 'A';
    } else if (c == 0xC3 && i + 1 < out.size()) {
      unsigned char& n = reinterpret_cast<unsigned char&>(out[i + 1]);
      if (n >= 0x80 && n <= 0x9E && n != 0x97) n += 0x20; // 0x97 is the multiplication sign
      ++i;
    }
  }
  return out;
}

std::string giveWeapon(Game& g, int slot, data::AmmoKey key, int amount, std::string_view message) {
  assert(key != data::AmmoKey::none);
  Player& p = g.world.player;
  const bool had = p.owned[slot];
  p.owned[slot] = true;
  data::ammoOf(p.ammo, key) += amount;
  if (!had) {
    selectWeapon(g, slot);
    return std::string(message);
  }
  return "Munición: " + lowerCase(data::WEAPONS[slot].name);
}

bool collect(Game& g, char letter) {
  const data::PickupEffect* eff = data::findPickup(letter);
  assert(eff);
  Player& p = g.world.player;
  std::string message(eff->message);
  if (eff->hpCap > 0) {
    if (p.hp >= eff->hpCap) return false;
    p.hp = std::min<double>(eff->hpCap, p.hp + eff->hp);
  }
  if (eff->slot >= 0) {
    const data::AmmoKey key = data::WEAPONS[eff->slot].ammo;
    message = giveWeapon(g, eff->slot, key, data::ammoOf(eff->ammo, key), eff->message);
  } else {
    p.ammo.bal += eff->ammo.bal;
    p.ammo.car += eff->ammo.car;
    p.ammo.coh += eff->ammo.coh;
    p.ammo.cel += eff->ammo.cel;
  }
  audio::sfx(g, eff->sound);
  g.fx.pickT = 1;
  ui::say(g, message);
  ui::updateHUD(g);
  return true;
}

} // namespace sim
