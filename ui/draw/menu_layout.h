// Where every piece of the menu layer goes: the menu's centred column laid out over the play area
// as a browser lays out its flex boxes, from the text engine's metrics. Pure geometry: never
// paints, never reads the game beyond the MenuView it is handed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ui/draw/layer.h"
#include "ui/draw/text.h"

namespace ui {

struct MenuView;

inline constexpr double kLogoPictureW = 900, kLogoPictureH = 432; // the title picture's own pixels
// The logo's height limit, a fraction of the window height.
inline constexpr double kLogoLimitFull = 0.38, kLogoLimitCompact = 0.17;
inline constexpr double kLogoTransitionMs = 250;
inline constexpr double kSkullCss = 40;      // the cursor's drawn size
inline constexpr double kEntryLeftRoom = 54; // room for the cursor on an entry's left
inline constexpr double kEntryRightRoom = 6;

// The four key groups, each from the next by a blank, two no-break spaces and a blank. A group
// is never broken: a narrow column breaks the line between groups only, the gap dropped there.
inline constexpr std::string_view kMenuHintGap = " \u00A0\u00A0 ";
inline constexpr std::string_view kMenuHint = "↑ ↓ elegir \u00A0\u00A0 ← → ajustar \u00A0\u00A0 "
                                              "Enter aceptar \u00A0\u00A0 Esc volver";
// The scroll bar of content taller than the area: a thin dark track down the area's right edge,
// over the layer's padding, and its thumb, as long as the share of the content in view.
inline constexpr double kScrollBarW = 6, kScrollBarInset = 2, kScrollThumbMin = 24;

// One laid-out line of text: its glyphs, the pen's origin on the baseline, and its line box, all
// in CSS px from the window's top left.
struct TextLine {
  ShapedLine shaped;
  double x = 0, baseline = 0;
  CssRect box;
};

struct MenuEntry {
  CssRect box; // the entry's own box, its cursor room included: what the pointer hits
  TextLine label;
};

struct PanelRow {
  CssRect box; // the grid row, across both columns
  TextLine key;
  std::vector<TextLine> what; // the description, wrapped when the column is narrow
};

struct MenuLayout {
  CssRect area;    // the layer: the play area
  CssRect column;  // the wrapper column, as tall as its content
  CssRect logoBox; // the picture's element box
  CssRect logo;    // the picture as drawn in that box: contained, never distorted
  std::vector<TextLine> title, text;
  std::optional<TextLine> stats;
  CssRect list;
  std::vector<MenuEntry> entries;
  std::optional<CssRect> skull; // on the selected entry
  std::optional<CssRect> panel; // the controls table's border box
  std::vector<PanelRow> rows;
  std::vector<TextLine> hint;
  double contentHeight = 0;                        // the column's height
  double maxScroll = 0;                            // 0 while the content fits the area
  double scroll = 0;                               // as applied: clamped to [0, maxScroll]
  std::optional<CssRect> scrollTrack, scrollThumb; // only while the content overflows
};

// Lays the menu out over ctx's play area. logoLimitCss is the logo's height limit as it stands
// (it animates between screens); scrollCss is how far the content is scrolled when it is taller
// than the area, clamped here.
MenuLayout layoutMenu(const MenuView& view, const PaintContext& ctx, double logoLimitCss, double scrollCss);

// The entry under a point of the window, if any; nothing outside the visible area.
std::optional<int> entryAt(const MenuLayout& layout, double x, double y);

// What the rules scroll by: the layout's overflow, and each entry's box with the layer's padding
// above and below (so a revealed entry keeps the room the content's own edges keep), placed as
// with the content scrolled to the top.
MenuExtent extentOf(const MenuLayout& layout);

} // namespace ui
