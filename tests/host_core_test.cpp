// What the executable decides before and beside SDL: its command line, the video drivers it lets
// SDL try, the window's first size on a desktop, and whether a motion of the pointer was the
// player's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"
#include "host/pointer_watch.h"
#include "host/video_drivers.h"
#include "host/window_size.h"

namespace {

// Takes only the arguments after the program's name, so an empty list is a bare launch. The braced
// lists in the tests below become the vector of views passed here.
host::Launch read(std::vector<std::string_view> args) { return host::readCommandLine(args); }

TEST(CommandLine, NoArgumentsPlayAndTheTwoOptionsAnswerOnStdout) {
  const host::Launch play = read({});
  EXPECT_TRUE(play.play);
  EXPECT_EQ(play.out + play.err, "");

  const host::Launch version = read({"--version"});
  EXPECT_FALSE(version.play);
  EXPECT_EQ(version.status, 0);
  // VOLKRANE_VERSION is pasted as a string literal between the name and the newline, so the
  // expected line is built at compile time.
  EXPECT_EQ(version.out, "volkrane " VOLKRANE_VERSION "\n") << "the version is CMake's project()";
  EXPECT_EQ(version.err, "");

  const host::Launch help = read({"--help"});
  EXPECT_FALSE(help.play);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: volkrane")) << help.out;
  // Each part must appear somewhere in the help text: the genre, both options, and the data folder
  // path.
  for (const char* part : {"first-person shooter", "--help", "--version", ".local/share/quenby.project/VOLKRANE/"})
    EXPECT_NE(help.out.find(part), std::string::npos) << "the help names " << part;
}

// A refusal plays nothing, exits with status 2, leaves stdout empty and puts exactly one line on
// stderr. The last two cases show the whole line is checked before an option answers: a known
// option does not excuse a later unknown option or a stray argument. The -h case shows it is not
// taken for --help.
TEST(CommandLine, AnythingElseIsRefusedWithOneLineNamingIt) {
  const struct {
    std::vector<std::string_view> args;
    const char* err;
  } cases[] = {
      {{"--x"}, "volkrane: unknown option '--x' (try --help)\n"},
      {{"-h"}, "volkrane: unknown option '-h' (try --help)\n"},
      {{"level2"}, "volkrane: unexpected argument 'level2' (try --help)\n"},
      {{"--help", "--fullscreen"}, "volkrane: unknown option '--fullscreen' (try --help)\n"},
      {{"--version", "extra"}, "volkrane: unexpected argument 'extra' (try --help)\n"},
  };
  for (const auto& c : cases) {
    const host::Launch l = read(c.args);
    EXPECT_FALSE(l.play) << c.err;
    EXPECT_EQ(l.status, 2) << c.err;
    EXPECT_EQ(l.err, c.err);
    EXPECT_EQ(l.out, "") << c.err;
  }
}

// With both options given, whichever comes first decides the output.
TEST(CommandLine, OfBothOptionsTheFirstAnswers) {
  EXPECT_EQ(read({"--version", "--help"}).out, "volkrane " VOLKRANE_VERSION "\n");
  EXPECT_TRUE(read({"--help", "--version"}).out.starts_with("Usage:"));
}

// SDL 2.26's drivers on Debian, in its order.
const std::vector<std::string> kSdlDrivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

// In these cases x11 and KMSDRM are offered every time, and offscreen, dummy and evdev never.
// Wayland is offered only when its socket could be found: an absolute WAYLAND_DISPLAY, a
// handed-down socket, or an absolute runtime folder. The hint keeps the order of kSdlDrivers.
TEST(VideoDrivers, OnlyDriversThatShowWindowsAndWaylandOnlyWithACompositorToFind) {
  using Env = host::VideoEnvironment;
  const struct {
    const char* what;
    Env env;
    const char* hint;
  } cases[] = {
      {"nothing set", {}, "x11,KMSDRM"},
      {"an X display", {.display = ":0"}, "x11,KMSDRM"},
      {"a runtime folder, where wayland-0 may be", {.runtimeDir = "/run/user/1000"}, "x11,wayland,KMSDRM"},
      {"a Wayland display in the runtime folder",
       {.waylandDisplay = "wayland-1", .runtimeDir = "/run/user/1000"},
       "x11,wayland,KMSDRM"},
      {"a Wayland display with no runtime folder to find it in", {.waylandDisplay = "wayland-0"}, "x11,KMSDRM"},
      {"a relative runtime folder, which libwayland refuses", {.runtimeDir = "run/user"}, "x11,KMSDRM"},
      {"a Wayland display by its absolute path", {.waylandDisplay = "/run/w/wayland-0"}, "x11,wayland,KMSDRM"},
      {"a connection handed down by the compositor", {.waylandSocket = "5"}, "x11,wayland,KMSDRM"},
      {"an empty SDL_VIDEODRIVER names nothing", {.named = ""}, "x11,KMSDRM"},
  };
  for (const auto& c : cases) {
    const host::VideoChoice choice = host::chooseVideoDrivers(kSdlDrivers, c.env);
    // An unset or empty SDL_VIDEODRIVER counts as not named, so the drivers are the program's own
    // choice.
    EXPECT_FALSE(choice.playerNamed) << c.what;
    EXPECT_EQ(choice.hint(), c.hint) << c.what;
  }
}

TEST(VideoDrivers, ADriverThePlayerNamedStandsEvenOneThatShowsNothing) {
  for (const char* named : {"offscreen", "dummy", "wayland", "x11,offscreen"}) {
    // Anything the player names sets the flag and leaves the chosen list empty. That holds for a
    // list, for wayland, and for a driver that shows nothing.
    const host::VideoChoice choice = host::chooseVideoDrivers(kSdlDrivers, {.named = named});
    EXPECT_TRUE(choice.playerNamed) << named;
    EXPECT_TRUE(choice.drivers.empty()) << named;
  }
}

TEST(VideoDrivers, TheReasonNamesTheDriversTriedAndTheDisplays) {
  const host::VideoEnvironment env{.display = ":4711"};
  // With DISPLAY set and no runtime folder, only x11 and KMSDRM are tried. The reason joins them
  // with commas and gives each display variable's value or "unset".
  EXPECT_EQ(host::noDisplayReason(host::chooseVideoDrivers(kSdlDrivers, env), env),
            "no display to open the window on (tried x11, KMSDRM; DISPLAY=:4711, WAYLAND_DISPLAY unset)");
  const std::vector<std::string> unseen = {"offscreen", "dummy"};
  // When no driver in the list shows windows, the reason says so in place of a list of tried
  // drivers.
  EXPECT_EQ(host::noDisplayReason(host::chooseVideoDrivers(unseen, {}), {}),
            "no display to open the window on (no video driver that shows windows; DISPLAY unset, "
            "WAYLAND_DISPLAY unset)");
}

// Openbox's frame: a 20 px title bar, 1 px sides and a 5 px bottom edge.
constexpr host::WindowFrame kOpenbox{20, 1, 5, 1};

// Grows an inner window box by its frame into the box the frame covers on the desktop. For the
// first case below, {260, 147, 1400, 800} framed by kOpenbox becomes {259, 127, 1402, 825}.
host::Box framed(host::Box b, host::WindowFrame f) {
  return {b.x - f.left, b.y - f.top, b.w + f.left + f.right, b.h + f.top + f.bottom};
}

// On 1920 x 1080 the framed 1402 x 825 fits, so x = (1920 - 1402) / 2 + 1 = 260 and y = floor(255
// / 2) + 20 = 147. One pixel short, 824 - 25 leaves 799 px of height, so 7:4 fits 199 times: 1393
// x 796. Framed, that is 1395 x 821, giving x = 3 + 1 and y = 1 + 20.
TEST(WindowSize, FullSizeWhereItFitsOtherwiseTheLargestSevenByFourCentredFrameAndAll) {
  const struct {
    const char* what;
    host::Box usable;
    host::WindowFrame frame;
    host::Box want;
  } cases[] = {
      {"1920 x 1080", {0, 0, 1920, 1080}, kOpenbox, {260, 147, 1400, 800}},
      {"1920 x 1080 before the frame is known", {0, 0, 1920, 1080}, {}, {260, 140, 1400, 800}},
      {"exactly room for it", {0, 0, 1402, 825}, kOpenbox, {1, 20, 1400, 800}},
      {"one pixel short of it", {0, 0, 1402, 824}, kOpenbox, {4, 21, 1393, 796}},
      {"1366 x 768", {0, 0, 1366, 768}, kOpenbox, {35, 21, 1295, 740}},
      {"1280 x 720", {0, 0, 1280, 720}, kOpenbox, {34, 21, 1211, 692}},
      {"1366 x 768 under a 32 px panel", {0, 32, 1366, 736}, kOpenbox, {63, 53, 1239, 708}},
      {"a second display to the right", {1920, 0, 1280, 1024}, kOpenbox, {1923, 155, 1274, 728}},
  };
  for (const auto& c : cases) {
    const host::Box b = host::fitWindow(c.usable, c.frame);
    EXPECT_EQ(b, c.want) << c.what << ": " << b.x << "," << b.y << " " << b.w << "x" << b.h;
    // w * 4 == h * 7 holds only for exact multiples of 7 x 4, so no rounded proportion passes.
    EXPECT_EQ(b.w * 4, b.h * 7) << c.what << ": the proportions stay 7:4";
    const host::Box f = framed(b, c.frame);
    // The framed box, title bar included, must lie inside the usable area, with panel and display
    // offsets counted.
    EXPECT_TRUE(f.x >= c.usable.x && f.y >= c.usable.y && f.x + f.w <= c.usable.x + c.usable.w &&
                f.y + f.h <= c.usable.y + c.usable.h)
        << c.what << ": frame and title bar on the usable area";
  }
}

TEST(WindowSize, NeverBelowTheMinimumWithTheTitleBarOnScreen) {
  // An area too small for the minimum still gets the minimum size. The frame's left edge and the
  // title bar's top are placed on the usable area's left and top edges.
  const host::Box b = host::fitWindow({0, 24, 380, 220}, kOpenbox);
  EXPECT_EQ(b.w, host::kMinWindowW);
  EXPECT_EQ(b.h, host::kMinWindowH);
  EXPECT_EQ(b.x, 1);
  EXPECT_EQ(b.y, 24 + 20) << "the title bar starts at the usable area's top";
}

// The pointer at window point kAt, desktop point kDesk (the window's inside at 100, 50).
constexpr host::PointerPoint kAt{600, 250}, kDesk{700, 300};

TEST(PointerWatch, AfterAWindowChangeThePointerMovesOnlyWhenItLeavesItsPlaceInTheWindowAndOnTheDesktop) {
  const struct {
    const char* what;
    host::PointerPoint at, desk;
  } still[] = {
      {"SDL put it back at its place in the window, which is now elsewhere on the desktop", kAt, {600, 250}},
      {"the window moved under it: a new place in the window, the same on the desktop", {500, 200}, kDesk},
  };
  for (const auto& c : still) {
    host::PointerWatch w;
    EXPECT_TRUE(w.moved(kAt, kDesk)) << "with no change, every motion is the player's";
    EXPECT_TRUE(w.moved(kAt, kDesk));
    w.windowChanged(kDesk);
    w.windowChanged(c.desk); // moved, then resized: one change
    EXPECT_FALSE(w.moved(c.at, c.desk)) << c.what;
    EXPECT_FALSE(w.moved(c.at, c.desk)) << c.what << ", twice";
    // A pixel off both the window place and the desktop place ends the change. A repeat of that
    // motion then still counts, so the watch passes every motion again.
    const host::PointerPoint nudged{c.at.x + 1, c.at.y}, nudgedOnDesk{c.desk.x + 1, c.desk.y};
    EXPECT_TRUE(w.moved(nudged, nudgedOnDesk)) << c.what << ": then the player moved it a pixel";
    EXPECT_TRUE(w.moved(nudged, nudgedOnDesk)) << c.what << ": the change is over";
  }
}

// With no desktop place to compare, after each change the watch ignores a motion at the pointer's
// last window place and also the first motion elsewhere. It counts the one after that.
TEST(PointerWatch, WhereTheDesktopTellsNoPlaceTheFirstMotionAfterAChangeIsTheWindows) {
  host::PointerWatch w;
  EXPECT_TRUE(w.moved(kAt, std::nullopt));
  w.windowChanged(std::nullopt);
  EXPECT_FALSE(w.moved({400, 180}, std::nullopt)) << "the compositor's report of the still pointer";
  EXPECT_TRUE(w.moved({401, 180}, std::nullopt));
  w.windowChanged(std::nullopt);
  EXPECT_FALSE(w.moved({401, 180}, std::nullopt)) << "SDL put it back at its place in the window";
  EXPECT_FALSE(w.moved({300, 150}, std::nullopt)) << "then the compositor reported it";
  EXPECT_TRUE(w.moved({301, 150}, std::nullopt));
}

} // namespace
