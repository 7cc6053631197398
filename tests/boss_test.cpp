/*
 * Drives updateBoss one frame at a time and checks the boss's behaviour: waking by sight within 9,
 * enraging once below half health and calling guards, choosing sword or pistol by distance and
 * cooldown, the sword's single hit and knockback, the timing of pistol bursts, pausing while in
 * pain, walking with footsteps, and following the flow field when the player is out of sight.
 * Enrage scales speeds up and timers down by 1.35. Most tests use Arena so the boss is alone on a
 * small map; the guard test loads the boss's own level for its walls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/boss.h"
#include "sim/build_level.h"
#include "sim/monsters.h"
#include "tests/arena_fixture.h"
#include "tests/test_map.h"
#include "ui/states.h"

namespace {

const std::vector<std::string> kRoom = {
    "##########", "#........#", "#........#", "#........#", "#........#", "##########",
};
// A corridor 24 cells long and two rows high, long enough to put the boss 22 away from the player.
const std::vector<std::string> kHall = {
    "##########################",
    "#........................#",
    "#........................#",
    "##########################",
};

TEST(UpdateBoss, WakesBySightOnlyNearerThanNineWithItsBarRoarAndMessage) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    double d;
    bool wakes;
  } cases[] = {
      {"at 8.9", kHall, 8.9, true},
      {"at 9", kHall, 9, false},
      {"at 10.9, where others would wake", kHall, 10.9, false},
      {"behind a wall at 4", {"##########", "#...#....#", "##########"}, 4, false},
  };
  // The boss starts asleep d along x from the player; the frame must stay w0 and the sprite stay
  // on the floor at the boss's x whether it wakes or not.
  for (const Case& c : cases) {
    Arena a(c.rows);
    a.player(1.5, 1.5);
    const size_t i = a.boss(1.5 + c.d, 1.5, false);
    sim::updateBoss(a.g, i, 0.05);
    EXPECT_EQ(a.at(i).awake, c.wakes) << c.what;
    EXPECT_EQ(a.g.hud.bossOn, c.wakes) << c.what;
    EXPECT_EQ(a.heard("roar"), c.wakes ? 1 : 0) << c.what;
    EXPECT_EQ(a.g.hud.msg == "El Señor de la Guerra desenvaina su espada", c.wakes) << c.what;
    EXPECT_TRUE(a.shows(i, "w0")) << c.what;
    const scene::Sprite& s = *a.g.scene.sprites.get(a.at(i).sprite);
    EXPECT_DOUBLE_EQ(s.position.x, 1.5 + c.d) << c.what;
    EXPECT_EQ(s.position.y, 0) << c.what;
  }
}

TEST(UpdateBoss, SeesAtAnyDistance) {
  Arena a(kHall);
  a.player(1.5, 1.5);
  const size_t i = a.boss(23.5, 1.5);
  // gcd 0 frees the pistol while the sword keeps its cooldown of 100, so at 22 away the only
  // attack that can start is the gun.
  a.at(i).gcd = 0;
  sim::updateBoss(a.g, i, 0.05);
  EXPECT_EQ(a.at(i).mode, sim::BossMode::gun) << "a burst starts at 22 away";
}

// The boss's own level: its cell (12, 2) has walls two rows up, open floor elsewhere around.
TEST(UpdateBoss, EnragesOnceBelowHalfAndCallsItsGuardOnOpenCellsAwayFromThePlayer) {
  struct Guard {
    char kind;
    double x, z;
  };
  struct Case {
    const char* what;
    double bx, bz; // the boss
    double px, pz; // the player
    std::vector<Guard> guards;
  } cases[] = {
      {"walls above skipped; four and no more",
       12.5,
       2.5,
       12.5,
       12.5,
       {{'a', 10.5, 2.5}, {'k', 14.5, 2.5}, {'a', 12.5, 4.5}, {'k', 10.5, 4.5}}},
      {"cells within 2 of the player skipped, 2 itself included",
       12.5,
       2.5,
       12.5,
       4.5,
       {{'a', 10.5, 2.5}, {'k', 14.5, 2.5}}},
      {"in the corner, outside the map counts as wall", 1.5, 1.5, 12.5, 12.5, {{'a', 3.5, 1.5}, {'k', 1.5, 3.5}}},
  };
  for (const Case& c : cases) {
    BootedGame b;
    sim::Game& g = b.g;
    // Level 4 is the boss's level; world.boss gives its index into the enemy list.
    ui::startLevel(g, 4);
    const size_t i = *g.world.boss;
    const size_t before = g.world.enemies.size();
    const int total = g.world.totalEnemies;
    const size_t particles = g.world.particles.size();
    g.world.enemies[i].x = c.bx;
    g.world.enemies[i].z = c.bz;
    g.world.enemies[i].awake = true;
    g.world.enemies[i].cd = g.world.enemies[i].gcd = 100;
    // Both cooldowns at 100 keep attacks out of this frame, and 1599 is one below half of 3200, so
    // this single update enrages.
    g.world.enemies[i].hp = 1599;
    g.world.player.x = c.px;
    g.world.player.z = c.pz;
    g.sounds.clear();

    sim::updateBoss(g, i, 0.05);
    const sim::Enemy& boss = g.world.enemies[i];
    EXPECT_TRUE(boss.enraged) << c.what;
    // Guards are appended after the existing enemies in the listed order, alternating kinds a and
    // k, each with a boom particle at its cell 0.6 up.
    ASSERT_EQ(g.world.enemies.size() - before, c.guards.size()) << c.what;
    for (size_t k = 0; k < c.guards.size(); ++k) {
      const sim::Enemy& e = g.world.enemies[before + k];
      EXPECT_EQ(e.t, c.guards[k].kind) << c.what << " guard " << k;
      EXPECT_DOUBLE_EQ(e.x, c.guards[k].x) << c.what << " guard " << k;
      EXPECT_DOUBLE_EQ(e.z, c.guards[k].z) << c.what << " guard " << k;
      EXPECT_TRUE(e.awake);
      const sim::Particle& p = g.world.particles[particles + k];
      const scene::Sprite& s = *g.scene.sprites.get(p.sprite);
      EXPECT_EQ(s.material.map, g.art.TX(data::Tx::boom));
      EXPECT_DOUBLE_EQ(s.position.x, c.guards[k].x);
      EXPECT_DOUBLE_EQ(s.position.y, 0.6);
      EXPECT_DOUBLE_EQ(s.position.z, c.guards[k].z);
    }
    EXPECT_EQ(g.world.particles.size() - particles, c.guards.size());
    EXPECT_EQ(g.world.totalEnemies, total + static_cast<int>(c.guards.size())) << c.what;
    // The HUD counter shows the enemies left, totalEnemies minus kills, so it must rise by the
    // number of guards.
    EXPECT_EQ(g.hud.kills, std::to_string(g.world.totalEnemies - g.world.kills)) << c.what;
    EXPECT_EQ(g.hud.msg, "¡El Señor de la Guerra llama a su guardia!");
    EXPECT_EQ(std::count_if(g.sounds.begin(), g.sounds.end(), [](auto& s) { return s.name == "roar"; }), 1);

    // a later fall below half calls nobody
    g.world.enemies[i].hp = 900;
    sim::updateBoss(g, i, 0.05);
    EXPECT_EQ(g.world.enemies.size() - before, c.guards.size()) << c.what;
    EXPECT_EQ(g.world.totalEnemies, total + static_cast<int>(c.guards.size())) << c.what;
  }
}

TEST(UpdateBoss, HalfHealthExactlyIsNotBelowHalf) {
  Arena a(kRoom);
  a.player(1.5, 1.5);
  const size_t i = a.boss(6.5, 3.5);
  // 1600 is exactly half; only strictly below half enrages, so no guards are called and nothing
  // roars.
  a.at(i).hp = 1600;
  sim::updateBoss(a.g, i, 0.05);
  EXPECT_FALSE(a.at(i).enraged);
  EXPECT_EQ(a.g.world.enemies.size(), 1u);
  EXPECT_EQ(a.heard("roar"), 0);
}

TEST(UpdateBoss, AFlinchingBossEnragesAtOnceAndShowsPain) {
  Arena a(kRoom);
  a.player(1.5, 1.5);
  const size_t i = a.boss(6.5, 3.5);
  a.at(i).hp = 1599;
  a.at(i).painT = 0.12;
  sim::updateBoss(a.g, i, 0.05);
  EXPECT_TRUE(a.at(i).enraged);
  EXPECT_TRUE(a.shows(i, "pain"));
  // The enrage check runs even while in pain, and painT counts down by dt: 0.12 - 0.05 = 0.07.
  EXPECT_NEAR(a.at(i).painT, 0.07, 1e-12);
}

TEST(UpdateBoss, StartsTheSwordNearerThanItsRangeThePistolBeyondTwoPointFourAndWalksBetween) {
  struct Case {
    double d;
    double cd; // the sword's cooldown; the pistol's is run out
    bool enraged;
    std::string_view mode; // empty: no attack starts
    bool walks;
  } cases[] = {
      // clang-format off
      {1.8,  0, false, "sword", false},
      {1.8,  0, true,  "sword", false},
      {1.8,  1, false, "",      true},  // the sword cools down; too near for the pistol
      {1.95, 0, false, "",      true},
      {2.35, 0, false, "",      true},
      {2.5,  0, false, "gun",   false},
      {2.5,  0, true,  "gun",   false},
      {1.1,  1, false, "",      false}, // holds its ground
      // clang-format on
  };
  // The player is at x 1.5 and the boss d further along x; the sword needs cd 0 and d below 1.95,
  // the pistol needs d beyond 2.4, and otherwise the boss walks, except at 1.1 where it is near
  // enough to hold its ground.
  for (const Case& c : cases) {
    Arena a(kRoom);
    a.player(1.5, 2.5);
    const size_t i = a.boss(1.5 + c.d, 2.5);
    a.at(i).cd = c.cd;
    a.at(i).gcd = 0;
    a.at(i).enraged = c.enraged;
    a.at(i).hp = c.enraged ? 1000 : 3200;
    // Enrage divides swing time and sword cooldown by 1.35 and multiplies speed by it: an enraged
    // swing lasts 0.6 / 1.35, about 0.444 s.
    const double fury = c.enraged ? 1.35 : 1;
    sim::updateBoss(a.g, i, 0.05);
    const sim::Enemy& e = a.at(i);
    EXPECT_EQ(nameOf(e.mode), c.mode) << c.d;
    if (c.mode == "sword") {
      EXPECT_DOUBLE_EQ(e.atkT, 0.6 / fury);
      EXPECT_DOUBLE_EQ(e.cd, 1.1 / fury);
      EXPECT_FALSE(e.fired);
      EXPECT_EQ(a.heard("swish"), 1);
      EXPECT_TRUE(a.shows(i, "w0")) << "the swing shows from the next frame on";
    } else if (c.mode == "gun") {
      // A calm burst has 3 shots, an enraged one 5; the new pistol cooldown lies in [2, 3.2)
      // divided by fury.
      EXPECT_EQ(e.shots, c.enraged ? 5 : 3);
      EXPECT_DOUBLE_EQ(e.shotT, 0.35);
      EXPECT_DOUBLE_EQ(e.atkT, 5);
      EXPECT_GE(e.gcd, 2 / fury);
      EXPECT_LT(e.gcd, 3.2 / fury);
      EXPECT_TRUE(a.shows(i, "aim"));
    } else {
      EXPECT_EQ(e.atkT, 0) << c.d;
    }
    const double moved = 1.5 + c.d - e.x;
    // Walking covers 1.9 * fury * dt in one frame: 0.095 calm, 0.12825 enraged.
    EXPECT_NEAR(moved, c.walks ? 1.9 * fury * 0.05 : 0, 1e-9) << c.d;
  }
}

TEST(UpdateBoss, TheSwordLandsWithinTwoPointThreeFiveAndKnocksThePlayerBack) {
  struct Case {
    const char* what;
    double bx, bz, px, pz;
    bool lands;
    double wantX, wantZ; // the player afterwards
  } cases[] = {
      {"pushed 0.6 straight away", 3.5, 2.5, 5.5, 2.5, true, 6.1, 2.5},
      {"just inside the reach", 3.5, 2.5, 5.84, 2.5, true, 6.44, 2.5},
      {"just outside the reach", 3.5, 2.5, 5.86, 2.5, false, 5.86, 2.5},
      {"backed out to 2.4", 3.5, 2.5, 5.9, 2.5, false, 5.9, 2.5},
      {"a wall stops the x part only", 7.0, 1.5, 8.6, 2.7, true, 8.6, 2.7 + 0.36},
  };
  // The swing is set unreleased with 0.31 s left, so this update drops it below 0.3 and releases
  // it. A hit deals a whole number from 22 to 38 and pushes the player 0.6 straight away; with the
  // boss at (7, 1.5) and the player at (8.6, 2.7) the distance is 2, the push (0.48, 0.36), and x
  // would reach 9.08 in the wall column, so only z moves.
  for (const Case& c : cases) {
    Arena a(kRoom);
    a.player(c.px, c.pz);
    const size_t i = a.boss(c.bx, c.bz);
    sim::Enemy& e = a.at(i);
    e.mode = sim::BossMode::sword;
    e.atkT = 0.31;
    e.fired = false;
    sim::updateBoss(a.g, i, 0.05);
    EXPECT_TRUE(a.at(i).fired) << c.what;
    EXPECT_TRUE(a.shows(i, "atk")) << c.what;
    const double lost = 100 - a.g.world.player.hp;
    if (c.lands) {
      EXPECT_GE(lost, 22) << c.what;
      EXPECT_LE(lost, 38) << c.what;
      EXPECT_EQ(lost, std::round(lost));
    } else {
      EXPECT_EQ(lost, 0) << c.what;
    }
    EXPECT_EQ(a.heard("slash"), c.lands ? 1 : 0) << c.what;
    EXPECT_EQ(a.heard("swish"), c.lands ? 0 : 1) << c.what;
    EXPECT_NEAR(a.g.world.player.x, c.wantX, 1e-9) << c.what;
    EXPECT_NEAR(a.g.world.player.z, c.wantZ, 1e-9) << c.what;

    // released once: the rest of the swing deals nothing
    const double hp = a.g.world.player.hp;
    // One cell away is well within reach, so any damage now would mean the swing hit twice.
    a.g.world.player.x = c.bx + 1;
    a.g.world.player.z = c.bz;
    sim::updateBoss(a.g, i, 0.05);
    EXPECT_EQ(a.g.world.player.hp, hp) << c.what;
  }
}

TEST(UpdateBoss, TheSwingReleasesAfterHalfItsTimeWhateverTheFury) {
  for (bool enraged : {false, true}) {
    Arena a(kRoom);
    a.player(3.5, 2.5);
    const size_t i = a.boss(5.0, 2.5);
    a.at(i).cd = 0;
    a.at(i).enraged = enraged;
    a.at(i).hp = enraged ? 1000 : 3200;
    const double dt = 1.0 / 64;
    sim::updateBoss(a.g, i, dt);
    ASSERT_EQ(a.at(i).mode, sim::BossMode::sword);
    int frames = 0;
    while (!a.at(i).fired && frames < 100) {
      sim::updateBoss(a.g, i, dt);
      ++frames;
    }
    // released in the first frame with less than 0.3 s of the swing left
    const double swing = 0.6 / (enraged ? 1.35 : 1);
    // Calm: (0.6 - 0.3) / (1/64) = 19.2, floored to 19, plus 1 is 20 frames after the starting
    // one; enraged: (0.444 - 0.3) * 64 = 9.24, so 10 frames.
    EXPECT_EQ(frames, static_cast<int>(std::floor((swing - 0.3) / dt)) + 1) << enraged;
    EXPECT_LT(a.g.world.player.hp, 100);
  }
}

// Frames of 1/16 s keep every countdown clear of its threshold.
TEST(UpdateBoss, APistolBurstFiresAtTheFramesItsTimersGive) {
  struct Case {
    bool enraged;
    std::vector<int> shotFrames;
    int endFrame;
  } cases[] = {
      {false, {6, 10, 14}, 18},
      {true, {6, 10, 14, 18, 22}, 26},
  };
  const double dt = 0.0625;
  for (const Case& c : cases) {
    Arena a(kHall);
    a.player(8.5, 1.5);
    const size_t i = a.boss(2.5, 1.5);
    a.at(i).gcd = 0;
    a.at(i).enraged = c.enraged;
    a.at(i).hp = c.enraged ? 1000 : 3200;
    a.g.world.player.yaw = 0.3;
    // Six away with gcd 0 this first update starts the burst; the loop then numbers the frames
    // after it from 1.
    sim::updateBoss(a.g, i, dt);
    ASSERT_EQ(a.at(i).mode, sim::BossMode::gun);
    std::vector<int> shots;
    int end = 0;
    for (int f = 1; f <= 30 && !end; ++f) {
      a.g.world.player.z = f % 2 ? 1.2 : 1.8; // each shot aims where the player is now
      const size_t n = a.g.world.projectiles.size();
      sim::updateBoss(a.g, i, dt);
      if (a.g.world.projectiles.size() > n) {
        shots.push_back(f);
        const sim::Projectile& p = a.g.world.projectiles.back();
        EXPECT_EQ(p.kind, data::Tx::bullet);
        EXPECT_EQ(p.owner, 'e');
        EXPECT_EQ(p.dmg.min, 8);
        EXPECT_EQ(p.dmg.max, 14);
        // A bullet leaves at 0.58 of the boss's 1.85 height at speed 17, within 0.05 rad of the
        // current direction to the player.
        EXPECT_DOUBLE_EQ(p.y, 1.85 * 0.58);
        EXPECT_NEAR(std::hypot(p.vx, p.vz), 17, 1e-9);
        const double aim = std::atan2(p.vz, p.vx);
        const double toPlayer = std::atan2(a.g.world.player.z - 1.5, a.g.world.player.x - 2.5);
        EXPECT_NEAR(aim, toPlayer, 0.05 + 1e-9) << "shot at frame " << f;
        // the muzzle is beside the boss, on the player's right
        EXPECT_NEAR(p.x, 2.5 + 0.35 * std::cos(aim) + 0.34 * std::cos(0.3), 1e-9);
        EXPECT_NEAR(p.z, 1.5 + 0.35 * std::sin(aim) - 0.34 * std::sin(0.3), 1e-9);
        EXPECT_EQ(a.g.scene.sprites.get(p.sprite)->scaleX, 0.18);
        EXPECT_EQ(a.heard("bossgun"), static_cast<int>(shots.size()));
        EXPECT_TRUE(a.shows(i, "atk2")) << f;
      } else if (a.at(i).atkT > 0 && !shots.empty() && f == shots.back() + 1) {
        EXPECT_TRUE(a.shows(i, "atk2")) << "the flash lasts 0.08 s, frame " << f;
      } else if (a.at(i).atkT > 0) {
        EXPECT_TRUE(a.shows(i, "aim")) << f;
      }
      if (a.at(i).atkT <= 0) end = f;
    }
    // The first shot comes on frame 6, 0.375 s after the start, then every 4 frames; the burst
    // ends 4 frames after its last shot.
    EXPECT_EQ(shots, c.shotFrames);
    EXPECT_EQ(end, c.endFrame);
  }
}

TEST(UpdateBoss, AFlinchPausesTheBurstInsteadOfCancellingIt) {
  const double dt = 0.0625;
  Arena a(kHall);
  a.player(2.5, 1.5);
  const size_t i = a.boss(8.5, 1.5);
  a.at(i).gcd = 0;
  sim::updateBoss(a.g, i, dt);
  std::vector<int> shots;
  for (int f = 1; f <= 20; ++f) {
    if (f == 7) {
      a.at(i).painT = 0.12; // as a surviving hit leaves it: two frames
    }
    const double atkT = a.at(i).atkT, shotT = a.at(i).shotT;
    const size_t n = a.g.world.projectiles.size();
    sim::updateBoss(a.g, i, dt);
    if (f == 7 || f == 8) {
      EXPECT_TRUE(a.shows(i, "pain"));
      EXPECT_EQ(a.at(i).atkT, atkT);
      EXPECT_EQ(a.at(i).shotT, shotT);
    }
    if (a.g.world.projectiles.size() > n) shots.push_back(f);
  }
  // Pain on frames 7 and 8 freezes atkT and shotT, so every shot after the first at frame 6 slips
  // by two frames: 10 and 14 become 12 and 16.
  EXPECT_EQ(shots, (std::vector<int>{6, 12, 16}));
}

TEST(UpdateBoss, WalksWithAFootstepAtEveryChangeOfPose) {
  for (bool enraged : {false, true}) {
    Arena a(kHall);
    a.player(1.5, 1.5);
    const size_t i = a.boss(22.5, 1.5);
    a.at(i).enraged = enraged;
    a.at(i).hp = enraged ? 1000 : 3200;
    // The first walking update plays a step whatever anim's value, as the check just below
    // requires.
    a.at(i).anim = 0.5;
    const double fury = enraged ? 1.35 : 1;
    sim::updateBoss(a.g, i, 0.05);
    EXPECT_EQ(a.heard("step"), 1) << "the first walking frame";
    EXPECT_NEAR(a.at(i).x, 22.5 - 1.9 * fury * 0.05, 1e-9);
    for (int f = 0; f < 40; ++f) {
      // A step sounds exactly when floor(anim) changes, and the shown frame is w0 on even poses
      // and w1 on odd ones.
      const long long pose = static_cast<long long>(std::floor(a.at(i).anim));
      const int steps = a.heard("step");
      sim::updateBoss(a.g, i, 0.05);
      const long long now = static_cast<long long>(std::floor(a.at(i).anim));
      EXPECT_EQ(a.heard("step") - steps, now != pose ? 1 : 0);
      EXPECT_TRUE(a.shows(i, now % 2 ? "w1" : "w0"));
    }
    // anim grows by 1.9 * fury * 1.1 * dt in each of the 41 updates: calm 0.1045 each, 0.5 +
    // 4.2845 = 4.7845.
    EXPECT_NEAR(a.at(i).anim, 0.5 + 41 * 1.9 * fury * 1.1 * 0.05, 1e-9);
  }
}

TEST(UpdateBoss, OutOfSightFollowsTheFlowField) {
  // two cells wide: the boss's body is a whole cell across
  Arena a({
      "##########",
      "#........#",
      "#........#",
      "#######..#",
      "#........#",
      "#........#",
      "##########",
  });
  a.player(1.5, 1.5);
  const size_t i = a.boss(1.5, 4.5);
  sim::updateBoss(a.g, i, 0.05);
  // The wall row cuts the boss off from the player, and the only gap lies at x 7 and 8, so the
  // first move is along +x at full walking speed.
  EXPECT_NEAR(a.at(i).x, 1.5 + 1.9 * 0.05, 1e-9) << "the way round starts along +x";
  EXPECT_DOUBLE_EQ(a.at(i).z, 4.5);
}

TEST(WakeBoss, ShowsTheBarRoarsAndAnnouncesItself) {
  Arena a(kRoom);
  a.player(1.5, 1.5);
  const size_t i = a.boss(6.5, 3.5, false);
  // Calling wakeBoss directly gives the same bar, roar and message as waking by sight.
  sim::wakeBoss(a.g, a.at(i));
  EXPECT_TRUE(a.at(i).awake);
  EXPECT_TRUE(a.g.hud.bossOn);
  EXPECT_EQ(a.heard("roar"), 1);
  EXPECT_EQ(a.g.hud.msg, "El Señor de la Guerra desenvaina su espada");
}

} // namespace
