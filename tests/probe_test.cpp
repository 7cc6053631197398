// End-to-end: the real game driven by volkrane-probe scripts; the dumps are checked here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sys/wait.h>

#include "gfx/canvas.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct ProbeRun {
  int status = -1;
  std::string err;
};

struct ProbeDir {
  fs::path dir;
  ProbeDir() {
    std::string p = (fs::temp_directory_path() / "volkrane-probe-test-XXXXXX").string();
    dir = mkdtemp(p.data());
  }
  ~ProbeDir() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the probe in this folder, so that the script's dump files land here.
  ProbeRun run(const std::string& args) const {
    const std::string cmd = "cd '" + dir.string() + "' && '" PROBE_EXE "' " + args + " 2>stderr.txt";
    ProbeRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream e(dir / "stderr.txt");
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
  }
  ProbeRun script(const std::string& text, const std::string& args = "--sim-only") const {
    std::ofstream(dir / "script.txt") << text;
    return run(args + " --script script.txt");
  }
  json dump(const std::string& name) const {
    std::ifstream in(dir / name);
    return json::parse(in);
  }
};

const std::string kBoot = std::string(PROBE_SCRIPTS) + "/boot.txt";

TEST(Probe, BootLoadsLevelZeroBehindTheTitle) {
  ProbeDir p;
  ASSERT_EQ(p.run("--sim-only --script '" + kBoot + "'").status, 0);
  const json d = p.dump("boot.json");
  EXPECT_EQ(d["frame"], 0);
  EXPECT_EQ(d["state"], "menu");
  EXPECT_EQ(d["level"]["index"], 0);
  EXPECT_EQ(d["player"]["x"], 1.5);
  EXPECT_EQ(d["player"]["z"], 1.5);
  EXPECT_DOUBLE_EQ(d["player"]["yaw"].get<double>(), -std::numbers::pi / 2);
  EXPECT_EQ(d["counters"]["totalEnemies"], 12);
  EXPECT_EQ(d["stored"], nullptr);
  EXPECT_EQ(d["unlocked"], 1);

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
  EXPECT_EQ(d["hud"]["ammo"], "∞");
  EXPECT_EQ(d["hud"]["kills"], "12");
  EXPECT_EQ(d["bossbar"]["on"], false);
}

TEST(Probe, LoadingTheFortressTwiceKeepsOnlyTheSecondLoad) {
  ProbeDir p;
  ASSERT_EQ(p.run("--sim-only --script '" + kBoot + "'").status, 0);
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

TEST(Probe, SetChangesTheWorldAndTheHudFollows) {
  ProbeDir p;
  ASSERT_EQ(p.run("--sim-only --script '" + kBoot + "'").status, 0);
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

TEST(Probe, SameSeedSameDumpOtherSeedOtherDraws) {
  ProbeDir a, b, c;
  ASSERT_EQ(a.run("--sim-only --seed 5 --script '" + kBoot + "'").status, 0);
  ASSERT_EQ(b.run("--sim-only --seed 5 --script '" + kBoot + "'").status, 0);
  ASSERT_EQ(c.run("--sim-only --seed 6 --script '" + kBoot + "'").status, 0);
  EXPECT_EQ(a.dump("lab.json"), b.dump("lab.json"));
  EXPECT_NE(a.dump("lab.json")["enemies"][0]["cd"], c.dump("lab.json")["enemies"][0]["cd"]);
}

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

TEST(Probe, StorageFolderIsTheStore) {
  ProbeDir p;
  fs::create_directory(p.dir / "store");
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "3";
  ASSERT_EQ(p.script("0 state s.json\n", "--sim-only --storage store").status, 0);
  EXPECT_EQ(p.dump("s.json")["stored"], "3");
  EXPECT_EQ(p.dump("s.json")["unlocked"], 3);
}

TEST(Probe, TexturesAreWrittenAsPngsByName) {
  ProbeDir p;
  fs::create_directory(p.dir / "tex");
  ASSERT_EQ(p.run("--textures tex").status, 0);
  int n = 0;
  for (auto& e : fs::directory_iterator(p.dir / "tex")) n += e.path().extension() == ".png";
  EXPECT_EQ(n, 8 + 6 * 5 + 7 + 11 + 10 + 2);
  for (const char* f : {"texBrick.png", "FR_a_w0.png", "FR_B_atk2.png", "TX_fire.png", "PK_h.png", "skull_1.png"})
    EXPECT_TRUE(fs::exists(p.dir / "tex" / f)) << f;
  EXPECT_EQ(p.run("--textures no-such-folder").status, 1);
}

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
}

Canvas readPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto c = Canvas::fromPng(bytes);
  return c ? std::move(*c) : Canvas(0, 0);
}

TEST(ProbeWindow, ShotsAreTheWindowInCoarsePixelsAndFollowResizes) {
  ProbeDir p;
  ASSERT_EQ(
      p.script("0 load 0\n1 shot a.png\n2 resize 700 500\n3 shot b.png\n3 state b.json\n", "--size 900x600").status, 0);
  const Canvas a = readPng(p.dir / "a.png"), b = readPng(p.dir / "b.png");
  EXPECT_EQ(a.width(), 900);
  EXPECT_EQ(a.height(), 600);
  EXPECT_EQ(b.width(), 700);
  EXPECT_EQ(b.height(), 500);
  // the upper half shows the 3D view alone: blocks of 3 x 3 equal window pixels
  int distinct = 0;
  for (int by = 0; by < 100; ++by)
    for (int bx = 0; bx < 300; ++bx) {
      const uint32_t c = a.pixel(bx * 3, by * 3);
      for (int k = 1; k < 9; ++k) ASSERT_EQ(a.pixel(bx * 3 + k % 3, by * 3 + k / 3), c) << bx << "," << by;
      distinct += c != a.pixel(0, 0);
    }
  EXPECT_GT(distinct, 1000) << "the view shows a textured level, not a blank";
  // the pistol stands at the bottom centre, grey over the dark floor
  const uint32_t gun = a.pixel(450, 590);
  EXPECT_GT((gun >> 24) & 255, 40u);
  EXPECT_NEAR(double((gun >> 24) & 255), double((gun >> 8) & 255), 12) << "a grey barrel";
  const json d = p.dump("b.json");
  EXPECT_EQ(d["scene"]["sprites"], 20);
}

TEST(Executable, WithoutADisplayItExitsWith101AndOneLine) {
  ProbeDir p;
  const std::string cmd =
      "cd '" + p.dir.string() + "' && SDL_VIDEODRIVER=no-such-driver '" VOLKRANE_EXE "' 2>err.txt >/dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 101);
  std::ifstream e(p.dir / "err.txt");
  std::string first, second;
  std::getline(e, first);
  EXPECT_NE(first.find("volkrane: fatal:"), std::string::npos) << first;
  EXPECT_FALSE(std::getline(e, second)) << "one line only";
}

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
  };
  for (const Case& c : cases) {
    const ProbeRun r = p.script(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.script << " -> " << r.err;
  }
  for (const char* args : {"--frames -3", "--fps 0", "--bogus", "--size 100", "--script"})
    EXPECT_EQ(p.run(std::string("--sim-only ") + args).status, 2) << args;
  EXPECT_EQ(p.run("--sim-only --script no-such-file.txt").status, 2);
}

} // namespace
