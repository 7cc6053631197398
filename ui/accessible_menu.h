// What the menu says to assistive technology: the screen, its head and text lines, whether it is
// the title with its logo, the entries as the player reads them and where they stand, and which is
// selected. A pure function of the game's state; each system's provider (host/) publishes it in its
// own accessibility tree and hands back what a screen reader asks of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu.h"

namespace sim {
struct Game;
}

namespace ui {

// The name the entry list goes by, and the logo's alternative text.
inline constexpr std::string_view kMenuListName = "Menú principal";
inline constexpr std::string_view kLogoText = "Volkrane";

// An entry's box on the window, in CSS px from the window's top left corner.
struct EntryBox {
  double x = 0, y = 0, w = 0, h = 0;
  bool operator==(const EntryBox&) const = default;
};

struct AccessibleEntry {
  std::string label; // as shown, with an option's current value
  EntryBox box;      // zero while the menu has not been laid out
  bool operator==(const AccessibleEntry&) const = default;
};

struct AccessibleMenu {
  bool shown = false; // false in play: the window holds no menu
  Screen screen = Screen::main;
  bool logo = false; // the title: the full-size logo alone above the entries, no head
  std::string head;  // the head line; empty on the title
  std::string text;  // the line under the head; empty where the screen has none
  // What else the screen shows between its head and its entries: an end screen's statistics line,
  // the controls table's rows as "key: what it does".
  std::vector<std::string> details;
  std::vector<AccessibleEntry> entries;
  int selected = -1; // the selected entry, -1 where there is none
  bool operator==(const AccessibleMenu&) const = default;
};

AccessibleMenu accessibleMenu(const sim::Game& g);

// What a screen reader asked for, named by the screen it was reading and the entry's index there.
enum class ReaderAsk : uint8_t {
  select, // move the selection to the entry
  choose, // choose the entry, as a click on it does
};
struct ReaderRequest {
  ReaderAsk ask = ReaderAsk::select;
  Screen screen = Screen::main;
  int entry = 0;
  bool operator==(const ReaderRequest&) const = default;
};

} // namespace ui
