// The menu model: the screens that are not play, their entries, the selection, the options
// and the menu keys. What is shown is a MenuView; painting it is ui/draw's, never this module's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {
struct Game;
}

namespace ui {

// The menu's screens, and their names in the state dump.
enum class Screen : uint8_t { main, levels, pause, dead, next, win, options, controls };
inline constexpr std::string_view kScreenNames[] = {"main", "levels", "pause",   "dead",
                                                    "next", "win",    "options", "controls"};
static_assert(std::size(kScreenNames) == size_t(Screen::controls) + 1);
constexpr std::string_view nameOf(Screen s) { return kScreenNames[size_t(s)]; }

struct MenuItem {
  std::string label;                              // the text at the time the screen was made
  std::function<void(sim::Game&)> act;            // run when the entry is chosen
  std::function<void(sim::Game&, int, bool)> adj; // (d, wrap): steps a setting; empty on plain entries
  std::optional<Screen> to;                       // the screen it goes to, for one that only goes to another
};

// One screen as made afresh at every render.
struct ScreenDef {
  std::vector<std::string> head; // none, a title, or a title and a line under it
  bool stats = false;            // the last end screen's statistics line goes under the head
  bool panel = false;            // the controls table goes under the head
  std::vector<MenuItem> items;
};

struct ControlsRow {
  std::string_view key, what;
};

// What the menu layer shows at this moment.
struct MenuView {
  bool compact = false; // every screen but the title shows the small logo
  std::vector<std::string> head;
  std::optional<std::string> stats;
  bool panel = false;
  std::span<const ControlsRow> panelRows;
  std::vector<std::string> items;
  int sel = 0;
};

// What the rules need of the menu's layout to scroll it, as the layout answers it with the logo
// at its settled size and the content scrolled to the top (CSS px, window coordinates).
struct MenuExtent {
  double viewTop = 0, viewBottom = 0; // the layer the content is seen through: the play area
  double maxScroll = 0;               // how far the content overflows; 0 while it fits
  // For each entry, the span that must be seen for it to be in view: its box and some room.
  std::vector<std::pair<double, double>> entries; // top, bottom
};

struct MenuState {
  bool open = false;
  Screen screen = Screen::main;
  Screen baseScreen = Screen::main; // the screen the menu was opened with; back returns to it
  int sel = 0;
  double menuOpenedAt = 0; // ms, platform clock
  int skullF = 0;          // the cursor's frame, 0 or 1
  double scroll = 0;       // CSS px the content is scrolled up, when it is taller than the play area
  ScreenDef cur;           // the screen last rendered
  MenuView view;
};

// The controls table, by the kind of device, with the game controller's rows under it while one
// is connected.
std::span<const ControlsRow> controlsTable(bool touch, bool pad = false);

// What screen n shows now.
ScreenDef screens(sim::Game& g, Screen n);
// What opening the menu on screen n shows now, the first entry selected.
MenuView openingView(sim::Game& g, Screen n);
// Rebuilds cur and the view from the screen shown, and scrolls the selected entry into view.
void renderMenu(sim::Game& g);

// Scrolls content taller than the play area by dy CSS px (down positive), within its overflow.
void scrollMenu(sim::Game& g, double dy);
// Scrolls the least that shows the selected entry whole; renderMenu runs it, so every change of
// the selection (keys, pointer, taps, and whatever else moves sel and renders) brings it into view.
void revealSel(sim::Game& g);

// Selects entry i with a sound, as moving the cursor there does.
void selectEntry(sim::Game& g, int i);
void moveSel(sim::Game& g, int d);
// Steps the selected entry's setting by d; nothing, silently, on a plain entry.
void adjust(sim::Game& g, int d);
// Chooses the selected entry: an option steps up with wrap-around, any other runs its act.
void activate(sim::Game& g);
void go(sim::Game& g, Screen n);
void back(sim::Game& g);

// Shows the menu on screen n, which becomes the base screen, and drops every held control.
// The game state is left as it is.
void openMenu(sim::Game& g, Screen n);
void closeMenu(sim::Game& g);

// One key press while the menu is shown. True when the key is one of the menu's, so its
// default action is to be suppressed; a key within 300 ms of opening that would go back or
// resume is dropped and reported false.
bool menuKey(sim::Game& g, std::string_view code);

// The cursor's blink, every 260 ms for the whole run; started once at boot.
void startSkullBlink(sim::Game& g);

} // namespace ui
