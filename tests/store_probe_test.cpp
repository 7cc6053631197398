// End-to-end: the per-user store's faults as a player can make them, through the probe's real
// store on disk. Whatever stands in the value's place, the game starts, plays, says what is
// wrong in one line and leaves the stored value as it was: never lowered, never replaced.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

#include "probe_fixture.h"
#include "system.h"
#include "text_file.h"

using nlohmann::json;

namespace {

// Level 1's monsters fall at frame 10; the next-level screen, and the save, come 1 s later.
std::string clearLevelOne() {
  std::string s = "0 state start.json\n0 load 0\n";
  for (int i = 0; i < 12; ++i) s += "10 hurt " + std::to_string(i) + " 1000\n";
  return s + "80 state cleared.json\n";
}

// Permissions do not stop a superuser: a run that needs them to hold runs as nobody then. A store
// that blocked a read would hold the run up: the bound makes that a failure.
constexpr RunLimits kBoundAsPlayer{.seconds = 60, .asPlayer = true};

// A file of the store folder as the game names it.
std::string inStore(const char* file) { return (fs::path("store") / file).string(); }

struct StoreCase {
  const char* what;
  std::function<void(const fs::path& store)> make; // what stands in store/volkrane.nivel
  int unlockedAtStart;
  std::string told; // the one line on standard error ({}: the value's place); empty: none
  std::function<void(const fs::path& value)> kept; // checks what is there afterwards
  tests::Feature needs = {true};
};

// A mapping line of the community database's form, for a pad that does not exist.
const std::string kPadLine = std::string("03000000123400005678000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,platform:") +
                             tests::system().platform + ",";

void holds(const fs::path& value, const std::string& text) { EXPECT_EQ(slurp(value), text); }

TEST(StoreFaults, NoFaultLosesOrLowersTheStoredValue) {
  tests::Hold held; // what a case did to keep the value from the game
  const std::string readRefused = tests::system().readRefused, replaceRefused = tests::system().replaceRefused;
  const StoreCase cases[] = {
      {"a stored 4 and level 1 cleared", [](const fs::path& s) { std::ofstream(s / "volkrane.nivel") << "4"; }, 4, "",
       [](const fs::path& v) { holds(v, "4"); }},
      {"a file that cannot be read",
       [&](const fs::path& s) {
         std::ofstream(s / "volkrane.nivel") << "4";
         held = tests::keepFromReading(s / "volkrane.nivel"); // its folder would let a write replace it
       },
       1,
       "The saved progress in {} cannot be read: " + readRefused +
           ". It is left as it is, and this run saves none over it.",
       [&](const fs::path& v) {
         EXPECT_TRUE(held.release()) << "kept from the game to the end";
         holds(v, "4");
       }},
      {"garbage", [](const fs::path& s) { std::ofstream(s / "volkrane.nivel") << "nivel cuatro"; }, 1,
       "The saved progress in {} holds no level number. It is left as it is, and this run saves no progress over it.",
       [](const fs::path& v) { holds(v, "nivel cuatro"); }},
      {"a folder", [](const fs::path& s) { fs::create_directories(s / "volkrane.nivel" / "4"); }, 1,
       "The saved progress in {} cannot be read: it is a folder. It is left as it is, and this run saves none over it.",
       [](const fs::path& v) { EXPECT_TRUE(fs::is_directory(v / "4")); }},
      {"a named pipe", [](const fs::path& s) { ASSERT_TRUE(tests::makeFifo(s / "volkrane.nivel")); }, 1,
       "The saved progress in {} cannot be read: it is a named pipe. It is left as it is, and this run saves none over "
       "it.",
       [](const fs::path& v) { EXPECT_TRUE(fs::is_fifo(v)); }, tests::system().fifos},
      {"a link to /dev/zero", [](const fs::path& s) { fs::create_symlink("/dev/zero", s / "volkrane.nivel"); }, 1,
       "The saved progress in {} cannot be read: it is a device. It is left as it is, and this run saves none over it.",
       [](const fs::path& v) { EXPECT_EQ(fs::read_symlink(v), "/dev/zero"); }, tests::system().deviceLinks},
      {"an enormous file",
       [](const fs::path& s) {
         std::ofstream f(s / "volkrane.nivel");
         f << std::string(8 << 20, '4');
       },
       1,
       "The saved progress in {} cannot be read: it is 8388608 bytes, too large for a saved value. It is left as it "
       "is, and this run saves "
       "none over it.",
       [](const fs::path& v) { EXPECT_EQ(fs::file_size(v), 8u << 20); }},
      // A read-only folder on Linux; on Windows, where such a folder takes new files, a value another
      // program holds open.
      {"a value that may not be replaced",
       [&](const fs::path& s) {
         std::ofstream(s / "volkrane.nivel") << "1";
         held = tests::keepFromReplacing(s / "volkrane.nivel");
       },
       1, "Cannot save the progress in {}: " + replaceRefused + ".",
       [&](const fs::path& v) {
         EXPECT_TRUE(held.release()) << "kept from the game to the end";
         holds(v, "1");
       }},
  };
  for (const StoreCase& c : cases) {
    if (!tests::runsHere(c.needs, c.what)) continue;
    SCOPED_TRACE(c.what);
    ProbeDir p;
    fs::permissions(p.dir, fs::perms::all); // the dumps, written as nobody where the run needs it
    const fs::path store = p.dir / "store";
    fs::create_directory(store);
    fs::permissions(store, fs::perms::all);
    c.make(store);
    std::ofstream(p.dir / "script.txt") << clearLevelOne();
    const ProbeRun r = p.run("--sim-only --storage store --script script.txt", kBoundAsPlayer);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(p.dump("start.json")["unlocked"], c.unlockedAtStart);
    const json cleared = p.dump("cleared.json");
    EXPECT_EQ(cleared["state"], "next") << "play goes on";
    EXPECT_EQ(cleared["unlocked"], std::max(2, c.unlockedAtStart));
    std::vector<std::string> want;
    if (!c.told.empty()) {
      std::string line = c.told;
      line.replace(line.find("{}"), 2, inStore("volkrane.nivel"));
      want.push_back("volkrane-probe: " + line);
    }
    EXPECT_EQ(linesOf(r.err), want);
    c.kept(store / "volkrane.nivel");
    fs::permissions(store, fs::perms::owner_all, fs::perm_options::add);
  }
}

// With a level choice on the title: into the options, the volume one step down, the sensitivity
// one up, the mouse inverted.
const char* const kChangeOptions = "0 key down ArrowDown\n1 key up ArrowDown\n2 key down ArrowDown\n"
                                   "3 key up ArrowDown\n4 key down Enter\n5 key up Enter\n"
                                   "6 key down ArrowLeft\n7 key up ArrowLeft\n8 key down ArrowDown\n"
                                   "9 key up ArrowDown\n10 key down ArrowRight\n11 key up ArrowRight\n"
                                   "12 key down ArrowDown\n13 key up ArrowDown\n14 key down Enter\n"
                                   "15 key up Enter\n15 state changed.json\n";

TEST(StoredOptions, AreKeptFromOneRunToTheNext) {
  ProbeDir p;
  fs::create_directory(p.dir / "store");
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "3";
  ASSERT_EQ(p.script(kChangeOptions, "--sim-only --storage store").status, 0);
  EXPECT_EQ(p.dump("changed.json")["menu"]["items"],
            (json{"Volumen 70%", "Sensibilidad 6", "Invertir ratón: sí", "Volver"}));
  EXPECT_EQ(slurp(p.dir / "store" / "volkrane.opciones"), "vol=0.7\nsens=6\ninv=true\n");
  EXPECT_EQ(slurp(p.dir / "store" / "volkrane.nivel"), "3") << "the progress beside them is untouched";

  const ProbeRun next = p.script("0 state next.json\n", "--sim-only --storage store");
  ASSERT_EQ(next.status, 0);
  EXPECT_EQ(next.err, "");
  const json d = p.dump("next.json");
  EXPECT_EQ(d["settings"], (json{{"vol", 0.7}, {"sens", 6}, {"inv", true}}));
  EXPECT_EQ(d["unlocked"], 3);
}

// A bad options file: the defaults, one line, the progress beside it read as ever; a change made
// in the run replaces only a file that could be read.
TEST(StoredOptions, ABadFileGivesTheDefaultsAndOneLine) {
  const std::string at = "The options in " + inStore("volkrane.opciones") + " ";
  const std::string readRefused = tests::system().readRefused;
  tests::Hold held; // what a case did to keep the file from the game
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::vector<std::string> told;
    std::function<void(const fs::path&)> kept;
    tests::Feature needs = {true};
  } cases[] = {
      {"garbage",
       [](const fs::path& o) { std::ofstream(o, std::ios::binary) << "\x89PNG\r\n"; },
       {at + "are not all understood (line 1: \"\x89PNG\"); those not understood start at their defaults."},
       [](const fs::path& o) { EXPECT_EQ(slurp(o), "vol=0.7\nsens=6\ninv=true\n"); }},
      {"a folder",
       [](const fs::path& o) { fs::create_directory(o); },
       {at + "cannot be read: it is a folder. They start at their defaults.",
        at + "cannot be read: it is a folder. They are not saved over it."},
       [](const fs::path& o) { EXPECT_TRUE(fs::is_directory(o)); }},
      {"a named pipe",
       [](const fs::path& o) { ASSERT_TRUE(tests::makeFifo(o)); },
       {at + "cannot be read: it is a named pipe. They start at their defaults.",
        at + "cannot be read: it is a named pipe. They are not saved over it."},
       [](const fs::path& o) { EXPECT_TRUE(fs::is_fifo(o)); },
       tests::system().fifos},
      {"a file that cannot be read",
       [&](const fs::path& o) {
         std::ofstream(o, std::ios::binary) << "sens=9\n";
         held = tests::keepFromReading(o);
       },
       {at + "cannot be read: " + readRefused + ". They start at their defaults.",
        at + "cannot be read: " + readRefused + ". They are not saved over it."},
       [&](const fs::path& o) {
         EXPECT_TRUE(held.release()) << "kept from the game to the end";
         EXPECT_EQ(slurp(o), "sens=9\n");
       }},
  };
  for (const Case& c : cases) {
    if (!tests::runsHere(c.needs, c.what)) continue;
    SCOPED_TRACE(c.what);
    ProbeDir p;
    fs::permissions(p.dir, fs::perms::all);
    const fs::path store = p.dir / "store";
    fs::create_directory(store);
    fs::permissions(store, fs::perms::all);
    std::ofstream(store / "volkrane.nivel") << "3";
    c.make(store / "volkrane.opciones");
    std::ofstream(p.dir / "script.txt") << "0 state start.json\n" << kChangeOptions;
    const ProbeRun r = p.run("--sim-only --storage store --script script.txt", kBoundAsPlayer);
    ASSERT_EQ(r.status, 0) << r.err;
    const json start = p.dump("start.json");
    EXPECT_EQ(start["settings"], (json{{"vol", 0.8}, {"sens", 5}, {"inv", false}}));
    EXPECT_EQ(start["unlocked"], 3);
    std::vector<std::string> want;
    for (const std::string& line : c.told) want.push_back("volkrane-probe: " + line);
    EXPECT_EQ(linesOf(r.err), want);
    c.kept(store / "volkrane.opciones");
  }
}

// The controller database, read by the game itself at start: whatever stands in its place, the
// game goes on (here to its window, which SDL's dummy video cannot give: exit 101) and says what
// is wrong with it in one line.
TEST(ControllerFile, WhatStandsInItsPlaceIsToldAndNeverHoldsTheGameUp) {
  const std::string platform = tests::system().platform, readRefused = tests::system().readRefused;
  tests::Hold held; // what a case did to keep the file from the game
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string told; // the line's start ({}: the file, as the game names it); empty: none
    tests::Feature needs = {true};
  } cases[] = {
      {"a mapping", [](const fs::path& f) { std::ofstream(f) << "# a pad\n"
                                                             << kPadLine << "\n"; }, ""},
      {"an empty file", [](const fs::path& f) { std::ofstream{f}; },
       "volkrane: the controller mappings file {} holds no mapping for " + platform + " (it is empty)"},
      {"mappings for other systems",
       [](const fs::path& f) {
         std::ofstream(f) << "03000000123400005678000000000000,Pad,a:b0,platform:" << tests::system().otherPlatform
                          << ",\n";
       },
       "volkrane: the controller mappings file {} holds no mapping for " + platform + " (only for other systems)"},
      {"a line that is no mapping", [](const fs::path& f) { std::ofstream(f) << kPadLine << "\nnonsense\n"; },
       "volkrane: 1 line of the controller mappings in {} is not a mapping (line 2: "},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); },
       "volkrane: cannot read the controller mappings in {}: it is a folder"},
      {"a named pipe", [](const fs::path& f) { ASSERT_TRUE(tests::makeFifo(f)); },
       "volkrane: cannot read the controller mappings in {}: it is a named pipe", tests::system().fifos},
      {"a file that cannot be read",
       [&](const fs::path& f) {
         std::ofstream(f) << kPadLine << "\n";
         held = tests::keepFromReading(f);
       },
       "volkrane: cannot read the controller mappings in {}: " + readRefused},
  };
  for (const Case& c : cases) {
    if (!tests::runsHere(c.needs, c.what)) continue;
    SCOPED_TRACE(c.what);
    TempDir d{"volkrane-pads-test"};
    fs::permissions(d.dir, fs::perms::all);
    const tests::UserFolder user{d.dir / "data"};
    for (const fs::path& f : {user.dir().parent_path(), user.dir()}) fs::permissions(f, fs::perms::all);
    const fs::path file = user.dir() / "gamecontrollerdb.txt";
    c.make(file);
    tests::Program game;
    game.path = VOLKRANE_EXE;
    game.env = tests::system().withoutDisplay;
    game.env.insert(game.env.end(), user.env().begin(), user.env().end());
    game.env.insert(game.env.end(), {{"SDL_VIDEODRIVER", "dummy"},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"SDL_GAMECONTROLLERCONFIG", ""},
                                     {"VOLKRANE_NO_MESSAGE_BOX", "1"}});
    game.dir = d.dir;
    game.out = "out.txt";
    game.err = "err.txt";
    game.seconds = kBoundAsPlayer.seconds;
    game.asPlayer = kBoundAsPlayer.asPlayer;
    EXPECT_EQ(tests::run(game), 101) << "on to the window, which cannot be made";
    EXPECT_TRUE(held.release()) << "kept from the game to the end";
    const std::string err = printed(d.dir / "err.txt");
    std::vector<std::string> told;
    for (const std::string& line : linesOf(err))
      if (line.find("controller") != std::string::npos) told.push_back(line);
    if (c.told.empty()) {
      EXPECT_EQ(told, std::vector<std::string>{});
    } else {
      std::string want = c.told;
      want.replace(want.find("{}"), 2, file.string());
      ASSERT_EQ(told.size(), 1u) << err;
      EXPECT_EQ(told[0].substr(0, want.size()), want);
    }
  }
}

} // namespace
