/*
 * Works out the HUD bar's boxes in device px from fixed CSS sizes and the label face's metrics, so
 * the painter and the play area agree on its height.
 */
#include "ui/hud_bar_metrics.h"

#include <algorithm>

#include "ui/css_units.h"
#include "ui/line_box.h"

namespace ui {

namespace {

using Look = HudBarMetrics::Look;
constexpr Look kWide{30, 11, 19, 22, 13};
constexpr Look kNarrow{22, 9, 13, 17, 9};

} // namespace

HudBarMetrics hudBarMetrics(double windowW, double s) {
  HudBarMetrics L;
  // A window exactly 520 CSS px wide still gets the narrow sizes.
  L.look = windowW <= kNarrowWindow ? kNarrow : kWide;
  L.scale = s;
  L.topBorder = css::borderPx(4, s);
  L.pad = css::px(4, s);
  L.gap = css::px(3, s);
  L.slotBorder = css::borderPx(2, s);
  L.slotPadV = css::px(4, s);
  L.slotPadH = css::px(2, s);
  L.numberLine = css::px(L.look.number, s);
  // The labels' face box: no label draws from a fallback face.
  const LineBoxShare label = normalLineShare(kSilkscreenMetrics, L.look.label, s);
  L.labelLine = css::unitFloor((label.above + label.below) * s);
  L.labelBaseline = css::unitFloor(label.above * s);
  L.labelGap = css::px(4, s);
  L.nameGap = css::px(5, s);
  L.cellW = css::px(L.look.cellW, s);
  L.cellH = css::px(L.look.cellH, s);
  L.cellBorder = css::borderPx(1, s);
  L.cellGap = css::px(3, s);

  // The slot is as tall as its taller column: the number over its label, or the arsenal cells over
  // the weapon name.
  const double content = std::max(L.numberLine + L.labelGap + L.labelLine, L.cellOuterH() + L.nameGap + L.labelLine);
  L.slotH = content + 2 * (L.slotPadV + L.slotBorder);
  L.height = L.topBorder + 2 * L.pad + L.slotH;
  return L;
}

// The height is in device px, so it is divided by the scale to give CSS px.
double hudBarHeight(double windowW, double scale) { return hudBarMetrics(windowW, scale).height / scale; }

} // namespace ui
