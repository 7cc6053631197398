// The HUD bar: its height and place along the window's foot, the striped plate and the sunken
// slots, the numbers and the arsenal's cells, and what makes it repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/hud_draw_fixture.h"
#include "ui/draw/hud_bar.h"
#include "ui/draw/layer.h"
#include "ui/hud.h"
#include "ui/hud_bar_metrics.h"

namespace {

// Colours are packed 0xRRGGBB, the way the sum lambda below unpacks them. kBlood marks low
// numbers, and kPit is the dark end that a digit on a brass cell is measured against.
constexpr uint32_t kBlood = 0xb3261e, kPit = 0x120a07;
constexpr uint32_t kSlotDark = 0x0b0604, kSlotLight = 0x5a3e2e, kSlotFill = 0x1a100c;
constexpr uint32_t kCellText = 0x4a3a2e, kCellFill = 0x0e0806, kCellBorder = 0x2a1d16;

// The HUD as a level shows it: the pistol in hand and the shotgun owned.
ui::Hud hudInPlay() {
  // Only two arsenal cells are set here; the arsenal test replaces them with seven.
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
  const double share[] = {1, 1, 1.7, 1};
  // The shares sum to 4.7, so fr is one share's width. At 1400 px, fr = 1383 / 4.7 ≈ 294.26, which
  // gives slots 4 to 298.3, 301.3 to 595.5, 598.5 to 1098.7 and 1101.7 to 1396. The last ends 4 px
  // short of the right edge.
  const double fr = (windowW - 2 * 4 - 3 * 3) / 4.7;
  double x = 4;
  for (int i = 0; i < slot; ++i) x += share[i] * fr + 3;
  return {x, x + share[slot] * fr};
}

class HudBar : public Painting {
protected:
  ui::HudBarPainter painter;
  std::vector<ui::InterfaceLayer> layers;

  // Paints the bar and composes it; the bar's top in device px.
  std::unique_ptr<Window> paint(const ui::PaintContext& ctx, const ui::Hud& hud, int* top = nullptr) {
    // Cleared first so that the single-layer check and layers[0] see only this paint's output.
    layers.clear();
    painter.paint(ctx, hud, layers);
    EXPECT_EQ(layers.size(), 1u);
    // place is in CSS px. Scaling and rounding it gives the device row where the bar starts, which
    // the tests use as their vertical origin.
    if (top) *top = int(std::lround(layers[0].place.y * ctx.scale));
    return std::make_unique<Window>(ctx, layers);
  }
};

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
    // Only the label's line height is shaped, since line-height normal depends on the font's
    // metrics at that density. The sizes drop from 30 and 11 to 22 and 9 between 521 and 520 px
    // wide.
    const double label = text.shape({ui::FontFamily::Silkscreen, 400, c.label}, "Salud", c.scale).normalLineHeight;
    EXPECT_DOUBLE_EQ(ui::hudBarHeight(c.width, c.scale), 4 + 8 + 4 + 8 + c.number + 4 + label)
        << c.width << " @" << c.scale;
  }
}

TEST_F(HudBar, SitsFullWidthAtTheBottomOfTheWindow) {
  for (double scale : {1.0, 2.0}) {
    const ui::PaintContext ctx = windowOf(text, 1400, 800, scale);
    paint(ctx, hudInPlay());
    const double h = ui::hudBarHeight(1400, scale);
    EXPECT_DOUBLE_EQ(layers[0].place.x, 0);
    EXPECT_DOUBLE_EQ(layers[0].place.w, 1400);
    // The top may be off by up to half a device pixel because it is snapped to a device row. The
    // bottom lands exactly on the window's 800.
    EXPECT_NEAR(layers[0].place.y, 800 - h, 0.5 / scale);
    EXPECT_DOUBLE_EQ(layers[0].place.y + layers[0].place.h, 800);
  }
}

TEST_F(HudBar, ThePlateIsStripedOverAVerticalGradientUnderItsTopBorder) {
  const ui::PaintContext ctx = windowOf(text, 1400, 300);
  int top = 0;
  const auto win = paint(ctx, hudInPlay(), &top);
  const double h = ui::hudBarHeight(1400, 1);
  for (int y = top; y < top + 4; ++y) EXPECT_TRUE(isColour(win->at(100, y), 0x4a3326)) << y;
  // The padding rows above and below the slots show the plate itself.
  const int bottom = int(std::lround(top + h));
  for (int y : {top + 4, top + 7, bottom - 4, bottom - 1}) {
    // t runs over the plate below the 4 px border, sampled at the pixel's centre. At row top + 4,
    // t = 0.5 / (h - 4), so the colour is nearly #3a271d, and it darkens toward #1e140f at the
    // foot.
    const double t = (y + 0.5 - (top + 4)) / (h - 4);
    auto plate = [&](double from, double to) { return from + (to - from) * t; };
    const double r = plate(0x3a, 0x1e), g = plate(0x27, 0x14), b = plate(0x1d, 0x0f);
    // The columns straddle stripe edges anchored at x = 0. Columns 0, 1, 7, 8, 700, 701, 1393 and
    // 1394 fall in dark stripes, where x % 7 is 0 or 1; the columns 2, 6, 702, 706 and 1395 beside
    // them show plain plate.
    for (int x : {0, 1, 2, 6, 7, 8, 700, 701, 702, 706, 1393, 1394, 1395}) {
      const double k = x % 7 < 2 ? 0.82 : 1; // black at 18 % for 2 px in every 7
      const Rgba p = win->at(x, y);
      EXPECT_NEAR(p.r, r * k, 1.5) << x << "," << y;
      EXPECT_NEAR(p.g, g * k, 1.5) << x << "," << y;
      EXPECT_NEAR(p.b, b * k, 1.5) << x << "," << y;
    }
  }
}

TEST_F(HudBar, SlotsSitWhereTheGridPutsThemAndLookSunken) {
  for (double width : {1400.0, 500.0}) {
    const ui::PaintContext ctx = windowOf(text, width, 300);
    int top = 0;
    const auto win = paint(ctx, hudInPlay(), &top);
    const int bottom = win->height();
    // Slots start below the 4 px border and 4 px padding and end 4 px above the bar's foot, so mid
    // is a row that crosses every slot.
    const int mid = (top + bottom) / 2, slotTop = top + 8, slotBottom = bottom - 4;
    for (int i = 0; i < 4; ++i) {
      const auto [from, to] = slotSpan(width, i);
      const int x0 = int(std::lround(from)), x1 = int(std::lround(to));
      // Each side is 2 px: dark on the left and top, light on the right and bottom, with the fill
      // between. The columns just outside show neither colour.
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
      // On each diagonal corner, the single split pixel blends the two side colours, so it is
      // matched loosely rather than exactly.
      const uint32_t half = 0x32221a; // halfway between #0b0604 and #5a3e2e
      EXPECT_TRUE(isColour(win->at(x1 - 2, slotTop), kSlotDark)) << "top right corner";
      EXPECT_TRUE(isColour(win->at(x1 - 1, slotTop), half, 3)) << "top right corner";
      EXPECT_TRUE(isColour(win->at(x1 - 1, slotTop + 1), kSlotLight)) << "top right corner";
      EXPECT_TRUE(isColour(win->at(x0, slotBottom - 2), kSlotDark)) << "bottom left corner";
      EXPECT_TRUE(isColour(win->at(x0, slotBottom - 1), half, 3)) << "bottom left corner";
      EXPECT_TRUE(isColour(win->at(x0 + 1, slotBottom - 1), kSlotLight)) << "bottom left corner";
    }
  }
}

// The colour follows the hpLow and ammoLow flags, not the text. 25 is flagged low and 26 is not,
// while ∞ without the flag stays brass and 0 with it turns blood.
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
    // Number rows start 14 px down: the 4 px border, 4 px padding, the slot's 2 px border and its
    // 4 px padding. Slot 2, the arsenal, is skipped, and slot 3 is never low.
    const int numberTop = top + 14, numberBottom = numberTop + 30;
    const std::pair<int, bool> slots[] = {{0, c.hpLow}, {1, c.ammoLow}, {3, false}};
    for (auto [slot, low] : slots) {
      const auto [from, to] = slotSpan(1400, slot);
      // Inset by 4 px so the slot's borders are not counted.
      const int x0 = int(from) + 4, x1 = int(to) - 4;
      const int shown = win->count(x0, numberTop, x1, numberBottom, colour(low ? kBlood : kBrass));
      const int other = win->count(x0, numberTop, x1, numberBottom, colour(low ? kBrass : kBlood));
      EXPECT_GT(shown, 20) << c.hp << " slot " << slot;
      EXPECT_EQ(other, 0) << c.hp << " slot " << slot;
      // The shadow is the number again, 2 px right and down, in one flat colour.
      const auto ink = win->bounds(x0, numberTop, x1, numberBottom, colour(low ? kBlood : kBrass, 40));
      // bounds gives left, top, right and bottom. The shadow's search box reaches 2 px further
      // right and down to take in the shifted copy, and only the right and bottom edges are
      // compared.
      const auto shade = win->bounds(x0, numberTop, x1 + 2, numberBottom + 2, colour(0x3a1a08, 6));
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
      const auto ink = win->bounds(int(from), top + 8, int(to), win->height(), colour(kBrass, 40));
      // The ink's middle must lie within a pixel of the slot's middle, for the health and kills
      // slots at both widths.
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
    // ink[3] - ink[1] is the digits' height: 30 × 5 / 8 = 18.75 px above 520 px wide, and 22 × 5 /
    // 8 = 13.75 px at or below it.
    EXPECT_NEAR(ink[3] - ink[1], c.number * 5 / 8, 1) << c.width;
  }
}

TEST_F(HudBar, ArsenalCellsShowWhatIsOwnedAndInHand) {
  // Each cell 19 x 22 px inside its 1 px border, 3 px apart, the row centred in the slot.
  struct Look {
    double width, cellW, cellH;
  };
  for (const Look look : {Look{1400, 19, 22}, Look{500, 13, 17}}) {
    ui::Hud hud = hudInPlay();
    using enum ui::ArsenalCell;
    hud.arsenal = {own, empty, cur, own, empty, empty, own};
    int top = 0;
    const auto win = paint(windowOf(text, look.width, 300), hud, &top);
    const auto [from, to] = slotSpan(look.width, 2);
    // At 1400 px each outer cell is 21 px wide, so the row is 7 × 21 + 6 × 3 = 165 px. It is
    // centred on the arsenal slot's middle, about 848.6, so the first cell starts near 766.1.
    const double outerW = look.cellW + 2, row = 7 * outerW + 6 * 3;
    const double left = (from + to) / 2 - row / 2;
    // Cells share the numbers' top row, top + 14, and are cellH plus their two border rows tall.
    const int y0 = top + 14, y1 = y0 + int(look.cellH) + 2;
    for (int i = 0; i < 7; ++i) {
      const int x0 = int(std::lround(left + i * (outerW + 3))), x1 = int(std::lround(left + i * (outerW + 3) + outerW));
      const bool cur = hud.arsenal[size_t(i)] == ui::ArsenalCell::cur,
                 own = hud.arsenal[size_t(i)] != ui::ArsenalCell::empty;
      SCOPED_TRACE(std::to_string(int(look.width)) + " cell " + std::to_string(i + 1));
      // The columns just outside a cell show the slot's fill. The cell in hand has a brass border
      // and fill; the others have kCellBorder around kCellFill.
      EXPECT_TRUE(isColour(win->at(x0 - 1, y0 + 5), kSlotFill));
      EXPECT_TRUE(isColour(win->at(x0, y0 + 5), cur ? kBrass : kCellBorder));
      EXPECT_TRUE(isColour(win->at(x1 - 1, y1 - 1), cur ? kBrass : kCellBorder));
      EXPECT_TRUE(isColour(win->at(x0 + 1, y0 + 1), cur ? kBrass : kCellFill));
      EXPECT_TRUE(isColour(win->at(x1, y0 + 5), kSlotFill));
      // The digit's strongest ink: bone, the dim brown, or the dark of the page on brass.
      double lightest = 0, darkest = 3 * 255;
      // Scans the cell's inside for its lightest and darkest channel sums. The digit must reach at
      // least 60 % of the way from its background toward its ink colour.
      for (int y = y0 + 1; y < y1 - 1; ++y)
        for (int x = x0 + 1; x < x1 - 1; ++x) {
          const Rgba p = win->at(x, y);
          lightest = std::max(lightest, p.r + p.g + p.b), darkest = std::min(darkest, p.r + p.g + p.b);
        }
      auto sum = [](uint32_t hex) { return double((hex >> 16) + ((hex >> 8) & 0xff) + (hex & 0xff)); };
      // On brass the digit is dark, so the darkest pixel is tested. An empty cell's digit must
      // also stay at kCellText, within 3, so it is not bone.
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

// Each case starts from a fresh painter, paints, changes one input and paints again; the surface's
// revision moves only if the bar was redrawn. The hurt vignette, the message and the window's
// height leave it unchanged.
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
    const uint64_t before = out[0].surface->revision();
    c.change(ctx, hud);
    out.clear();
    bar.paint(ctx, hud, out);
    EXPECT_EQ(out[0].surface->revision() != before, c.repaints) << c.what;
    // Even without a repaint, the bar's place follows a taller window, so its foot stays on the
    // window's bottom edge.
    EXPECT_DOUBLE_EQ(out[0].place.y + out[0].place.h, ctx.windowH) << c.what;
  }
}

} // namespace
