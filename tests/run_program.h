// Starts a program as the tests start the game and the probe: its arguments passed as they are (no
// shell reads them), its environment changed, its working folder, files for its standard streams
// and a time bound. Each system starts it its own way (run_program_posix.cpp,
// run_program_windows.cpp).
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tests {

// The status timeout(1) reports for a program it had to stop.
inline constexpr int kTimedOut = 124;

// A variable of the environment set to a value, or removed (nullopt).
using EnvChange = std::pair<std::string, std::optional<std::string>>;

struct Program {
  std::string path; // the executable, a full path
  std::vector<std::string> args;
  std::vector<EnvChange> env; // changes to the test's own environment, in order
  std::filesystem::path dir;  // the working folder; empty: the test's own
  // Files for its standard streams (relative ones in dir): stdin empty reads nothing; stdout or
  // stderr empty write where the test's own go.
  std::filesystem::path in, out, err;
  int seconds = 0; // stopped after this long and reported as kTimedOut; 0: no bound
  // Where permissions must hold and the tests run as a superuser (whom they do not stop), the
  // program runs as an unprivileged user; elsewhere as the test.
  bool asPlayer = false;
};

// Arguments from words split at spaces (options, none of which holds one).
inline std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> w;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) w.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return w;
}

// Runs the program to its end: its exit status; kTimedOut when the bound stopped it; 128 plus the
// signal's number when one ended it (as a shell tells it); 127 when it could not be started.
int run(const Program& p);

} // namespace tests
