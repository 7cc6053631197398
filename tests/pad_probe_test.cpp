// End-to-end: the real game played with a game controller through volkrane-probe's `pad`
// commands (tests/probe/pad.txt, pad-menus.txt); the dumps are checked here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include "probe_fixture.h"

using nlohmann::json;

namespace {

double num(const json& d, const char* group, const char* field) { return d[group][field].get<double>(); }

// Plugging the pad in is checked against the dumps taken just before it, then the sticks' effect
// on the player is traced through the later dumps.
TEST(PadProbe, PluggedInMidGameTheSticksWalkAndTurn) {
  const ProbeDir p = played("pad.txt");
  const json before = p.dump("before.json"), added = p.dump("added.json");
  // Connecting the pad alone must leave these four groups exactly as they were; the key in the
  // message names the group that differs.
  for (const char* key : {"state", "player", "controls", "menu"}) EXPECT_EQ(added[key], before[key]) << key;

  // Half a second east at walking speed (3.4 a second), then back at half of it.
  const json walked = p.dump("walked.json"), backed = p.dump("backed.json");
  // From x = 1.5, half a second at 3.4 a second adds 1.7, giving 3.2.
  EXPECT_NEAR(num(walked, "player", "x"), 1.5 + 1.7, 1e-9);
  // z must not move, so the push went along x only.
  EXPECT_EQ(walked["player"]["z"], 1.5);
  // A full push shows as -1 in the second joy component.
  EXPECT_EQ(walked["controls"]["joy"], (json{0.0, -1.0}));
  // Back the other way at half speed for half a second: 0.5 × 1.7 = 0.85 off, ending at 2.35. A
  // push of 0.6 giving half speed puts the dead zone's edge at 0.2, since (0.6 - 0.2) / (1 - 0.2)
  // = 0.5.
  EXPECT_NEAR(num(backed, "player", "x"), 1.5 + 1.7 - 0.85, 1e-9) << "0.6 is half way from the dead zone's edge";
  // The opposite sign from the walk's -1 is what sends the player back.
  EXPECT_NEAR(backed["controls"]["joy"][1].get<double>(), 0.5, 1e-12);

  const json turned = p.dump("turned.json"), still = p.dump("still.json");
  // A negative yaw change is a right turn: 0.5 s at 2.8 rad/s gives -1.4 rad.
  EXPECT_NEAR(num(turned, "player", "yaw") - num(before, "player", "yaw"), -0.5 * 2.8, 1e-9)
      << "half a second at 2.8 rad/s, turning right";
  EXPECT_EQ(turned["player"]["pitch"], 0);
  // Exact equality, not nearness: a push inside the dead zone must turn nothing at all.
  EXPECT_EQ(still["player"]["yaw"], turned["player"]["yaw"]) << "inside the dead zone";
  EXPECT_EQ(still["player"]["pitch"], 0);
}

TEST(PadProbe, TheTriggerFiresAndTheShouldersSwitchWeapons) {
  const ProbeDir p = played("pad.txt");
  EXPECT_EQ(p.dump("shotgun.json")["player"]["weapon"], 1);
  // Holding the trigger spends one shell, not one per frame. The count drops from 10 to 9 on the
  // full pull and stays at 9 while held, after release and later, with no shot from a half pull.
  const struct {
    const char* dump;
    bool firing;
    int shells;
  } pulls[] = {
      {"half-pull.json", false, 10}, {"fired.json", true, 9},  {"still-held.json", true, 9},
      {"let-go.json", false, 9},     {"later.json", false, 9},
  };
  for (const auto& c : pulls) {
    const json d = p.dump(c.dump);
    EXPECT_EQ(d["controls"]["firing"], c.firing) << c.dump;
    EXPECT_EQ(d["player"]["ammo"]["car"], c.shells) << c.dump;
  }
  // A cooldown above zero right after the shot shows the firing delay has started.
  EXPECT_GT(num(p.dump("fired.json"), "fx", "fireCd"), 0);
  EXPECT_EQ(p.dump("pistol.json")["player"]["weapon"], 0);
}

TEST(PadProbe, StartPausesAndResumesAndPullingThePadOutPauses) {
  const ProbeDir p = played("pad.txt");
  const struct {
    const char* dump;
    const char* state;
  } steps[] = {
      {"paused.json", "pause"}, {"guarded.json", "pause"}, {"resumed.json", "play"}, {"removed.json", "pause"}};
  // The dumps must read pause, pause, play, pause in this order; the last one is taken after the
  // pad is pulled out during play.
  for (const auto& s : steps) EXPECT_EQ(p.dump(s.dump)["state"], s.state) << s.dump;
  EXPECT_EQ(p.dump("paused.json")["controls"]["locked"], true) << "Start keeps the lock, as P does";
}

TEST(PadProbe, TheRightStickTurnsAsFarInASecondAtEveryFrameRate) {
  // Two frame rates far apart show that the turn is scaled by elapsed time and not counted per
  // frame.
  for (const int fps : {30, 144}) {
    ProbeDir p;
    // Frame 0 starts play; frames 1 to fps step the world through one second.
    const std::string script =
        "0 load 0\n0 pad add\n1 pad axis rightx -1\n1 pad axis righty -0.1\n" + std::to_string(fps) + " state s.json\n";
    ASSERT_EQ(p.script(script, "--sim-only --fps " + std::to_string(fps)).status, 0) << fps;
    const json d = p.dump("s.json");
    // The push (-1, -0.1) has length about 1.005, so both axes are divided by it. That gives a
    // turn of 2.8 / 1.005 ≈ 2.786 rad and a pitch of 0.28 / 1.005 ≈ 0.279 rad over the second.
    const double rim = std::hypot(1.0, 0.1); // past the rim the push is held to length 1
    // Play starts facing east at -π/2, and rightx -1 adds to the yaw.
    EXPECT_NEAR(num(d, "player", "yaw"), -std::numbers::pi / 2 + 2.8 / rim, 1e-9) << fps << " fps";
    EXPECT_NEAR(num(d, "player", "pitch"), 2.8 * 0.1 / rim, 1e-9) << fps << " fps";
  }
}

TEST(PadProbe, EveryMenuWithThePadAndTheControlsScreenListsItWhileConnected) {
  ProbeDir p;
  fs::create_directory(p.dir / "store");
  // The store directory gets a volkrane.nivel holding 5 before the run, and --storage points the
  // game at it.
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "5";
  const ProbeRun r = p.runScriptFile(std::string(PROBE_SCRIPTS) + "/pad-menus.txt", "--storage store");
  // The probe's error output is shown if the script run fails.
  ASSERT_EQ(r.status, 0) << r.err;
  const struct {
    const char* dump;
    const char* screen;
    int sel;
  } steps[] = {
      {"controls-none.json", "controls", 0}, {"title.json", "main", 0},      {"title-down.json", "main", 1},
      {"levels.json", "levels", 0},          {"levels-b.json", "levels", 0}, {"levels-up.json", "levels", 5},
      {"back-to-title.json", "main", 0},     {"options.json", "options", 0}, {"options-start.json", "main", 0},
  };
  for (const auto& s : steps) {
    const json d = p.dump(s.dump);
    EXPECT_EQ(d["state"], "menu") << s.dump;
    EXPECT_EQ(d["menu"]["screen"], s.screen) << s.dump;
    EXPECT_EQ(d["menu"]["sel"], s.sel) << s.dump;
  }
  // Going up from the first row of the levels menu lands on row 5, which must be "Volver".
  EXPECT_EQ(p.dump("levels-up.json")["menu"]["items"][5], "Volver");
  // Each volume step moves the setting by 0.1 and is compared exactly, from 0.8 down to 0.7 and
  // back.
  EXPECT_EQ(num(p.dump("volume-down.json"), "settings", "vol"), 0.7);
  EXPECT_EQ(num(p.dump("volume-up.json"), "settings", "vol"), 0.8);
  const json play = p.dump("play.json");
  EXPECT_EQ(play["state"], "play");
  EXPECT_EQ(play["level"]["index"], 0);

  // The column is centred: six more rows under "Volver" lift it by half their height, and the
  // table is back as it was when the pad goes.
  const json none = p.dump("controls-none.json"), pad = p.dump("controls-pad.json");
  // Index 1 of the first box is its y. The lift is 6 × (21 + 4) / 2 = 75 px.
  const double lifted = none["menu"]["boxes"][0][1].get<double>() - pad["menu"]["boxes"][0][1].get<double>();
  EXPECT_DOUBLE_EQ(lifted, 6 * (21 + 4) / 2.0) << "six rows of 21 px text, 4 px apart";
  // Removing the pad must restore the whole menu group, not just the layout.
  EXPECT_EQ(p.dump("controls-removed.json")["menu"], none["menu"]);
  EXPECT_EQ(readPng(p.dir / "controls-pad.png").width(), 1400);
}

} // namespace
