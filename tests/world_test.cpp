/*
 * Tests for how the simulation sets up a world: the starting kit of each level, the kit carried
 * out of a player, the boot into level 0, monster and pickup spawning, level loading and
 * reloading, and the seeded random stream. Most tests start from BootedGame, which boots a game at
 * level 0, and then call loadLevel with a kit from kitFor or from the world's own levelStart
 * snapshot. Enemies and pickups each hold a handle into the scene's sprite registry, so the checks
 * compare world entries with the sprites those handles reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/build_level.h"
#include "sim/random.h"
#include "tests/game_fixture.h"

namespace {

TEST(KitFor, PutsTheHighestOwnedSlotInHand) {
  // One entry per level. For level 2 the owned slots are {0, 1, 2, 4}, so the highest, 4, is the
  // one in hand.
  const int inHand[] = {0, 1, 4, 4, 5};
  for (int i = 0; i < data::kLevelCount; ++i) {
    const sim::Kit k = sim::kitFor(i);
    EXPECT_EQ(k.weapon, inHand[i]) << i;
    EXPECT_EQ(k.hp, 100);
  }
  // Level 2's owned weapons and ammunition are fixed here to catch a reordered or changed table.
  const sim::Kit k = sim::kitFor(2);
  EXPECT_EQ(k.owned, (std::array<bool, data::NW>{true, true, true, false, true, false, false}));
  EXPECT_EQ(k.ammo, (data::Ammo{120, 30, 0, 0}));
}

TEST(CurrentKit, HealthIsRoundedUpAndAtLeastFifty) {
  struct Case {
    double hp, want;
  } cases[] = {{12, 50}, {73, 73}, {150, 150}, {72.2, 73}, {49.5, 50}, {-3, 50}};
  for (auto c : cases) {
    sim::Player p;
    p.hp = c.hp;
    EXPECT_EQ(sim::currentKit(p).hp, c.want) << c.hp;
  }
  // The rest of the kit is copied from the player unchanged, including a weapon that is not the
  // highest owned one.
  sim::Player p;
  p.weapon = 3;
  p.owned[3] = true;
  p.ammo = {1, 2, 3, 4};
  const sim::Kit k = sim::currentKit(p);
  EXPECT_EQ(k.weapon, 3);
  EXPECT_EQ(k.owned, p.owned);
  EXPECT_EQ(k.ammo, p.ammo);
}

TEST(Boot, LoadsLevelZeroBehindTheTitle) {
  BootedGame b;
  const sim::World& w = b.g.world;
  EXPECT_EQ(b.g.map.curLevel, 0);
  EXPECT_DOUBLE_EQ(w.player.x, 1.5);
  EXPECT_DOUBLE_EQ(w.player.z, 1.5);
  EXPECT_DOUBLE_EQ(w.player.yaw, -std::numbers::pi / 2);
  // Level 0 has 12 enemies and 8 pickups, one sprite each, which gives the 20 sprites checked
  // below.
  EXPECT_EQ(w.totalEnemies, 12);
  ASSERT_EQ(w.enemies.size(), 12u);
  EXPECT_EQ(w.pickups.size(), 8u);
  // map order: row by row, each from the left
  EXPECT_EQ(w.enemies[0].t, 'z');
  EXPECT_DOUBLE_EQ(w.enemies[0].x, 18.5);
  EXPECT_DOUBLE_EQ(w.enemies[0].z, 1.5);
  EXPECT_EQ(w.enemies[1].t, 'a');
  EXPECT_DOUBLE_EQ(w.enemies[1].x, 8.5);
  EXPECT_EQ(w.pickups[0].t, 'm');
  EXPECT_EQ(w.pickups[1].t, 'h');
  EXPECT_EQ(b.g.scene.sprites.count(), 20);
  EXPECT_FALSE(w.boss);
}

TEST(SpawnEnemy, MakesASleepingMonsterWithItsLookAndDrawnStartValues) {
  BootedGame b;
  for (const sim::Enemy& e : b.g.world.enemies) {
    EXPECT_FALSE(e.awake);
    EXPECT_FALSE(e.dead);
    // The drawn values must fall in cd [0.5, 1.5), anim [0, 1) and ph [0, 6). gcd is not drawn and
    // is always 1.5.
    EXPECT_GE(e.cd, 0.5);
    EXPECT_LT(e.cd, 1.5);
    EXPECT_GE(e.anim, 0);
    EXPECT_LT(e.anim, 1);
    EXPECT_GE(e.ph, 0);
    EXPECT_LT(e.ph, 6);
    EXPECT_DOUBLE_EQ(e.gcd, 1.5);
    EXPECT_EQ(e.hp, e.cfg->hp);
    const scene::Sprite* s = b.g.scene.sprites.get(e.sprite);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->material.map, b.g.art.FR(e.fr)->w0);
    EXPECT_DOUBLE_EQ(s->scaleX, e.cfg->size);
    EXPECT_DOUBLE_EQ(s->centerY, 0);
    EXPECT_DOUBLE_EQ(s->material.alphaTest, 0.5);
    // not placed until its first update: at the scene origin
    EXPECT_DOUBLE_EQ(s->position.x, 0);
    EXPECT_DOUBLE_EQ(s->position.z, 0);
  }
  // an awake spawn during play is appended at the end
  sim::Enemy& e = sim::spawnEnemy(b.g, 'k', 3.5, 3.5, true);
  EXPECT_TRUE(e.awake);
  EXPECT_EQ(&b.g.world.enemies.back(), &e);
  EXPECT_EQ(b.g.world.totalEnemies, 12) << "only the boss's call raises the count";
}

TEST(SpawnEnemy, TheSpectreIsTheBruteTranslucentAndTinted) {
  BootedGame b;
  // Level 2 has three 'e' monsters. Each takes the brute's frames ('b') but a translucent, tinted
  // material that does not write depth.
  sim::loadLevel(b.g, 2, sim::kitFor(2));
  int spectres = 0;
  for (const sim::Enemy& e : b.g.world.enemies) {
    if (e.t != 'e') continue;
    ++spectres;
    EXPECT_EQ(e.fr, 'b');
    const scene::Sprite& s = *b.g.scene.sprites.get(e.sprite);
    EXPECT_EQ(s.material.map, b.g.art.FR('b')->w0);
    EXPECT_DOUBLE_EQ(s.material.opacity, 0.42);
    EXPECT_DOUBLE_EQ(s.material.alphaTest, 0.05);
    EXPECT_FALSE(s.material.depthWrite);
    EXPECT_EQ(s.material.color, 0x8a9ad0u);
  }
  EXPECT_EQ(spectres, 3);
}

TEST(LoadLevel, PlacesPickupsOnTheirCellsStandingOnTheFloor) {
  BootedGame b;
  for (const sim::Pickup& p : b.g.world.pickups) {
    const scene::Sprite& s = *b.g.scene.sprites.get(p.sprite);
    EXPECT_EQ(s.material.map, b.g.art.PK(p.t));
    EXPECT_DOUBLE_EQ(s.position.x, p.x);
    EXPECT_DOUBLE_EQ(s.position.y, 0.02);
    EXPECT_DOUBLE_EQ(s.position.z, p.z);
    EXPECT_DOUBLE_EQ(s.scaleX, 0.5);
    EXPECT_DOUBLE_EQ(s.centerX, 0.5);
    EXPECT_DOUBLE_EQ(s.centerY, 0);
    EXPECT_GE(p.ph, 0);
    EXPECT_LT(p.ph, 6);
    // Pickups sit at cell centres, so every x has a fractional part of exactly 0.5.
    EXPECT_EQ(std::fmod(p.x, 1.0), 0.5);
  }
}

TEST(LoadLevel, TheFortressStartsTallFacingIntoTheMapWithTheBoss) {
  BootedGame b;
  // Level 4 raises the wall height to 2.2 and records the boss as an index into enemies. Loading
  // level 3 afterwards must clear that index.
  sim::loadLevel(b.g, 4, sim::kitFor(4));
  const sim::World& w = b.g.world;
  EXPECT_DOUBLE_EQ(w.player.x, 12.5);
  EXPECT_DOUBLE_EQ(w.player.z, 12.5);
  EXPECT_DOUBLE_EQ(w.player.yaw, 0);
  EXPECT_DOUBLE_EQ(b.g.map.WALL_H, 2.2);
  EXPECT_EQ(w.enemies.size(), 6u);
  ASSERT_TRUE(w.boss);
  EXPECT_EQ(w.enemies[*w.boss].t, 'B');
  EXPECT_EQ(w.player.weapon, 5);
  sim::loadLevel(b.g, 3, sim::kitFor(3));
  EXPECT_FALSE(b.g.world.boss) << "no boss on a level without one";
}

TEST(LoadLevel, TwiceLeavesOnlyTheSecondLoadsSprites) {
  // Each level gets a fresh game and is loaded twice. No handle from the first load may still
  // resolve, and the registry must hold exactly one sprite per entity of the second load.
  for (int i = 0; i < data::kLevelCount; ++i) {
    BootedGame b;
    sim::loadLevel(b.g, i, sim::kitFor(i));
    std::vector<scene::SpriteHandle> first;
    for (const sim::Enemy& e : b.g.world.enemies) first.push_back(e.sprite);
    for (const sim::Pickup& p : b.g.world.pickups) first.push_back(p.sprite);
    sim::loadLevel(b.g, i, sim::kitFor(i));
    const sim::World& w = b.g.world;
    EXPECT_EQ(b.g.scene.sprites.count(), int(w.enemies.size() + w.pickups.size())) << i;
    for (scene::SpriteHandle h : first)
      EXPECT_EQ(b.g.scene.sprites.get(h), nullptr) << "a sprite of the first load lives on";
  }
}

TEST(LoadLevel, FillsThePathFieldAndLeavesStateTimersAndMessageAlone) {
  BootedGame b;
  // These fields are set by hand before the load so the test can check that the load keeps them,
  // except bossOn, which it clears.
  b.g.state = sim::State::Pause;
  b.g.fx.flowT = 0.13;
  b.g.fx.hurtT = 0.7;
  b.g.controls.firing = true;
  ui::say(b.g, "hola");
  b.g.hud.bossOn = true;
  sim::loadLevel(b.g, 1, sim::kitFor(1));
  EXPECT_EQ(b.g.state, sim::State::Pause);
  EXPECT_DOUBLE_EQ(b.g.fx.flowT, 0.13);
  EXPECT_DOUBLE_EQ(b.g.fx.hurtT, 0.7);
  EXPECT_TRUE(b.g.controls.firing);
  EXPECT_EQ(b.g.hud.msg, "hola");
  EXPECT_FALSE(b.g.hud.bossOn) << "the boss bar is hidden";
  const sim::CurrentMap& m = b.g.map;
  const auto& flow = b.g.world.flow.flow;
  ASSERT_EQ(flow.size(), size_t(m.MW * m.MH));
  // The player's start cell (1,1) has distance 0, its neighbour (2,1) has 1, and cell 0 has -1.
  EXPECT_EQ(flow[1 + 1 * m.MW], 0);
  EXPECT_EQ(flow[2 + 1 * m.MW], 1);
  EXPECT_EQ(flow[0], -1);
  EXPECT_EQ(b.g.hud.kills, "15");
}

TEST(LoadLevel, ARetryRestoresTheSnapshotHoweverOftenRepeated) {
  BootedGame b;
  sim::Kit carried = sim::kitFor(1);
  // kitFor(1) with hp raised to 77. After a retry the weapon is back to kitFor(1)'s 1, even though
  // level 2's own kit would put 4 in hand.
  carried.hp = 77;
  sim::loadLevel(b.g, 2, carried);
  const sim::Kit snapshot = b.g.world.levelStart;
  EXPECT_EQ(snapshot, carried);
  for (int attempt = 0; attempt < 3; ++attempt) {
    sim::Player& p = b.g.world.player;
    // what play does in between: weapons picked up, ammunition spent, wounds, monsters killed
    p.owned[5] = true;
    p.weapon = 5;
    p.ammo.bal -= 13;
    p.ammo.cel += 60;
    p.hp = 9;
    b.g.world.enemies[0].dead = true;
    b.g.world.kills = 1;
    // The kit passed in is the world's own levelStart. The test requires that reloading from it
    // leaves the snapshot unchanged, however many times it is repeated.
    sim::loadLevel(b.g, 2, b.g.world.levelStart);
    EXPECT_EQ(b.g.world.levelStart, snapshot);
    EXPECT_EQ(p.hp, 77);
    EXPECT_EQ(p.weapon, 1);
    EXPECT_EQ(p.owned, snapshot.owned);
    EXPECT_EQ(p.ammo, snapshot.ammo);
    EXPECT_EQ(b.g.world.kills, 0);
    for (const sim::Enemy& e : b.g.world.enemies) EXPECT_FALSE(e.dead || e.awake);
  }
}

TEST(Random, TheSeedDecidesTheDraws) {
  // Equal seeds must give equal cooldowns for every enemy. Seed 8 must already differ at the first
  // enemy.
  BootedGame a(7), b(7), c(8);
  for (size_t i = 0; i < a.g.world.enemies.size(); ++i) {
    EXPECT_EQ(a.g.world.enemies[i].cd, b.g.world.enemies[i].cd);
  }
  EXPECT_NE(a.g.world.enemies[0].cd, c.g.world.enemies[0].cd);
}

// The committed pictures and every sound's noise come from these streams: a changed step would
// repaint them all without any other test noticing.
TEST(SplitMix, DrawsTheReferenceStreamAndItsCopiesGoOnTogether) {
  // These four values are the stream for seed 0. Any change to the step changes them.
  sim::SplitMix s(0);
  for (uint64_t want : {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full, 0xf88bb8a8724c81ecull})
    EXPECT_EQ(s.bits(), want);
  // The copy is taken after four draws. From then on both must draw the same unit and range
  // values, and range(-3, 5) must stay within [-3, 5).
  sim::SplitMix copy = s;
  for (int i = 0; i < 100; ++i) {
    const double u = s.unit(), r = s.range(-3, 5);
    EXPECT_EQ(copy.unit(), u);
    EXPECT_EQ(copy.range(-3, 5), r);
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
    EXPECT_GE(r, -3);
    EXPECT_LT(r, 5);
  }
  sim::SplitMix unit(0);
  // unit() keeps the top 53 bits of the first draw and scales them by 2^-53, so the result is
  // always below 1.
  EXPECT_EQ(unit.unit(), double(0xe220a8397b1dcdafull >> 11) * 0x1.0p-53) << "the top 53 bits";
}

} // namespace
