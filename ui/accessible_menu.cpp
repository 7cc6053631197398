/*
 * Builds the accessibility snapshot from the game's menu state. A closed menu yields the default,
 * unshown value. An open one yields the head lines, details and entries, each entry paired with
 * its box when the entryBoxes callback supplies one.
 */
#include "ui/accessible_menu.h"

#include <array>

#include "sim/game.h"

namespace ui {

AccessibleMenu accessibleMenu(const sim::Game& g) {
  AccessibleMenu a;
  const MenuState& m = g.menu;
  if (!m.open) return a;
  a.shown = true;
  a.screen = m.screen;
  const MenuView& v = m.view;
  a.logo = !v.compact;
  if (!v.head.empty()) a.head = v.head[0];
  if (v.head.size() > 1) a.text = v.head[1];
  if (v.stats) a.details.push_back(*v.stats);
  for (const ControlsRow& row : v.panelRows) a.details.push_back(std::string(row.key) + ": " + std::string(row.what));
  const std::vector<std::array<double, 4>> boxes = g.ui.entryBoxes ? g.ui.entryBoxes(g) : decltype(boxes){};
  for (size_t i = 0; i < v.items.size(); ++i) {
    AccessibleEntry e{v.items[i], {}};
    // Entries past the boxes returned keep a zero box, as before layout.
    if (i < boxes.size()) e.box = {boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]};
    a.entries.push_back(std::move(e));
  }
  // A selection outside the entry list leaves selected at -1.
  if (v.sel >= 0 && v.sel < static_cast<int>(a.entries.size())) a.selected = v.sel;
  return a;
}

} // namespace ui
