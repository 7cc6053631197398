/*
 * Tests for three painters: the HUD bar, the play area's layers and the touch controls. Each test
 * builds a PaintContext for a window, has a painter append InterfaceLayers to a vector, and
 * composes them with Window into an ARGB32 image at device pixels. It then checks positions,
 * colours, ink bounds or surface revision numbers. The painters keep state between paint calls,
 * such as cached surfaces whose revision() rises only on a repaint and the boss fill's easing, so
 * most tests call paint several times on one painter and compare the results. The PlayLayers and
 * TouchControls fixtures feed a sim::Game's hud, menu and input to the painter through an
 * InterfaceFrame.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/asset_table.h"
#include "host/font_assets.h"
#include "sim/game.h"
#include "ui/draw/hud_bar.h"
#include "ui/draw/play_layers.h"
#include "ui/draw/text.h"
#include "ui/draw/touch_controls.h"

namespace {

// The asset table is a function-local static, so it is unpacked once per process; each call then
// builds the font file list from it for a new TextEngine.
ui::FontFiles embeddedFonts() {
  static const host::AssetTable assets = host::AssetTable::unpackEmbedded();
  return host::fontFiles(assets);
}

// Each test its own engine: Cairo's font caches are let go between tests.
class Painting : public ::testing::Test {
protected:
  // gtest constructs a new fixture for each test, so this engine and its caches live for one test
  // only.
  ui::TextEngine text{embeddedFonts()};
};

// A default Rgba is fully transparent, and Window::at returns one for pixels outside the image or
// with alpha 0.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0; // straight, 0..255
};

// Within tol of the colour 0xRRGGBB and fully opaque.
bool near(const Rgba& p, uint32_t hex, double tol = 2) {
  // The alpha test comes first, so a partly transparent pixel fails whatever its colour. For
  // example, 0xe0a93f is compared channel by channel against 224, 169 and 63.
  return p.a >= 254.5 && std::fabs(p.r - double(hex >> 16)) <= tol &&
         std::fabs(p.g - double((hex >> 8) & 0xff)) <= tol && std::fabs(p.b - double(hex & 0xff)) <= tol;
}

::testing::AssertionResult isColour(const Rgba& p, uint32_t hex, double tol = 2) {
  // Returns an AssertionResult rather than a bool, so EXPECT_TRUE prints the pixel found and the
  // hex wanted when it fails.
  if (near(p, hex, tol)) return ::testing::AssertionSuccess();
  // Eight chars hold six hex digits and the terminator; snprintf truncates anything longer to fit.
  char want[8];
  std::snprintf(want, sizeof want, "%06x", hex);
  return ::testing::AssertionFailure() << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ") is not #"
                                       << want;
}

// The layers laid over a transparent window as the window composes them, in device pixels.
class Window {
public:
  // The image is the window's CSS size times the scale, rounded: 1400 x 800 at scale 2 gives 2800
  // x 1600. It starts fully transparent, and the layers are drawn in vector order, so later layers
  // lie above earlier ones.
  Window(const ui::PaintContext& ctx, const std::vector<ui::InterfaceLayer>& layers)
      : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(ctx.windowW * ctx.scale)),
                                      int(std::lround(ctx.windowH * ctx.scale)))) {
    cairo_t* cr = cairo_create(s_);
    const double k = ctx.scale;
    for (const ui::InterfaceLayer& l : layers) {
      // A layer with no surface is a solid wash: its rectangle is filled with its colour at its
      // opacity.
      if (!l.surface) {
        cairo_rectangle(cr, l.place.x * k, l.place.y * k, l.place.w * k, l.place.h * k);
        // The pattern can be destroyed at once because cairo_set_source keeps its own reference to
        // it.
        cairo_pattern_t* fill = solid(l.colour);
        cairo_set_source(cr, fill);
        cairo_pattern_destroy(fill);
        // The clip consumes the rectangle path, and the save and restore keep it from narrowing
        // the layers that follow.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, l.opacity);
        cairo_restore(cr);
        continue;
      }
      // Every painter's surface lands on the window's pixels one to one.
      EXPECT_NEAR(l.place.w * k, l.surface->width(), 1e-6);
      // Surfaces are already in device pixels, so their size must equal the CSS place times the
      // scale with no resampling.
      EXPECT_NEAR(l.place.h * k, l.surface->height(), 1e-6);
      // The surface is set at its device-pixel offset with no scaling, so it is copied one pixel
      // to one pixel.
      cairo_set_source_surface(cr, l.surface->surface(), l.place.x * k, l.place.y * k);
      cairo_paint_with_alpha(cr, l.opacity);
    }
    cairo_destroy(cr);
    // Flushing makes the drawing visible in the data that at() reads directly.
    cairo_surface_flush(s_);
  }
  // The Window owns its surface; copying is deleted so that two Windows never destroy the same
  // surface.
  ~Window() { cairo_surface_destroy(s_); }
  Window(const Window&) = delete;

  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  // Coordinates outside the image read as transparent, so count and bounds may scan past the
  // edges.
  Rgba at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    // Rows are found through the stride, which may be wider than four bytes times the width.
    const auto* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
    // CAIRO_FORMAT_ARGB32 stores each pixel as a native-endian uint32, alpha in the top byte, with
    // the colour premultiplied by alpha.
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    const double a = v >> 24;
    if (a == 0) return {};
    // Undoes the premultiplication. For example, v = 0x80704010 has a = 128, so red = 112 * 255 /
    // 128 ≈ 223.1.
    return {((v >> 16) & 0xff) * 255 / a, ((v >> 8) & 0xff) * 255 / a, (v & 0xff) * 255 / a, a};
  }
  // Pixels in [x0, x1) x [y0, y1) that pass `pick`.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& pick) const {
    // Each bool from pick adds 0 or 1.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pick(at(x, y));
    return n;
  }
  // The smallest box holding every pixel in the region that passes `pick`; right and bottom exclusive.
  std::array<int, 4> bounds(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& pick) const {
    // The box starts inside out (left x1, right x0), so a region with no match returns right ≤
    // left; a region 0..100 wide gives {100, y1, 0, y0}.
    std::array<int, 4> b{x1, y1, x0, y0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pick(at(x, y))) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
    return b;
  }

private:
  // Layer colours are premultiplied, so the channels are divided by alpha for
  // cairo_pattern_create_rgba. For example, {0.22, 0.165, 0.062, 0.25} gives straight (0.88, 0.66,
  // 0.247). Zero alpha skips the division.
  static cairo_pattern_t* solid(const std::array<float, 4>& c) {
    return c[3] > 0 ? cairo_pattern_create_rgba(c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3])
                    : cairo_pattern_create_rgba(0, 0, 0, 0);
  }
  cairo_surface_t* s_;
};

// Builds a predicate for count and bounds. Tests widen tol to 30 or 40 to take in antialiased ink
// as well as its solid core.
auto colour(uint32_t hex, double tol = 2) {
  return [=](const Rgba& p) { return near(p, hex, tol); };
}

constexpr uint32_t kBrass = 0xe0a93f, kBlood = 0xb3261e, kBone = 0xe8dcc0, kPit = 0x120a07;
constexpr uint32_t kSlotDark = 0x0b0604, kSlotLight = 0x5a3e2e, kSlotFill = 0x1a100c;
constexpr uint32_t kCellText = 0x4a3a2e, kCellFill = 0x0e0806, kCellBorder = 0x2a1d16;

// A window of the given CSS size whose play area is everything above the HUD bar.
ui::PaintContext windowOf(ui::TextEngine& text, double w, double h, double scale = 1, bool touch = false) {
  // The bar's height depends on both width and scale; the play area runs from the top down to the
  // bar.
  const double bar = ui::hudBarHeight(w, scale);
  // The last two fields are the touch flag and a time of 0 ms.
  return {text, w, h, scale, {0, 0, w, h - bar}, touch, 0};
}

// The HUD as a level shows it: the pistol in hand and the shotgun owned.
ui::Hud hudInPlay() {
  // The values are text as the bar prints it; the two arsenal cells are the pistol in hand and the
  // shotgun owned.
  ui::Hud h;
  h.hp = "100";
  h.ammo = "24";
  h.ammoLab = "Cartuchos";
  h.arsenal = {ui::ArsenalCell::cur, ui::ArsenalCell::own};
  h.wname = "Pistola";
  h.kills = "12";
  return h;
}

// A slot's border box along the bar, CSS px: 4 px padding and 3 px gaps, the rest of the width
// shared 1 : 1 : 1.7 : 1.
std::pair<double, double> slotSpan(double windowW, int slot) {
  // At a width of 1400, fr = (1400 − 8 − 9) / 4.7 ≈ 294.26, so slot 0 spans 4–298.26, slot 1
  // 301.26–595.51, slot 2 598.51–1098.74 and slot 3 1101.74–1396, ending 4 px before the edge.
  const double share[] = {1, 1, 1.7, 1};
  const double fr = (windowW - 2 * 4 - 3 * 3) / 4.7;
  double x = 4;
  for (int i = 0; i < slot; ++i) x += share[i] * fr + 3;
  return {x, x + share[slot] * fr};
}

// --- the HUD bar ---------------------------------------------------------------------------

class HudBar : public Painting {
protected:
  // One painter per test, so its cached surface starts empty.
  ui::HudBarPainter painter;
  std::vector<ui::InterfaceLayer> layers;

  // Paints the bar and composes it; the bar's top in device px.
  std::unique_ptr<Window> paint(const ui::PaintContext& ctx, const ui::Hud& hud, int* top = nullptr) {
    // The layers are cleared first, so the bar's layer is the only one composed.
    layers.clear();
    painter.paint(ctx, hud, layers);
    EXPECT_EQ(layers.size(), 1u);
    // The bar's top in device pixels is the CSS top times the scale, rounded.
    if (top) *top = int(std::lround(layers[0].place.y * ctx.scale));
    return std::make_unique<Window>(ctx, layers);
  }
};

// The expected height is the CSS sum in the comment below, plus the label's normal line height,
// measured from the engine at the case's scale. Widths of 520 and below take the 22 and 9 px
// sizes, and 521 and above take 30 and 11; at 1400 @1 this is 58 + label.
TEST_F(HudBar, IsAsTallAsItsTallestSlot) {
  // The number's slot is the tallest: top border 4, padding 4 + 4, the slot's border 2 + 2 and
  // padding 4 + 4 around a number line (line-height 1), 4 px and a label (line-height normal).
  struct Case {
    double width, scale;
    double number, label; // px
  };
  // clang-format off
  const Case cases[] = {
    {1400, 1,   30, 11},
    {1400, 2,   30, 11},
    { 800, 3,   30, 11},
    { 521, 1,   30, 11},
    { 520, 1,   22,  9},
    { 500, 1,   22,  9},
    { 500, 1.5, 22,  9},
  };
  // clang-format on
  for (const Case& c : cases) {
    const double label = text.shape({ui::FontFamily::Silkscreen, 400, c.label}, "Salud", c.scale).normalLineHeight;
    EXPECT_DOUBLE_EQ(ui::hudBarHeight(c.width, c.scale), 4 + 8 + 4 + 8 + c.number + 4 + label)
        << c.width << " @" << c.scale;
  }
}

// The bar's bottom must land exactly on the window's; its top may move by less than half a device
// pixel to snap.
TEST_F(HudBar, SitsFullWidthAtTheBottomOfTheWindow) {
  for (double scale : {1.0, 2.0}) {
    const ui::PaintContext ctx = windowOf(text, 1400, 800, scale);
    paint(ctx, hudInPlay());
    const double h = ui::hudBarHeight(1400, scale);
    EXPECT_DOUBLE_EQ(layers[0].place.x, 0);
    EXPECT_DOUBLE_EQ(layers[0].place.w, 1400);
    // The tolerance is half a device pixel in CSS px: 0.25 at scale 2.
    EXPECT_NEAR(layers[0].place.y, 800 - h, 0.5 / scale);
    EXPECT_DOUBLE_EQ(layers[0].place.y + layers[0].place.h, 800);
  }
}

// The four rows under the bar's top are the top border, in one colour across the width.
TEST_F(HudBar, ThePlateIsStripedOverAVerticalGradientUnderItsTopBorder) {
  const ui::PaintContext ctx = windowOf(text, 1400, 300);
  int top = 0;
  const auto win = paint(ctx, hudInPlay(), &top);
  const double h = ui::hudBarHeight(1400, 1);
  for (int y = top; y < top + 4; ++y) EXPECT_TRUE(isColour(win->at(100, y), 0x4a3326)) << y;
  // The padding rows above and below the slots show the plate itself.
  const int bottom = int(std::lround(top + h));
  for (int y : {top + 4, top + 7, bottom - 4, bottom - 1}) {
    // t is the pixel centre's fraction down the plate below the border; the first padding row is
    // 0.5 / (h − 4).
    const double t = (y + 0.5 - (top + 4)) / (h - 4);
    auto plate = [&](double from, double to) { return from + (to - from) * t; };
    // Each channel is interpolated linearly from the plate's top colour to its bottom colour.
    const double r = plate(0x3a, 0x1e), g = plate(0x27, 0x14), b = plate(0x1d, 0x0f);
    for (int x : {0, 1, 2, 6, 7, 8, 700, 701, 702, 706, 1393, 1394, 1395}) {
      // The stripes start at x = 0. x = 700 and 1393 are multiples of 7, so they are darkened,
      // while 706 (remainder 6) and 1395 (remainder 2) are not.
      const double k = x % 7 < 2 ? 0.82 : 1; // black at 18 % for 2 px in every 7
      const Rgba p = win->at(x, y);
      EXPECT_NEAR(p.r, r * k, 1.5) << x << "," << y;
      EXPECT_NEAR(p.g, g * k, 1.5) << x << "," << y;
      EXPECT_NEAR(p.b, b * k, 1.5) << x << "," << y;
    }
  }
}

// At the slot's middle row, each slot shows two dark pixels on its left edge, then its fill, and
// two light pixels on its right edge. The pixel just outside each edge must not match that edge's
// colour.
TEST_F(HudBar, SlotsSitWhereTheGridPutsThemAndLookSunken) {
  for (double width : {1400.0, 500.0}) {
    const ui::PaintContext ctx = windowOf(text, width, 300);
    int top = 0;
    const auto win = paint(ctx, hudInPlay(), &top);
    const int bottom = win->height();
    // The slot starts 8 px under the bar's top, past the 4 px border and 4 px of padding, and ends
    // 4 px of padding above the window's foot.
    const int mid = (top + bottom) / 2, slotTop = top + 8, slotBottom = bottom - 4;
    for (int i = 0; i < 4; ++i) {
      const auto [from, to] = slotSpan(width, i);
      // The slot's CSS edges are rounded to device pixels at scale 1.
      const int x0 = int(std::lround(from)), x1 = int(std::lround(to));
      EXPECT_FALSE(near(win->at(x0 - 1, mid), kSlotDark)) << width << " slot " << i;
      EXPECT_TRUE(isColour(win->at(x0, mid), kSlotDark)) << width << " slot " << i;
      EXPECT_TRUE(isColour(win->at(x0 + 1, mid), kSlotDark)) << width << " slot " << i;
      EXPECT_TRUE(isColour(win->at(x0 + 2, mid), kSlotFill)) << width << " slot " << i;
      EXPECT_TRUE(isColour(win->at(x1 - 2, mid), kSlotLight)) << width << " slot " << i;
      EXPECT_TRUE(isColour(win->at(x1 - 1, mid), kSlotLight)) << width << " slot " << i;
      EXPECT_FALSE(near(win->at(x1, mid), kSlotLight)) << width << " slot " << i;
      const int cx = (x0 + x1) / 2;
      EXPECT_TRUE(isColour(win->at(cx, slotTop + 1), kSlotDark)) << "top side";
      EXPECT_TRUE(isColour(win->at(cx, slotBottom - 1), kSlotLight)) << "bottom side";
      EXPECT_FALSE(near(win->at(cx, slotBottom), kSlotLight)) << "the padding under the slot";
      // The sides meet on the corners' diagonals, the pixels on a diagonal half of each.
      EXPECT_TRUE(isColour(win->at(x0, slotTop), kSlotDark)) << "top left corner";
      EXPECT_TRUE(isColour(win->at(x1 - 1, slotBottom - 1), kSlotLight)) << "bottom right corner";
      const uint32_t half = 0x32221a; // halfway between #0b0604 and #5a3e2e
      EXPECT_TRUE(isColour(win->at(x1 - 2, slotTop), kSlotDark)) << "top right corner";
      // Tolerance 3, as the corner pixel is a blend of the two sides.
      EXPECT_TRUE(isColour(win->at(x1 - 1, slotTop), half, 3)) << "top right corner";
      EXPECT_TRUE(isColour(win->at(x1 - 1, slotTop + 1), kSlotLight)) << "top right corner";
      EXPECT_TRUE(isColour(win->at(x0, slotBottom - 2), kSlotDark)) << "bottom left corner";
      EXPECT_TRUE(isColour(win->at(x0, slotBottom - 1), half, 3)) << "bottom left corner";
      EXPECT_TRUE(isColour(win->at(x0 + 1, slotBottom - 1), kSlotLight)) << "bottom left corner";
    }
  }
}

// The low flags are set apart from the values, so the colour is checked to follow hpLow and
// ammoLow rather than the number itself. Slot 3, the kills, never shows as low.
TEST_F(HudBar, NumbersAreBrassAndBloodWhenLowOverAHardShadow) {
  struct Case {
    const char* hp;
    bool hpLow;
    const char* ammo;
    bool ammoLow;
  };
  const Case cases[] = {{"25", true, "∞", false}, {"26", false, "0", true}, {"100", false, "7", false}};
  for (const Case& c : cases) {
    ui::Hud hud = hudInPlay();
    hud.hp = c.hp, hud.hpLow = c.hpLow, hud.ammo = c.ammo, hud.ammoLow = c.ammoLow;
    int top = 0;
    const auto win = paint(windowOf(text, 1400, 300), hud, &top);
    // The number line starts 14 px under the bar's top: 4 border, 4 padding, 2 slot border and 4
    // slot padding. At 1400 px it is 30 px tall.
    const int numberTop = top + 14, numberBottom = numberTop + 30;
    const std::pair<int, bool> slots[] = {{0, c.hpLow}, {1, c.ammoLow}, {3, false}};
    for (auto [slot, low] : slots) {
      const auto [from, to] = slotSpan(1400, slot);
      // The scan keeps 4 px inside the slot on each side, with the edges truncated.
      const int x0 = int(from) + 4, x1 = int(to) - 4;
      const int shown = win->count(x0, numberTop, x1, numberBottom, colour(low ? kBlood : kBrass));
      const int other = win->count(x0, numberTop, x1, numberBottom, colour(low ? kBrass : kBlood));
      // More than 20 pixels in the exact colour, and none in the other, show which colour was
      // chosen.
      EXPECT_GT(shown, 20) << c.hp << " slot " << slot;
      EXPECT_EQ(other, 0) << c.hp << " slot " << slot;
      // The shadow is the number again, 2 px right and down, in one flat colour.
      const auto ink = win->bounds(x0, numberTop, x1, numberBottom, colour(low ? kBlood : kBrass, 40));
      const auto shade = win->bounds(x0, numberTop, x1 + 2, numberBottom + 2, colour(0x3a1a08, 6));
      // Only the right and bottom edges are compared, since the ink covers the shadow's left and
      // top.
      EXPECT_NEAR(shade[2], ink[2] + 2, 1) << c.hp << " slot " << slot;
      EXPECT_EQ(shade[3], ink[3] + 2) << c.hp << " slot " << slot;
    }
  }
}

TEST_F(HudBar, NumbersAreCentredInTheirSlots) {
  // Silkscreen spaces each glyph by a font pixel on either side, so the ink's middle is the line's.
  for (double width : {1400.0, 500.0}) {
    int top = 0;
    const auto win = paint(windowOf(text, width, 300), hudInPlay(), &top);
    for (int slot : {0, 3}) {
      const auto [from, to] = slotSpan(width, slot);
      // The search runs from the top of the slot's padding down to the window's foot.
      const auto ink = win->bounds(int(from), top + 8, int(to), win->height(), colour(kBrass, 40));
      EXPECT_NEAR((ink[0] + ink[2]) / 2.0, (from + to) / 2, 1) << width << " slot " << slot;
    }
  }
}

TEST_F(HudBar, NarrowWindowsShowTheSmallerSizes) {
  // Silkscreen's digits stand five of its eight pixels to the em.
  struct Case {
    double width, number;
  };
  for (const Case c : {Case{1400, 30}, Case{521, 30}, Case{520, 22}, Case{500, 22}}) {
    int top = 0;
    const auto win = paint(windowOf(text, c.width, 300), hudInPlay(), &top);
    const auto [from, to] = slotSpan(c.width, 0);
    const auto ink = win->bounds(int(from), top, int(to), win->height(), colour(kBrass, 40));
    // Expected cap heights: 30 * 5 / 8 = 18.75 px, and 22 * 5 / 8 = 13.75 px.
    EXPECT_NEAR(ink[3] - ink[1], c.number * 5 / 8, 1) << c.width;
  }
}

TEST_F(HudBar, ArsenalCellsShowWhatIsOwnedAndInHand) {
  // Each cell 19 x 22 px inside its 1 px border, 3 px apart, the row centred in the slot.
  struct Look {
    double width, cellW, cellH;
  };
  // At 500 px the cells shrink to 13 x 17 px.
  for (const Look look : {Look{1400, 19, 22}, Look{500, 13, 17}}) {
    ui::Hud hud = hudInPlay();
    using enum ui::ArsenalCell;
    hud.arsenal = {own, empty, cur, own, empty, empty, own};
    int top = 0;
    const auto win = paint(windowOf(text, look.width, 300), hud, &top);
    const auto [from, to] = slotSpan(look.width, 2);
    // At 1400, outerW = 21 and the row is 7 * 21 + 18 = 165 px. Slot 2's centre is ≈ 848.63, so
    // the row starts at ≈ 766.13 and cell 1 covers x 766–787.
    const double outerW = look.cellW + 2, row = 7 * outerW + 6 * 3;
    const double left = (from + to) / 2 - row / 2;
    // The cells' top is the same 14 px down as the numbers; each cell is its height plus 1 px of
    // border above and below.
    const int y0 = top + 14, y1 = y0 + int(look.cellH) + 2;
    for (int i = 0; i < 7; ++i) {
      const int x0 = int(std::lround(left + i * (outerW + 3))), x1 = int(std::lround(left + i * (outerW + 3) + outerW));
      const bool cur = hud.arsenal[size_t(i)] == ui::ArsenalCell::cur,
                 own = hud.arsenal[size_t(i)] != ui::ArsenalCell::empty;
      SCOPED_TRACE(std::to_string(int(look.width)) + " cell " + std::to_string(i + 1));
      // The pixel just outside each side is slot fill, which shows the gaps. The corners carry the
      // border colour, or brass for the cell in hand.
      EXPECT_TRUE(isColour(win->at(x0 - 1, y0 + 5), kSlotFill));
      EXPECT_TRUE(isColour(win->at(x0, y0 + 5), cur ? kBrass : kCellBorder));
      EXPECT_TRUE(isColour(win->at(x1 - 1, y1 - 1), cur ? kBrass : kCellBorder));
      EXPECT_TRUE(isColour(win->at(x0 + 1, y0 + 1), cur ? kBrass : kCellFill));
      EXPECT_TRUE(isColour(win->at(x1, y0 + 5), kSlotFill));
      // The digit's strongest ink: bone, the dim brown, or the dark of the page on brass.
      double lightest = 0, darkest = 3 * 255;
      for (int y = y0 + 1; y < y1 - 1; ++y)
        for (int x = x0 + 1; x < x1 - 1; ++x) {
          const Rgba p = win->at(x, y);
          lightest = std::max(lightest, p.r + p.g + p.b), darkest = std::min(darkest, p.r + p.g + p.b);
        }
      auto sum = [](uint32_t hex) { return double((hex >> 16) + ((hex >> 8) & 0xff) + (hex & 0xff)); };
      // The thresholds are 60 % of the way between two colours. For the cell in hand, brass sums
      // to 456 and kPit to 35, so the darkest pixel must be under 456 − 0.6 * 421 = 203.4. An
      // empty cell's digit must pass 60 % toward kCellText but stay within 3 of it, so bone fails.
      if (cur)
        EXPECT_LT(darkest, sum(kBrass) - 0.6 * (sum(kBrass) - sum(kPit)));
      else if (own)
        EXPECT_GT(lightest, sum(kCellFill) + 0.6 * (sum(kBone) - sum(kCellFill)));
      else
        EXPECT_TRUE(lightest > sum(kCellFill) + 0.6 * (sum(kCellText) - sum(kCellFill)) &&
                    lightest <= sum(kCellText) + 3)
            << lightest;
    }
  }
}

// Each case changes one thing on a fresh painter and compares the surface's revision before and
// after the change.
TEST_F(HudBar, RepaintsOnlyWhenWhatItShowsChanges) {
  struct Case {
    const char* what;
    std::function<void(ui::PaintContext&, ui::Hud&)> change;
    bool repaints;
  };
  const Case cases[] = {
      {"nothing", [](ui::PaintContext&, ui::Hud&) {}, false},
      {"the hurt vignette", [](ui::PaintContext&, ui::Hud& h) { h.hurtOpacity = 1; }, false},
      {"the message", [](ui::PaintContext&, ui::Hud& h) { h.msg = "Nivel 1"; }, false},
      {"the window's height", [](ui::PaintContext& c, ui::Hud&) { c.windowH += 40; }, false},
      {"the health", [](ui::PaintContext&, ui::Hud& h) { h.hp = "99"; }, true},
      {"low health", [](ui::PaintContext&, ui::Hud& h) { h.hpLow = true; }, true},
      {"the ammunition label", [](ui::PaintContext&, ui::Hud& h) { h.ammoLab = "Balas"; }, true},
      {"a cell's class", [](ui::PaintContext&, ui::Hud& h) { h.arsenal[3] = ui::ArsenalCell::own; }, true},
      {"the weapon's name", [](ui::PaintContext&, ui::Hud& h) { h.wname = "Escopeta"; }, true},
      {"the demons left", [](ui::PaintContext&, ui::Hud& h) { h.kills = "11"; }, true},
      {"the window's width", [](ui::PaintContext& c, ui::Hud&) { c.windowW = 1200; }, true},
      {"the density", [](ui::PaintContext& c, ui::Hud&) { c.scale = 2; }, true},
  };
  for (const Case& c : cases) {
    ui::HudBarPainter bar;
    ui::PaintContext ctx = windowOf(text, 1400, 800);
    ui::Hud hud = hudInPlay();
    std::vector<ui::InterfaceLayer> out;
    bar.paint(ctx, hud, out);
    // The revision that a repaint would raise.
    const uint64_t before = out[0].surface->revision();
    c.change(ctx, hud);
    out.clear();
    bar.paint(ctx, hud, out);
    EXPECT_EQ(out[0].surface->revision() != before, c.repaints) << c.what;
    // Even when a taller window does not repaint the bar, the layer moves so that its foot stays
    // at the window's new height.
    EXPECT_DOUBLE_EQ(out[0].place.y + out[0].place.h, ctx.windowH) << c.what;
  }
}

// --- the play area's layers ---------------------------------------------------------------

class PlayLayers : public Painting {
protected:
  // Members are initialised in declaration order, so game exists before g binds to the Game it
  // holds.
  std::unique_ptr<sim::Game> game = std::make_unique<sim::Game>();
  sim::Game& g = *game;
  // One painter is kept for the whole test, so its cached surfaces and the boss fill's easing
  // carry from one paint to the next.
  ui::PlayLayersPainter painter;
  std::vector<ui::InterfaceLayer> layers;

  const std::vector<ui::InterfaceLayer>& paint(const ui::PaintContext& ctx) {
    layers.clear();
    // The frame is rebuilt from the game's hud, menu and input on every paint.
    painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
    return layers;
  }
  // The one layer shown under an open menu, which hides all but the hurt and pickup layers.
  const ui::InterfaceLayer* underMenu(const ui::PaintContext& ctx) {
    // The menu is left open for the calls that follow.
    g.menu.open = true;
    paint(ctx);
    EXPECT_EQ(layers.size(), 1u);
    // Returns null when no layer was produced, so callers check it before use. The pointer goes
    // stale at the next paint, which clears layers.
    return layers.empty() ? nullptr : &layers[0];
  }
};

// With the 72 px that playWindow adds below, this play area makes an 800 px window.
constexpr ui::CssRect kPlay{0, 0, 1400, 728};

ui::PaintContext playWindow(ui::TextEngine& text, ui::CssRect play = kPlay, double scale = 1, double nowMs = 0) {
  // For kPlay the window height is 0 + 728 + 72 = 800; nowMs becomes the context's time in ms.
  return {text, play.w, play.y + play.h + 72, scale, play, false, nowMs};
}

// Five layers in order: hurt vignette, pickup wash (it has no surface), crosshair, message and
// boss bar. An open menu keeps only the first two, at their own opacities. Once the menu closes,
// the message and boss bar come back with unchanged revisions.
TEST_F(PlayLayers, ComeBottomToTopAndAMenuHidesAllButTheHurtAndPickupLayers) {
  g.hud.hurtOpacity = 0.5;
  g.hud.pickOpacity = 0.25;
  g.hud.msg = "Nivel 1: La cripta";
  g.hud.bossOn = true;
  paint(playWindow(text));
  ASSERT_EQ(layers.size(), 5u) << "hurt, pickup, crosshair, message, boss bar";
  EXPECT_FLOAT_EQ(layers[0].opacity, 0.5f);
  EXPECT_EQ(layers[1].surface, nullptr);
  EXPECT_LT(layers[2].place.w, 20) << "the crosshair";
  EXPECT_LT(layers[3].place.y, layers[4].place.y) << "the message above the boss bar";
  const uint64_t message = layers[3].surface->revision(), boss = layers[4].surface->revision();

  g.menu.open = true;
  paint(playWindow(text));
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_FLOAT_EQ(layers[0].opacity, 0.5f);
  EXPECT_FLOAT_EQ(layers[1].opacity, 0.25f);

  g.menu.open = false;
  paint(playWindow(text));
  ASSERT_EQ(layers.size(), 5u);
  EXPECT_EQ(layers[3].surface->revision(), message) << "the message kept its content under the menu";
  EXPECT_EQ(layers[4].surface->revision(), boss) << "the boss bar kept its content under the menu";
}

// With nothing set on the HUD, only the crosshair is drawn, centred on the play area's middle x of
// 700.
TEST_F(PlayLayers, NothingButTheCrosshairAtRest) {
  paint(playWindow(text));
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_NEAR(layers[0].place.x + layers[0].place.w / 2, 700, 1);
}

// The open menu leaves the hurt layer alone to compose. rx and ry are √2 times the half sizes, so
// t reaches 1 at the corners. At t = 0.5 the alpha is 0.85 * 0.2 / 0.7 ≈ 0.243.
TEST_F(PlayLayers, TheVignetteIsClearInTheMiddleAndRedToTheCorners) {
  g.hud.hurtOpacity = 1;
  const ui::PaintContext ctx = playWindow(text);
  const ui::InterfaceLayer* hurt = underMenu(ctx);
  ASSERT_NE(hurt, nullptr);
  EXPECT_DOUBLE_EQ(hurt->place.w, 1400);
  EXPECT_DOUBLE_EQ(hurt->place.h, 728);
  const Window win(ctx, layers);
  // An ellipse of the area's proportions reaching the corners: at a fraction t of the way the
  // alpha is 0.85 (t - 0.3) / 0.7, none inside 0.3.
  const double cx = 700, cy = 364, rx = 700 * std::sqrt(2), ry = 364 * std::sqrt(2);
  struct Probe {
    double t, dirX, dirY; // how far and which way from the centre
  };
  const Probe probes[] = {{0, 1, 0},     {0.25, 1, 0},      {0.29, 0, 1},    {0.5, 1, 0},
                          {0.65, 0, -1}, {0.65, -0.6, 0.8}, {0.8, 0.6, 0.8}, {0.95, -0.7071, -0.7071}};
  for (const Probe& p : probes) {
    const int x = int(cx + p.t * rx * p.dirX), y = int(cy + p.t * ry * p.dirY);
    // t is worked out again from the pixel's centre, because truncating to int moves the probe off
    // the t it aimed for.
    const double t = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
    const Rgba px = win.at(x, y);
    EXPECT_NEAR(px.a / 255, 0.85 * std::clamp((t - 0.3) / 0.7, 0.0, 1.0), 1.5 / 255) << p.t;
    // At low alpha, 8-bit premultiplied channels unpremultiply coarsely; at a = 10 one stored step
    // is 25.5 straight. So colour is checked only on the stronger pixels.
    if (px.a > 40) {
      EXPECT_NEAR(px.r, 179, 2) << p.t;
      EXPECT_NEAR(px.g, 38, 2) << p.t;
      EXPECT_NEAR(px.b, 30, 2) << p.t;
    }
  }
  // The corner pixels' centres lie at t ≈ 0.9993, so alpha ≈ 0.849, within the 1.5 / 255 tolerance
  // of 0.85.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{1399, 0}, std::pair{0, 727}, std::pair{1399, 727}}) {
    const Rgba px = win.at(x, y);
    EXPECT_NEAR(px.a / 255, 0.85, 1.5 / 255);
    EXPECT_NEAR(px.r, 179, 1);
    EXPECT_NEAR(px.g, 38, 1);
    EXPECT_NEAR(px.b, 30, 1);
  }
}

// The vignette's surface survives changes of opacity, and only its layer's opacity follows
// hurtOpacity. At 0 no layer is produced, even with the menu open, and a new play area size
// repaints it at the new width.
TEST_F(PlayLayers, TheVignetteIsPaintedOnceForASizeAndShownAtTheHurtStrength) {
  g.hud.hurtOpacity = 1;
  const ui::InterfaceLayer first = *underMenu(playWindow(text));
  const uint64_t revision = first.surface->revision();
  g.hud.hurtOpacity = 0.3;
  EXPECT_FLOAT_EQ(underMenu(playWindow(text))->opacity, 0.3f);
  // layers[0] is the layer from the underMenu call just made.
  EXPECT_EQ(layers[0].surface->revision(), revision);
  g.hud.hurtOpacity = 0;
  EXPECT_TRUE(paint(playWindow(text)).empty());
  g.hud.hurtOpacity = 0.6;
  underMenu(playWindow(text, {0, 0, 1000, 600}));
  EXPECT_GT(layers[0].surface->revision(), revision);
  EXPECT_EQ(layers[0].surface->width(), 1000);
}

// The pickup wash is a solid layer over the play area. Its colour is kBrass premultiplied at alpha
// 0.25, and the flash strength is carried by the layer's opacity.
TEST_F(PlayLayers, ThePickupFlashIsASolidGoldWash) {
  g.hud.pickOpacity = 0.6;
  const ui::CssRect play{0, 20, 900, 500};
  const ui::InterfaceLayer* flash = underMenu(playWindow(text, play));
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->surface, nullptr);
  EXPECT_FLOAT_EQ(flash->opacity, 0.6f);
  EXPECT_DOUBLE_EQ(flash->place.y, 20);
  EXPECT_DOUBLE_EQ(flash->place.h, 500);
  const float a = 0.25f;
  EXPECT_FLOAT_EQ(flash->colour[0], 224 / 255.f * a);
  EXPECT_FLOAT_EQ(flash->colour[1], 169 / 255.f * a);
  EXPECT_FLOAT_EQ(flash->colour[2], 63 / 255.f * a);
  EXPECT_FLOAT_EQ(flash->colour[3], a);
}

TEST_F(PlayLayers, TheCrosshairsBarsSitWhereTheyAreDrawn) {
  // A plus 14 px square centred in the play area: a 2 px bar down its middle at x = 6, one across at y = 6.
  const ui::CssRect plays[] = {kPlay, {0, 30, 1001, 601}, {0, 0, 640, 360}};
  for (const ui::CssRect& play : plays) {
    const ui::PaintContext ctx = playWindow(text, play);
    const Window win(ctx, paint(ctx));
    // Boxes snap to the nearest device pixel, halves going down and right.
    const int left = int(std::floor(play.x + play.w / 2 - 7 + 0.5)),
              top = int(std::floor(play.y + play.h / 2 - 7 + 0.5));
    // The scan reaches 2 px beyond the plus on each side, so stray ink around it fails too.
    for (int y = top - 2; y < top + 16; ++y)
      for (int x = left - 2; x < left + 16; ++x) {
        const bool down = x >= left + 6 && x < left + 8 && y >= top && y < top + 14;
        const bool across = y >= top + 6 && y < top + 8 && x >= left && x < left + 14;
        // One bar has alpha 0.75; where the two bars cross they compose to 1 − 0.25 * 0.25 =
        // 0.9375.
        const double alpha = down && across ? 1 - 0.25 * 0.25 : down || across ? 0.75 : 0;
        const Rgba p = win.at(x, y);
        ASSERT_NEAR(p.a / 255, alpha, 1 / 255.0) << play.w << "x" << play.h << " at " << x << "," << y;
        if (alpha > 0) {
          // The alpha is replaced with 255, so near's opacity test passes and only the colour is
          // compared.
          ASSERT_TRUE(isColour({p.r, p.g, p.b, 255}, kBone, 1.5));
        }
      }
  }
}

TEST_F(PlayLayers, TheMessageIsABrassLine14pxDownCentredOverAHardShadow) {
  g.hud.msg = "Nivel 1: La cripta";
  const ui::PaintContext ctx = playWindow(text);
  const Window win(ctx, paint(ctx));
  const ui::ShapedLine line = text.shape({ui::FontFamily::Silkscreen, 400, 15}, g.hud.msg, 1);
  // The line's top is 14 px down, so the baseline is 14 plus the line's normal baseline, and the
  // capitals' ink ends on its truncated value.
  const double baseline = 14 + line.normalBaseline;
  const auto ink = win.bounds(0, 0, 1400, 100, colour(kBrass, 40));
  EXPECT_EQ(ink[3], int(baseline)) << "capitals stand on the baseline";
  // The cap height is 15 * 5 / 8 = 9.375 px.
  EXPECT_NEAR(ink[3] - ink[1], 15 * 5 / 8.0, 1);
  EXPECT_NEAR((ink[0] + ink[2]) / 2.0, 700, 1);
  // The shadow is taken as opaque pixels whose channels sum under 6, which separates it from the
  // transparent window.
  const auto shade = win.bounds(0, 0, 1400, 100, [](const Rgba& p) { return p.a > 250 && p.r + p.g + p.b < 6; });
  EXPECT_NEAR(shade[2], ink[2] + 2, 1);
  EXPECT_EQ(shade[3], ink[3] + 2);
}

TEST_F(PlayLayers, ALongMessageWrapsAtSpacesInsideItsSidePadding) {
  g.hud.msg = "Nivel 5: La fortaleza del Señor de la Guerra";
  const double width = text.shape({ui::FontFamily::Silkscreen, 400, 15}, g.hud.msg, 1).width;
  struct Case {
    double play;
    int lines;
  };
  // The line's width plus 24 px, 12 on each side, is the narrowest play area that keeps one line;
  // a pixel less wraps it.
  for (const Case c : {Case{std::ceil(width) + 24, 1}, Case{std::ceil(width) + 23, 2}, Case{360, 2}}) {
    const ui::PaintContext ctx = playWindow(text, {0, 0, c.play, 600});
    const Window win(ctx, paint(ctx));
    // Lines of ink, an accent's gap above its letter not counting as one.
    int bands = 0, blank = 99;
    for (int y = 0; y < 120; ++y) {
      const bool row = win.count(0, y, win.width(), y + 1, colour(kBrass, 40)) > 0;
      bands += row && blank > 3;
      blank = row ? 0 : blank + 1;
    }
    EXPECT_EQ(bands, c.lines) << c.play;
    // The 12 px strips at both sides stay free of the message's ink.
    EXPECT_EQ(win.count(0, 0, 12, 120, colour(kBrass, 40)), 0) << c.play;
    EXPECT_EQ(win.count(int(c.play) - 12, 0, int(c.play), 120, colour(kBrass, 40)), 0) << c.play;
  }
}

// The boss bar at 1400 px: 440 px wide from x = 480; its track's 2 px border leaves 436 px.
struct BossTrack {
  double left, inner; // the fill's left edge and its full width, px
  int row;            // a row through the fill's middle
};

// At 1400 the track is 440 wide, so left = 480 + 2 = 482 and inner = 436; at 500 it is 0.72 * 500
// = 360, so left = 72 and inner = 356. The middle row lies 46 px plus the name's line height plus
// 3 + 2 + 5 px down, five rows under the fill's top.
BossTrack bossTrack(ui::TextEngine& text, double playW) {
  const double w = std::min(440.0, 0.72 * playW),
               name = text.shape({ui::FontFamily::Silkscreen, 400, 12}, "Señor", 1).normalLineHeight;
  return {(playW - w) / 2 + 2, w - 4, int(46 + name + 3 + 2 + 5)};
}

Rgba mix(uint32_t from, uint32_t to, double t) {
  // Straight per-channel interpolation at full alpha. For example, t = 0.5 from 0x6ab84a to
  // 0x2a6a1a gives red (106 + 42) / 2 = 74.
  auto channel = [&](int shift) { return ((from >> shift) & 0xff) * (1 - t) + ((to >> shift) & 0xff) * t; };
  return {channel(16), channel(8), channel(0), 255};
}

// Where the green ends along the fill's middle row.
int fillEnd(const Window& win, const BossTrack& t) {
  // Walks right while green leads red by more than 30 and returns the first pixel that fails, so
  // an empty fill returns int(left).
  int x = int(t.left);
  while (x < win.width() && win.at(x, t.row).g > win.at(x, t.row).r + 30) ++x;
  return x;
}

TEST_F(PlayLayers, TheBossBarIsANamedTrackHoldingItsFill) {
  g.hud.bossOn = true;
  struct Case {
    double play, fill;
  };
  for (const Case c : {Case{1400, 60}, Case{1400, 100}, Case{500, 35}, Case{500, 0}}) {
    g.hud.bossFill = c.fill;
    ui::PlayLayersPainter fresh; // a bar that appears shows its width at once
    const ui::PaintContext ctx = playWindow(text, {0, 0, c.play, 600});
    std::vector<ui::InterfaceLayer> out;
    fresh.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, out);
    const Window win(ctx, out);
    const BossTrack t = bossTrack(text, c.play);
    SCOPED_TRACE(std::to_string(int(c.play)) + " at " + std::to_string(int(c.fill)) + " %");
    // Tolerance 0.52 allows for the fill's end being rounded to a device pixel.
    EXPECT_NEAR(fillEnd(win, t), t.left + t.inner * c.fill / 100, 0.52);
    const int right = int(std::lround(t.left + t.inner));
    // A fill under 99 % leaves the track's empty colour showing at its right end.
    if (c.fill < 99) {
      EXPECT_TRUE(isColour(win.at(right - 1, t.row), 0x140604));
    }
    // Past the fill's full width come two black border pixels, one ring pixel and then transparent
    // window; the ring also shows 3 px left of the fill.
    EXPECT_TRUE(isColour(win.at(right, t.row), 0x000000));
    EXPECT_TRUE(isColour(win.at(right + 1, t.row), 0x000000));
    EXPECT_TRUE(isColour(win.at(right + 2, t.row), 0x8a6a2a)) << "the ring";
    EXPECT_EQ(win.at(right + 3, t.row).a, 0);
    EXPECT_TRUE(isColour(win.at(int(t.left) - 3, t.row), 0x8a6a2a));
    if (c.fill > 0) {
      // The fill's gradient down its 11 rows, sampled at the pixels' centres.
      const int top = t.row - 5, x = int(t.left) + 1;
      for (int y = top; y < top + 11; ++y) {
        // at is the pixel centre's fraction down the 11 rows; the gradient's middle stop lies at
        // 0.6.
        const double at = (y + 0.5 - top) / 11;
        const Rgba want = at < 0.6 ? mix(0x6ab84a, 0x2a6a1a, at / 0.6) : mix(0x2a6a1a, 0x1a4a10, (at - 0.6) / 0.4);
        const Rgba got = win.at(x, y);
        EXPECT_NEAR(got.r, want.r, 1.5) << y - top;
        EXPECT_NEAR(got.g, want.g, 1.5) << y - top;
        EXPECT_NEAR(got.b, want.b, 1.5) << y - top;
      }
      EXPECT_TRUE(isColour(win.at(x, top - 1), 0x000000)) << "the border above";
      EXPECT_TRUE(isColour(win.at(x, top + 11), 0x000000)) << "the border below";
    }
    // The name, centred over the track in bone with a black shadow.
    const auto name = win.bounds(0, 40, int(c.play), t.row - 7, colour(kBone, 40));
    EXPECT_NEAR((name[0] + name[2]) / 2.0, c.play / 2, 1);
    EXPECT_EQ(name[3], 46 + int(text.shape({ui::FontFamily::Silkscreen, 400, 12}, "Señor", 1).normalBaseline))
        << "capitals on the line's baseline";
  }
}

TEST_F(PlayLayers, AMessageWrappedAtANarrowWidthPushesTheBossBarBelowIt) {
  g.hud.bossOn = true;
  g.hud.msg = "El Señor de la Guerra desenvaina su espada";
  const ui::ShapedLine name = text.shape({ui::FontFamily::Silkscreen, 400, 12}, "Señor", 1);
  const double line = text.shape({ui::FontFamily::Silkscreen, 400, 15}, g.hud.msg, 1).normalLineHeight;
  struct Case {
    double play;
    int lines; // of the message
  };
  for (const Case c : {Case{1400, 1}, Case{360, 2}, Case{320, 2}, Case{200, 4}}) {
    const ui::PaintContext ctx = playWindow(text, {0, 0, c.play, 600});
    const Window win(ctx, paint(ctx));
    SCOPED_TRACE(c.play);
    const auto message = win.bounds(0, 0, int(c.play), 200, colour(kBrass, 40));
    const auto bar = win.bounds(0, 0, int(c.play), 200, colour(kBone, 40));
    // One line puts the name 46 px down; each further line of the message moves it one line lower.
    const double top = 46 + (c.lines - 1) * std::floor(line);
    EXPECT_EQ(bar[3], int(top + name.normalBaseline)) << "the name's capitals on its baseline";
    // The name's top must be more than 4 px below the message's last inked row.
    EXPECT_GT(bar[1], message[3] + 4) << "the name clear of the message's last line";
  }
}

// The first paint at 1000 ms shows 100 % at once. Each new target then eases over 120 ms from the
// width shown at the moment it was set, and when nothing moves the surface is not repainted.
TEST_F(PlayLayers, TheBossFillEasesToEachNewWidthOver120msThenHolds) {
  g.hud.bossOn = true;
  g.hud.bossFill = 100;
  const BossTrack t = bossTrack(text, 1400);
  auto endAt = [&](double ms) {
    const ui::PaintContext ctx = playWindow(text, kPlay, 1, ms);
    return fillEnd(Window(ctx, paint(ctx)), t);
  };
  // The boss bar is the last layer in the order the first PlayLayers test checks.
  auto revision = [&] { return layers.back().surface->revision(); };
  auto expectWidth = [&](double ms, double percent) {
    EXPECT_NEAR(endAt(ms), t.left + t.inner * percent / 100, 0.52) << ms << " ms";
  };
  // CSS's ease, cubic-bezier(0.25, 0.1, 0.25, 1), at a quarter, half and three quarters of the time.
  const double e25 = 0.408511, e50 = 0.802403, e75 = 0.960459;
  expectWidth(1000, 100);
  g.hud.bossFill = 60;
  expectWidth(2000, 100);
  // The new target was seen at 2000 ms, so 2030 is a quarter of the run: 100 − 40 * 0.408511 ≈
  // 83.66 %.
  expectWidth(2030, 100 - 40 * e25);
  expectWidth(2060, 100 - 40 * e50);
  expectWidth(2090, 100 - 40 * e75);
  expectWidth(2120, 60);
  const uint64_t settled = revision();
  expectWidth(2500, 60);
  EXPECT_EQ(revision(), settled) << "a bar standing still is not repainted";

  // A new width while one is running starts from the width shown then.
  g.hud.bossFill = 50;
  expectWidth(3000, 60);
  expectWidth(3060, 60 - 10 * e50);
  g.hud.bossFill = 20;
  // A target changed halfway through a run at 3060 ms restarts the run from 60 − 10 * 0.802403 ≈
  // 51.98 %, so that same instant shows no jump.
  const double shown = 60 - 10 * e50;
  expectWidth(3060, shown);
  expectWidth(3120, shown - (shown - 20) * e50);
  expectWidth(3180, 20);

  // Hidden, the bar runs nothing: it comes back at the width it was given meanwhile.
  g.hud.bossOn = false;
  // The fill changes at 4010 ms while the bar is hidden, so when it shows again at 4020 it stands
  // at 100 % with no easing.
  paint(playWindow(text, kPlay, 1, 4000));
  g.hud.bossFill = 100;
  paint(playWindow(text, kPlay, 1, 4010));
  g.hud.bossOn = true;
  expectWidth(4020, 100);
}

// Four layers with surfaces: hurt, crosshair, message and boss bar; no pickup layer appears, as
// pickOpacity is left unset.
TEST_F(PlayLayers, ASurfaceIsRepaintedOnlyWhenItsPixelsChange) {
  g.hud.hurtOpacity = 1;
  g.hud.msg = "Nivel 1: La cripta";
  g.hud.bossOn = true;
  g.hud.bossFill = 80;
  auto revisions = [&](const ui::PaintContext& ctx) {
    paint(ctx);
    std::vector<uint64_t> r;
    for (const ui::InterfaceLayer& l : layers) r.push_back(l.surface ? l.surface->revision() : 0);
    return r;
  };
  const std::vector<uint64_t> first = revisions(playWindow(text));
  ASSERT_EQ(first.size(), 4u);
  // A later time with the fill already at its target repaints nothing.
  EXPECT_EQ(revisions(playWindow(text, kPlay, 1, 5000)), first) << "time alone changes nothing";
  g.hud.hurtOpacity = 0.4;
  // Setting the fill to the same 80 counts as no change.
  g.hud.bossFill = 80;
  EXPECT_EQ(revisions(playWindow(text, kPlay, 1, 5000)), first);
  g.hud.msg = "Nivel 2: El almacén";
  std::vector<uint64_t> next = revisions(playWindow(text, kPlay, 1, 5000));
  EXPECT_EQ(next[0], first[0]);
  EXPECT_EQ(next[1], first[1]);
  EXPECT_GT(next[2], first[2]) << "the message";
  EXPECT_EQ(next[3], first[3]);
  next = revisions(playWindow(text, kPlay, 2, 5000));
  // A new scale repaints every surface, each at the new density.
  for (size_t i = 0; i < next.size(); ++i) EXPECT_GT(next[i], first[i]) << "a new density repaints layer " << i;
}

// --- the touch controls -------------------------------------------------------------------

class TouchControls : public Painting {
protected:
  // The same arrangement as PlayLayers: game exists before g binds to it, and one painter is kept
  // for the whole test.
  std::unique_ptr<sim::Game> game = std::make_unique<sim::Game>();
  sim::Game& g = *game;
  ui::TouchControlsPainter painter;
  std::vector<ui::InterfaceLayer> layers;
};

TEST_F(TouchControls, ShowOnlyOnTouchDevicesWhileNoMenuIsOpen) {
  struct Case {
    bool touch, menu;
    size_t layers;
  };
  // Four layers on a touch device with no menu open, and none otherwise.
  for (const Case c : {Case{false, false, 0}, Case{true, false, 4}, Case{true, true, 0}, Case{false, true, 0}}) {
    g.menu.open = c.menu;
    layers.clear();
    painter.paint(windowOf(text, 1400, 800, 1, c.touch), ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
    EXPECT_EQ(layers.size(), c.layers) << c.touch << c.menu;
  }
}

TEST_F(TouchControls, SitFromThePlayAreasCorners) {
  const ui::PaintContext ctx = windowOf(text, 1400, 800, 1, true);
  const double right = ctx.playArea.w, bottom = ctx.playArea.h;
  // The knob can travel the stick's 55 px radius less its own 20 px radius, so 35 reaches the
  // edge.
  g.input.knobX = 35; // the stick pushed fully right
  painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
  const Window win(ctx, layers);
  // The stick: 110 px inside a 2 px border, 22 px from the left and the bottom.
  const double sx = 22 + 57, sy = bottom - 22 - 57;
  // Floors a CSS point to the device pixel that holds it, scale 1 here.
  auto alphaAt = [&](double x, double y) { return win.at(int(std::floor(x)), int(std::floor(y))).a / 255; };
  EXPECT_NEAR(alphaAt(sx - 30, sy), 0.2, 0.01) << "the stick's fill";
  // The rim at 0.25 over the fill at 0.2 gives 0.25 + 0.2 * 0.75 = 0.4.
  EXPECT_NEAR(alphaAt(sx - 56, sy), 0.25 + 0.2 * 0.75, 0.01) << "its rim over the fill";
  EXPECT_EQ(alphaAt(sx - 58, sy), 0);
  EXPECT_EQ(alphaAt(sx, sy + 58), 0);
  // The knob: 40 px, from the middle of the stick moved 35 px right.
  EXPECT_NEAR(alphaAt(sx + 35, sy), 1 - 0.5 * 0.8, 0.01);
  EXPECT_NEAR(alphaAt(sx + 35 + 19, sy), 1 - 0.5 * 0.8, 0.01);
  EXPECT_NEAR(alphaAt(sx + 35 - 19, sy), 1 - 0.5 * 0.8, 0.01);
  // 21 px left of the knob's centre is past its 20 px radius.
  EXPECT_NEAR(alphaAt(sx + 35 - 21, sy), 0.2, 0.01) << "the stick shows left of the moved knob";
  EXPECT_NEAR(alphaAt(sx, sy - 10), 0.2, 0.01);

  // The buttons, their size taking in the border: fire 84 px, 20 from the right and 26 from
  // the bottom; the weapon button 56 px, 34 and 124 px in.
  struct Button {
    double size, right, bottom;
  };
  for (const Button b : {Button{84, 20, 26}, Button{56, 34, 124}}) {
    // The buttons' centres are placed from the play area's right and bottom edges.
    const double r = b.size / 2, cx = right - b.right - r, cy = bottom - b.bottom - r;
    SCOPED_TRACE(b.size);
    // The rim at 0.35 over the fill at 0.55 gives 0.35 + 0.55 * 0.65 = 0.7075.
    EXPECT_NEAR(alphaAt(cx - r + 1, cy), 0.35 + 0.55 * 0.65, 0.01) << "the rim";
    EXPECT_NEAR(alphaAt(cx - r + 3, cy), 0.55, 0.01) << "the fill";
    EXPECT_EQ(alphaAt(cx - r - 1, cy), 0);
    EXPECT_EQ(alphaAt(cx, cy + r + 1), 0);
    EXPECT_EQ(alphaAt(cx + r + 1, cy), 0);
    // The label, centred in bone.
    const auto ink = win.bounds(int(cx - r), int(cy - r), int(cx + r), int(cy + r), colour(kBone, 30));
    EXPECT_NEAR((ink[0] + ink[2]) / 2.0, cx, 1);
    EXPECT_NEAR((ink[1] + ink[3]) / 2.0, cy, 2);
  }
}

TEST_F(TouchControls, TheKnobMovesWithoutARepaint) {
  const ui::PaintContext ctx = windowOf(text, 1400, 800, 1, true);
  painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
  std::vector<uint64_t> before;
  for (const ui::InterfaceLayer& l : layers) before.push_back(l.surface->revision());
  // layers[1] is the knob; moving it shifts only its place, by knobX CSS px, and no surface's
  // revision changes.
  const double restX = layers[1].place.x;
  g.input.knobX = -20;
  g.input.knobY = 12;
  layers.clear();
  painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
  for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i].surface->revision(), before[i]) << i;
  EXPECT_DOUBLE_EQ(layers[1].place.x, restX - 20);
}

} // namespace
