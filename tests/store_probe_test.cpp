// End-to-end: the per-user store's faults as a player can make them, through the probe's real
// store on disk. Whatever stands in the value's place, the game starts, plays, says what is
// wrong in one line and leaves the stored value as it was: never lowered, never replaced.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "probe_fixture.h"
#include "text_file.h"

using nlohmann::json;

namespace {

// Level 1's monsters fall at frame 10; the next-level screen, and the save, come 1 s later.
std::string clearLevelOne() {
  std::string s = "0 state start.json\n0 load 0\n";
  for (int i = 0; i < 12; ++i) s += "10 hurt " + std::to_string(i) + " 1000\n";
  return s + "80 state cleared.json\n";
}

// Permissions do not stop a superuser: a run that needs them to hold runs as nobody then.
std::string asPlayer() { return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""; }

struct StoreCase {
  const char* what;
  std::function<void(const fs::path& store)> make; // what stands in store/volkrane.nivel
  int unlockedAtStart;
  std::string told; // the one line on standard error ({}: the value's place); empty: none
  std::function<void(const fs::path& value)> kept; // checks what is there afterwards
};

// A mapping line of the community database's form, for a pad that does not exist.
const char* const kPadLine = "03000000123400005678000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,";

void holds(const fs::path& value, const std::string& text) { EXPECT_EQ(slurp(value), text); }

TEST(StoreFaults, NoFaultLosesOrLowersTheStoredValue) {
  const StoreCase cases[] = {
      {"a stored 4 and level 1 cleared", [](const fs::path& s) { std::ofstream(s / "volkrane.nivel") << "4"; }, 4, "",
       [](const fs::path& v) { holds(v, "4"); }},
      {"a file that cannot be read",
       [](const fs::path& s) {
         std::ofstream(s / "volkrane.nivel") << "4";
         fs::permissions(s / "volkrane.nivel", fs::perms::none); // its folder would let a write replace it
       },
       1,
       "The saved progress in {} cannot be read: Permission denied. It is left as it is, and this run saves none over "
       "it.",
       [](const fs::path& v) {
         EXPECT_EQ(fs::status(v).permissions(), fs::perms::none);
         fs::permissions(v, fs::perms::owner_read);
         holds(v, "4");
       }},
      {"garbage", [](const fs::path& s) { std::ofstream(s / "volkrane.nivel") << "nivel cuatro"; }, 1,
       "The saved progress in {} holds no level number. It is left as it is, and this run saves no progress over it.",
       [](const fs::path& v) { holds(v, "nivel cuatro"); }},
      {"a folder", [](const fs::path& s) { fs::create_directories(s / "volkrane.nivel" / "4"); }, 1,
       "The saved progress in {} cannot be read: it is a folder. It is left as it is, and this run saves none over it.",
       [](const fs::path& v) { EXPECT_TRUE(fs::is_directory(v / "4")); }},
      {"a named pipe", [](const fs::path& s) { ASSERT_EQ(mkfifo((s / "volkrane.nivel").c_str(), 0666), 0); }, 1,
       "The saved progress in {} cannot be read: it is a named pipe. It is left as it is, and this run saves none over "
       "it.",
       [](const fs::path& v) { EXPECT_TRUE(fs::is_fifo(v)); }},
      {"a link to /dev/zero", [](const fs::path& s) { fs::create_symlink("/dev/zero", s / "volkrane.nivel"); }, 1,
       "The saved progress in {} cannot be read: it is a device. It is left as it is, and this run saves none over it.",
       [](const fs::path& v) { EXPECT_EQ(fs::read_symlink(v), "/dev/zero"); }},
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
      {"a read-only folder",
       [](const fs::path& s) {
         std::ofstream(s / "volkrane.nivel") << "1";
         fs::permissions(s, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       },
       1, "Cannot save the progress in {}: Permission denied.", [](const fs::path& v) { holds(v, "1"); }},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeDir p;
    fs::permissions(p.dir, fs::perms::all); // the dumps, written as nobody where the run needs it
    const fs::path store = p.dir / "store";
    fs::create_directory(store);
    fs::permissions(store, fs::perms::all);
    c.make(store);
    std::ofstream(p.dir / "script.txt") << clearLevelOne();
    // A store that blocked a read would hold the run up: timeout makes that a failure.
    const ProbeRun r = p.run("--sim-only --storage store --script script.txt", "timeout 60 " + asPlayer());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(p.dump("start.json")["unlocked"], c.unlockedAtStart);
    const json cleared = p.dump("cleared.json");
    EXPECT_EQ(cleared["state"], "next") << "play goes on";
    EXPECT_EQ(cleared["unlocked"], std::max(2, c.unlockedAtStart));
    std::vector<std::string> want;
    if (!c.told.empty()) {
      std::string line = c.told;
      line.replace(line.find("{}"), 2, "store/volkrane.nivel");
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
  const std::string at = "The options in store/volkrane.opciones ";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::vector<std::string> told;
    std::function<void(const fs::path&)> kept;
  } cases[] = {
      {"garbage",
       [](const fs::path& o) { std::ofstream(o) << "\x89PNG\r\n"; },
       {at + "are not all understood (line 1: \"\x89PNG\"); those not understood start at their defaults."},
       [](const fs::path& o) { EXPECT_EQ(slurp(o), "vol=0.7\nsens=6\ninv=true\n"); }},
      {"a folder",
       [](const fs::path& o) { fs::create_directory(o); },
       {at + "cannot be read: it is a folder. They start at their defaults.",
        at + "cannot be read: it is a folder. They are not saved over it."},
       [](const fs::path& o) { EXPECT_TRUE(fs::is_directory(o)); }},
      {"a named pipe",
       [](const fs::path& o) { ASSERT_EQ(mkfifo(o.c_str(), 0666), 0); },
       {at + "cannot be read: it is a named pipe. They start at their defaults.",
        at + "cannot be read: it is a named pipe. They are not saved over it."},
       [](const fs::path& o) { EXPECT_TRUE(fs::is_fifo(o)); }},
      {"a file that cannot be read",
       [](const fs::path& o) {
         std::ofstream(o) << "sens=9\n";
         fs::permissions(o, fs::perms::none);
       },
       {at + "cannot be read: Permission denied. They start at their defaults.",
        at + "cannot be read: Permission denied. They are not saved over it."},
       [](const fs::path& o) {
         fs::permissions(o, fs::perms::owner_read);
         EXPECT_EQ(slurp(o), "sens=9\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeDir p;
    fs::permissions(p.dir, fs::perms::all);
    const fs::path store = p.dir / "store";
    fs::create_directory(store);
    fs::permissions(store, fs::perms::all);
    std::ofstream(store / "volkrane.nivel") << "3";
    c.make(store / "volkrane.opciones");
    std::ofstream(p.dir / "script.txt") << "0 state start.json\n" << kChangeOptions;
    const ProbeRun r = p.run("--sim-only --storage store --script script.txt", "timeout 60 " + asPlayer());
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
  const std::string at = "the controller mappings file data/quenby.project/VOLKRANE/gamecontrollerdb.txt";
  const std::string in = "in data/quenby.project/VOLKRANE/gamecontrollerdb.txt";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string told; // the line's start; empty: none
  } cases[] = {
      {"a mapping", [](const fs::path& f) { std::ofstream(f) << "# a pad\n"
                                                             << kPadLine << "\n"; }, ""},
      {"an empty file", [](const fs::path& f) { std::ofstream{f}; },
       "volkrane: " + at + " holds no mapping for Linux (it is empty)"},
      {"mappings for other systems",
       [](const fs::path& f) { std::ofstream(f) << "03000000123400005678000000000000,Pad,a:b0,platform:Windows,\n"; },
       "volkrane: " + at + " holds no mapping for Linux (only for other systems)"},
      {"a line that is no mapping", [](const fs::path& f) { std::ofstream(f) << kPadLine << "\nnonsense\n"; },
       "volkrane: 1 line of the controller mappings " + in + " is not a mapping (line 2: "},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); },
       "volkrane: cannot read the controller mappings " + in + ": it is a folder"},
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0666), 0); },
       "volkrane: cannot read the controller mappings " + in + ": it is a named pipe"},
      {"a file that cannot be read",
       [](const fs::path& f) {
         std::ofstream(f) << kPadLine << "\n";
         fs::permissions(f, fs::perms::none);
       },
       "volkrane: cannot read the controller mappings " + in + ": Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d{"volkrane-pads-test"};
    fs::permissions(d.dir, fs::perms::all);
    const fs::path user = d.dir / "data" / "quenby.project" / "VOLKRANE";
    fs::create_directories(user);
    for (const fs::path& f : {d.dir / "data", d.dir / "data" / "quenby.project", user})
      fs::permissions(f, fs::perms::all);
    c.make(user / "gamecontrollerdb.txt");
    const std::string cmd = "cd '" + d.dir.string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=data SDL_VIDEODRIVER=dummy "
                            "SDL_AUDIODRIVER=dummy SDL_GAMECONTROLLERCONFIG= timeout 60 " +
                            asPlayer() + "'" VOLKRANE_EXE "' 2>err.txt >/dev/null";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 101) << "on to the window, which cannot be made";
    std::vector<std::string> told;
    for (const std::string& line : linesOf(slurp(d.dir / "err.txt")))
      if (line.find("controller") != std::string::npos) told.push_back(line);
    if (c.told.empty()) {
      EXPECT_EQ(told, std::vector<std::string>{});
    } else {
      ASSERT_EQ(told.size(), 1u) << slurp(d.dir / "err.txt");
      EXPECT_EQ(told[0].substr(0, c.told.size()), c.told);
    }
  }
}

} // namespace
