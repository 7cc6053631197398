/*
 * Turns a probe script into checked commands. parseScript reads the text line by line, skips blank
 * lines and lines whose first word starts with '#', and reads a frame number, a command name and
 * the remaining words as arguments. check then tests the arguments against each command's shape.
 * The first bad line throws a ScriptError carrying its line number. A `set` field's name, its
 * allowed range and its setter come from the kSetFields table, found through findSetField. Nothing
 * here runs a command; it only validates it.
 */
#include "tools/probe/script.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>
#include <type_traits>

#include "data/levels.h"
#include "data/names.h"
#include "sim/game.h"
#include "ui/input.h"

namespace probe {

// True only when from_chars parses a double and consumes every character, so "", "1.5x" and " 2"
// are rejected.
static bool isNumber(const std::string& s) {
  double v;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end;
}

// Parses into a long, so "3.0" stops at '.' and fails, and an out-of-range value gives an error
// code; a later std::stol on a string that passed this cannot throw.
static bool isWhole(const std::string& s) {
  long v;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end;
}

namespace {

constexpr double kAny = 1e9; // positions, angles and health: any number a test may want

// The member pointer is a template argument, so one setter per field is stamped out; T is the
// member's own type, and the cast converts the script's double into it.
template <auto Member> void setPlayer(sim::Game& g, double v) {
  using T = std::remove_reference_t<decltype(g.world.player.*Member)>;
  g.world.player.*Member = static_cast<T>(v);
}
template <int AmmoKind> void setAmmo(sim::Game& g, double v) {
  data::Ammo& a = g.world.player.ammo;
  // The index order bal, car, coh, cel must match setAmmo<0> to setAmmo<3> in kSetFields.
  int* counts[] = {&a.bal, &a.car, &a.coh, &a.cel};
  *counts[AmmoKind] = static_cast<int>(v);
}
// Any nonzero value means owned; the table only admits 0 and 1.
template <int Slot> void setOwned(sim::Game& g, double v) { g.world.player.owned[Slot] = v != 0; }

const SetField kSetFields[] = {
    {"player.x", -kAny, kAny, false, setPlayer<&sim::Player::x>},
    {"player.z", -kAny, kAny, false, setPlayer<&sim::Player::z>},
    {"player.yaw", -kAny, kAny, false, setPlayer<&sim::Player::yaw>},
    {"player.pitch", -kAny, kAny, false, setPlayer<&sim::Player::pitch>},
    {"player.hp", -kAny, kAny, false, setPlayer<&sim::Player::hp>},
    {"player.weapon", 0, data::NW - 1, true, setPlayer<&sim::Player::weapon>},
    {"ammo.bal", 0, kAny, true, setAmmo<0>},
    {"ammo.car", 0, kAny, true, setAmmo<1>},
    {"ammo.coh", 0, kAny, true, setAmmo<2>},
    {"ammo.cel", 0, kAny, true, setAmmo<3>},
    {"owned.0", 0, 1, true, setOwned<0>},
    {"owned.1", 0, 1, true, setOwned<1>},
    {"owned.2", 0, 1, true, setOwned<2>},
    {"owned.3", 0, 1, true, setOwned<3>},
    {"owned.4", 0, 1, true, setOwned<4>},
    {"owned.5", 0, 1, true, setOwned<5>},
    {"owned.6", 0, 1, true, setOwned<6>},
    {"unlocked", 1, data::kLevelCount, true, [](sim::Game& g, double v) { g.unlocked = static_cast<int>(v); }},
};
// There are 11 fields besides owned.N, so adding a weapon fails to compile until its owned.N line
// is added.
static_assert(std::size(kSetFields) == 11 + data::NW, "a field for every weapon slot");

// Uses the stream's default formatting, so kAny appears in messages as 1e+09.
std::string shown(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

} // namespace

// Linear search in table order that returns the first exact name match.
const SetField* findSetField(std::string_view name) {
  for (const SetField& f : kSetFields)
    if (f.name == name) return &f;
  return nullptr;
}

// Empty when the command is well formed, else what is wrong with it.
static std::string check(const ScriptCommand& c, bool simOnly) {
  const size_t n = c.args.size();
  switch (c.command) {
  case Command::load: {
    if (n != 1 || !isWhole(c.args[0])) return "load takes a level index";
    const long i = std::stol(c.args[0]);
    // Only indices 0 to 4 are accepted here, whatever the level table holds.
    if (i < 0 || i > 4) return "level index must be 0 to 4";
    return {};
  }
  case Command::set: {
    if (n != 2) return "set takes FIELD VALUE";
    const SetField* f = findSetField(c.args[0]);
    if (!f) return "unknown field '" + c.args[0] + "'";
    if (!isNumber(c.args[1])) return "value must be a number";
    const double v = std::stod(c.args[1]);
    // The negated range test also rejects NaN. For example, "set player.weapon 1.5" fails the
    // whole-number test, and "set ammo.bal -1" gives "ammo.bal takes a whole number from 0 to
    // 1e+09".
    if ((f->whole && !isWhole(c.args[1])) || !(v >= f->lo && v <= f->hi))
      return c.args[0] + " takes " + (f->whole ? "a whole number" : "a number") + " from " + shown(f->lo) + " to " +
             shown(f->hi);
    return {};
  }
  case Command::state: return n == 1 ? "" : "state takes FILE";
  case Command::hurt: {
    // The index only has to be a non-negative whole number; the damage may be any number, negative
    // included.
    if (n != 2 || !isWhole(c.args[0]) || std::stol(c.args[0]) < 0 || !isNumber(c.args[1])) return "hurt takes I DAMAGE";
    return {};
  }
  case Command::key: {
    // The key code itself is not checked against any list.
    if (n != 2 || (c.args[0] != "down" && c.args[0] != "up")) return "key takes down|up CODE";
    return {};
  }
  case Command::mouse: {
    if (n == 3 && c.args[0] == "move" && isNumber(c.args[1]) && isNumber(c.args[2])) return {};
    // A button event has either no position or both X and Y, and the button must be written
    // exactly "1", "2" or "3".
    if ((n == 2 || (n == 4 && isNumber(c.args[2]) && isNumber(c.args[3]))) &&
        (c.args[0] == "down" || c.args[0] == "up") && (c.args[1] == "1" || c.args[1] == "2" || c.args[1] == "3"))
      return {};
    return "mouse takes move DX DY, or down|up 1|2|3 [X Y]";
  }
  case Command::pointer:
  case Command::click:
    // The message takes its name from kCommandNames, so it names whichever of pointer or click was
    // written.
    return n == 2 && isNumber(c.args[0]) && isNumber(c.args[1])
               ? ""
               : std::string(kCommandNames[size_t(c.command)]) + " takes X Y";
  case Command::wheel: return n == 1 && isNumber(c.args[0]) ? "" : "wheel takes DY";
  case Command::touch: {
    const bool kind =
        n == 4 && (c.args[0] == "start" || c.args[0] == "move" || c.args[0] == "end" || c.args[0] == "cancel");
    if (!kind || !isWhole(c.args[1]) || !isNumber(c.args[2]) || !isNumber(c.args[3]))
      return "touch takes start|move|end|cancel ID X Y";
    return {};
  }
  case Command::focus: return n == 1 && (c.args[0] == "lost" || c.args[0] == "gained") ? "" : "focus takes lost|gained";
  case Command::lock: return n == 1 && c.args[0] == "off" ? "" : "lock takes off";
  case Command::shot: {
    // Rejected before the argument count is looked at, so any shot line fails in a sim-only run.
    if (simOnly) return "no screenshots without a window (--sim-only)";
    return n == 1 ? "" : "shot takes FILE";
  }
  case Command::resize: {
    if (n != 2 || !isWhole(c.args[0]) || !isWhole(c.args[1])) return "resize takes W H";
    if (std::stol(c.args[0]) < 0 || std::stol(c.args[1]) < 0 || std::stol(c.args[0]) > 16384 ||
        std::stol(c.args[1]) > 16384)
      return "resize takes a size from 0 to 16384";
    return {};
  }
  case Command::pad: {
    if (n == 1 && (c.args[0] == "add" || c.args[0] == "remove")) return {};
    if (n == 3 && c.args[0] == "button" && (c.args[1] == "down" || c.args[1] == "up"))
      return ui::padButtonNamed(c.args[2]) ? "" : "no pad button '" + c.args[2] + "'";
    if (n == 3 && c.args[0] == "axis") {
      const std::optional<ui::PadAxis> a = ui::padAxisNamed(c.args[1]);
      if (!a) return "no pad axis '" + c.args[1] + "'";
      const bool trigger = *a == ui::PadAxis::lefttrigger || *a == ui::PadAxis::righttrigger;
      // A non-number becomes NaN, which fails the range test below. Triggers take 0 to 1, and
      // every other axis takes -1 to 1.
      const double v = isNumber(c.args[2]) ? std::stod(c.args[2]) : NAN;
      if (!(v >= (trigger ? 0 : -1) && v <= 1)) return c.args[1] + (trigger ? " takes 0 to 1" : " takes -1 to 1");
      return {};
    }
    return "pad takes add, remove, button down|up NAME, or axis NAME VALUE";
  }
  }
  // Every enumerator returns above, so only a Command value outside the enum reaches this line.
  return {};
}

std::vector<ScriptCommand> parseScript(const std::string& text, bool simOnly) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  // The counter advances on every line, blank and comment lines included, so messages give the
  // line as it appears in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string first;
    // A successful read means first is non-empty, so first[0] exists. A '#' after the frame number
    // is not a comment and fails as an unknown command.
    if (!(words >> first) || first[0] == '#') continue;
    ScriptCommand c;
    c.line = number;
    // "-0" passes as frame 0. Frames are not checked for order here.
    if (!isWhole(first) || std::stol(first) < 0)
      throw ScriptError("line " + std::to_string(number) + ": '" + first + "' is not a frame number");
    c.frame = std::stol(first);
    std::string name;
    if (!(words >> name)) throw ScriptError("line " + std::to_string(number) + ": no command");
    // Arguments are whitespace-split words, so no argument can contain a space.
    for (std::string w; words >> w;) c.args.push_back(w);
    const std::optional<Command> known = data::named<Command>(kCommandNames, name);
    if (!known) throw ScriptError("line " + std::to_string(number) + ": unknown command '" + name + "'");
    c.command = *known;
    if (std::string why = check(c, simOnly); !why.empty())
      throw ScriptError("line " + std::to_string(number) + ": " + why);
    out.push_back(std::move(c));
  }
  return out;
}

} // namespace probe
