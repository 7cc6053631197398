// The real executable started as a player starts it: its command line, and what it does where no
// window can be shown (no display, one that does not answer) or where the player named SDL's
// driver. Each run has a time bound; its status, stdout and stderr are what is checked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "system.h"
#include "temp_dir.h"
#include "text_file.h"

namespace {

struct GameRun {
  int status = -1; // the exit status; tests::kTimedOut when the bound stopped it
  std::string out, err;
  std::vector<std::string> errLines() const { return linesOf(err); }
};

// The executable with those variables (NAME=value, or none) and arguments, stopped after
// `seconds` if still running. No display of any kind unless a case gives one (where the system
// has sessions without one), a fresh per-user folder, SDL's silent sound, and no message box to
// wait for a click.
GameRun runGame(const std::string& env, const std::vector<std::string>& args, int seconds = 10) {
  const TempDir dir("volkrane-executable-test");
  const tests::UserFolder user{dir.dir};
  // In the sanitizer build: D-Bus, which SDL's video opens, keeps a buffer of its own to the end.
  std::ofstream(dir.dir / "lsan.txt") << "leak:libdbus-1.so\n";
  tests::Program p;
  p.path = VOLKRANE_EXE;
  p.args = args;
  p.env = tests::system().withoutDisplay;
  p.env.insert(p.env.end(), user.env().begin(), user.env().end());
  p.env.insert(p.env.end(),
               {{"SDL_VIDEODRIVER", std::nullopt},
                {"SDL_AUDIODRIVER", "dummy"},
                {"VOLKRANE_NO_MESSAGE_BOX", "1"},
                {"LSAN_OPTIONS", "suppressions=" + (dir.dir / "lsan.txt").string() + ":print_suppressions=0"}});
  if (const size_t eq = env.find('='); eq != std::string::npos)
    p.env.emplace_back(env.substr(0, eq), env.substr(eq + 1));
  p.dir = dir.dir;
  p.out = "out.txt";
  p.err = "err.txt";
  p.seconds = seconds;
  GameRun r;
  r.status = tests::run(p);
  r.out = printed(dir.dir / "out.txt");
  r.err = printed(dir.dir / "err.txt");
  return r;
}

// Arguments as words split at spaces.
GameRun runGame(const std::string& env, const std::string& args, int seconds = 10) {
  return runGame(env, tests::words(args), seconds);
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
  if (!tests::system().sessionWithoutDisplay) GTEST_SKIP() << tests::system().sessionWithoutDisplay.whyNot;
  for (const auto& c : cases) {
    // It used to run on unseen for ever. The bound only tells that from an exit: a sanitized
    // build on a busy machine takes seconds just to start.
    const GameRun r = runGame(c.env, "");
    EXPECT_EQ(r.status, 101) << c.what << " (124: it ran on unseen)";
    const std::vector<std::string> lines = r.errLines();
    ASSERT_EQ(lines.size(), 1u) << c.what << ":\n" << r.err;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.what << ": " << lines[0];
    EXPECT_EQ(r.out, "") << c.what;
  }
}

TEST(Executable, ADriverThePlayerNamesIsTheOneItStartsOn) {
  // A driver with OpenGL: the game runs until stopped (on Linux the offscreen one, unseen).
  EXPECT_EQ(runGame(std::string("SDL_VIDEODRIVER=") + tests::system().glVideoDriver, "", 3).status, tests::kTimedOut);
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

// An argument arrives whole, as a shell or the desktop passes it: spaces, quotes and backslashes
// included (the game says it back).
TEST(Executable, AnArgumentArrivesWhole) {
  const std::string arg = "C:\\a folder\\\"saved\" game\\";
  const GameRun r = runGame("", std::vector<std::string>{arg});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "volkrane: unexpected argument '" + arg + "' (try --help)\n");
}

} // namespace
