/*
 * Checks that ui::updateHUD turns the player's and world's state into the strings and flags of
 * g.hud, and that ui::say replaces the message and restarts its timer. Each test boots a game,
 * sets world fields directly, then calls the updater and reads hud back.
 */
#include <gtest/gtest.h>

#include "tests/game_fixture.h"

namespace {

TEST(UpdateHUD, HealthIsRoundedUpHeldAtZeroAndLowAtOrBelow25) {
  BootedGame b;
  // Health text is rounded up, so 25.2 shows "26" and is not low, while 24.1 shows "25" and is
  // low; a negative hp shows "0".
  struct Case {
    double hp;
    const char* text;
    bool low;
  } cases[] = {{25, "25", true},    {26, "26", false},  {-7, "0", true},
               {25.2, "26", false}, {24.1, "25", true}, {200, "200", false}};
  for (auto c : cases) {
    b.g.world.player.hp = c.hp;
    ui::updateHUD(b.g);
    EXPECT_EQ(b.g.hud.hp, c.text) << c.hp;
    EXPECT_EQ(b.g.hud.hpLow, c.low) << c.hp;
  }
}

TEST(UpdateHUD, AmmunitionOfTheWeaponInHand) {
  BootedGame b;
  sim::Player& p = b.g.world.player;
  // With no ammunition at all, the default weapon still shows infinity and is never low.
  p.ammo = {0, 0, 0, 0};
  ui::updateHUD(b.g);
  EXPECT_EQ(b.g.hud.ammo, "∞");
  EXPECT_EQ(b.g.hud.ammoLab, "Munición");
  EXPECT_FALSE(b.g.hud.ammoLow) << "the pistol never runs dry";
  struct Case {
    int weapon;
    data::Ammo ammo;
    const char *text, *label;
    bool low;
  } cases[] = {
      {4, {0, 1, 0, 0}, "1", "Cartuchos", false}, // one shell, too few to fire, but not low
      {4, {0, 0, 0, 0}, "0", "Cartuchos", true},  {2, {250, 0, 0, 0}, "250", "Balas", false},
      {3, {0, 0, 3, 0}, "3", "Cohetes", false},   {6, {0, 0, 0, 39}, "39", "Celdas", false},
  };
  for (auto c : cases) {
    p.weapon = c.weapon;
    p.ammo = c.ammo;
    ui::updateHUD(b.g);
    EXPECT_EQ(b.g.hud.ammo, c.text) << c.weapon;
    EXPECT_EQ(b.g.hud.ammoLab, c.label) << c.weapon;
    EXPECT_EQ(b.g.hud.ammoLow, c.low) << c.weapon;
    EXPECT_EQ(b.g.hud.wname, data::WEAPONS[c.weapon].name);
  }
}

TEST(UpdateHUD, ArsenalMarksOwnedAndCurrentCellsAndDemonsLeft) {
  BootedGame b;
  sim::loadLevel(b.g, 3, sim::kitFor(3));
  using enum ui::ArsenalCell;
  // Level 3's kit owns the first four weapons and has the fifth in hand; the last two cells are
  // empty.
  const std::array<ui::ArsenalCell, 7> want{own, own, own, own, cur, empty, empty};
  EXPECT_EQ(b.g.hud.arsenal, want);
  EXPECT_EQ(b.g.hud.wname, "Superescopeta");
  EXPECT_EQ(b.g.hud.kills, "15");
  // Demons left is totalEnemies minus kills: 15 at the start, then 15 + 2 - 4 = 13.
  b.g.world.kills = 4;
  b.g.world.totalEnemies += 2;
  ui::updateHUD(b.g);
  EXPECT_EQ(b.g.hud.kills, "13");
}

TEST(Say, ReplacesTheMessageAndRestartsItsTimer) {
  BootedGame b;
  ui::say(b.g, "Nivel 1: La cripta");
  EXPECT_DOUBLE_EQ(b.g.fx.msgT, 2.2);
  // A message with 0.4 s left still gets the full 2.2 s back when it is replaced.
  b.g.fx.msgT = 0.4;
  ui::say(b.g, "Caja de munición");
  EXPECT_EQ(b.g.hud.msg, "Caja de munición");
  EXPECT_DOUBLE_EQ(b.g.fx.msgT, 2.2);
}

} // namespace
