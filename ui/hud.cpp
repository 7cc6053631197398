#include "ui/hud.h"

#include <algorithm>
#include <cmath>

#include "sim/game.h"

void updateHUD(Game& g) {
  const Player& p = g.world.player;
  Hud& h = g.hud;
  h.hp = std::to_string(static_cast<long long>(std::max(0.0, std::ceil(p.hp))));
  h.hpLow = p.hp <= 25;
  const WeaponConfig& w = WEAPONS[p.weapon];
  if (w.ammo != AmmoKey::none) {
    const int n = ammoOf(p.ammo, w.ammo);
    h.ammo = std::to_string(n);
    h.ammoLab = AMMO_LABEL(w.ammo);
    h.ammoLow = n == 0;
  } else {
    h.ammo = "∞";
    h.ammoLab = "Munición";
    h.ammoLow = false;
  }
  for (int i = 0; i < NW; ++i)
    h.arsenal[i] = !p.owned[i] ? ArsenalCell::empty : i == p.weapon ? ArsenalCell::cur : ArsenalCell::own;
  h.wname = w.name;
  h.kills = std::to_string(g.world.totalEnemies - g.world.kills);
}

void say(Game& g, std::string_view t) {
  g.hud.msg = t;
  g.fx.msgT = 2.2;
}

void showBossBar(Game& g) { g.hud.bossOn = true; }
void hideBossBar(Game& g) { g.hud.bossOn = false; }
