#include "tools/probe/script.h"

#include <charconv>
#include <sstream>

static bool isNumber(const std::string& s) {
  double v;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end;
}

static bool isWhole(const std::string& s) {
  long v;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end;
}

static const char* kSetFields[] = {"player.x", "player.z", "player.yaw", "player.pitch", "player.hp", "player.weapon",
                                   "ammo.bal", "ammo.car", "ammo.coh",   "ammo.cel",     "owned.0",   "owned.1",
                                   "owned.2",  "owned.3",  "owned.4",    "owned.5",      "owned.6",   "unlocked"};

// Empty when the command is well formed, else what is wrong with it.
static std::string check(const ScriptCommand& c, bool simOnly) {
  const size_t n = c.args.size();
  if (c.name == "load") {
    if (n != 1 || !isWhole(c.args[0])) return "load takes a level index";
    const long i = std::stol(c.args[0]);
    if (i < 0 || i > 4) return "level index must be 0 to 4";
    return {};
  }
  if (c.name == "set") {
    if (n != 2) return "set takes FIELD VALUE";
    bool known = false;
    for (const char* f : kSetFields) known |= c.args[0] == f;
    if (!known) return "unknown field '" + c.args[0] + "'";
    if (!isNumber(c.args[1])) return "value must be a number";
    return {};
  }
  if (c.name == "state") return n == 1 ? "" : "state takes FILE";
  if (c.name == "hurt") {
    if (n != 2 || !isWhole(c.args[0]) || std::stol(c.args[0]) < 0 || !isNumber(c.args[1])) return "hurt takes I DAMAGE";
    return {};
  }
  if (c.name == "key") {
    if (n != 2 || (c.args[0] != "down" && c.args[0] != "up")) return "key takes down|up CODE";
    return {};
  }
  if (c.name == "mouse") {
    if (n == 3 && c.args[0] == "move" && isNumber(c.args[1]) && isNumber(c.args[2])) return {};
    if (n == 2 && (c.args[0] == "down" || c.args[0] == "up") &&
        (c.args[1] == "1" || c.args[1] == "2" || c.args[1] == "3"))
      return {};
    return "mouse takes move DX DY, or down|up 1|2|3";
  }
  if (c.name == "pointer" || c.name == "click")
    return n == 2 && isNumber(c.args[0]) && isNumber(c.args[1]) ? "" : c.name + " takes X Y";
  if (c.name == "wheel") return n == 1 && isNumber(c.args[0]) ? "" : "wheel takes DY";
  if (c.name == "touch") {
    const bool kind =
        n == 4 && (c.args[0] == "start" || c.args[0] == "move" || c.args[0] == "end" || c.args[0] == "cancel");
    if (!kind || !isWhole(c.args[1]) || !isNumber(c.args[2]) || !isNumber(c.args[3]))
      return "touch takes start|move|end|cancel ID X Y";
    return {};
  }
  if (c.name == "focus")
    return n == 1 && (c.args[0] == "lost" || c.args[0] == "gained") ? "" : "focus takes lost|gained";
  if (c.name == "lock") return n == 1 && c.args[0] == "off" ? "" : "lock takes off";
  if (c.name == "shot") {
    if (simOnly) return "no screenshots without a window (--sim-only)";
    return n == 1 ? "" : "shot takes FILE";
  }
  if (c.name == "resize") {
    if (n != 2 || !isWhole(c.args[0]) || !isWhole(c.args[1])) return "resize takes W H";
    if (std::stol(c.args[0]) < 0 || std::stol(c.args[1]) < 0 || std::stol(c.args[0]) > 16384 ||
        std::stol(c.args[1]) > 16384)
      return "resize takes a size from 0 to 16384";
    return {};
  }
  return "unknown command '" + c.name + "'";
}

std::vector<ScriptCommand> parseScript(const std::string& text, bool simOnly) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    ScriptCommand c;
    c.line = number;
    if (!isWhole(first) || std::stol(first) < 0)
      throw ScriptError("line " + std::to_string(number) + ": '" + first + "' is not a frame number");
    c.frame = std::stol(first);
    if (!(words >> c.name)) throw ScriptError("line " + std::to_string(number) + ": no command");
    for (std::string w; words >> w;) c.args.push_back(w);
    if (std::string why = check(c, simOnly); !why.empty())
      throw ScriptError("line " + std::to_string(number) + ": " + why);
    out.push_back(std::move(c));
  }
  return out;
}
