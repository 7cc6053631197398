// What the executable decides before and beside SDL: its command line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"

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

} // namespace
