/*
 * Paints the bottom status bar into one cached surface. layoutBar turns hudBarMetrics for the
 * window width and density into four slot boxes in device px. paint draws the plate, the sunken
 * slots, three number slots and the arsenal row. The layout is kept until width or scale changes,
 * and the surface is repainted only when the Shown snapshot of HUD values and geometry differs
 * from the last one. Either way, the surface is handed out as a layer on whole window pixels.
 */
#include "ui/draw/hud_bar.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

#include "ui/draw/css_box.h"
#include "ui/draw/text.h"

namespace ui {

// Where the bar's boxes go for one window width and density, in device px: the rows the rules
// share, and the slots across the window.
struct HudBarLayout : HudBarMetrics {
  double width = 0;
  std::array<css::Box, 4> slots; // border boxes

  // Slots are laid out from the bar's own top, and top moves the content box to where the bar
  // stands in the window. The content box is the border box less border and padding on each side.
  css::Box content(int slot, double top) const {
    css::Box b = slots[size_t(slot)].inset(slotBorder + slotPadH, slotBorder + slotPadV, slotBorder + slotPadH,
                                           slotBorder + slotPadV);
    b.y += top;
    return b;
  }
};

namespace {

using Layout = HudBarLayout;

using Look = HudBarLayout::Look;

// The third slot, the arsenal, takes 1.7 shares of the free width.
constexpr std::array<double, 4> kColumns = {1, 1, 1.7, 1}; // grid fractions, slot by slot
constexpr int kCells = 7;
static_assert(std::tuple_size_v<decltype(Hud::arsenal)> == kCells);

constexpr css::Colour kPlateHi = css::rgb(0x4a3326);
constexpr css::Colour kPlateTop = css::rgb(0x3a271d), kPlateBottom = css::rgb(0x1e140f);
constexpr css::Colour kStripe = css::rgb(0x000000, 0.18), kClear = css::rgb(0x000000, 0);
constexpr css::Colour kSlotFill = css::rgb(0x1a100c);
constexpr css::Colour kSlotDark = css::rgb(0x0b0604), kSlotLight = css::rgb(0x5a3e2e); // top-left, bottom-right
constexpr css::Colour kBrass = css::rgb(0xe0a93f), kBlood = css::rgb(0xb3261e), kNumberShadow = css::rgb(0x3a1a08);
constexpr css::Colour kLabel = css::rgb(0xa8917a);
constexpr css::Colour kBone = css::rgb(0xe8dcc0), kPit = css::rgb(0x120a07);
constexpr css::Colour kCellText = css::rgb(0x4a3a2e), kCellFill = css::rgb(0x0e0806), kCellBorder = css::rgb(0x2a1d16);

// In user-space CSS px: each 7 px stripe period is 2 px shaded, then clear.
constexpr double kStripeOn = 2, kStripePeriod = 7; // px
constexpr double kShadow = 2;                      // px right and down

FontDesc numberFont(const Look& l) { return {FontFamily::Silkscreen, 700, l.number}; }
FontDesc labelFont(const Look& l) { return {FontFamily::Silkscreen, 400, l.label}; }
FontDesc cellFont(const Look& l) { return {FontFamily::Silkscreen, 400, l.cellText}; }

// The bar's boxes in device px (layout units) from the bar's own top left.
Layout layoutBar(double windowW, double s) {
  Layout L;
  static_cast<HudBarMetrics&>(L) = hudBarMetrics(windowW, s);
  L.width = windowW * s;
  const double pad = L.pad, gap = L.gap, slotH = L.slotH;

  // fr tracks: what the gaps leave, shared by the fractions. The slots may shrink below their
  // content, so no track keeps a minimum.
  const double free = std::max(0.0, L.width - 2 * pad - 3 * gap);
  // Example: 740 px free over the 4.7 total shares gives about 157.4 per share, so the arsenal
  // gets about 267.7 before flooring.
  const double fraction = free / std::accumulate(kColumns.begin(), kColumns.end(), 0.0);
  double x = pad;
  for (size_t i = 0; i < kColumns.size(); ++i) {
    // Flooring to whole 64ths keeps each slot edge on a layout unit; any remainder stays unused at
    // the right.
    const double w = css::unitFloor(fraction * kColumns[i]);
    L.slots[i] = {x, L.topBorder + pad, w, slotH};
    x += w + gap;
  }
  return L;
}

void paintPlate(cairo_t* cr, const Layout& L, double top) {
  const double s = L.scale;
  css::fillPixels(cr, css::snap({0, top, L.width, L.topBorder}), s, kPlateHi);
  const css::Pixels plate = css::snap({0, top + L.topBorder, L.width, L.height - L.topBorder});
  // The gradient spans the padding box; the stripes start at its left edge and repeat.
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, (top + L.topBorder) / s, 0, (top + L.height) / s);
  css::addStop(fade, 0, kPlateTop);
  css::addStop(fade, 1, kPlateBottom);
  cairo_pattern_t* stripes = cairo_pattern_create_linear(0, 0, kStripePeriod, 0);
  cairo_pattern_set_extend(stripes, CAIRO_EXTEND_REPEAT);
  css::addStop(stripes, 0, kStripe);
  css::addStop(stripes, kStripeOn / kStripePeriod, kStripe);
  css::addStop(stripes, kStripeOn / kStripePeriod, kClear);
  css::addStop(stripes, 1, kClear);
  // Both layers fill the same snapped plate rectangle, gradient first and stripes over it; each
  // pattern is destroyed after its fill.
  for (cairo_pattern_t* layer : {fade, stripes}) {
    css::addPixels(cr, plate, s);
    cairo_set_source(cr, layer);
    cairo_fill(cr);
    cairo_pattern_destroy(layer);
  }
}

// A sunken slot: the dark top and left sides, the light right and bottom ones meeting them on
// the corners' diagonals, and the fill.
void paintSlotBox(cairo_t* cr, const css::Box& box, double border, double s) {
  const css::Pixels p = css::snap(box);
  // The whole box is filled dark first; the light polygon then covers the right and bottom bands,
  // and its diagonal inner corners leave the top and left dark.
  css::fillPixels(cr, p, s, kSlotDark);
  const double x0 = p.x0 / s, y0 = p.y0 / s, x1 = p.x1 / s, y1 = p.y1 / s, b = border / s;
  cairo_move_to(cr, x1, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x0, y1);
  cairo_line_to(cr, x0 + b, y1 - b);
  cairo_line_to(cr, x1 - b, y1 - b);
  cairo_line_to(cr, x1 - b, y0 + b);
  cairo_close_path(cr);
  css::setSource(cr, kSlotLight);
  cairo_fill(cr);
  const int w = int(border);
  // The fill is inset by the border truncated to whole device pixels, so it stays on the snapped
  // edges.
  css::fillPixels(cr, {p.x0 + w, p.y0 + w, p.x1 - w, p.y1 - w}, s, kSlotFill);
}

void fillCentred(cairo_t* cr, const TextEngine& text, const ShapedLine& line, const css::Box& room, double baseline,
                 css::Colour colour, css::Colour shadow = {0, 0, 0, 0}) {
  // The line's width is rounded up to whole 64ths before centring: a 40.01 px line centres as
  // 40.015625 px.
  const double x = room.x + css::centred(room.w, css::unitCeil(line.width * line.scale));
  css::fillLine(cr, text, line, x, baseline, colour, shadow, kShadow);
}

void paintNumberSlot(cairo_t* cr, TextEngine& text, const Layout& L, double top, int slot, const std::string& number,
                     bool low, std::string_view label) {
  const double s = L.scale;
  const css::Box c = L.content(slot, top);
  const ShapedLine num = text.shape(numberFont(L.look), number, s);
  // The number's baseline sits within a line box L.numberLine tall, passed in CSS px; the label's
  // baseline follows the number line and its gap.
  fillCentred(cr, text, num, c, c.y + num.baselineIn(L.numberLine / s) * s, low ? kBlood : kBrass, kNumberShadow);
  const ShapedLine lab = text.shape(labelFont(L.look), label, s);
  fillCentred(cr, text, lab, c, c.y + L.numberLine + L.labelGap + L.labelBaseline, kLabel);
}

// The cells' content widths in a row `room` wide: their set width, shrunk evenly as a flex row
// shrinks its items when they do not fit, none below the width of its own digit.
std::array<double, kCells> fitCells(const Layout& L, const std::array<double, kCells>& minimum, double room) {
  std::array<double, kCells> w;
  w.fill(L.cellW);
  std::array<bool, kCells> frozen{};
  const double fixed = kCells * 2 * L.cellBorder + (kCells - 1) * L.cellGap;
  // Each round spreads the overflow evenly over the cells not yet pinned. Cells that would drop
  // below their digit's width are pinned there and the rest retry, so there are at most kCells
  // rounds. Example: 20 px over across 7 loose cells takes about 2.86 px from each.
  for (int round = 0; round < kCells; ++round) {
    const double over = fixed + std::accumulate(w.begin(), w.end(), 0.0) - room;
    const auto loose = std::count(frozen.begin(), frozen.end(), false);
    // Stops when the row fits or every cell is pinned; in the latter case the row may still
    // overflow.
    if (over <= 0 || loose == 0) break;
    bool froze = false;
    for (size_t i = 0; i < w.size(); ++i) {
      if (frozen[i]) continue;
      w[i] -= over / double(loose);
      if (w[i] < minimum[i]) w[i] = minimum[i], frozen[i] = froze = true;
    }
    if (!froze) break;
  }
  return w;
}

void paintArsenal(cairo_t* cr, TextEngine& text, const Layout& L, double top, const Hud& hud) {
  const double s = L.scale;
  const css::Box c = L.content(2, top);
  std::array<ShapedLine, kCells> digits;
  std::array<double, kCells> minimum;
  for (int i = 0; i < kCells; ++i) {
    digits[size_t(i)] = text.shape(cellFont(L.look), std::to_string(i + 1), s);
    minimum[size_t(i)] = css::unitCeil(digits[size_t(i)].width * s);
  }
  const std::array<double, kCells> widths = fitCells(L, minimum, c.w);
  double total = (kCells - 1) * L.cellGap;
  for (double w : widths) total += w + 2 * L.cellBorder;
  // justify-content: center keeps a row that overflows centred too.
  double x = c.x + std::trunc((c.w - total) * 32) / 64;
  for (size_t i = 0; i < widths.size(); ++i) {
    // The current weapon's cell is solid brass with dark digits; owned cells get bone digits,
    // empty ones dim.
    const bool cur = hud.arsenal[i] == ArsenalCell::cur, own = hud.arsenal[i] != ArsenalCell::empty;
    const css::Box cell{x, c.y, widths[i] + 2 * L.cellBorder, L.cellOuterH()};
    const css::Pixels p = css::snap(cell);
    const int b = int(L.cellBorder);
    css::fillPixels(cr, p, s, cur ? kBrass : kCellBorder);
    css::fillPixels(cr, {p.x0 + b, p.y0 + b, p.x1 - b, p.y1 - b}, s, cur ? kBrass : kCellFill);
    const css::Box inner = cell.inset(L.cellBorder);
    fillCentred(cr, text, digits[i], inner, inner.y + digits[i].baselineIn(L.cellH / s) * s,
                cur   ? kPit
                : own ? kBone
                      : kCellText);
    x += cell.w + L.cellGap;
  }
  const ShapedLine name = text.shape(labelFont(L.look), hud.wname, s);
  fillCentred(cr, text, name, c, c.y + L.cellOuterH() + L.nameGap + L.labelBaseline, kLabel);
}

} // namespace

HudBarPainter::HudBarPainter() = default;
HudBarPainter::~HudBarPainter() = default;

const HudBarLayout& HudBarPainter::layout(double windowWidthCss, double scale) {
  if (!layout_ || layoutW_ != windowWidthCss || layoutScale_ != scale) {
    layout_ = std::make_unique<HudBarLayout>(layoutBar(windowWidthCss, scale));
    layoutW_ = windowWidthCss;
    layoutScale_ = scale;
  }
  return *layout_;
}

void HudBarPainter::paint(const PaintContext& ctx, const Hud& hud, std::vector<InterfaceLayer>& out) {
  const double s = ctx.scale;
  const Layout& L = layout(ctx.windowW, s);
  // The bar hangs from the window's bottom. The area snaps its top to a whole device pixel, and
  // the offset from that snap is kept in Shown, so a change in it forces a repaint.
  const double top = ctx.windowH * s - L.height; // device px
  const css::Pixels area{0, int(std::floor(top + 0.5)), int(std::lround(L.width)), int(std::lround(ctx.windowH * s))};
  Shown now{hud.hp,      hud.ammo,    hud.ammoLab, hud.wname, hud.kills,     hud.hpLow,
            hud.ammoLow, hud.arsenal, ctx.windowW, s,         top - area.y0, area.h()};
  if (!shown_ || *shown_ != now) {
    cairo_t* cr = css::beginArea(surface_, area, s);
    paintPlate(cr, L, top);
    for (const css::Box& slot : L.slots) paintSlotBox(cr, {slot.x, slot.y + top, slot.w, slot.h}, L.slotBorder, s);
    paintNumberSlot(cr, ctx.text, L, top, 0, hud.hp, hud.hpLow, "Salud");
    paintNumberSlot(cr, ctx.text, L, top, 1, hud.ammo, hud.ammoLow, hud.ammoLab);
    paintArsenal(cr, ctx.text, L, top, hud);
    paintNumberSlot(cr, ctx.text, L, top, 3, hud.kills, false, "Demonios");
    surface_.done();
    shown_ = std::move(now);
  }
  // The layer is pushed on every call, whether repainted or not.
  out.push_back({&surface_, css::placeOf(area, s)});
}

} // namespace ui
