// The renderer draws each state the game uses once before it is needed (gfx/gl/warm_up.h), from
// lists of its own. Every scenario of tests/probe is played with the window at both sizes the
// shots are taken at, and must draw with nothing those lists lack: what is missing there is built
// in the middle of play, a freeze of tens of milliseconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "probe_fixture.h"
#include "text_file.h"

namespace {

std::vector<std::string> scenarios() {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(PROBE_SCRIPTS))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The options a scenario says it is run with: "(run with --fps 20)" in its comment, --touch
// for the touch scenario.
std::string optionsOf(const std::string& name) {
  if (name == "touch") return "--touch";
  std::ifstream in(fs::path(PROBE_SCRIPTS) / (name + ".txt"));
  static const std::regex fps(R"(^#.*run with (--fps [0-9]+))");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, fps)) return m[1];
  return "";
}

using Case = std::tuple<std::string, std::string>; // scenario, window size

class EveryScenario : public ::testing::TestWithParam<Case> {};

TEST_P(EveryScenario, DrawsOnlyWithWhatTheWarmUpKnows) {
  const auto& [name, size] = GetParam();
  ProbeDir p;
  fs::create_directories(p.dir / "store");
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "5"; // every level open, as the shots have it
  const ProbeRun r = p.runScriptFile(fs::path(PROBE_SCRIPTS) / (name + ".txt"),
                                     "--size " + size + " --storage store --unwarmed unwarmed.txt " + optionsOf(name));
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(fs::exists(p.dir / "unwarmed.txt"));
  EXPECT_EQ(slurp(p.dir / "unwarmed.txt"), "")
      << "drawn with, unknown to the warm-up (kKnownRecipes in gfx/gl/presenter.cpp, kKnownStates in "
         "gfx/gl/scene_renderer.cpp)";
}

INSTANTIATE_TEST_SUITE_P(WarmUp, EveryScenario,
                         ::testing::Combine(::testing::ValuesIn(scenarios()), ::testing::Values("1400x800", "500x700")),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n = std::get<0>(info.param) + "_" + std::get<1>(info.param);
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

} // namespace
