/*
 * Runs the game's start-up and its per-frame world step. initGame binds the platform and seeds the
 * random source. boot then loads progress, settings and level 0 and opens the menu. loop advances
 * the world once per frame.
 */
#include "sim/game.h"

#include <algorithm>
#include <cmath>

#include "sim/build_level.h"
#include "sim/update.h"
#include "ui/hud_bar_metrics.h"
#include "ui/menu.h"
#include "ui/saved.h"
#include "ui/states.h"

namespace sim {

std::string_view stateName(State s) {
  switch (s) {
  case State::Menu: return "menu";
  case State::Play: return "play";
  case State::Pause: return "pause";
  case State::Dead: return "dead";
  case State::Next: return "next";
  case State::Win: return "win";
  }
  return "";
}

void initGame(Game& g, Platform& platform, uint64_t seed) {
  g.platform = &platform;
  g.random.reseed(seed);
  g.art = registerArt(g.scene);
  initScene(g);
  // Stamps the current time so that the first loop measures dt from initialisation.
  g.fx.last = platform.nowMs();
}

ViewportSize playArea(const Game& g) {
  ViewportSize v = g.platform->windowSize();
  // The HUD bar's height is taken off and rounded, and a bar taller than the window gives 0, never
  // a negative height.
  v.height = std::max(0, static_cast<int>(std::lround(v.height - ui::hudBarHeight(v.width, g.platform->pixelRatio()))));
  return v;
}

void boot(Game& g) {
  ui::readProgress(g);
  ui::readSettings(g);
  loadLevel(g, 0, kitFor(0));
  resize(g);
  ui::openMenu(g, ui::Screen::main);
  ui::startSkullBlink(g);
}

void loop(Game& g, double tMs) {
  // A 200 ms gap gives 0.2 s, which is capped to 0.05 s, so a stalled frame cannot make the world
  // jump.
  const double dt = std::min(0.05, (tMs - g.fx.last) / 1000);
  g.fx.last = tMs;
  // In play the world takes one step; behind the title the level turns slowly.
  if (g.state == State::Play)
    update(g, dt);
  else if (g.state == State::Menu)
    g.world.player.yaw += 0.12 * dt;
  // Counts every frame in every state, not only the frames of play.
  ++g.frame;
}

} // namespace sim
