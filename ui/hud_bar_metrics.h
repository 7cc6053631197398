

namespace ui {

// The HUD bar's rows: how tall the bar is, and so how much of the window the play area keeps,
// for a window width and pixel density. Fixed sizes and the label face's own metrics only, so
// the rules and the bar's painter reach the same numbers without asking each other.
#pragma once

// Windows up to this wide (CSS px) get the bar's smaller sizes.
inline constexpr double kNarrowWindow = 520;

// The bar's vertical boxes in device px (layout units), from the bar's own top.
struct HudBarMetrics {
  struct Look {
    double number;       // px
    double label;        // labels and the weapon name, px
    double cellW, cellH; // an arsenal cell's content box, px
    double cellText;     // px
  };
  Look look{};
  double scale = 1;
  double height = 0;
  double topBorder = 0, pad = 0, gap = 0;
  double slotBorder = 0, slotPadV = 0, slotPadH = 0, slotH = 0;
  double numberLine = 0;                   // line-height: 1
  double labelLine = 0, labelBaseline = 0; // line-height: normal
  double labelGap = 0, nameGap = 0;        // margins above a label and above the weapon name
  double cellW = 0, cellH = 0, cellBorder = 0, cellGap = 0;

  double cellOuterH() const { return cellH + 2 * cellBorder; }
};

HudBarMetrics hudBarMetrics(double windowWidthCss, double scale);

// The bar's height in CSS px: as tall as its content, the tallest slot with its border and
// padding. The play area takes the rest of the window.
double hudBarHeight(double windowWidthCss, double scale);

} // namespace ui
