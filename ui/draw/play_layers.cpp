/*
 * Paints the overlays above the 3D view into cached Cairo surfaces and appends them, bottom to
 * top, to the caller's layer list. paint clamps the HUD opacities and runs the vignette on an
 * async worker. It lists the pickup flash as a plain colour layer and advances the eased boss
 * fill. Then, unless a menu is open, it paints the crosshair, the message and the boss bar. Each
 * Layer remembers the Painted key it was last drawn for, so its surface is redrawn only when that
 * key changes. paintMessage returns the extra height of a wrapped message, and paintBossBar moves
 * down by that much.
 */
#include "ui/draw/play_layers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

#include "ui/draw/css_box.h"
#include "ui/draw/text.h"

namespace ui {

namespace {

constexpr css::Colour kHurt = css::rgb(0xb3261e, 0.85), kHurtClear = css::rgb(0xb3261e, 0);
// A stop on the gradient's unit radius, where radius 1 is the corners, so the inner 0.3 of the way
// stays fully clear.
constexpr double kHurtClearTo = 0.3; // of the way to the corners
constexpr css::Colour kFlash = css::rgb(0xe0a93f, 0.25);
constexpr css::Colour kCross = css::rgb(0xe8dcc0, 0.75);
constexpr css::Colour kBrass = css::rgb(0xe0a93f), kBone = css::rgb(0xe8dcc0), kBlack = css::rgb(0x000000);
constexpr css::Colour kTrack = css::rgb(0x140604), kRing = css::rgb(0x8a6a2a);
constexpr css::Colour kFillTop = css::rgb(0x6ab84a), kFillMid = css::rgb(0x2a6a1a), kFillBottom = css::rgb(0x1a4a10);
constexpr double kFillMidAt = 0.6;

constexpr double kCrossSize = 14, kCrossBarAt = 6, kCrossBar = 2; // px
constexpr FontDesc kMessageFont{FontFamily::Silkscreen, 400, 15};
constexpr double kMessageTop = 14, kMessageSide = 12; // px
constexpr FontDesc kBossFont{FontFamily::Silkscreen, 400, 12};
constexpr std::string_view kBossName = "Señor de la Guerra";
constexpr double kBossTop = 46, kBossMaxW = 440, kBossShare = 0.72;         // px, px, of the play area
constexpr double kTrackGap = 3, kTrackH = 11, kTrackBorder = 2, kRingW = 1; // px
constexpr double kShadow = 2;                                               // px right and down
constexpr double kInkSlack = 4; // px around a text layer's boxes for the ink and shadow past them

// Scales every field from CSS to device pixels, e.g. {10, 20, 100, 50} at scale 2 gives {20, 40,
// 200, 100}.
css::Box deviceBox(const CssRect& r, double s) { return {r.x * s, r.y * s, r.w * s, r.h * s}; }

// Each colour channel is multiplied by alpha and alpha is kept, so kFlash carries a quarter of
// each channel with alpha 0.25.
std::array<float, 4> premultiplied(css::Colour c) {
  return {float(c.r * c.a), float(c.g * c.a), float(c.b * c.a), float(c.a)};
}

} // namespace

// Returns false only when the last key equals `now`; otherwise the key is already recorded, so a
// caller that gets true must repaint in the same call.
bool PlayLayersPainter::Layer::stale(const Painted& now) {
  if (painted && *painted == now) return false;
  painted = now;
  return true;
}

void PlayLayersPainter::paint(const PaintContext& ctx, const InterfaceFrame& f, std::vector<InterfaceLayer>& out) {
  const double s = ctx.scale;
  const Hud& hud = f.hud;
  const css::Box area = deviceBox(ctx.playArea, s);
  const css::Pixels play = css::snap(area);

  // Not beside the first frame, which has the cores to itself; at once where it must show.
  const double hurt = std::clamp(hud.hurtOpacity, 0.0, 1.0);
  // False only on the first frame, so the vignette is started there only when it must already
  // show.
  const bool ahead = painted_;
  painted_ = true;
  if (!play.empty() && (ahead || hurt > 0)) {
    if (!hurt_.painted || *hurt_.painted != Painted{.area = play, .scale = s, .text = {}}) {
      if (hurtPainting_.valid()) hurtPainting_.get(); // the surface is the worker's until then
      // Records the new key before the worker finishes, so later frames of the same size start no
      // second painting; a valid future marks the painting as pending.
      hurt_.stale({.area = play, .scale = s, .text = {}});
      hurtPainting_ = std::async(std::launch::async, [this, play, area, s] { paintHurt(play, area, s); });
    }
    // While hurt the frame blocks on the worker so the vignette shows at once; otherwise a
    // finished worker is only polled with a zero wait.
    if (hurtPainting_.valid() &&
        (hurt > 0 || hurtPainting_.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
      hurtPainting_.get();
    // Listed only once no painting is pending, at opacity 0 when not hurt, which keeps the texture
    // resident.
    if (!hurtPainting_.valid()) out.push_back({&hurt_.surface, css::placeOf(play, s), float(hurt)});
  }

  // The flash has no surface: a null surface with a premultiplied colour covers the play area.
  if (const double pick = std::clamp(hud.pickOpacity, 0.0, 1.0); pick > 0)
    out.push_back({nullptr, css::placeOf(play, s), float(pick), false, premultiplied(kFlash)});

  // The bar's width runs on while it is on, whether or not a menu covers it.
  double fill = 0;
  if (hud.bossOn) {
    // On the frame the bar appears, the eased value starts at its target instead of easing up from
    // a stale one.
    if (!bossShown_) bossFill_.jump(hud.bossFill);
    fill = bossFill_.at(hud.bossFill, ctx.nowMs);
  }
  bossShown_ = hud.bossOn;

  // Returns only after the fill update, so the easing keeps time behind a menu.
  if (f.menu.open) return;
  paintCross(ctx, play, out);
  // An empty message gives 0, so the boss bar keeps its base top.
  const double wrapped = hud.msg.empty() ? 0 : paintMessage(ctx, hud.msg, out);
  if (hud.bossOn) paintBossBar(ctx, fill, wrapped, out);
}

// An ellipse of the area's proportions whose edge passes through the corners.
void PlayLayersPainter::paintHurt(const css::Pixels& play, const css::Box& area, double s) {
  cairo_t* cr = css::beginArea(hurt_.surface, play, s);
  // Semi-axes w/√2 and h/√2 in CSS px put the corners on the edge: (w/2)²/(w²/2) + (h/2)²/(h²/2) =
  // 1/2 + 1/2 = 1.
  const double rx = area.w / s / std::sqrt(2), ry = area.h / s / std::sqrt(2);
  const double cx = (area.x + area.w / 2) / s, cy = (area.y + area.h / 2) / s;
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  css::addStop(glow, kHurtClearTo, kHurtClear);
  css::addStop(glow, 1, kHurt);
  cairo_matrix_t m;
  // The pattern matrix maps user space to ((u − cx)/rx, (v − cy)/ry), so the unit-circle gradient
  // becomes the ellipse centred on the area.
  cairo_matrix_init(&m, 1 / rx, 0, 0, 1 / ry, -cx / rx, -cy / ry);
  cairo_pattern_set_matrix(glow, &m);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  hurt_.surface.done();
}

void PlayLayersPainter::paintCross(const PaintContext& ctx, const css::Pixels& play, std::vector<InterfaceLayer>& out) {
  const double s = ctx.scale;
  const css::Box area = deviceBox(ctx.playArea, s);
  const double size = css::px(kCrossSize, s), at = css::px(kCrossBarAt, s), bar = css::px(kCrossBar, s);
  const double x = area.x + css::unitFloor(area.w / 2) - css::unitFloor(size / 2);
  const double y = area.y + css::unitFloor(area.h / 2) - css::unitFloor(size / 2);
  // The cross is clipped to the play area; when nothing is left, no layer is listed.
  const css::Pixels box = css::intersect(css::cover({x, y, size, size}), play);
  if (box.empty()) return;
  // x and y are in the key because a shifted cross can clip to the same box yet draw differently.
  if (cross_.stale({.area = box, .scale = s, .text = {}, .x = x, .y = y})) {
    cairo_t* cr = css::beginArea(cross_.surface, box, s);
    // Two bars, each of the translucent colour: where they cross it is laid on twice.
    css::fillPixels(cr, css::snap({x + at, y, bar, size}), s, kCross);
    css::fillPixels(cr, css::snap({x, y + at, size, bar}), s, kCross);
    cross_.surface.done();
  }
  out.push_back({&cross_.surface, css::placeOf(box, s)});
}

double PlayLayersPainter::paintMessage(const PaintContext& ctx, const std::string& msg,
                                       std::vector<InterfaceLayer>& out) {
  const double s = ctx.scale;
  const css::Box area = deviceBox(ctx.playArea, s);
  const css::Box content = area.inset(css::px(kMessageSide, s), css::px(kMessageTop, s), css::px(kMessageSide, s), 0);
  std::vector<ShapedLine> shaped;
  double height = 0;
  // Breaks at the content width in CSS px; the height sums each line's floored device line height.
  for (std::string_view line : breakLines(ctx.text, kMessageFont, msg, content.w / s, s)) {
    shaped.push_back(ctx.text.shape(kMessageFont, line, s));
    height += css::unitFloor(shaped.back().normalLineHeight * s);
  }
  // E.g. three lines of 20 device px give a height of 60 and return 40.
  const double beyondOneLine = shaped.empty() ? 0 : height - css::unitFloor(shaped.front().normalLineHeight * s);
  const double slack = css::px(kInkSlack, s);
  const css::Pixels box =
      css::intersect(css::cover({area.x, content.y - slack, area.w, height + 2 * slack}), css::snap(area));
  if (box.empty()) return beyondOneLine;
  if (msg_.stale({.area = box, .scale = s, .text = msg, .x = area.x, .y = content.y, .w = area.w})) {
    cairo_t* cr = css::beginArea(msg_.surface, box, s);
    double top = content.y;
    for (const ShapedLine& line : shaped) {
      const double x = content.x + css::centred(content.w, css::unitCeil(line.width * s));
      css::fillLine(cr, ctx.text, line, x, top + css::unitFloor(line.normalBaseline * s), kBrass, kBlack, kShadow);
      top += css::unitFloor(line.normalLineHeight * s);
    }
    msg_.surface.done();
  }
  out.push_back({&msg_.surface, css::placeOf(box, s)});
  return beyondOneLine;
}

void PlayLayersPainter::paintBossBar(const PaintContext& ctx, double fill, double lower,
                                     std::vector<InterfaceLayer>& out) {
  const double s = ctx.scale;
  const css::Box area = deviceBox(ctx.playArea, s);
  // E.g. a 500 device px area at scale 1 gives min(440, 360) = 360.
  const double w = std::min(css::px(kBossMaxW, s), css::unitFloor(area.w * kBossShare));
  const double x = area.x + css::unitFloor((area.w - w) / 2), y = area.y + css::px(kBossTop, s) + lower;
  const ShapedLine name = ctx.text.shape(kBossFont, kBossName, s);
  const double nameLine = css::unitFloor(name.normalLineHeight * s);
  const double border = css::borderPx(kTrackBorder, s);
  const css::Box track{x, y + nameLine + css::px(kTrackGap, s), w, css::px(kTrackH, s) + 2 * border};
  const css::Box inner = track.inset(border);
  const css::Pixels bar =
      css::snap({inner.x, inner.y, css::unitFloor(inner.w * std::clamp(fill, 0.0, 100.0) / 100), inner.h});

  const double slack = css::px(kInkSlack, s);
  const css::Pixels box = css::intersect(
      css::cover({x - slack, y - slack, w + 2 * slack, track.bottom() - y + 2 * slack}), css::snap(area));
  if (box.empty()) return;
  // Keyed on the fill's snapped right edge, so the bar repaints when that edge moves a device
  // pixel, not on every eased fraction.
  if (boss_.stale({.area = box, .scale = s, .text = {}, .x = x, .y = y, .w = w, .fillEnd = bar.x1})) {
    cairo_t* cr = css::beginArea(boss_.surface, box, s);
    const double ring = kRingW * s;
    css::fillLine(cr, ctx.text, name, x + css::centred(w, css::unitCeil(name.width * s)),
                  y + css::unitFloor(name.normalBaseline * s), kBone, kBlack, kShadow);
    // The ring, the black border box and the dark track are each painted over the one before,
    // inset in turn.
    css::fillPixels(cr, css::snap({track.x - ring, track.y - ring, track.w + 2 * ring, track.h + 2 * ring}), s, kRing);
    const css::Pixels outer = css::snap(track);
    const int b = int(border);
    css::fillPixels(cr, outer, s, kBlack);
    css::fillPixels(cr, {outer.x0 + b, outer.y0 + b, outer.x1 - b, outer.y1 - b}, s, kTrack);
    if (!bar.empty()) {
      // The gradient runs top to bottom across the bar's own height, in user units (device px
      // divided by scale).
      cairo_pattern_t* green = cairo_pattern_create_linear(0, bar.y0 / s, 0, bar.y1 / s);
      css::addStop(green, 0, kFillTop);
      css::addStop(green, kFillMidAt, kFillMid);
      css::addStop(green, 1, kFillBottom);
      css::addPixels(cr, bar, s);
      cairo_set_source(cr, green);
      cairo_fill(cr);
      cairo_pattern_destroy(green);
    }
    boss_.surface.done();
  }
  out.push_back({&boss_.surface, css::placeOf(box, s)});
}

} // namespace ui
