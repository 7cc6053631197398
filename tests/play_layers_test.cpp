// The play area's layers: the hurt vignette, the pickup flash, the crosshair, the message and the
// boss bar, in their order, what an open menu leaves of them and when each is repainted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/game.h"
#include "tests/hud_draw_fixture.h"
#include "ui/draw/layer.h"
#include "ui/draw/play_layers.h"

namespace {

class PlayLayers : public Painting {
protected:
  std::unique_ptr<sim::Game> game = std::make_unique<sim::Game>();
  sim::Game& g = *game;
  ui::PlayLayersPainter painter;
  std::vector<ui::InterfaceLayer> layers;

  const std::vector<ui::InterfaceLayer>& paint(const ui::PaintContext& ctx) {
    layers.clear();
    painter.paint(ctx, ui::InterfaceFrame{g.hud, g.menu, g.input}, layers);
    return layers;
  }
  // The one layer shown under an open menu, which hides all but the hurt and pickup layers.
  const ui::InterfaceLayer* underMenu(const ui::PaintContext& ctx) {
    g.menu.open = true;
    paint(ctx);
    EXPECT_EQ(layers.size(), 1u);
    return layers.empty() ? nullptr : &layers[0];
  }
};

constexpr ui::CssRect kPlay{0, 0, 1400, 728};

ui::PaintContext playWindow(ui::TextEngine& text, ui::CssRect play = kPlay, double scale = 1, double nowMs = 0) {
  return {text, play.w, play.y + play.h + 72, scale, play, false, nowMs};
}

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

// What shows: the layers listed at some opacity.
std::vector<ui::InterfaceLayer> shown(const std::vector<ui::InterfaceLayer>& layers) {
  std::vector<ui::InterfaceLayer> s;
  for (const ui::InterfaceLayer& l : layers)
    if (l.opacity > 0) s.push_back(l);
  return s;
}

TEST_F(PlayLayers, NothingButTheCrosshairAtRest) {
  const std::vector<ui::InterfaceLayer> at = shown(paint(playWindow(text)));
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0].place.x + at[0].place.w / 2, 700, 1);
}

// Painted ahead: the first hit neither paints the vignette nor sends it to the GPU, which has had
// it, listed at no opacity, since it was painted.
TEST_F(PlayLayers, TheVignetteIsReadyBeforeTheFirstHit) {
  paint(playWindow(text));
  paint(playWindow(text));
  painter.settle();
  paint(playWindow(text));
  ASSERT_EQ(layers.size(), 2u) << "the vignette unseen, and the crosshair";
  EXPECT_EQ(layers[0].opacity, 0);
  EXPECT_EQ(layers[0].place.w, 1400);
  const ui::Surface* vignette = layers[0].surface;
  const uint64_t revision = vignette->revision();
  g.hud.hurtOpacity = 0.7;
  paint(playWindow(text));
  EXPECT_EQ(layers[0].surface, vignette);
  EXPECT_EQ(layers[0].surface->revision(), revision) << "not painted again";
  EXPECT_FLOAT_EQ(layers[0].opacity, 0.7f);
}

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
    const double t = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
    const Rgba px = win.at(x, y);
    EXPECT_NEAR(px.a / 255, 0.85 * std::clamp((t - 0.3) / 0.7, 0.0, 1.0), 1.5 / 255) << p.t;
    if (px.a > 40) {
      EXPECT_NEAR(px.r, 179, 2) << p.t;
      EXPECT_NEAR(px.g, 38, 2) << p.t;
      EXPECT_NEAR(px.b, 30, 2) << p.t;
    }
  }
  for (auto [x, y] : {std::pair{0, 0}, std::pair{1399, 0}, std::pair{0, 727}, std::pair{1399, 727}}) {
    const Rgba px = win.at(x, y);
    EXPECT_NEAR(px.a / 255, 0.85, 1.5 / 255);
    EXPECT_NEAR(px.r, 179, 1);
    EXPECT_NEAR(px.g, 38, 1);
    EXPECT_NEAR(px.b, 30, 1);
  }
}

// The renderer keeps the vignette alone once it has it: its pixels, let go, are not painted again
// for the same size, only for a new one.
TEST_F(PlayLayers, TheVignetteIsPaintedOnceForASizeAndShownAtTheHurtStrength) {
  g.hud.hurtOpacity = 1;
  const ui::InterfaceLayer first = *underMenu(playWindow(text));
  const uint64_t revision = first.surface->revision();
  EXPECT_TRUE(first.surface->kept());
  first.surface->release();
  EXPECT_EQ(first.surface->surface(), nullptr);
  g.hud.hurtOpacity = 0.3;
  EXPECT_FLOAT_EQ(underMenu(playWindow(text))->opacity, 0.3f);
  EXPECT_EQ(layers[0].surface->revision(), revision);
  EXPECT_EQ(layers[0].surface->surface(), nullptr) << "not painted again";
  EXPECT_EQ(layers[0].surface->width(), 1400);
  g.hud.hurtOpacity = 0;
  EXPECT_TRUE(shown(paint(playWindow(text))).empty());
  g.hud.hurtOpacity = 0.6;
  underMenu(playWindow(text, {0, 0, 1000, 600}));
  EXPECT_GT(layers[0].surface->revision(), revision);
  EXPECT_EQ(layers[0].surface->width(), 1000);
  ASSERT_NE(layers[0].surface->surface(), nullptr) << "painted afresh";
  EXPECT_NEAR(Window(playWindow(text, {0, 0, 1000, 600}), layers).at(0, 0).a / 255, 0.85 * 0.6, 1.5 / 255)
      << "a red corner, at the hurt strength";
}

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
    for (int y = top - 2; y < top + 16; ++y)
      for (int x = left - 2; x < left + 16; ++x) {
        const bool down = x >= left + 6 && x < left + 8 && y >= top && y < top + 14;
        const bool across = y >= top + 6 && y < top + 8 && x >= left && x < left + 14;
        const double alpha = down && across ? 1 - 0.25 * 0.25 : down || across ? 0.75 : 0;
        const Rgba p = win.at(x, y);
        ASSERT_NEAR(p.a / 255, alpha, 1 / 255.0) << play.w << "x" << play.h << " at " << x << "," << y;
        if (alpha > 0) {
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
  const double baseline = 14 + line.normalBaseline;
  const auto ink = win.bounds(0, 0, 1400, 100, colour(kBrass, 40));
  EXPECT_EQ(ink[3], int(baseline)) << "capitals stand on the baseline";
  EXPECT_NEAR(ink[3] - ink[1], 15 * 5 / 8.0, 1);
  EXPECT_NEAR((ink[0] + ink[2]) / 2.0, 700, 1);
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
    EXPECT_EQ(win.count(0, 0, 12, 120, colour(kBrass, 40)), 0) << c.play;
    EXPECT_EQ(win.count(int(c.play) - 12, 0, int(c.play), 120, colour(kBrass, 40)), 0) << c.play;
  }
}

// The boss bar at 1400 px: 440 px wide from x = 480; its track's 2 px border leaves 436 px.
struct BossTrack {
  double left, inner; // the fill's left edge and its full width, px
  int row;            // a row through the fill's middle
};

BossTrack bossTrack(ui::TextEngine& text, double playW) {
  const double w = std::min(440.0, 0.72 * playW),
               name = text.shape({ui::FontFamily::Silkscreen, 400, 12}, "Señor", 1).normalLineHeight;
  return {(playW - w) / 2 + 2, w - 4, int(46 + name + 3 + 2 + 5)};
}

Rgba mix(uint32_t from, uint32_t to, double t) {
  auto channel = [&](int shift) { return ((from >> shift) & 0xff) * (1 - t) + ((to >> shift) & 0xff) * t; };
  return {channel(16), channel(8), channel(0), 255};
}

// Where the green ends along the fill's middle row.
int fillEnd(const Window& win, const BossTrack& t) {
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
    EXPECT_NEAR(fillEnd(win, t), t.left + t.inner * c.fill / 100, 0.52);
    const int right = int(std::lround(t.left + t.inner));
    if (c.fill < 99) {
      EXPECT_TRUE(isColour(win.at(right - 1, t.row), 0x140604));
    }
    EXPECT_TRUE(isColour(win.at(right, t.row), 0x000000));
    EXPECT_TRUE(isColour(win.at(right + 1, t.row), 0x000000));
    EXPECT_TRUE(isColour(win.at(right + 2, t.row), 0x8a6a2a)) << "the ring";
    EXPECT_EQ(win.at(right + 3, t.row).a, 0);
    EXPECT_TRUE(isColour(win.at(int(t.left) - 3, t.row), 0x8a6a2a));
    if (c.fill > 0) {
      // The fill's gradient down its 11 rows, sampled at the pixels' centres.
      const int top = t.row - 5, x = int(t.left) + 1;
      for (int y = top; y < top + 11; ++y) {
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
    EXPECT_GT(bar[1], message[3] + 4) << "the name clear of the message's last line";
  }
}

TEST_F(PlayLayers, TheBossFillEasesToEachNewWidthOver120msThenHolds) {
  g.hud.bossOn = true;
  g.hud.bossFill = 100;
  const BossTrack t = bossTrack(text, 1400);
  auto endAt = [&](double ms) {
    const ui::PaintContext ctx = playWindow(text, kPlay, 1, ms);
    return fillEnd(Window(ctx, paint(ctx)), t);
  };
  auto revision = [&] { return layers.back().surface->revision(); };
  auto expectWidth = [&](double ms, double percent) {
    EXPECT_NEAR(endAt(ms), t.left + t.inner * percent / 100, 0.52) << ms << " ms";
  };
  // CSS's ease, cubic-bezier(0.25, 0.1, 0.25, 1), at a quarter, half and three quarters of the time.
  const double e25 = 0.408511, e50 = 0.802403, e75 = 0.960459;
  expectWidth(1000, 100);
  g.hud.bossFill = 60;
  expectWidth(2000, 100);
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
  const double shown = 60 - 10 * e50;
  expectWidth(3060, shown);
  expectWidth(3120, shown - (shown - 20) * e50);
  expectWidth(3180, 20);

  // Hidden, the bar runs nothing: it comes back at the width it was given meanwhile.
  g.hud.bossOn = false;
  paint(playWindow(text, kPlay, 1, 4000));
  g.hud.bossFill = 100;
  paint(playWindow(text, kPlay, 1, 4010));
  g.hud.bossOn = true;
  expectWidth(4020, 100);
}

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
  EXPECT_EQ(revisions(playWindow(text, kPlay, 1, 5000)), first) << "time alone changes nothing";
  g.hud.hurtOpacity = 0.4;
  g.hud.bossFill = 80;
  EXPECT_EQ(revisions(playWindow(text, kPlay, 1, 5000)), first);
  g.hud.msg = "Nivel 2: El almacén";
  std::vector<uint64_t> next = revisions(playWindow(text, kPlay, 1, 5000));
  EXPECT_EQ(next[0], first[0]);
  EXPECT_EQ(next[1], first[1]);
  EXPECT_GT(next[2], first[2]) << "the message";
  EXPECT_EQ(next[3], first[3]);
  next = revisions(playWindow(text, kPlay, 2, 5000));
  for (size_t i = 0; i < next.size(); ++i) EXPECT_GT(next[i], first[i]) << "a new density repaints layer " << i;
}

} // namespace
