/*
 * Tests of the per-frame update, driven through the main loop: walking direction and speed, the
 * cap on a long frame, fire rate and the weapon-switch dip, the push out of a monster, the
 * level-completion delay, fading messages and flashes, and the boss bar. InPlay starts a level
 * with every monster dead, then advances one clock, shared with the platform, before each loop
 * call, so the loop and the platform read the same time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/combat.h"
#include "tests/game_fixture.h"
#include "ui/input.h"
#include "ui/states.h"

namespace {

// A level in play with no monster near enough to matter; frames driven through the main loop.
struct InPlay : BootedGame {
  double t = 0;
  explicit InPlay(int level = 0) {
    ui::startLevel(g, level);
    // Tests that need a monster revive one themselves and set its state.
    for (sim::Enemy& e : g.world.enemies) e.dead = true; // quiet: no monster acts or blocks
    t = platform.clockMs;
  }
  // The default step is one 60 Hz frame; t and platform.clockMs move together, so time only ever
  // goes forward.
  void frames(int n, double ms = 1000.0 / 60) {
    for (int i = 0; i < n; ++i) {
      t += ms;
      platform.clockMs = t;
      sim::loop(g, t);
    }
  }
  void hold(const char* code, bool down = true) { g.controls.keys[code] = down; }
  // g.sounds keeps every request, so tests clear it before they count.
  int sounds(std::string_view name) const {
    int n = 0;
    for (const audio::SoundRequest& r : g.sounds) n += r.name == name;
    return n;
  }
};

TEST(Update, WalkingFollowsTheHeadingAndDiagonalsAreNotFaster) {
  struct Case {
    const char* what;
    double yaw;
    std::vector<const char*> keys;
    double dx, dz; // direction of travel, unit
  } cases[] = {
      {"W at yaw 0 goes towards -z", 0, {"KeyW"}, 0, -1},
      {"D at yaw 0 goes towards +x", 0, {"KeyD"}, 1, 0},
      {"W at yaw -pi/2 goes towards +x", -std::numbers::pi / 2, {"KeyW"}, 1, 0},
      {"W and D together at the speed of W alone", 0, {"KeyW", "KeyD"}, std::sqrt(0.5), -std::sqrt(0.5)},
  };
  for (const Case& c : cases) {
    InPlay p(4); // the fortress's start hall is open all round
    p.g.world.player.yaw = c.yaw;
    for (const char* k : c.keys) p.hold(k);
    const double x0 = p.g.world.player.x, z0 = p.g.world.player.z;
    p.frames(10);
    const double dx = p.g.world.player.x - x0, dz = p.g.world.player.z - z0;
    // Ten frames at 3.4 units per second give 10 * 3.4 / 60, about 0.567 units; the diagonal case
    // must cover the same distance, only in the direction (0.707, -0.707).
    EXPECT_NEAR(std::hypot(dx, dz), 10 * 3.4 / 60, 1e-9) << c.what;
    EXPECT_NEAR(dx / std::hypot(dx, dz), c.dx, 1e-9) << c.what;
    EXPECT_NEAR(dz / std::hypot(dx, dz), c.dz, 1e-9) << c.what;
    EXPECT_GT(p.g.fx.moveAmt, 0) << c.what;
  }
  // W and S together cancel: the player stays put and the bob phase stays at 0.
  InPlay still(4);
  still.hold("KeyW");
  still.hold("KeyS");
  const double x0 = still.g.world.player.x, z0 = still.g.world.player.z;
  still.frames(10);
  EXPECT_EQ(still.g.world.player.x, x0);
  EXPECT_EQ(still.g.world.player.z, z0);
  EXPECT_EQ(still.g.fx.bobPhase, 0) << "W and S cancel: no bob";
}

TEST(Update, AFrameLongerThan50msAdvancesTheWorld50ms) {
  InPlay p;
  // A 200 ms frame counts as 0.05 s; a 10 ms frame after it is not capped, so elapsed reaches
  // 0.06.
  p.frames(1, 200);
  EXPECT_NEAR(p.g.world.elapsed, 0.05, 1e-12);
  p.frames(1, 10);
  EXPECT_NEAR(p.g.world.elapsed, 0.06, 1e-12);
}

TEST(Update, HeldFireAfterALongPauseFiresOnceThenAtTheRate) {
  InPlay p(1);
  sim::selectWeapon(p.g, 0);
  p.frames(30);        // let the switch dip pass
  p.g.fx.fireCd = -10; // long since the last shot: nothing is banked
  p.g.controls.firing = true;
  p.g.sounds.clear();
  p.frames(1);
  EXPECT_EQ(p.sounds("pistol"), 1) << "one shot at once";
  p.frames(59);
  // then one every 0.38 s: at 0, 0.38 and 0.76 s within the first second
  EXPECT_EQ(p.sounds("pistol"), 3);
}

TEST(Update, TheSwitchDipBlocksFire) {
  InPlay p(1);
  p.g.fx.fireCd = 0;
  sim::selectWeapon(p.g, 0);
  p.g.controls.firing = true;
  p.g.sounds.clear();
  p.frames(5); // switchT 0.3 still running
  EXPECT_EQ(p.sounds("pistol"), 0);
  // After 25 frames, about 0.42 s, the 0.3 s dip has passed and the held fire lands.
  p.frames(20);
  EXPECT_GT(p.sounds("pistol"), 0);
}

TEST(Update, APlayerOnAMonstersCentreIsNotPushedOut) {
  InPlay p(4);
  sim::Enemy& e = p.g.world.enemies.back();
  e.dead = false;
  e.awake = false;
  sim::Player& pl = p.g.world.player;
  // Exactly on the centre the push has no direction, so the player keeps the same x.
  e.x = pl.x;
  e.z = pl.z;
  p.frames(1);
  EXPECT_EQ(pl.x, e.x);
  // a little off centre it is pushed out to the sum of the radii (before the monster moves)
  pl.x = e.x + 0.1;
  const double ex = e.x, m = e.cfg->radius + sim::kPlayerRadius;
  p.frames(1);
  EXPECT_NEAR(pl.x - ex, m, 1e-9);
}

TEST(Update, TheLevelCompletesWhenTheDelayRunsOutInPlayOnly) {
  InPlay p;
  p.g.world.doneT = 1;
  // 59 frames are about 0.983 s, just short of the 1 s delay; two frames after resuming run past
  // it.
  p.frames(59);
  EXPECT_EQ(p.g.state, sim::State::Play);
  ui::pause(p.g);
  p.frames(120);
  EXPECT_EQ(p.g.state, sim::State::Pause) << "pausing stops the delay";
  EXPECT_GT(p.g.world.doneT, 0);
  ui::startPlay(p.g);
  p.frames(2);
  EXPECT_EQ(p.g.state, sim::State::Next);
  EXPECT_EQ(p.g.unlocked, 2);
  EXPECT_EQ(p.platform.stored(sim::kProgressKey), "2");

  InPlay dead;
  dead.g.world.doneT = 0.5;
  // Dying sets Dead at once; a second of frames then outlasts the 0.5 s delay without completing
  // the level.
  sim::hurtPlayer(dead.g, 1000);
  EXPECT_EQ(dead.g.state, sim::State::Dead);
  dead.frames(60);
  EXPECT_EQ(dead.g.state, sim::State::Dead) << "dying in between cancels the completion";
}

TEST(Update, MessagesAndFlashesFadeOnlyInPlay) {
  InPlay p;
  ui::say(p.g, "hola");
  p.g.fx.hurtT = 1;
  p.g.fx.pickT = 1;
  // A second of play clears both flashes, which started at 1 and stop at 0, while the message,
  // shown for 2.2 s, stays.
  p.frames(60);
  EXPECT_EQ(p.g.hud.msg, "hola");
  EXPECT_EQ(p.g.fx.hurtT, 0);
  EXPECT_EQ(p.g.fx.pickT, 0);
  ui::pause(p.g);
  const double msgT = p.g.fx.msgT;
  p.frames(200);
  EXPECT_EQ(p.g.fx.msgT, msgT) << "frozen under the pause";
  ui::startPlay(p.g);
  // 60 + 80 frames of play, about 2.33 s, pass the message's 2.2 s; the 200 paused frames add
  // nothing.
  p.frames(80);
  EXPECT_EQ(p.g.hud.msg, "") << "emptied once its 2.2 s of play are over";
}

TEST(Update, TheBossBarFollowsTheBossWhileAwake) {
  InPlay p(4);
  const size_t b = *p.g.world.boss; // an index: the guard's arrival may move the list
  p.g.world.enemies[b].dead = false;
  p.g.world.enemies[b].hp = 800;
  // The fill is seeded at 100 so the test can tell whether the sleeping boss wrote it.
  p.g.hud.bossFill = 100;
  p.frames(1);
  EXPECT_EQ(p.g.hud.bossFill, 100) << "asleep: not written";
  p.g.world.enemies[b].awake = true;
  p.frames(1);
  EXPECT_NEAR(p.g.hud.bossFill, 25, 1e-9);
}

} // namespace
