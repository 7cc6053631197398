// What the executable decides before and beside SDL: its command line and the video drivers it
// lets SDL try.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"
#include "host/video_drivers.h"

namespace {

host::Launch read(std::vector<std::string_view> args) { return host::readCommandLine(args); }

TEST(CommandLine, NoArgumentsPlayAndTheTwoOptionsAnswerOnStdout) {
  const host::Launch play = read({});
  EXPECT_TRUE(play.play);
  EXPECT_EQ(play.out + play.err, "");

  const host::Launch version = read({"--version"});
  EXPECT_FALSE(version.play);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "volkrane " VOLKRANE_VERSION "\n") << "the version is CMake's project()";
  EXPECT_EQ(version.err, "");

  const host::Launch help = read({"--help"});
  EXPECT_FALSE(help.play);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: volkrane")) << help.out;
  for (const char* part : {"first-person shooter", "--help", "--version", ".local/share/quenby.project/VOLKRANE/"})
    EXPECT_NE(help.out.find(part), std::string::npos) << "the help names " << part;
}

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

TEST(CommandLine, OfBothOptionsTheFirstAnswers) {
  EXPECT_EQ(read({"--version", "--help"}).out, "volkrane " VOLKRANE_VERSION "\n");
  EXPECT_TRUE(read({"--help", "--version"}).out.starts_with("Usage:"));
}

// SDL 2.26's drivers on Debian, in its order.
const std::vector<std::string> kSdlDrivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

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
    EXPECT_FALSE(choice.playerNamed) << c.what;
    EXPECT_EQ(choice.hint(), c.hint) << c.what;
  }
}

TEST(VideoDrivers, ADriverThePlayerNamedStandsEvenOneThatShowsNothing) {
  for (const char* named : {"offscreen", "dummy", "wayland", "x11,offscreen"}) {
    const host::VideoChoice choice = host::chooseVideoDrivers(kSdlDrivers, {.named = named});
    EXPECT_TRUE(choice.playerNamed) << named;
    EXPECT_TRUE(choice.drivers.empty()) << named;
  }
}

TEST(VideoDrivers, TheReasonNamesTheDriversTriedAndTheDisplays) {
  const host::VideoEnvironment env{.display = ":4711"};
  EXPECT_EQ(host::noDisplayReason(host::chooseVideoDrivers(kSdlDrivers, env), env),
            "no display to open the window on (tried x11, KMSDRM; DISPLAY=:4711, WAYLAND_DISPLAY unset)");
  const std::vector<std::string> unseen = {"offscreen", "dummy"};
  EXPECT_EQ(host::noDisplayReason(host::chooseVideoDrivers(unseen, {}), {}),
            "no display to open the window on (no video driver that shows windows; DISPLAY unset, "
            "WAYLAND_DISPLAY unset)");
}

} // namespace
