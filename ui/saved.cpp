#include "ui/saved.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "ui/lines.h"

namespace ui {

using Kind = sim::StoreRead::Kind;

// Each thing said once a run: a store in the way is said at start and again at every save.
static void tellOnce(sim::Game& g, std::string line) {
  auto& said = g.saved.said;
  if (std::find(said.begin(), said.end(), line) != said.end()) return;
  g.platform->tell(line);
  said.push_back(std::move(line));
}

// The lenient reading's number: after blanks and a sign, the leading digits (held far above the
// limit, which is enough), or none when there are no digits.
static std::optional<long long> leadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  long long n = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    n = std::min<long long>(n * 10 + (s[i] - '0'), 1000);
  return negative ? -n : n;
}

int parseUnlocked(std::optional<std::string_view> stored) {
  const std::optional<long long> n = stored ? leadingNumber(*stored) : std::nullopt;
  if (!n || *n <= 0) return 1;
  return static_cast<int>(std::min<long long>(*n, data::kLevelCount));
}

static std::string keptAsItIs(const sim::StoreRead& r, std::string_view what) {
  return std::string(what) + " in " + r.where + " cannot be read: " + r.why +
         ". It is left as it is, and this run saves none over it.";
}

// The count stored now: 0 when nothing is, none when what is there must not be written over
// (the player has been told why).
static std::optional<int> storedCount(sim::Game& g) {
  const sim::StoreRead r = g.platform->readStore(sim::kProgressKey);
  if (r.kind == Kind::unreadable) {
    tellOnce(g, keptAsItIs(r, "The saved progress"));
    return std::nullopt;
  }
  if (r.kind == Kind::none || trimmed(r.text).empty()) return 0;
  if (!leadingNumber(r.text)) {
    tellOnce(g, "The saved progress in " + r.where +
                    " holds no level number. It is left as it is, and this run saves no progress over it.");
    return std::nullopt;
  }
  return parseUnlocked(r.text);
}

void readProgress(sim::Game& g) { g.unlocked = std::max(1, storedCount(g).value_or(1)); }

void saveProgress(sim::Game& g) {
  const std::optional<int> stored = storedCount(g);
  if (!stored) return;
  // Another run may have gone further meanwhile: its count stands.
  g.unlocked = std::max(g.unlocked, *stored);
  const sim::StoreWrite w = g.platform->writeStore(sim::kProgressKey, std::to_string(g.unlocked));
  if (!w.ok) tellOnce(g, "Cannot save the progress in " + w.where + ": " + w.why + ".");
}

std::string settingsText(const sim::Settings& s) {
  const long tenths = std::lround(std::clamp(s.vol, 0.0, 1.0) * 10);
  return "vol=" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "\nsens=" + std::to_string(s.sens) +
         "\ninv=" + (s.inv ? "true" : "false") + "\n";
}

// One option's line into the settings; false when it is not one the game knows with a value it takes.
static bool parseOption(std::string_view line, sim::Settings& s) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
  const char* first = value.data();
  const char* last = value.data() + value.size();
  if (name == "vol") {
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !(v >= 0 && v <= 1)) return false;
    s.vol = std::lround(v * 10) / 10.0;
    return true;
  }
  if (name == "sens") {
    int v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || v < 1 || v > 10) return false;
    s.sens = v;
    return true;
  }
  if (name == "inv" && (value == "true" || value == "false")) {
    s.inv = value == "true";
    return true;
  }
  return false;
}

ParsedSettings parseSettings(std::string_view text) {
  ParsedSettings p;
  forEachLine(text, [&](int number, std::string_view line) {
    if (parseOption(line, p.settings) || p.fault) return;
    std::string shown(line.substr(0, 60));
    for (char& ch : shown)
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?'; // the line is told on a terminal
    p.fault = {{number, std::move(shown)}};
  });
  return p;
}

void readSettings(sim::Game& g) {
  const sim::StoreRead r = g.platform->readStore(kOptionsKey);
  if (r.kind == Kind::unreadable) {
    tellOnce(g, "The options in " + r.where + " cannot be read: " + r.why + ". They start at their defaults.");
    return;
  }
  if (r.kind == Kind::none) return;
  const ParsedSettings p = parseSettings(r.text);
  g.settings = p.settings;
  if (p.fault)
    tellOnce(g, "The options in " + r.where + " are not all understood (line " + std::to_string(p.fault->first) +
                    ": \"" + p.fault->second + "\"); those not understood start at their defaults.");
}

void saveSettings(sim::Game& g) {
  const sim::StoreWrite w = g.platform->writeStore(kOptionsKey, settingsText(g.settings));
  if (w.ok) return;
  if (w.inTheWay)
    tellOnce(g, "The options in " + w.where + " cannot be read: " + w.why + ". They are not saved over it.");
  else
    tellOnce(g, "Cannot save the options in " + w.where + ": " + w.why + ".");
}

} // namespace ui
