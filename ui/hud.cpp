/*
 * Mirrors the player and the world's counters into the HUD's strings and flags, and sets the
 * message line and the boss bar's visibility.
 */
#include "ui/hud.h"

#include <algorithm>
#include <cmath>

#include "sim/game.h"

namespace ui {

void updateHUD(sim::Game& g) {
  const sim::Player& p = g.world.player;
  Hud& h = g.hud;
  // The health is rounded up and kept at zero or above: 12.3 shows "13", −4 shows "0".
  h.hp = std::to_string(static_cast<long long>(std::max(0.0, std::ceil(p.hp))));
  h.hpLow = p.hp <= 25;
  const data::WeaponConfig& w = data::WEAPONS[p.weapon];
  if (w.ammo != data::AmmoKey::none) {
    const int n = data::ammoOf(p.ammo, w.ammo);
    h.ammo = std::to_string(n);
    h.ammoLab = data::AMMO_LABEL(w.ammo);
    h.ammoLow = n == 0;
  } else {
    h.ammo = "∞";
    h.ammoLab = "Munición";
    h.ammoLow = false;
  }
  for (int i = 0; i < data::NW; ++i)
    h.arsenal[i] = !p.owned[i] ? ArsenalCell::empty : i == p.weapon ? ArsenalCell::cur : ArsenalCell::own;
  h.wname = w.name;
  // Shows the enemies still left, not the kills.
  h.kills = std::to_string(g.world.totalEnemies - g.world.kills);
}

void say(sim::Game& g, std::string_view t) {
  g.hud.msg = t;
  g.fx.msgT = 2.2;
}

void showBossBar(sim::Game& g) { g.hud.bossOn = true; }
void hideBossBar(sim::Game& g) { g.hud.bossOn = false; }

} // namespace ui
