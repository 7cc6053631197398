/*
 * Paints the touch stick, its knob and the swap and fire buttons into four kept surfaces and
 * appends them as layers on every call. The scale and the play area in device px are compared with
 * those of the last paint, and only a change repaints the surfaces. The knob's layer is its
 * resting area shifted by the stick's translation, so moving it never repaints it. The stick is
 * placed from the play area's bottom left and the buttons from its bottom right.
 */
#include "ui/draw/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <tuple>

#include "ui/draw/text.h"
#include "ui/input.h"

namespace ui {

namespace {

// The stick's size is its content box, inside the border; the knob sits 35 px in from the
// border's inner edge, so it rests in the middle.
constexpr double kStickSize = 110, kStickLeft = 22, kStickBottom = 22, kStickBorder = 2; // px
constexpr double kKnobSize = 40, kKnobAt = 35;                                           // px
constexpr css::Colour kStickRim = css::rgb(0xe8dcc0, 0.25), kStickFill = css::rgb(0x000000, 0.2);
constexpr css::Colour kKnob = css::rgb(0xe0a93f, 0.5);

constexpr double kButtonBorder = 2; // px
constexpr css::Colour kButtonRim = css::rgb(0xe8dcc0, 0.35), kButtonFill = css::rgb(0x8a3b1c, 0.55);
constexpr css::Colour kLabel = css::rgb(0xe8dcc0);
constexpr FontDesc kLabelFont{FontFamily::Silkscreen, 400, 12};

// A circle filling `box`, its background under a rim `border` device px wide, as a browser
// paints a box with border-radius: 50%.
void paintDisc(cairo_t* cr, const css::Box& box, double border, css::Colour fill, css::Colour rim, double s) {
  // The box is in device px; dividing by s gives the user-space units the context draws in.
  const double cx = (box.x + box.w / 2) / s, cy = (box.y + box.h / 2) / s, r = box.w / 2 / s;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  css::setSource(cr, fill);
  cairo_fill(cr);
  // A zero border, as the knob uses, fills the disc alone and leaves rim unused.
  if (border <= 0) return;
  // With the outer and the inner circle in one path, even-odd fills only the ring between them;
  // winding is restored afterwards so the label filled next on the same context is not hollowed.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  // Keeps the inner arc from being joined to the outer one by a straight line.
  cairo_new_sub_path(cr);
  // A border wider than the radius leaves an inner radius of zero, so the whole disc becomes rim.
  cairo_arc(cr, cx, cy, std::max(0.0, r - border / s), 0, 2 * std::numbers::pi);
  css::setSource(cr, rim);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

} // namespace

void TouchControlsPainter::paint(const PaintContext& ctx, const InterfaceFrame& f, std::vector<InterfaceLayer>& out) {
  // Nothing is appended, so no control is shown, and the kept surfaces stay as they were.
  if (!ctx.touch || f.menu.open) return;
  const double s = ctx.scale;
  const css::Box play{ctx.playArea.x * s, ctx.playArea.y * s, ctx.playArea.w * s, ctx.playArea.h * s};
  const Painted now{s, play.x, play.y, play.w, play.h};
  // True on the first call and whenever the scale or any edge of the play area differs from the
  // last paint.
  const bool stale = !painted_ || *painted_ != now;
  painted_ = now;

  const double stickBorder = css::borderPx(kStickBorder, s);
  // The outer size is the content box plus a border on each side; with px giving 220 and borderPx
  // 4, it is 228 device px.
  const double stickOuter = css::px(kStickSize, s) + 2 * stickBorder;
  const css::Box stick{play.x + css::px(kStickLeft, s), play.bottom() - css::px(kStickBottom, s) - stickOuter,
                       stickOuter, stickOuter};
  // 35 + 40 + 35 = 110, the content size, so the knob at rest sits centred inside the border.
  const css::Box knob{stick.x + stickBorder + css::px(kKnobAt, s), stick.y + stickBorder + css::px(kKnobAt, s),
                      css::px(kKnobSize, s), css::px(kKnobSize, s)};
  auto button = [&](const TouchButton& b) {
    const double size = css::px(b.size, s);
    // Each button is measured from the play area's right and bottom edges; its size already takes
    // in its border.
    return css::Box{play.right() - css::px(b.right, s) - size, play.bottom() - css::px(b.bottom, s) - size, size, size};
  };
  const css::Box swap = button(kSwapButton), fire = button(kFireButton);

  // The same pixel rectangles are painted into and placed, so each layer lines up with what it
  // holds.
  const css::Pixels stickArea = css::cover(stick), knobArea = css::cover(knob);
  const css::Pixels swapArea = css::cover(swap), fireArea = css::cover(fire);
  if (stale) {
    paintDisc(css::beginArea(stick_, stickArea, s), stick, stickBorder, kStickFill, kStickRim, s);
    stick_.done();
    paintDisc(css::beginArea(knob_, knobArea, s), knob, 0, kKnob, kKnob, s);
    knob_.done();
    const double border = css::borderPx(kButtonBorder, s);
    for (auto [surface, box, area, def] :
         {std::tuple{&swap_, swap, swapArea, &kSwapButton}, std::tuple{&fire_, fire, fireArea, &kFireButton}}) {
      cairo_t* cr = css::beginArea(*surface, area, s);
      paintDisc(cr, box, border, kButtonFill, kButtonRim, s);
      // Centred both ways, as a button centres its content.
      const ShapedLine label = ctx.text.shape(kLabelFont, def->label, s);
      const css::Box inner = box.inset(border);
      // The label's line box is centred in the button's inner box, then its baseline is set from
      // the top of that line.
      const double line = css::unitFloor(label.normalLineHeight * s);
      const double top = inner.y + css::unitFloor((inner.h - line) / 2);
      css::fillLine(cr, ctx.text, label, inner.x + css::centred(inner.w, css::unitCeil(label.width * s)),
                    top + css::unitFloor(label.normalBaseline * s), kLabel);
      surface->done();
    }
  }

  // The knob moves by whole device pixels so that its pixels never need painting again.
  const int dx = int(std::lround(f.input.knobX * s)), dy = int(std::lround(f.input.knobY * s));
  const css::Pixels moved{knobArea.x0 + dx, knobArea.y0 + dy, knobArea.x1 + dx, knobArea.y1 + dy};
  // Appended bottom to top: stick, knob, swap, fire.
  out.push_back({&stick_, css::placeOf(stickArea, s)});
  out.push_back({&knob_, css::placeOf(moved, s)});
  out.push_back({&swap_, css::placeOf(swapArea, s)});
  out.push_back({&fire_, css::placeOf(fireArea, s)});
}

} // namespace ui
