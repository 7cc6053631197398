// The probe's input script: one command a line, "FRAME COMMAND ARGS...".
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {
struct Game;
}

namespace probe {

// The script's commands; their names, as written in a script, are kCommandNames.
enum class Command : uint8_t {
  load,
  set,
  state,
  hurt,
  key,
  mouse,
  pointer,
  click,
  wheel,
  touch,
  focus,
  lock,
  shot,
  resize,
  pad
};
inline constexpr std::string_view kCommandNames[] = {"load",  "set",     "state", "hurt",   "key",
                                                     "mouse", "pointer", "click", "wheel",  "touch",
                                                     "focus", "lock",    "shot",  "resize", "pad"};
static_assert(std::size(kCommandNames) == size_t(Command::pad) + 1, "a name for every command");

struct ScriptCommand {
  long frame = 0;
  int line = 0; // 1-based line in the script, for messages
  Command command = Command::state;
  std::vector<std::string> args; // as written
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A field that `set FIELD VALUE` changes: the values it takes, and how it is set.
struct SetField {
  std::string_view name;
  double lo, hi; // the values it takes, both included
  bool whole;    // whole numbers only
  void (*apply)(sim::Game& g, double value);
};
// The field of that name, or nullptr.
const SetField* findSetField(std::string_view name);

// Parses and checks a whole script; throws ScriptError naming the first bad line.
// Without a window (simOnly) a screenshot is a bad line.
std::vector<ScriptCommand> parseScript(const std::string& text, bool simOnly = false);

} // namespace probe
