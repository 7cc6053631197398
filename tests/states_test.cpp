/*
 * Tests the menu-state layer: parsing the stored unlocked-level count, booting from the store,
 * starting levels, carrying the player's kit across levels and the end-screen stats line. Each
 * test builds a game, either by hand on a memory platform or through BootedGame, then drives ui or
 * sim calls and checks state, HUD text and platform flags.
 */
#include <gtest/gtest.h>

#include "tests/game_fixture.h"
#include "ui/saved.h"
#include "ui/states.h"

namespace {

// Takes a leading integer after whitespace or a plus sign and clamps it to 1..5; anything
// unparseable gives 1: "9" gives 5, "-3" gives 1, "2.9" gives 2.
TEST(ParseUnlocked, LenientAndClamped) {
  struct Case {
    std::optional<std::string_view> stored;
    int want;
  } cases[] = {
      {std::nullopt, 1}, {"", 1},   {"2", 2},  {"5", 5},   {"9", 5},   {"0", 1},           {"-3", 1},
      {"3abc", 3},       {" 4", 4}, {"+2", 2}, {"abc", 1}, {"2.9", 2}, {"99999999999", 5}, {"\n 3\n", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::parseUnlocked(c.stored), c.want) << (c.stored ? *c.stored : "(none)");
}

TEST(Boot, ReadsTheStoredCountOnceAtStart) {
  sim::MemoryPlatform p;
  p.store[std::string(sim::kProgressKey)] = "4";
  sim::Game g;
  sim::initGame(g, p, 1);
  sim::boot(g);
  EXPECT_EQ(g.unlocked, 4);
  // Same store, now failing, so a fresh boot must ignore the stored "4".
  p.storeFails = true;
  sim::Game h;
  sim::initGame(h, p, 1);
  sim::boot(h);
  EXPECT_EQ(h.unlocked, 1) << "an unreadable store leaves 1";
}

TEST(BeginLevel, StartsPlayWithTheIntroAndTheLock) {
  BootedGame b;
  b.platform.clockMs = 5000;
  ui::startLevel(b.g, 3);
  EXPECT_EQ(b.g.state, sim::State::Play);
  EXPECT_EQ(b.g.map.curLevel, 3);
  EXPECT_EQ(b.g.hud.msg, "Nivel 4: Las entrañas");
  EXPECT_DOUBLE_EQ(b.g.fx.msgT, 2.2);
  // The last step time is the current clock, 5000.
  EXPECT_DOUBLE_EQ(b.g.fx.last, 5000) << "the first step after a menu is short";
  EXPECT_TRUE(b.platform.locked);
  BootedGame touch;
  touch.platform.touch = true;
  ui::newGame(touch.g);
  EXPECT_FALSE(touch.platform.locked) << "touch-first devices ask for no lock";
  EXPECT_EQ(touch.g.hud.msg, "Nivel 1: La cripta");
}

TEST(NextLevelAndRetry, CarryTheRightKit) {
  BootedGame b;
  ui::startLevel(b.g, 1);
  sim::Player& p = b.g.world.player;
  p.hp = 12.3;
  p.owned[4] = true;
  p.weapon = 4;
  p.ammo.car = 3;
  ui::nextLevel(b.g);
  EXPECT_EQ(b.g.map.curLevel, 2);
  EXPECT_EQ(p.hp, 50) << "at least 50 health into the next level";
  EXPECT_EQ(p.weapon, 4);
  EXPECT_EQ(p.ammo.car, 3);
  p.hp = 80;
  p.ammo.car = 0;
  // Retry restores the kit held on entering the level (hp 50, three rounds), not the current
  // state.
  ui::retry(b.g);
  EXPECT_EQ(p.hp, 50);
  EXPECT_EQ(p.ammo.car, 3);
}

TEST(StatsLine, WinAndDeathForms) {
  BootedGame b;
  sim::World& w = b.g.world;
  w.elapsed = 75.9;
  w.player.hp = 61.2;
  w.kills = 12;
  // 75.9 s shows as 1:15 (truncated); 61.2 health shows as 62 (rounded up).
  EXPECT_EQ(ui::statsLine(b.g, true), "Tiempo 1:15    Salud 62    Demonios 12");
  w.elapsed = 9;
  w.kills = 3;
  w.totalEnemies = 15;
  // On death the kill count leads and is shown against totalEnemies.
  EXPECT_EQ(ui::statsLine(b.g, false), "Demonios 3 de 15    Tiempo 0:09");
  w.elapsed = 605;
  EXPECT_EQ(ui::statsLine(b.g, false), "Demonios 3 de 15    Tiempo 10:05");
}

} // namespace
