// Damage: monsters flinching, waking and dying, the level's end after the last kill, the
// warlord's fall and his death blasts, and the player's wounds and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "sim/combat.h"
#include "sim/timers.h"
#include "tests/combat_fixture.h"
#include "tests/play_fixture.h"
#include "ui/states.h"

namespace {

// ---- damage to monsters -----------------------------------------------------------

TEST(DamageEnemy, AFlinchCancelsAMonstersAttackButOnlyPausesTheWarlords) {
  // Each case gives a monster kind, a flinch chance forced to 0 or 1, the attack timer before the
  // hit, and the pain and attack timers expected after it. With a flinch, 'a' and 'k' lose their
  // wind-up (atkT 0), while 'B' flinches for 0.12 instead of 0.18 and keeps his 3. With no flinch,
  // both timers stay as they were.
  struct Case {
    char kind;
    double pain, atkT, wantPainT, wantAtkT;
  } cases[] = {
      {'a', 1, 0.3, 0.18, 0}, {'a', 0, 0.3, 0, 0.3}, {'k', 1, 0.4, 0.18, 0}, {'B', 1, 3, 0.12, 3}, {'B', 0, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " pain " + std::to_string(c.pain));
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 4.5);
    sim::Enemy& e = g.world.enemies[put(g, c.kind, 7.5, 4.5, true)];
    // The local copy changes this one monster's config and nothing else; the copy and the game
    // both live for only one loop pass.
    data::EnemyConfig sure = *e.cfg; // the flinch decided, not drawn
    sure.pain = c.pain;
    e.cfg = &sure;
    e.atkT = c.atkT;
    sim::damageEnemy(g, e, 10);
    EXPECT_DOUBLE_EQ(e.hp, sure.hp - 10);
    EXPECT_DOUBLE_EQ(e.painT, c.wantPainT);
    EXPECT_DOUBLE_EQ(e.atkT, c.wantAtkT);
    // A pain sound exists only when the flinch happened. Its volume is what volAt gives for the
    // monster's own spot.
    const audio::SoundRequest* s = lastSound(g, "pain");
    EXPECT_EQ(s != nullptr, c.pain > 0);
    if (s) {
      EXPECT_DOUBLE_EQ(s->vol, audio::volAt(g, 7.5, 4.5));
    }
  }
}

// Each hit wakes its target without any wake sound, and the hit on the warlord also switches his
// health bar on.
TEST(DamageEnemy, AHitWakesASleeperAndTheWarlordWithHisBar) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 3.5, 12.5);
  put(g, 'a', 20.5, 4.5);
  put(g, 'B', 12.5, 2.5);
  sim::damageEnemy(g, g.world.enemies[0], 1);
  sim::damageEnemy(g, g.world.enemies[1], 1);
  EXPECT_TRUE(g.world.enemies[0].awake);
  EXPECT_TRUE(g.world.enemies[1].awake);
  EXPECT_TRUE(g.hud.bossOn);
  EXPECT_EQ(heard(g, "wake"), 0);
}

// Kind 'c' dies to 80.5 damage and is left at -0.5, so its configured health is 80. Its sprite is
// raised to 0.3 first, to show that death sets the body on the floor and gives it the kind's dead
// frame. The killing blow plays only the die sound, at the corpse's volume. Level-done stays 0
// because the 'a' still lives.
TEST(DamageEnemy, DeathLaysTheBodyDownOnceAndIsCounted) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 3.5, 4.5);
  put(g, 'c', 9.5, 4.5, true);
  put(g, 'a', 12.5, 4.5, true);
  sim::Enemy& e = g.world.enemies[0];
  g.scene.sprites.get(e.sprite)->position = {9.5, 0.3, 4.5};
  sim::damageEnemy(g, e, 80.5);
  EXPECT_TRUE(e.dead);
  const scene::Sprite& s = spriteOf(g, e.sprite);
  EXPECT_EQ(s.material.map, g.art.FR('c')->dead);
  EXPECT_DOUBLE_EQ(s.position.y, 0) << "a floating body drops";
  EXPECT_EQ(g.world.kills, 1);
  EXPECT_EQ(g.hud.kills, "1");
  const audio::SoundRequest* die = lastSound(g, "die");
  ASSERT_TRUE(die);
  EXPECT_DOUBLE_EQ(die->vol, audio::volAt(g, 9.5, 4.5));
  EXPECT_EQ(heard(g, "pain"), 0);
  EXPECT_DOUBLE_EQ(g.world.doneT, 0) << "one still stands";

  // A second blow on the corpse changes nothing: health, kill count and the count of die sounds
  // all stay the same.
  sim::damageEnemy(g, e, 50);
  EXPECT_DOUBLE_EQ(e.hp, -0.5) << "a corpse takes nothing";
  EXPECT_EQ(g.world.kills, 1);
  EXPECT_EQ(heard(g, "die"), 1);
}

// Each case lists the kinds in placement order, the indices to kill in turn, and the expected
// doneT after each kill. Only the final kill sets the delay: 1 after an ordinary monster, 2.6 when
// the warlord dies last, and 1 again when his guard outlives him.
TEST(DamageEnemy, TheLastKillStartsTheLevelDoneDelay) {
  struct Case {
    const char* what;
    std::string_view kinds;
    std::vector<int> order; // kill in this order
    std::vector<double> doneT;
  } cases[] = {
      {"ordinary monsters", "az", {1, 0}, {0, 1}},
      {"the warlord last", "Ba", {1, 0}, {0, 2.6}},
      {"the warlord before his guard", "Ba", {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5);
    // Monsters stand 4 cells apart starting at x 6.5, so the pairs stand at 6.5 and 10.5, and
    // index i is the i-th kind.
    for (size_t i = 0; i < c.kinds.size(); ++i) put(g, c.kinds[i], 6.5 + 4 * i, 4.5, true);
    for (size_t k = 0; k < c.order.size(); ++k) {
      // 5000 is more than any health used here, as the doneT set after the last kill shows, so
      // each blow kills outright.
      sim::damageEnemy(g, g.world.enemies[c.order[k]], 5000);
      EXPECT_DOUBLE_EQ(g.world.doneT, c.doneT[k]) << "after kill " << k;
    }
  }
}

// Level 4 holds the warlord and other monsters. A 10-point hit shows his bar. 3190 more, 3200 in
// all, kills him, hides the bar, posts the fall message and schedules seven blasts on the timer
// list.
TEST(DamageEnemy, TheWarlordsFallHidesHisBarAndAnnouncesIt) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 4);
  ASSERT_TRUE(g.world.boss);
  sim::Enemy& boss = g.world.enemies[*g.world.boss];
  sim::damageEnemy(g, boss, 10);
  EXPECT_TRUE(g.hud.bossOn);
  sim::damageEnemy(g, boss, 3190);
  EXPECT_TRUE(boss.dead);
  EXPECT_FALSE(g.hud.bossOn);
  EXPECT_EQ(heard(g, "bossdie"), 1);
  EXPECT_EQ(g.hud.msg, "¡El Señor de la Guerra ha caído!");
  EXPECT_EQ(g.timers.pending.size(), 7u);
  EXPECT_DOUBLE_EQ(g.world.doneT, 0) << "his guards of the map still stand";
}

// ---- the warlord's death blasts ----------------------------------------------------

// Kills a warlord standing at (x, z) at the present clock; the level holds only him.
void killWarlordAt(sim::Game& g, double x, double z) {
  // Level 4 is emptied first, so the warlord placed here is the only monster and his death is the
  // last kill.
  emptyLevel(g, 4);
  stand(g, 3.5, 12.5);
  sim::damageEnemy(g, g.world.enemies[put(g, 'B', x, z, true)], 5000);
  // Clearing the sounds leaves only what the blasts play for the tests to count.
  g.sounds.clear();
}

TEST(WarlordBlasts, SevenRealTimeBlastsThatActOnlyInPlay) {
  BootedGame b;
  sim::Game& g = b.g;
  // The platform clock at the moment of death fixes the blasts' due times, so the runs below pass
  // 1000 plus an offset.
  b.platform.clockMs = 1000;
  killWarlordAt(g, 6.5, 4.5);
  ASSERT_EQ(g.timers.pending.size(), 7u);

  g.fx.flash = 0;
  // The first blast falls due at the death time itself; it raises the flash from 0 to 0.4.
  sim::runTimers(g, 1000);
  EXPECT_EQ(particlesOf(g, "boom").size(), 1u) << "the first at once";
  EXPECT_DOUBLE_EQ(g.fx.flash, 0.4);
  // Blasts that fall due while paused leave the list with no effect. The final total of five shows
  // that two were lost by offset 460.
  g.state = sim::State::Pause;
  sim::runTimers(g, 1460);
  EXPECT_EQ(particlesOf(g, "boom").size(), 1u) << "those due while paused are lost";
  g.state = sim::State::Play;
  g.fx.flash = 0.9;
  // This run is one millisecond short of the last blast, and three more blasts have acted (4
  // particles). A flash already at 0.9 is left alone, because a blast only raises it to 0.4.
  sim::runTimers(g, 1000 + 1379);
  EXPECT_EQ(particlesOf(g, "boom").size(), 4u);
  EXPECT_DOUBLE_EQ(g.fx.flash, 0.9) << "raised, never lowered";
  // At offset 1380 the seventh blast fires and the list empties: five acted and two were lost.
  sim::runTimers(g, 1000 + 1380);
  EXPECT_TRUE(g.timers.pending.empty());

  const std::vector<const sim::Particle*> blasts = particlesOf(g, "boom");
  ASSERT_EQ(blasts.size(), 5u);
  EXPECT_EQ(heard(g, "boom"), 5);
  // Every blast sound plays at a fixed 0.7, whatever the distance.
  for (const audio::SoundRequest& s : g.sounds)
    if (s.name == "boom") {
      EXPECT_DOUBLE_EQ(s.vol, 0.7);
    }
  // Each blast lies within 0.6 of the death spot in x and z and between 0.3 and 1.6 high, with
  // size from 1 up to 1.8 and additive blending.
  for (const sim::Particle* p : blasts) {
    const scene::Sprite& s = spriteOf(g, p->sprite);
    EXPECT_LE(std::abs(s.position.x - 6.5), 0.6);
    EXPECT_LE(std::abs(s.position.z - 4.5), 0.6);
    EXPECT_GE(s.position.y, 0.3);
    EXPECT_LT(s.position.y, 1.6);
    EXPECT_GE(p->size, 1);
    EXPECT_LT(p->size, 1.8);
    EXPECT_DOUBLE_EQ(p->max, 0.5);
    EXPECT_DOUBLE_EQ(p->grow, 2);
    EXPECT_EQ(s.material.blending, scene::Blending::Additive);
  }
}

TEST(WarlordBlasts, OutliveALevelLoadAndLeaveTheNewLevelsRecordsAlone) {
  BootedGame b;
  sim::Game& g = b.g;
  killWarlordAt(g, 6.5, 4.5);
  ui::startLevel(g, 4); // a new warlord stands at (12.5, 2.5), list index 0
  const std::vector<sim::Enemy> before = g.world.enemies;
  // By clock 2000 all seven blasts have run, as the particle count below shows. None of them
  // touches the new level's monsters, kills, doneT or bar.
  sim::runTimers(g, 2000);
  ASSERT_EQ(g.world.enemies.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(g.world.enemies[i].hp, before[i].hp) << i;
    EXPECT_EQ(g.world.enemies[i].dead, before[i].dead) << i;
    EXPECT_EQ(g.world.enemies[i].awake, before[i].awake) << i;
  }
  EXPECT_EQ(g.world.kills, 0);
  EXPECT_DOUBLE_EQ(g.world.doneT, 0);
  EXPECT_FALSE(g.hud.bossOn);
  const std::vector<const sim::Particle*> blasts = particlesOf(g, "boom");
  ASSERT_EQ(blasts.size(), 7u) << "the state was play when they fell due";
  for (const sim::Particle* p : blasts)
    EXPECT_LE(std::abs(spriteOf(g, p->sprite).position.x - 6.5), 0.6) << "where he fell, not where the new one is";
}

// ---- damage to the player ---------------------------------------------------------

TEST(HurtPlayer, RoundsHalvesUpAndFlashesEvenForNothing) {
  // Each case gives raw damage and the whole health lost. Halves round up, so 7.5 costs 8, 0.5
  // costs 1 and 0.49 costs nothing.
  struct Case {
    double dmg;
    int loss;
  } cases[] = {{7.5, 8}, {7.49, 7}, {0.5, 1}, {0.49, 0}, {0, 0}, {12, 12}, {30, 30}};
  for (const Case& c : cases) {
    BootedGame b;
    sim::Game& g = b.g;
    ui::startLevel(g, 0);
    g.fx.hurtT = 0.2;
    sim::hurtPlayer(g, c.dmg);
    EXPECT_DOUBLE_EQ(g.world.player.hp, 100 - c.loss) << c.dmg;
    // The flash grows by 0.6 plus a fortieth of the loss and stops at 1. For 12 damage, 0.2 + 0.6
    // + 0.3 = 1.1, capped to 1. For 0 damage it still reaches 0.8, and the hurt sound still plays.
    EXPECT_DOUBLE_EQ(g.fx.hurtT, std::min(1.0, 0.2 + 0.6 + c.loss / 40.0)) << c.dmg;
    EXPECT_EQ(heard(g, "hurt"), 1);
    EXPECT_EQ(g.hud.hp, std::to_string(100 - c.loss));
  }
}

// 9.6 rounds to 10, exactly the health left, so hp lands on 0. Play ends, the bar shown just
// before is hidden, and the last stats are filled in. A later blow neither lowers hp nor plays a
// second hurt sound.
TEST(HurtPlayer, AtZeroPlayEndsAndLaterBlowsAreIgnored) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 4);
  g.world.player.hp = 10;
  ui::showBossBar(g);
  sim::hurtPlayer(g, 9.6);
  EXPECT_EQ(g.state, sim::State::Dead);
  EXPECT_DOUBLE_EQ(g.world.player.hp, 0);
  EXPECT_FALSE(g.hud.bossOn);
  EXPECT_FALSE(g.lastStats.empty());
  sim::hurtPlayer(g, 5);
  EXPECT_DOUBLE_EQ(g.world.player.hp, 0);
  EXPECT_EQ(heard(g, "hurt"), 1);

  // A player in a paused game takes no harm from a hit: hp stays at 100 and no flash starts.
  BootedGame paused;
  ui::startLevel(paused.g, 0);
  paused.g.state = sim::State::Pause;
  sim::hurtPlayer(paused.g, 20);
  EXPECT_DOUBLE_EQ(paused.g.world.player.hp, 100);
  EXPECT_DOUBLE_EQ(paused.g.fx.hurtT, 0);
}

} // namespace
