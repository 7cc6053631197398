// What the game keeps between runs in the per-user store: the count of unlocked levels and the
// options. A stored value that is there but cannot be read or understood is never written over,
// and the progress never goes down: every save reads the stored count again and keeps the larger.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/game.h"

namespace ui {

// The key of the options (volume, sensitivity, inversion) beside the progress.
inline constexpr std::string_view kOptionsKey = "volkrane.opciones";

// The lenient reading of the stored count: a leading decimal number (blanks and a sign
// allowed), 1 when there is none or it is 0, held within 1..5.
int parseUnlocked(std::optional<std::string_view> stored);

// Reads the stored count and options once at start; what cannot be read leaves 1 and the
// defaults, and one line tells the player.
void readProgress(sim::Game& g);
void readSettings(sim::Game& g);
// Stores the larger of the count and the one stored now; the options as they are.
void saveProgress(sim::Game& g);
void saveSettings(sim::Game& g);

// The options file: one "name=value" line each, "vol" 0.0 to 1.0 in tenths, "sens" 1 to 10, "inv"
// true or false. Parsing keeps each option it understands; the first line it does not, if any, is
// in fault (1-based line number and text).
std::string settingsText(const sim::Settings& s);
struct ParsedSettings {
  sim::Settings settings;
  std::optional<std::pair<int, std::string>> fault;
};
ParsedSettings parseSettings(std::string_view text);

} // namespace ui
