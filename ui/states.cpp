/*
 * Moves the game between play, pause, menu, next, win and death states. Each change sets g.state,
 * then closes the menu or opens its screen. Every level entry goes through beginLevel, which loads
 * the level with a kit, starts play and shows the level's intro. levelComplete raises and saves
 * the unlock count before it builds the stats line.
 */
#include "ui/states.h"

#include <algorithm>
#include <cmath>

#include "sim/game.h"
#include "ui/menu.h"
#include "ui/saved.h"

namespace ui {

void startPlay(sim::Game& g) {
  g.state = sim::State::Play;
  closeMenu(g);
  // The clock base is set to now, so the next frame measures from this moment and not from before
  // the menu.
  g.fx.last = g.platform->nowMs();
  // On touch-first platforms the pointer lock is never requested.
  if (!g.platform->touchFirst()) g.platform->requestPointerLock();
  audio::audio(g);
}

void beginLevel(sim::Game& g, int i, sim::Kit kit) {
  sim::loadLevel(g, i, kit);
  startPlay(g);
  say(g, data::LEVELS[i].intro);
}

void newGame(sim::Game& g) { beginLevel(g, 0, sim::kitFor(0)); }
void startLevel(sim::Game& g, int i) { beginLevel(g, i, sim::kitFor(i)); }
// The next level keeps the kit the player holds now. A retry restarts with levelStart, the kit the
// player had when the level began.
void nextLevel(sim::Game& g) { beginLevel(g, g.map.curLevel + 1, sim::currentKit(g.world.player)); }
void retry(sim::Game& g) { beginLevel(g, g.map.curLevel, g.world.levelStart); }
void resume(sim::Game& g) { startPlay(g); }

void toTitle(sim::Game& g) {
  sim::loadLevel(g, 0, sim::kitFor(0));
  g.state = sim::State::Menu;
  openMenu(g, Screen::main);
}

void pause(sim::Game& g) {
  if (g.state != sim::State::Play) return;
  g.state = sim::State::Pause;
  openMenu(g, Screen::pause);
}

std::string statsLine(const sim::Game& g, bool win) {
  // Elapsed time is floored to whole seconds; 75.6 gives 75, shown as "1:15".
  const long long t = static_cast<long long>(std::floor(g.world.elapsed));
  const std::string secs = std::to_string(t % 60);
  // Seconds are padded to two digits, so 9 shows as "0:09".
  const std::string time = std::to_string(t / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
  const std::string kills = std::to_string(g.world.kills);
  if (win)
    return "Tiempo " + time + "    Salud " + std::to_string(static_cast<long long>(std::ceil(g.world.player.hp))) +
           "    Demonios " + kills;
  return "Demonios " + kills + " de " + std::to_string(g.world.totalEnemies) + "    Tiempo " + time;
}

void levelComplete(sim::Game& g) {
  g.state = g.map.curLevel == data::kLevelCount - 1 ? sim::State::Win : sim::State::Next;
  if (g.platform->pointerLocked()) g.platform->releasePointerLock();
  // The count never goes down. Finishing index 1 of 5 levels gives min(5, 3) = 3.
  g.unlocked = std::max(g.unlocked, std::min(data::kLevelCount, g.map.curLevel + 2));
  saveProgress(g); // a failure is told, and play goes on
  g.lastStats = statsLine(g, true);
  openMenu(g, g.state == sim::State::Win ? Screen::win : Screen::next);
}

void endGame(sim::Game& g) {
  g.state = sim::State::Dead;
  if (g.platform->pointerLocked()) g.platform->releasePointerLock();
  hideBossBar(g);
  g.lastStats = statsLine(g, false);
  openMenu(g, Screen::dead);
}

} // namespace ui
