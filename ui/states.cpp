#include "ui/states.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "sim/game.h"
#include "ui/menu.h"

int parseUnlocked(std::optional<std::string_view> stored) {
  if (!stored) return 1;
  std::string_view s = *stored;
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long n = 0;
  bool any = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    any = true;
    n = std::min<long long>(n * 10 + (s[i] - '0'), 1000); // far above the limit is enough
  }
  if (!any || n == 0) return 1;
  return negative ? 1 : static_cast<int>(std::clamp<long long>(n, 1, kLevelCount));
}

void readProgress(Game& g) { g.unlocked = parseUnlocked(g.platform->readStore(kProgressKey)); }

void startPlay(Game& g) {
  g.state = State::Play;
  closeMenu(g);
  g.fx.last = g.platform->nowMs();
  if (!g.platform->touchFirst()) g.platform->requestPointerLock();
  audio(g);
}

void beginLevel(Game& g, int i, Kit kit) {
  loadLevel(g, i, kit);
  startPlay(g);
  say(g, LEVELS[i].intro);
}

void newGame(Game& g) { beginLevel(g, 0, kitFor(0)); }
void startLevel(Game& g, int i) { beginLevel(g, i, kitFor(i)); }
void nextLevel(Game& g) { beginLevel(g, g.map.curLevel + 1, currentKit(g.world.player)); }
void retry(Game& g) { beginLevel(g, g.map.curLevel, g.world.levelStart); }
void resume(Game& g) { startPlay(g); }

void toTitle(Game& g) {
  loadLevel(g, 0, kitFor(0));
  g.state = State::Menu;
  openMenu(g, Screen::main);
}

void pause(Game& g) {
  if (g.state != State::Play) return;
  g.state = State::Pause;
  openMenu(g, Screen::pause);
}

std::string statsLine(const Game& g, bool win) {
  const long long t = static_cast<long long>(std::floor(g.world.elapsed));
  const std::string secs = std::to_string(t % 60);
  const std::string time = std::to_string(t / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
  const std::string kills = std::to_string(g.world.kills);
  if (win)
    return "Tiempo " + time + "    Salud " + std::to_string(static_cast<long long>(std::ceil(g.world.player.hp))) +
           "    Demonios " + kills;
  return "Demonios " + kills + " de " + std::to_string(g.world.totalEnemies) + "    Tiempo " + time;
}

void levelComplete(Game& g) {
  g.state = g.map.curLevel == kLevelCount - 1 ? State::Win : State::Next;
  if (g.platform->pointerLocked()) g.platform->releasePointerLock();
  g.unlocked = std::max(g.unlocked, std::min(kLevelCount, g.map.curLevel + 2));
  g.platform->writeStore(kProgressKey, std::to_string(g.unlocked)); // a failure is ignored
  g.lastStats = statsLine(g, true);
  openMenu(g, g.state == State::Win ? Screen::win : Screen::next);
}

void endGame(Game& g) {
  g.state = State::Dead;
  if (g.platform->pointerLocked()) g.platform->releasePointerLock();
  hideBossBar(g);
  g.lastStats = statsLine(g, false);
  openMenu(g, Screen::dead);
}
