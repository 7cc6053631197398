// The touch controls: shown only on touch screens while no menu is open, placed from the play
// area's corners, the knob following the stick without a repaint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/game.h"
#include "tests/hud_draw_fixture.h"
#include "ui/draw/layer.h"
#include "ui/draw/touch_controls.h"

namespace {

class TouchControls : public Painting {
protected:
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
  g.input.knobX = 35; // the stick pushed fully right
  painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
  const Window win(ctx, layers);
  // The stick: 110 px inside a 2 px border, 22 px from the left and the bottom.
  const double sx = 22 + 57, sy = bottom - 22 - 57;
  auto alphaAt = [&](double x, double y) { return win.at(int(std::floor(x)), int(std::floor(y))).a / 255; };
  EXPECT_NEAR(alphaAt(sx - 30, sy), 0.2, 0.01) << "the stick's fill";
  EXPECT_NEAR(alphaAt(sx - 56, sy), 0.25 + 0.2 * 0.75, 0.01) << "its rim over the fill";
  EXPECT_EQ(alphaAt(sx - 58, sy), 0);
  EXPECT_EQ(alphaAt(sx, sy + 58), 0);
  // The knob: 40 px, from the middle of the stick moved 35 px right.
  EXPECT_NEAR(alphaAt(sx + 35, sy), 1 - 0.5 * 0.8, 0.01);
  EXPECT_NEAR(alphaAt(sx + 35 + 19, sy), 1 - 0.5 * 0.8, 0.01);
  EXPECT_NEAR(alphaAt(sx + 35 - 19, sy), 1 - 0.5 * 0.8, 0.01);
  EXPECT_NEAR(alphaAt(sx + 35 - 21, sy), 0.2, 0.01) << "the stick shows left of the moved knob";
  EXPECT_NEAR(alphaAt(sx, sy - 10), 0.2, 0.01);

  // The buttons, their size taking in the border: fire 84 px, 20 from the right and 26 from
  // the bottom; the weapon button 56 px, 34 and 124 px in.
  struct Button {
    double size, right, bottom;
  };
  for (const Button b : {Button{84, 20, 26}, Button{56, 34, 124}}) {
    const double r = b.size / 2, cx = right - b.right - r, cy = bottom - b.bottom - r;
    SCOPED_TRACE(b.size);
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
  const double restX = layers[1].place.x;
  g.input.knobX = -20;
  g.input.knobY = 12;
  layers.clear();
  painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
  for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i].surface->revision(), before[i]) << i;
  EXPECT_DOUBLE_EQ(layers[1].place.x, restX - 20);
}

} // namespace
