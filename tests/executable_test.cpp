// The real executable started as a player starts it: its command line, and what it does where no
// window can be shown (no display, one that does not answer) or where the player named SDL's
// driver. Each run is bounded by timeout(1); its status, stdout and stderr are what is checked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "temp_dir.h"
#include "text_file.h"

namespace {

struct GameRun {
  int status = -1; // the exit status; 124 when timeout stopped it
  std::string out, err;
  std::vector<std::string> errLines() const { return linesOf(err); }
};

// No display of any kind unless a case gives one; a fresh per-user folder; SDL's silent sound.
constexpr const char* kNoDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";

// The executable with those variables and arguments, stopped after `seconds` if still running.
GameRun runGame(const std::string& env, const std::string& args, int seconds = 10) {
  const TempDir dir("volkrane-executable-test");
  const std::string d = dir.dir.string();
  // In the sanitizer build: D-Bus, which SDL's video opens, keeps a buffer of its own to the end.
  std::ofstream(dir.dir / "lsan.txt") << "leak:libdbus-1.so\n";
  const std::string cmd = "cd '" + d + "' && " + kNoDisplay + " XDG_DATA_HOME='" + d + "' LSAN_OPTIONS=suppressions='" +
                          d + "/lsan.txt:print_suppressions=0' " + env + " timeout " + std::to_string(seconds) +
                          " '" VOLKRANE_EXE "' " + args + " >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  GameRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(dir.dir / "out.txt");
  r.err = slurp(dir.dir / "err.txt");
  return r;
}

TEST(Executable, WhereNoWindowCanBeShownItSaysSoInOneLineAndExits101) {
  const struct {
    const char* what;
    const char* env;
    const char* says;
  } cases[] = {
      {"no display at all", "", "volkrane: fatal: no display to open the window on (tried x11, KMSDRM; DISPLAY unset"},
      {"an X display with no server behind it", "DISPLAY=:4711", "DISPLAY=:4711"},
      {"a Wayland display with no runtime folder to find it in", "WAYLAND_DISPLAY=wayland-0",
       "WAYLAND_DISPLAY=wayland-0"},
  };
  for (const auto& c : cases) {
    // At once: it used to run on unseen for ever. The bound is the player's patience, not a speed.
    const GameRun r = runGame(c.env, "", 2);
    EXPECT_EQ(r.status, 101) << c.what << " (124: it ran on unseen, or took more than 2 s to say so)";
    const std::vector<std::string> lines = r.errLines();
    ASSERT_EQ(lines.size(), 1u) << c.what << ":\n" << r.err;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.what << ": " << lines[0];
    EXPECT_EQ(r.out, "") << c.what;
  }
}

TEST(Executable, ADriverThePlayerNamesIsTheOneItStartsOn) {
  // The offscreen driver has OpenGL: the game runs, unseen, until stopped.
  EXPECT_EQ(runGame("SDL_VIDEODRIVER=offscreen", "", 3).status, 124);
  // The dummy driver has none: the game gets as far as the window, with the driver's own reason.
  const GameRun dummy = runGame("SDL_VIDEODRIVER=dummy", "");
  EXPECT_EQ(dummy.status, 101);
  const std::vector<std::string> lines = dummy.errLines();
  ASSERT_EQ(lines.size(), 1u) << dummy.err;
  EXPECT_TRUE(lines[0].starts_with("volkrane: fatal: cannot open the window: ")) << lines[0];
  EXPECT_NE(lines[0].find("(dummy)"), std::string::npos) << lines[0];
}

TEST(Executable, HelpAndVersionAnswerWithoutADisplayAndAnythingElseIsRefused) {
  const GameRun help = runGame("", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: volkrane")) << help.out;
  EXPECT_EQ(help.err, "");

  const GameRun version = runGame("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "volkrane " VOLKRANE_VERSION "\n");
  EXPECT_EQ(version.err, "");

  const struct {
    const char* args;
    const char* err;
  } refused[] = {
      {"--x", "volkrane: unknown option '--x' (try --help)\n"},
      {"save.txt", "volkrane: unexpected argument 'save.txt' (try --help)\n"},
      {"--help --fullscreen", "volkrane: unknown option '--fullscreen' (try --help)\n"},
  };
  for (const auto& c : refused) {
    const GameRun r = runGame("", c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "") << c.args;
  }
}

} // namespace
