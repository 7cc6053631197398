// End-to-end: the real game driven by volkrane-probe scripts; the dumps are checked here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "gfx/canvas.h"
#include "probe_fixture.h"

using nlohmann::json;

namespace {

// Every test that passes kBoot runs the same boot script and then reads a different dump file that
// it writes: boot.json, fortress.json, fortress-again.json and lab.json.
const std::string kBoot = std::string(PROBE_SCRIPTS) + "/boot.txt";

// boot.json is taken at frame 0, when the game sits in the menu state with level 0 already loaded
// behind it. The yaw goes through EXPECT_DOUBLE_EQ because -pi/2 is a computed double and need not
// match exactly.
TEST(Probe, BootLoadsLevelZeroBehindTheTitle) {
  ProbeDir p;
  ASSERT_EQ(p.runScriptFile(kBoot, "--sim-only").status, 0);
  const json d = p.dump("boot.json");
  EXPECT_EQ(d["frame"], 0);
  EXPECT_EQ(d["state"], "menu");
  EXPECT_EQ(d["level"]["index"], 0);
  EXPECT_EQ(d["player"]["x"], 1.5);
  EXPECT_EQ(d["player"]["z"], 1.5);
  EXPECT_DOUBLE_EQ(d["player"]["yaw"].get<double>(), -std::numbers::pi / 2);
  EXPECT_EQ(d["counters"]["totalEnemies"], 12);
  // A null "stored" means the store holds nothing yet, while "unlocked" still reports 1.
  EXPECT_EQ(d["stored"], nullptr);
  EXPECT_EQ(d["unlocked"], 1);

  // There is one letter per enemy, in dump order, and each is compared as a one-character string.
  // fmod of 0.5 is exact in binary, so the equality tests below need every enemy to stand on a
  // cell centre.
  const char* letters = "zazzaaazzaaa"; // map order
  ASSERT_EQ(d["enemies"].size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const json& e = d["enemies"][i];
    EXPECT_EQ(e["t"], std::string(1, letters[i]));
    EXPECT_EQ(std::fmod(e["x"].get<double>(), 1.0), 0.5);
    EXPECT_EQ(std::fmod(e["z"].get<double>(), 1.0), 0.5);
    EXPECT_EQ(e["frame"], "w0");
    EXPECT_EQ(e["awake"], false);
  }
  EXPECT_EQ(d["enemies"][0]["x"], 18.5);
  EXPECT_EQ(d["enemies"][0]["z"], 1.5);
  const char* pickups = "mhshmmhm";
  ASSERT_EQ(d["pickups"].size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(d["pickups"][i]["t"], std::string(1, pickups[i])) << i;
  EXPECT_EQ(d["scene"]["sprites"], 20);
  EXPECT_EQ(d["scene"]["lights"], 4);
  EXPECT_EQ(d["hud"]["hp"], "100");
  // The HUD shows "∞" for the starting weapon's ammunition rather than a number. The HUD kill
  // figure counts enemies left: 12 here, "11" after one kill and "0" after all twelve.
  EXPECT_EQ(d["hud"]["ammo"], "∞");
  EXPECT_EQ(d["hud"]["kills"], "12");
  EXPECT_EQ(d["bossbar"]["on"], false);
}

// The boot script loads level 4 twice and dumps after each load. Both dumps must hold the same
// single-load state, six enemies and 6 + 7 sprites, so the second load replaces the first instead
// of adding to it.
TEST(Probe, LoadingTheFortressTwiceKeepsOnlyTheSecondLoad) {
  ProbeDir p;
  ASSERT_EQ(p.runScriptFile(kBoot, "--sim-only").status, 0);
  for (const char* name : {"fortress.json", "fortress-again.json"}) {
    const json d = p.dump(name);
    EXPECT_EQ(d["level"]["index"], 4);
    EXPECT_EQ(d["level"]["WALL_H"], 2.2);
    EXPECT_EQ(d["enemies"].size(), 6u);
    EXPECT_EQ(d["player"]["x"], 12.5);
    EXPECT_EQ(d["player"]["z"], 12.5);
    EXPECT_EQ(d["player"]["yaw"], 0);
    EXPECT_EQ(d["state"], "play");
    EXPECT_EQ(d["msg"], "Nivel 5: La fortaleza del Señor de la Guerra");
    EXPECT_EQ(d["controls"]["locked"], true);
    EXPECT_EQ(d["scene"]["sprites"], 6 + 7);
    EXPECT_EQ(d["scene"]["lights"], 6);
    EXPECT_EQ(d["hud"]["wname"], "Rifle de plasma");
  }
}

// lab.json follows "set" commands in the boot script. The HUD fields must agree with the changed
// player: hp 12 shows "12" and sets hpLow, and weapon 6 marks its arsenal slot "own cur".
TEST(Probe, SetChangesTheWorldAndTheHudFollows) {
  ProbeDir p;
  ASSERT_EQ(p.runScriptFile(kBoot, "--sim-only").status, 0);
  const json d = p.dump("lab.json");
  EXPECT_EQ(d["level"]["index"], 2);
  EXPECT_EQ(d["player"]["hp"], 12);
  EXPECT_EQ(d["player"]["weapon"], 6);
  EXPECT_EQ(d["player"]["owned"][6], true);
  EXPECT_EQ(d["hud"]["hp"], "12");
  EXPECT_EQ(d["hud"]["hpLow"], true);
  EXPECT_EQ(d["hud"]["ammo"], "39");
  EXPECT_EQ(d["hud"]["ammoLab"], "Celdas");
  EXPECT_EQ(d["hud"]["arsenal"][6], "own cur");
  EXPECT_EQ(d["hud"]["arsenal"][4], "own");
}

// Comparing json objects compares every field. Runs with seed 5 must match in full, while seed 6
// must change the first enemy's "cd" value.
TEST(Probe, SameSeedSameDumpOtherSeedOtherDraws) {
  ProbeDir a, b, c;
  ASSERT_EQ(a.runScriptFile(kBoot, "--sim-only --seed 5").status, 0);
  ASSERT_EQ(b.runScriptFile(kBoot, "--sim-only --seed 5").status, 0);
  ASSERT_EQ(c.runScriptFile(kBoot, "--sim-only --seed 6").status, 0);
  EXPECT_EQ(a.dump("lab.json"), b.dump("lab.json"));
  EXPECT_NE(a.dump("lab.json")["enemies"][0]["cd"], c.dump("lab.json")["enemies"][0]["cd"]);
}

// With --fps 50 each frame lasts 20 ms, so frame 5 is at 5 × 20 = 100 ms. The two loads at frame 2
// run in file order, so level 3 wins over level 1.
TEST(Probe, CommandsRunBeforeTheirFrameInFileOrderAndTimeFollowsTheFps) {
  ProbeDir p;
  // Lines out of frame order still run by frame; within a frame in file order.
  ASSERT_EQ(p.script("5 state late.json\n2 load 1\n2 load 3\n0 state early.json\n", "--sim-only --fps 50").status, 0);
  EXPECT_EQ(p.dump("early.json")["level"]["index"], 0);
  const json late = p.dump("late.json");
  EXPECT_EQ(late["level"]["index"], 3);
  EXPECT_EQ(late["frame"], 5);
  EXPECT_EQ(late["time_ms"], 100);
}

// From frame 0 to frame 60 at 60 fps is 60 steps of 1/60 s, one second, and the yaw turns 0.12. At
// 4 fps each 250 ms step is capped to 50 ms, so four frames turn 4 × 0.05 × 0.12 = 0.024.
TEST(Probe, TheTitleViewTurnsSlowlyWithFrameTimeCappedAt50ms) {
  ProbeDir p;
  ASSERT_EQ(p.script("0 state a.json\n60 state b.json\n", "--sim-only").status, 0);
  const double a = p.dump("a.json")["player"]["yaw"], b = p.dump("b.json")["player"]["yaw"];
  EXPECT_NEAR(b - a, 0.12, 1e-9); // one second at 60 frames per second
  ProbeDir slow;
  ASSERT_EQ(slow.script("0 state a.json\n4 state b.json\n", "--sim-only --fps 4").status, 0);
  const double c = slow.dump("a.json")["player"]["yaw"], d = slow.dump("b.json")["player"]["yaw"];
  EXPECT_NEAR(d - c, 4 * 0.05 * 0.12, 1e-9) << "frames 250 ms apart advance 50 ms each";
}

// --storage points the game at a folder of the run's directory. A volkrane.nivel file there
// holding "3" comes back as stored "3" and as unlocked level 3.
TEST(Probe, StorageFolderIsTheStore) {
  ProbeDir p;
  fs::create_directory(p.dir / "store");
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "3";
  ASSERT_EQ(p.script("0 state s.json\n", "--sim-only --storage store").status, 0);
  EXPECT_EQ(p.dump("s.json")["stored"], "3");
  EXPECT_EQ(p.dump("s.json")["unlocked"], 3);
}

// played() already expects exit status 0 and returns the folder so the dumps can be read. Enemy 1
// dies after at least three pistol sounds, and the HUD drops from 12 to "11".
TEST(Play, ThePistolAndTheShotgunKillTheFirstMonsters) {
  const ProbeDir p = played("fight.txt");
  const json a = p.dump("pistol.json");
  EXPECT_EQ(a["state"], "play");
  EXPECT_TRUE(a["enemies"][1]["dead"]) << "the imp in front";
  EXPECT_EQ(a["enemies"][1]["frame"], "dead");
  EXPECT_EQ(a["counters"]["kills"], 1);
  EXPECT_EQ(a["hud"]["kills"], "11");
  EXPECT_GE(heard(a, "pistol"), 3) << "40 health takes three shots of 12 to 18 at least";
  EXPECT_EQ(heard(a, "die"), 1);
  EXPECT_EQ(a["hud"]["ammo"], "∞");
  const json b = p.dump("shotgun.json");
  EXPECT_TRUE(b["enemies"][3]["dead"]) << "the sleeping zombie";
  EXPECT_EQ(b["counters"]["kills"], 2);
  EXPECT_EQ(b["player"]["weapon"], 1);
  // Each shotgun sound heard costs one "car" round from 10. The HUD ammo string must be that same
  // number, written in decimal.
  EXPECT_EQ(b["player"]["ammo"]["car"], 10 - heard(b, "shotgun"));
  EXPECT_EQ(b["hud"]["ammo"], std::to_string(b["player"]["ammo"]["car"].get<int>()));
  EXPECT_EQ(b["hud"]["wname"], "Escopeta");
}

// Each row names a dump, the message it must show, the hp, the weapon index and the one sound
// heard for that pickup. Both "pickup" and "weapon" sounds occur, including for an already owned
// weapon.
TEST(Play, EveryKindOfPickup) {
  const ProbeDir p = played("pickups.txt");
  struct Case {
    const char* dump;
    const char* msg;
    double hp;
    int weapon;
    const char* sound;
  } cases[] = {
      {"h.json", "Botiquín: +30 de salud", 80, 0, "pickup"},
      {"s.json", "Has cogido la escopeta (2)", 80, 1, "pickup"},
      {"m.json", "Caja de munición", 80, 1, "pickup"},
      {"g.json", "Has cogido la ametralladora (3)", 100, 2, "weapon"},
      {"d.json", "Has cogido la superescopeta (5)", 100, 4, "weapon"},
      {"r.json", "Has cogido el lanzacohetes (4)", 100, 3, "weapon"},
      {"p.json", "Has cogido el rifle de plasma (6)", 100, 5, "weapon"},
      {"n.json", "Celdas de energía", 100, 5, "pickup"},
      {"soul.json", "Esfera de almas: +100 de salud", 200, 5, "pickup"},
      {"f.json", "¡Has cogido el cañón infernal (7)!", 200, 6, "weapon"},
      {"g-owned.json", "Munición: ametralladora", 100, 1, "weapon"},
  };
  for (const Case& c : cases) {
    const json d = p.dump(c.dump);
    EXPECT_EQ(d["msg"], c.msg) << c.dump;
    EXPECT_EQ(d["player"]["hp"], c.hp) << c.dump;
    EXPECT_EQ(d["player"]["weapon"], c.weapon) << c.dump;
    EXPECT_EQ(heard(d, c.sound), 1) << c.dump;
    // pickT equals 0.95 in every dump, read as the pickup flash one frame into its fade.
    EXPECT_NEAR(d["fx"]["pickT"].get<double>(), 0.95, 1e-9) << c.dump << ": the flash, one frame faded";
  }
  // The whole ammunition object is compared, so any extra or missing kind of ammunition fails the
  // test.
  EXPECT_EQ(p.dump("m.json")["player"]["ammo"], (json{{"bal", 65}, {"car", 16}, {"coh", 2}, {"cel", 20}}));
  EXPECT_EQ(p.dump("g-owned.json")["player"]["ammo"]["bal"], 120) << "an owned weapon still gives its ammunition";
  // A kit met at full health (100) is refused. The pickup count stays at 8 and no "pickup" sound
  // is logged.
  const json refused = p.dump("h-refused.json");
  EXPECT_EQ(refused["player"]["hp"], 100);
  EXPECT_EQ(refused["pickups"].size(), 8u) << "a refused kit stays where it lies";
  EXPECT_EQ(heard(refused, "pickup"), 0);
}

// All 12 kills bring the HUD to "0". The state stays "play" in before.json and is "next" in
// after.json, which also stores and unlocks level 2 and releases the pointer lock.
TEST(Play, TheLevelEndsOneSecondAfterTheLastKill) {
  const ProbeDir p = played("clear.txt");
  const json killed = p.dump("killed.json");
  EXPECT_EQ(killed["counters"]["kills"], 12);
  EXPECT_EQ(killed["hud"]["kills"], "0");
  EXPECT_EQ(p.dump("before.json")["state"], "play");
  const json after = p.dump("after.json");
  EXPECT_EQ(after["state"], "next");
  EXPECT_EQ(after["unlocked"], 2);
  EXPECT_EQ(after["stored"], "2");
  EXPECT_EQ(after["controls"]["locked"], false) << "the lock is given back";
}

// The guard count is random, so it is derived as totalEnemies - 6 and bounded to 1..4. The enemy
// list and the HUD kill figure must both grow by that count.
TEST(Play, TheWarlordWakesCallsHisGuardAndFallsLast) {
  const ProbeDir p = played("boss.txt");
  EXPECT_EQ(p.dump("asleep.json")["bossbar"]["on"], false) << "10 cells away he sleeps";
  const json awake = p.dump("awake.json");
  EXPECT_EQ(awake["bossbar"]["on"], true);
  EXPECT_EQ(awake["msg"], "El Señor de la Guerra desenvaina su espada");
  EXPECT_EQ(heard(awake, "roar"), 1);
  const json enraged = p.dump("enraged.json");
  EXPECT_EQ(enraged["msg"], "¡El Señor de la Guerra llama a su guardia!");
  const int guards = enraged["counters"]["totalEnemies"].get<int>() - 6;
  EXPECT_GE(guards, 1);
  EXPECT_LE(guards, 4);
  EXPECT_EQ(enraged["enemies"].size(), size_t(6 + guards));
  EXPECT_EQ(enraged["hud"]["kills"], std::to_string(6 + guards));
  EXPECT_TRUE(enraged["enemies"][0]["enraged"]);
  // The boss bar shows health as a percentage, here 1500 / 3200 × 100 = 46.875.
  EXPECT_NEAR(enraged["bossbar"]["fill"].get<double>(), 1500.0 / 3200 * 100, 1e-9);
  const json dead = p.dump("boss-dead.json");
  EXPECT_EQ(dead["counters"]["kills"], 6 + guards);
  EXPECT_EQ(dead["bossbar"]["on"], false);
  // The expected doneT is 2.6 s less one 60 fps frame, about 2.5833, which is the delay used when
  // the boss is the last to fall.
  EXPECT_NEAR(dead["counters"]["doneT"].get<double>(), 2.6 - 1.0 / 60, 1e-9) << "2.6 s when the boss falls last";
  EXPECT_EQ(p.dump("before-win.json")["state"], "play");
  const json won = p.dump("won.json");
  EXPECT_EQ(won["state"], "win");
  EXPECT_EQ(won["stored"], "5");
}

// later.json is taken after death. An equal "elapsed" counter shows that the simulation clock
// stopped once the state became "dead".
TEST(Play, APointBlankRocketKillsAWoundedPlayer) {
  const ProbeDir p = played("die.txt");
  const json d = p.dump("dead.json");
  EXPECT_EQ(d["state"], "dead");
  EXPECT_EQ(d["player"]["weapon"], 3);
  EXPECT_LE(d["player"]["hp"].get<double>(), 0);
  EXPECT_EQ(d["hud"]["hp"], "0");
  EXPECT_EQ(heard(d, "rocket"), 1);
  EXPECT_EQ(heard(d, "boom"), 1);
  const json later = p.dump("later.json");
  EXPECT_EQ(later["state"], "dead");
  EXPECT_EQ(later["counters"]["elapsed"], d["counters"]["elapsed"]) << "nothing moves after death";
}

// There are three target folders: one that exists, a nested one that does not exist yet (both must
// exit 0), and one under a regular file, which must exit 1. Each successful run writes 8 + 6 × 5 +
// 7 + 11 + 10 + 2 = 68 PNGs.
TEST(Probe, TexturesAreWrittenAsPngsByName) {
  ProbeDir p;
  fs::create_directory(p.dir / "tex");
  std::ofstream(p.dir / "a-file") << "not a folder";
  struct Case {
    const char* dir;
    int status;
  };
  for (const Case& c : {Case{"tex", 0}, Case{"missing/and/nested", 0}, Case{"a-file/tex", 1}}) {
    SCOPED_TRACE(c.dir);
    ASSERT_EQ(p.run(std::string("--textures ") + c.dir).status, c.status);
    if (c.status != 0) continue;
    int n = 0;
    for (auto& e : fs::directory_iterator(p.dir / c.dir)) n += e.path().extension() == ".png";
    EXPECT_EQ(n, 8 + 6 * 5 + 7 + 11 + 10 + 2);
    for (const char* f :
         {"texBrick.png", "FR_a_w0.png", "FR_boss_atk2.png", "TX_fire.png", "PK_h.png", "PK_soul.png", "skull_1.png"})
      EXPECT_TRUE(fs::exists(p.dir / c.dir / f)) << f;
  }
}

// Each data row must start with its zero-based frame index and a comma. rfind(prefix, 0) == 0 is a
// starts-with test.
TEST(Probe, TimingsHaveOneRowPerFrame) {
  ProbeDir p;
  ASSERT_EQ(p.run("--sim-only --frames 5 --timings t.csv").status, 0);
  std::ifstream in(p.dir / "t.csv");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "frame,update_us,render_us,ui_us,total_us");
  int rows = 0;
  while (std::getline(in, line)) EXPECT_EQ(line.rfind(std::to_string(rows++) + ",", 0), 0u) << line;
  EXPECT_EQ(rows, 5);

  // With --passes, where each frame's time went: the 3D view and the play area take some.
  ASSERT_EQ(p.run("--frames 3 --timings p.csv --passes").status, 0);
  std::ifstream passes(p.dir / "p.csv");
  std::getline(passes, line);
  EXPECT_EQ(line, "frame,update_us,render_us,ui_us,total_us,weapon_us,upload_us,scene_us,filter_us,play_us,layers_us");
  for (rows = 0; std::getline(passes, line); ++rows) {
    std::vector<double> v;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) v.push_back(std::stod(cell));
    ASSERT_EQ(v.size(), 11u) << line;
    EXPECT_GT(v[7], 0) << "scene, " << line;
    EXPECT_GT(v[9], 0) << "play area, " << line;
    EXPECT_LE(v[6] + v[7] + v[8] + v[9] + v[10], v[2]) << "the passes are a part of the render time, " << line;
  }
  EXPECT_EQ(rows, 3);
}

// This run has no --sim-only, so it opens a window. Each shot has the window's size at that
// moment: 900 × 600 at first and 700 × 500 after the resize.
TEST(ProbeWindow, ShotsAreTheWindowInCoarsePixelsAndFollowResizes) {
  ProbeDir p;
  ASSERT_EQ(
      p.script("0 load 0\n1 shot a.png\n2 resize 700 500\n3 shot b.png\n3 state b.json\n", "--size 900x600").status, 0);
  const gfx::Canvas a = readPng(p.dir / "a.png"), b = readPng(p.dir / "b.png");
  EXPECT_EQ(a.width(), 900);
  EXPECT_EQ(a.height(), 600);
  EXPECT_EQ(b.width(), 700);
  EXPECT_EQ(b.height(), 500);
  // between the message line and the crosshair the 3D view shows alone: blocks of 3 x 3 equal pixels
  int distinct = 0;
  // Rows by 20..79 and columns bx 0..299 cover pixels x 0..899 and y 60..239. Within each 3 × 3
  // block, offset k goes to (k % 3, k / 3) for k = 1..8, and every one must equal the block's
  // corner pixel.
  for (int by = 20; by < 80; ++by) // above the crosshair
    for (int bx = 0; bx < 300; ++bx) {
      const uint32_t c = a.pixel(bx * 3, by * 3);
      for (int k = 1; k < 9; ++k) ASSERT_EQ(a.pixel(bx * 3 + k % 3, by * 3 + k / 3), c) << bx << "," << by;
      // Counts the blocks whose colour differs from pixel (0, 0). More than 1000 of the 18000 must
      // differ.
      distinct += c != a.pixel(0, 0);
    }
  EXPECT_GT(distinct, 1000) << "the view shows a textured level, not a blank";
  // the pistol stands at the bottom centre of the play area, grey over the dark floor, just above
  // the HUD bar (72 px at this width)
  const uint32_t gun = a.pixel(450, 600 - 72 - 6);
  EXPECT_GT((gun >> 24) & 255, 40u);
  EXPECT_NEAR(double((gun >> 24) & 255), double((gun >> 8) & 255), 12) << "a grey barrel";
  const json d = p.dump("b.json");
  EXPECT_EQ(d["scene"]["sprites"], 20);
}

// The game binary is given a video driver name SDL cannot open. VOLKRANE_NO_MESSAGE_BOX is set in
// the environment, and the run must exit 101 with a single stderr line containing "volkrane:
// fatal:".
TEST(Executable, WithoutADisplayItExitsWith101AndOneLine) {
  ProbeDir p;
  tests::Program game;
  game.path = VOLKRANE_EXE;
  game.env = {{"SDL_VIDEODRIVER", "no-such-driver"}, {"VOLKRANE_NO_MESSAGE_BOX", "1"}};
  game.dir = p.dir;
  game.out = "out.txt";
  game.err = "err.txt";
  EXPECT_EQ(tests::run(game), 101);
  std::ifstream e(p.dir / "err.txt");
  std::string first, second;
  std::getline(e, first);
  EXPECT_NE(first.find("volkrane: fatal:"), std::string::npos) << first;
  EXPECT_FALSE(std::getline(e, second)) << "one line only";
}

// The same folder serves every case because script() rewrites script.txt each time. Each bad
// script must exit 2, and its stderr must contain the line mention, sometimes with the full
// message.
TEST(Probe, BadLinesAndOptionsExitWithStatusTwoNamingTheLine) {
  ProbeDir p;
  struct Case {
    const char* script;
    const char* mention;
  } cases[] = {
      {"0 state a.json\nx state b.json\n", "line 2"},
      {"# comment\n\n0 jump\n", "line 3"},
      {"0 load 9\n", "line 1"},
      {"0 load\n", "line 1"},
      {"0 set player.speed 3\n", "line 1"},
      {"0 set player.hp lots\n", "line 1"},
      {"-1 state a.json\n", "line 1"},
      {"0\n", "line 1"},
      {"0 shot a.png\n", "line 1"}, // no window to take it from
      {"0 resize 100\n", "line 1"},
      {"0 mouse down 1 5\n", "line 1: mouse takes move DX DY, or down|up 1|2|3 [X Y]"},
      {"0 mouse up 1 5 x\n", "line 1"},
      // Values past what the game holds: the weapon table has seven slots, five levels open.
      {"0 load 0\n1 set player.weapon 9\n", "line 2: player.weapon takes a whole number from 0 to 6"},
      {"0 set player.weapon 7\n", "line 1"},
      {"0 set player.weapon 1.5\n", "line 1"},
      {"0 set unlocked 0\n", "line 1: unlocked takes a whole number from 1 to 5"},
      {"0 set ammo.car -4\n", "line 1"},
      {"0 set owned.3 2\n", "line 1"},
      // Game controllers: SDL's names, sticks -1 to 1, triggers 0 to 1.
      {"0 pad\n", "line 1"},
      {"0 pad press a\n", "line 1"},
      {"0 pad button down\n", "line 1"},
      {"0 pad button down trigger\n", "line 1: no pad button 'trigger'"},
      {"0 pad button hold a\n", "line 1"},
      {"0 pad axis leftz 0\n", "line 1: no pad axis 'leftz'"},
      {"0 pad axis lefty\n", "line 1"},
      {"0 pad axis lefty far\n", "line 1"},
      {"0 pad axis leftx 1.5\n", "line 1: leftx takes -1 to 1"},
      {"0 pad axis righttrigger -0.2\n", "line 1: righttrigger takes 0 to 1"},
  };
  for (const Case& c : cases) {
    const ProbeRun r = p.script(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.script << " -> " << r.err;
  }
  // Bad command-line options also exit 2, as does a --script that names no existing file.
  for (const char* args : {"--frames -3", "--fps 0", "--bogus", "--size 100", "--script"})
    EXPECT_EQ(p.run(std::string("--sim-only ") + args).status, 2) << args;
  EXPECT_EQ(p.run("--sim-only --script no-such-file.txt").status, 2);
}

} // namespace

namespace {

// Holds the format fields read from a WAV header and the data read as signed 16-bit samples.
struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<int16_t> samples;
};

// The whole file is read into memory, and values are assembled little-endian by u16 and u32. The
// layout is assumed to be the fixed 44-byte header: channels at byte 22, rate at 24, bits at 34
// and the data size in bytes at 40.
Wav readWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b(std::istreambuf_iterator<char>(in), {});
  auto u32 = [&](size_t i) {
    return uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24;
  };
  auto u16 = [&](size_t i) { return uint16_t(b[i] | b[i + 1] << 8); };
  Wav w;
  // A file under 44 bytes, or one lacking the RIFF and "WAVEfmt " tags, gives a Wav with zero
  // fields and no samples.
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
    return w;
  w.channels = u16(22);
  w.rate = static_cast<int>(u32(24));
  w.bits = u16(34);
  // The sample count is the data size divided by 2. The loop also stops at the end of the file, so
  // a short file yields fewer samples than its header states.
  const size_t n = u32(40) / 2;
  for (size_t i = 0; i < n && 44 + 2 * i + 1 < b.size(); ++i)
    w.samples.push_back(static_cast<int16_t>(u16(44 + 2 * i)));
  return w;
}

// At 48000 Hz and 60 frames per second each frame is 800 samples, so 421 frames give 336800. The
// peak must exceed 3000 and stay below 32767.
TEST(ProbeSound, AFightIsCapturedInLockstepWithTheClockAndNeverClips) {
  const ProbeDir p = played("fight-sound.txt", "--sim-only --wav fight.wav");
  const Wav w = readWav(p.dir / "fight.wav");
  EXPECT_EQ(w.rate, 48000);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.samples.size(), 421u * 800) << "421 frames at 60 per second";
  int peak = 0;
  for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 3000);
  EXPECT_LT(peak, 32767) << "several voices at once stay below clipping";

  // Every effect of the fight was heard, and each begins on its frame's time.
  const json shot = p.dump("shotgun.json"), end = p.dump("end.json");
  for (const char* name : {"msel", "pistol", "die", "fire", "zshot", "hurt", "shotgun"})
    EXPECT_GE(heard(shot, name), 1) << name;
  EXPECT_EQ(heard(end, "pickup"), 1);
  for (const json& s : shot["sounds"]) EXPECT_TRUE(s["heard"]) << s["name"];
  for (const json& s : shot["sounds"])
    if (s["name"] == "shotgun") {
      // A sound's frame maps to sample frame × 800. The loudest sample in the 400 after it must
      // beat four times the loudest in the 400 before it, plus 1000. For example, a peak of 500
      // before requires more than 3000 after.
      const size_t at = s["frame"].get<size_t>() * 800;
      int before = 0, after = 0;
      for (size_t i = at - 400; i < at; ++i) before = std::max(before, std::abs(int(w.samples[i])));
      for (size_t i = at; i < at + 400; ++i) after = std::max(after, std::abs(int(w.samples[i])));
      EXPECT_GT(after, 4 * before + 1000) << "the blast starts on frame " << s["frame"];
    }

  // The same run gives the same samples.
  const ProbeDir again = played("fight-sound.txt", "--sim-only --wav fight.wav");
  EXPECT_EQ(readWav(again.dir / "fight.wav").samples, w.samples);
}

// The death is requested at frame 5, before any key, so it is logged but not heard. The key at
// frame 30 is the first user action, after which the same entry reads as heard.
TEST(ProbeSound, SilentUntilTheFirstUserAction) {
  ProbeDir p;
  // A monster's death is asked for before any key: not heard, nothing in the capture.
  ASSERT_EQ(
      p.script("5 hurt 0 1000\n5 state a.json\n30 key down ArrowDown\n30 state b.json\n", "--sim-only --wav s.wav")
          .status,
      0);
  const json a = p.dump("a.json"), b = p.dump("b.json");
  ASSERT_EQ(heard(a, "die"), 1);
  EXPECT_FALSE(a["sounds"][0]["heard"]);
  EXPECT_TRUE(b["sounds"][0]["heard"]);
  const Wav w = readWav(p.dir / "s.wav");
  // Frames 0..30 make 31 × 800 = 24800 samples. The first 24000 must all be zero, and the last 800
  // must hold a sample above zero.
  ASSERT_EQ(w.samples.size(), 31u * 800);
  for (size_t i = 0; i < 30 * 800; ++i) ASSERT_EQ(w.samples[i], 0) << i;
  EXPECT_NE(*std::max_element(w.samples.begin() + 30 * 800, w.samples.end()), 0);
}

} // namespace

namespace {

// The overlay and the interface read the frame's view and never the world: a run that paints
// them plays exactly as one that does not. The chaingun and the plasma rifle flicker their muzzle
// stars with the world's random source, so that is where a painter reaching into the world shows.
TEST(Probe, PaintingChangesNoRule) {
  // The script gives the player huge hp and two weapons, holds Space from frame 5 to 90, switches
  // with Digit6 at frame 95, and fires again from frame 120 to 200. It dumps every 10 frames.
  std::ostringstream s;
  s << "0 load 0\n1 set owned.2 1\n1 set owned.5 1\n1 set ammo.bal 400\n1 set ammo.cel 400\n"
       "1 set player.hp 100000\n1 set player.weapon 2\n5 key down Space\n90 key up Space\n"
       "95 key down Digit6\n96 key up Digit6\n120 key down Space\n200 key up Space\n";
  for (int k = 10; k <= 240; k += 10) s << k << " state s" << k << ".json\n";
  ProbeDir painted, bare;
  // The painted run passes empty options, so it draws, while the bare run passes --sim-only. All
  // 24 dumps from frame 10 to 240 must be equal.
  ASSERT_EQ(painted.script(s.str(), "").status, 0);
  ASSERT_EQ(bare.script(s.str(), "--sim-only").status, 0);
  for (int k = 10; k <= 240; k += 10) {
    const std::string name = "s" + std::to_string(k) + ".json";
    EXPECT_EQ(painted.dump(name), bare.dump(name)) << "frame " << k;
  }
  // A "cel" count below 400 confirms the second weapon fired, so the comparison covers frames
  // where its muzzle stars drew.
  EXPECT_LT(painted.dump("s240.json")["player"]["ammo"]["cel"].get<double>(), 400) << "the rifle fired";
}

} // namespace
