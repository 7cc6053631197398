#include "sim/items.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "sim/build_level.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "sim/monsters.h"
#include "ui/hud.h"

// The first live monster in list order that the projectile is inside of, or nullptr.
static Enemy* struckMonster(Game& g, const Projectile& p) {
  const double reach = p.kind == "bfg" ? 0.4 : 0.15;
  for (Enemy& e : g.world.enemies) {
    if (e.dead) continue;
    if (std::hypot(p.x - e.x, p.z - e.z) < e.cfg->radius + reach && p.y < spriteBase(e) + e.cfg->size) return &e;
  }
  return nullptr;
}

// One step of a player's projectile; true when it is spent.
static bool stepPlayerShot(Game& g, const Projectile& p, bool inWall, double dt) {
  if (p.kind == "rocket") {
    if (g.rr(0, 1) < 0.7) spawnParticle(g, g.art.TX("smoke"), p.x, p.y, p.z, 0.18, 0.5, 0.3, 0.5);
  } else if (p.kind == "bfg") {
    if (g.rr(0, 1) < 0.5) spawnParticle(g, g.art.TX("bfg"), p.x, p.y, p.z, 0.35, 0.3, 0, 0.8, true);
  }
  Enemy* hit = inWall ? nullptr : struckMonster(g, p);
  if (!inWall && !hit) return false;

  // it struck from where it was before this step, at its new height
  const double ix = p.x - p.vx * dt, iz = p.z - p.vz * dt, iy = p.y;
  if (p.kind == "rocket") {
    if (hit) damageEnemy(g, *hit, 40);
    explode(g, ix, iz, iy);
  } else if (p.kind == "bfg") {
    if (hit) damageEnemy(g, *hit, 220);
    explode(g, ix, iz, iy, {.r = 4.6, .dmg = 420, .self = 0, .tex = "bfg", .size = 2.8, .big = true});
  } else {
    if (hit) damageEnemy(g, *hit, g.rr(18, 28));
    spawnParticle(g, g.art.TX("pbolt"), ix, iy, iz, 0.4, 0.2, 0, 1.5, true);
  }
  return true;
}

// One step of a monster's shot; true when it is spent. Monsters are no obstacle to it.
static bool stepMonsterShot(Game& g, const Projectile& p, bool inWall, double dt) {
  scene::TextureId tex = g.art.TX(p.kind);
  if (!tex.valid()) tex = g.art.TX("fire");
  if (inWall) {
    spawnParticle(g, tex, p.x - p.vx * dt, p.y, p.z - p.vz * dt, 0.45, 0.22, 0, 1.5, true);
    return true;
  }
  const Player& pl = g.world.player;
  if (std::hypot(p.x - pl.x, p.z - pl.z) >= 0.35) return false;
  hurtPlayer(g, std::floor(g.rr(p.dmg.min, p.dmg.max) + 0.5));
  spawnParticle(g, tex, p.x, p.y, p.z, 0.45, 0.22, 0, 1.5, true);
  return true;
}

void updateProjectiles(Game& g, double dt) {
  std::vector<Projectile>& list = g.world.projectiles;
  for (size_t i = list.size(); i-- > 0;) {
    Projectile& p = list[i];
    p.life -= dt;
    p.x += p.vx * dt;
    p.z += p.vz * dt;
    p.y += p.vy * dt;
    bool spent = p.life <= 0;
    // floor and ceiling stop a shot as walls do
    const bool inWall = isWall(g.map, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z))) ||
                        p.y < 0.02 || p.y > g.map.WALL_H - 0.02;
    const Projectile shot = p; // read from a copy, whatever the calls below do to the lists
    if (shot.owner == 'p' ? stepPlayerShot(g, shot, inWall, dt) : stepMonsterShot(g, shot, inWall, dt)) spent = true;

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
    if (scene::Sprite* s = g.scene.sprites.get(p.sprite)) s->position.y = 0.03 + 0.04 * std::sin(p.ph) + 0.04;
    const Player& pl = g.world.player;
    if (std::hypot(p.x - pl.x, p.z - pl.z) >= 0.6) continue;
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

std::string giveWeapon(Game& g, int slot, AmmoKey key, int amount, std::string_view message) {
  assert(key != AmmoKey::none);
  Player& p = g.world.player;
  const bool had = p.owned[slot];
  p.owned[slot] = true;
  ammoOf(p.ammo, key) += amount;
  if (!had) {
    selectWeapon(g, slot);
    return std::string(message);
  }
  return "Munición: " + lowerCase(WEAPONS[slot].name);
}

bool collect(Game& g, char letter) {
  const PickupEffect* eff = findPickup(letter);
  assert(eff);
  Player& p = g.world.player;
  std::string message(eff->message);
  if (eff->hpCap > 0) {
    if (p.hp >= eff->hpCap) return false;
    p.hp = std::min<double>(eff->hpCap, p.hp + eff->hp);
  }
  if (eff->slot >= 0) {
    const AmmoKey key = WEAPONS[eff->slot].ammo;
    message = giveWeapon(g, eff->slot, key, ammoOf(eff->ammo, key), eff->message);
  } else {
    p.ammo.bal += eff->ammo.bal;
    p.ammo.car += eff->ammo.car;
    p.ammo.coh += eff->ammo.coh;
    p.ammo.cel += eff->ammo.cel;
  }
  sfx(g, eff->sound);
  g.fx.pickT = 1;
  say(g, message);
  updateHUD(g);
  return true;
}
