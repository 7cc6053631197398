/*
 * Tests run sim::updateEnemy frame by frame on one monster in a small text map built by Arena.
 * They check waking, movement, attack timing, volleys, hovering and flinching through the
 * monster's fields, its sprite frame and position, and the sounds heard. Each case builds a fresh
 * Arena, places the player, spawns a monster by kind letter, and sets fields such as cd, atkT or
 * anim directly to force the branch under test. Monsters mostly stand along +x from the player in
 * a straight hall, so their distance is read off x; speeds, ranges and timings come from the
 * kind's cfg.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/build_level.h"
#include "sim/combat.h"
#include "sim/monsters.h"
#include "tests/arena_fixture.h"
#include "tests/test_map.h"
#include "ui/states.h"

namespace {

// An open hall two rows deep and 22 cells long inside walls, used where only the distance matters.
const std::vector<std::string> kHall = {
    "########################",
    "#......................#",
    "#......................#",
    "########################",
};

// A sleeping 'z' wakes only when in plain view and nearer than 11: 10.9 wakes it, 11 and 14 do
// not, and a wall at 5 keeps it asleep. Waking queues one "wake" at the volume volAt gives for its
// spot.
TEST(UpdateEnemy, WakesBySightOnlyNearerThanElevenAndNeverThroughWalls) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    double d;
    bool wakes;
  } cases[] = {
      {"in plain sight at 10.9", kHall, 10.9, true},
      {"at 11", kHall, 11, false},
      {"at 14", kHall, 14, false},
      {"behind a wall at 5", {"##########", "#....#...#", "##########"}, 5, false},
  };
  for (const Case& c : cases) {
    Arena a(c.rows);
    a.player(1.5, 1.5);
    const size_t i = a.spawn('z', 1.5 + c.d, 1.5, false);
    a.at(i).cd = 0;
    sim::updateEnemy(a.g, i, 0.05);
    EXPECT_EQ(a.at(i).awake, c.wakes) << c.what;
    EXPECT_EQ(a.heard("wake"), c.wakes ? 1 : 0) << c.what;
    if (c.wakes) {
      EXPECT_DOUBLE_EQ(a.g.sounds.back().vol, audio::volAt(a.g, a.at(i).x, a.at(i).z)) << c.what;
    }
    // the waking frame is spent noticing: no cooldown, no attack, no step
    EXPECT_EQ(a.at(i).cd, 0) << c.what;
    EXPECT_EQ(a.at(i).atkT, 0) << c.what;
    EXPECT_DOUBLE_EQ(a.at(i).x, 1.5 + c.d) << c.what;
    EXPECT_TRUE(a.shows(i, "w0")) << c.what;
    EXPECT_DOUBLE_EQ(a.sprite(i).position.x, 1.5 + c.d) << "placed also while asleep";
    EXPECT_DOUBLE_EQ(a.sprite(i).position.z, 1.5);
  }
}

// The two rows join only through column 6, so the first step goes along +x at the 2.7 units/s the
// test expects for 'b', over 0.05 s.
TEST(UpdateEnemy, OutOfSightFollowsTheFlowFieldAroundWalls) {
  Arena a({
      "########",
      "#......#",
      "######.#",
      "#......#",
      "########",
  });
  a.player(1.5, 1.5);
  const size_t i = a.spawn('b', 1.5, 3.5);
  sim::updateEnemy(a.g, i, 0.05);
  // the way round leads away from the player first, along +x
  EXPECT_NEAR(a.at(i).x, 1.5 + 2.7 * 0.05, 1e-9);
  EXPECT_DOUBLE_EQ(a.at(i).z, 3.5);
  // Steps until within 1.2 of the player, giving up after 300 frames of 0.05 s.
  for (int f = 0; f < 300 && std::hypot(a.at(i).x - 1.5, a.at(i).z - 1.5) > 1.2; ++f) sim::updateEnemy(a.g, i, 0.05);
  EXPECT_LT(a.at(i).z, 2) << "came round into the player's row";
  EXPECT_LT(std::hypot(a.at(i).x - 1.5, a.at(i).z - 1.5), 1.2);
}

// The two rooms are sealed apart, so over 100 frames the 'z' takes no step, keeps its anim and
// stays on w0; unseen, it starts no attack and fires nothing.
TEST(UpdateEnemy, WithNoReachableStepStandsStillAndARangedKindNeverShootsUnseen) {
  Arena a({
      "#######",
      "#..#..#",
      "#######",
  });
  a.player(1.5, 1.5);
  const size_t i = a.spawn('z', 4.5, 1.5);
  a.at(i).cd = 0;
  const double anim = a.at(i).anim;
  for (int f = 0; f < 100; ++f) sim::updateEnemy(a.g, i, 0.05);
  EXPECT_DOUBLE_EQ(a.at(i).x, 4.5);
  EXPECT_DOUBLE_EQ(a.at(i).z, 1.5);
  EXPECT_EQ(a.at(i).anim, anim);
  EXPECT_TRUE(a.shows(i, "w0"));
  EXPECT_EQ(a.at(i).atkT, 0);
  EXPECT_TRUE(a.g.world.projectiles.empty());
}

TEST(UpdateEnemy, InSightRangedKindsHoldAtKeepAndMeleeKindsCloseIn) {
  struct Case {
    char kind;
    double d;
    bool attacking;
    bool moves;
  } cases[] = {
      {'a', 2, false, false},                                                     // keep 2.5
      {'a', 2.5, false, false}, {'a', 3, false, true},   {'a', 3, true, false},   // stands still during an attack
      {'c', 3.4, false, false}, {'c', 3.6, false, true}, {'b', 1.2, false, true}, // a melee kind never holds back
  };
  for (const Case& c : cases) {
    Arena a(kHall);
    a.player(1.5, 1.5);
    const size_t i = a.spawn(c.kind, 1.5 + c.d, 1.5);
    a.at(i).cd = 100;
    if (c.attacking) {
      a.at(i).atkT = a.at(i).cfg->atkTime;
      a.at(i).fired = true;
    }
    sim::updateEnemy(a.g, i, 0.05);
    const double moved = 1.5 + c.d - a.at(i).x;
    if (c.moves)
      EXPECT_NEAR(moved, a.at(i).cfg->speed * 0.05, 1e-9) << c.kind << " at " << c.d;
    else
      EXPECT_EQ(moved, 0) << c.kind << " at " << c.d;
  }
}

// A walking 'b' adds 1.4×2.7×0.05 = 0.189 to anim, and the pose follows the new whole part:
// 0.9→1.089 and 1.5→1.689 show w1, while 1.9→2.089 and 0.2→0.389 show w0.
TEST(UpdateEnemy, WalkingPoseFollowsTheParityOfAnim) {
  struct Case {
    double anim;
    const char* frame;
  } cases[] = {{0.9, "w1"}, {1.5, "w1"}, {1.9, "w0"}, {0.2, "w0"}};
  for (const Case& c : cases) {
    Arena a(kHall);
    a.player(1.5, 1.5);
    const size_t i = a.spawn('b', 8.5, 1.5);
    a.at(i).cd = 100;
    a.at(i).anim = c.anim;
    sim::updateEnemy(a.g, i, 0.05);
    EXPECT_NEAR(a.at(i).anim, c.anim + 1.4 * 2.7 * 0.05, 1e-12);
    EXPECT_TRUE(a.shows(i, c.frame)) << c.anim;
  }
}

// The first frame starts a 0.45 s attack and a cooldown within 30% of 0.8. The player is moved
// just before the release frame, so the blow lands at 1.1 and 1.45 but not at 1.55 or 3. A hit
// deals a whole number from 12 to 22 with one "punch", and a miss deals nothing and makes no
// sound.
TEST(UpdateEnemy, AMeleeAttackReleasesOnceWhenLessThanFortyFivePerCentIsLeft) {
  struct Case {
    double distAtRelease;
    bool lands;
  } cases[] = {{1.1, true}, {1.45, true}, {1.55, false}, {3, false}};
  const double dt = 0.04;
  for (const Case& c : cases) {
    Arena a(kHall);
    a.player(5.5, 1.5);
    const size_t i = a.spawn('b', 6.6, 1.5); // 1.1 away, range 1.15
    a.at(i).cd = 0;
    sim::updateEnemy(a.g, i, dt);
    ASSERT_DOUBLE_EQ(a.at(i).atkT, 0.45);
    EXPECT_GE(a.at(i).cd, 0.8 * 0.7);
    EXPECT_LT(a.at(i).cd, 0.8 * 1.3);
    EXPECT_TRUE(a.shows(i, "atk"));
    // 0.45 s: the first frame with less than 0.2025 s left is the seventh (0.17 s; 0.21 before it)
    for (int f = 0; f < 6; ++f) sim::updateEnemy(a.g, i, dt);
    EXPECT_FALSE(a.at(i).fired);
    EXPECT_EQ(a.g.world.player.hp, 100);
    a.g.world.player.x = 6.6 - c.distAtRelease;
    sim::updateEnemy(a.g, i, dt);
    EXPECT_TRUE(a.at(i).fired);
    EXPECT_TRUE(a.shows(i, "atk"));
    const double lost = 100 - a.g.world.player.hp;
    if (c.lands) {
      EXPECT_GE(lost, 12) << c.distAtRelease;
      EXPECT_LE(lost, 22) << c.distAtRelease;
      EXPECT_EQ(lost, std::round(lost));
    } else {
      EXPECT_EQ(lost, 0) << c.distAtRelease;
    }
    EXPECT_EQ(a.heard("punch"), c.lands ? 1 : 0) << c.distAtRelease;
    // the rest of the attack shows atk and deals nothing more
    sim::updateEnemy(a.g, i, dt);
    EXPECT_TRUE(a.shows(i, "atk"));
    EXPECT_EQ(100 - a.g.world.player.hp, lost);
    EXPECT_DOUBLE_EQ(a.at(i).x, 6.6) << "never moves while attacking";
  }
}

// Starting a ranged attack is left to chance each frame, so the loop allows up to 400 frames. The
// attack shows atk but holds its projectiles until the release.
TEST(UpdateEnemy, ARangedKindInSightStartsAnAttackByAChancePerFrame) {
  Arena a(kHall);
  a.player(1.5, 1.5);
  const size_t i = a.spawn('z', 9.5, 1.5);
  a.at(i).cd = 0;
  int frames = 0;
  while (a.at(i).atkT == 0 && frames < 400) {
    sim::updateEnemy(a.g, i, 0.05);
    ++frames;
  }
  EXPECT_GT(a.at(i).atkT, 0);
  EXPECT_TRUE(a.shows(i, "atk"));
  EXPECT_TRUE(a.g.world.projectiles.empty()) << "the volley comes at the release, not at the start";
}

// atkT is set just above 45% of atkTime with the cooldown high, so this one frame releases the
// volley. 'k' fires three shots and the others one, with one sound per volley at the shooter's
// volAt volume.
TEST(UpdateEnemy, AVolleyAimsAtThePlayerFromTheMuzzleWithOneSound) {
  struct Case {
    char kind;
    size_t shots;
    const char* sound;
    std::string_view tex;
  } cases[] = {
      {'a', 1, "fire", "fire"},
      {'z', 1, "zshot", "bullet"},
      {'c', 1, "fire", "plasma"},
      {'k', 3, "fire", "green"},
  };
  for (const Case& c : cases) {
    Arena a(kHall);
    a.player(2.5, 1.5);
    const size_t i = a.spawn(c.kind, 9.5, 1.5);
    const data::EnemyConfig& cfg = *a.at(i).cfg;
    a.at(i).cd = 100;
    a.at(i).atkT = cfg.atkTime * 0.46;
    sim::updateEnemy(a.g, i, 0.05);
    ASSERT_EQ(a.g.world.projectiles.size(), c.shots) << c.kind;
    EXPECT_EQ(a.heard(c.sound), 1) << c.kind;
    EXPECT_DOUBLE_EQ(a.g.sounds.back().vol, audio::volAt(a.g, 9.5, 1.5));

    // Shots start at spriteBase plus 0.55×size and 0.35 ahead of the monster along the aim.
    // Horizontal speed is pspeed, and vy covers the drop to EYE-0.12 in 7/pspeed+0.01 s.
    const double y = sim::spriteBase(a.at(i)) + cfg.size * 0.55;
    std::vector<double> angles;
    for (const sim::Projectile& p : a.g.world.projectiles) {
      EXPECT_EQ(p.owner, 'e');
      EXPECT_EQ(p.kind, cfg.proj);
      EXPECT_EQ(p.life, 6);
      EXPECT_EQ(p.dmg.min, cfg.dmg.min);
      EXPECT_EQ(p.dmg.max, cfg.dmg.max);
      EXPECT_DOUBLE_EQ(p.y, y);
      EXPECT_NEAR(std::hypot(p.vx, p.vz), cfg.pspeed, 1e-9);
      EXPECT_NEAR(p.vy, (data::EYE - 0.12 - y) / (7 / cfg.pspeed + 0.01), 1e-9);
      const double aim = std::atan2(p.vz, p.vx);
      EXPECT_NEAR(p.x, 9.5 + 0.35 * std::cos(aim), 1e-9);
      EXPECT_NEAR(p.z, 1.5 + 0.35 * std::sin(aim), 1e-9);
      const scene::Sprite& s = *a.g.scene.sprites.get(p.sprite);
      EXPECT_EQ(s.material.map, a.g.art.TX(data::txNamed(c.tex).value()));
      EXPECT_EQ(s.material.blending, scene::Blending::Additive);
      EXPECT_DOUBLE_EQ(s.scaleX, cfg.psize);
      // the player is towards -x: angle pi, wrapped into [0, 2pi)
      angles.push_back(aim < 0 ? aim + 2 * std::numbers::pi : aim);
    }
    // The three-shot fan sits at -0.14, 0 and +0.14 rad around π, and each shot may stray a
    // further 0.06.
    const double fan[] = {-0.14, 0, 0.14};
    for (size_t k = 0; k < c.shots; ++k) {
      const double offset = c.shots == 3 ? fan[k] : 0;
      EXPECT_NEAR(angles[k], std::numbers::pi + offset, 0.06 + 1e-9) << c.kind << " shot " << k;
    }
  }
}

// One asleep frame of 0.1 s adds 0.25 to ph. Floaters 'x' and 'c' set their base and the sprite's
// y to 0.28+0.07·sin(ph), staying within 0.21..0.35, while walkers stay at 0. A dead floater's
// base is 0 whatever its phase.
TEST(UpdateEnemy, FloatingKindsHoverAndBobWhileWalkersStandOnTheFloor) {
  struct Case {
    char kind;
    bool floats;
  } cases[] = {{'x', true}, {'c', true}, {'b', false}, {'a', false}, {'e', false}};
  for (const Case& c : cases) {
    for (double ph : {0.0, 1.2, 4.4}) {
      Arena a(kHall);
      a.player(1.5, 1.5);
      const size_t i = a.spawn(c.kind, 20.5, 2.5, false); // out of sight range: stays asleep
      a.at(i).ph = ph;
      sim::updateEnemy(a.g, i, 0.1);
      EXPECT_DOUBLE_EQ(a.at(i).ph, ph + 0.25);
      const double want = c.floats ? 0.28 + 0.07 * std::sin(ph + 0.25) : 0;
      EXPECT_DOUBLE_EQ(sim::spriteBase(a.at(i)), want) << c.kind;
      EXPECT_DOUBLE_EQ(a.sprite(i).position.y, want) << c.kind;
      EXPECT_GE(sim::spriteBase(a.at(i)), 0) << c.kind;
      EXPECT_LE(sim::spriteBase(a.at(i)), 0.35 + 1e-12) << c.kind;
    }
  }
  Arena a(kHall);
  const size_t i = a.spawn('c', 5.5, 1.5);
  a.at(i).ph = 1.6;
  a.at(i).dead = true;
  EXPECT_EQ(sim::spriteBase(a.at(i)), 0) << "a dead floater lies on the floor";
}

// The 'b' at 1.1 starts an attack at once. Hits of 0.001 are repeated until painT turns positive,
// which also clears atkT. Meanwhile the cooldown keeps running and the monster stays put on pain;
// the next attack starts within one frame of the cooldown's end, and the cancelled blow never
// lands.
TEST(UpdateEnemy, AFlinchCancelsTheAttackAndShowsPainWhileTheCooldownRuns) {
  Arena a(kHall);
  a.player(5.5, 1.5);
  const size_t i = a.spawn('b', 6.6, 1.5);
  a.at(i).cd = 0;
  sim::updateEnemy(a.g, i, 0.05);
  ASSERT_GT(a.at(i).atkT, 0);
  const double cd = a.at(i).cd;
  for (int n = 0; n < 100 && a.at(i).painT <= 0; ++n) sim::damageEnemy(a.g, a.at(i), 0.001);
  ASSERT_GT(a.at(i).painT, 0);
  EXPECT_EQ(a.at(i).atkT, 0);
  a.g.sounds.clear();

  // 0.18 s of flinch: four frames of 0.05 s
  for (int f = 1; f <= 4; ++f) {
    sim::updateEnemy(a.g, i, 0.05);
    EXPECT_TRUE(a.shows(i, "pain")) << f;
    EXPECT_DOUBLE_EQ(a.at(i).x, 6.6);
    EXPECT_NEAR(a.at(i).cd, cd - f * 0.05, 1e-9);
  }
  // the next attack starts in the first frame the cooldown has run out
  int f = 4;
  while (a.at(i).atkT <= 0 && f < 100) {
    sim::updateEnemy(a.g, i, 0.05);
    ++f;
  }
  EXPECT_NEAR(f * 0.05, cd, 0.05 + 1e-9);
  EXPECT_EQ(a.heard("punch"), 0) << "the cancelled blow is never released";
  EXPECT_EQ(a.g.world.player.hp, 100);
}

// A dead monster keeps its ph, position and w0 frame, and queues no sound.
TEST(UpdateEnemy, ADeadMonsterDoesNothing) {
  Arena a(kHall);
  a.player(1.5, 1.5);
  const size_t i = a.spawn('b', 3.5, 1.5);
  a.at(i).dead = true;
  a.g.scene.sprites.get(a.at(i).sprite)->position = {3.5, 0, 1.5};
  const double ph = a.at(i).ph;
  sim::updateEnemy(a.g, i, 0.05);
  EXPECT_EQ(a.at(i).ph, ph);
  EXPECT_DOUBLE_EQ(a.at(i).x, 3.5);
  EXPECT_TRUE(a.shows(i, "w0"));
  EXPECT_TRUE(a.g.sounds.empty());
}

} // namespace
