/*
 * Tests gfx::Canvas and gfx::parseColor by drawing into small canvases and reading pixels back as
 * 0xRRGGBBAA words with straight alpha. The tests cover colour parsing, rectangle fills and
 * clipping, source-over and source-atop blending, radial gradients, the save/restore stack,
 * transforms, paths, arcs and strokes, image drawing, clearing, resizing and PNG round trips. Each
 * test builds its own canvases, so no state passes between tests. Where premultiplied storage
 * rounds, expectNear gives each channel a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gfx/canvas.h"

namespace {

// Red goes in the top byte, the layout g.pixel returns in these tests; rgba(1, 2, 3) is
// 0x010203ff.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r << 24 | g << 16 | b << 8 | a; }

void expectNear(uint32_t got, uint32_t want, int tol, const char* what) {
  // Each byte is checked from red at shift 24 down to alpha at 0, and a failure prints both whole
  // words in hex.
  for (int shift = 24; shift >= 0; shift -= 8)
    EXPECT_NEAR(int((got >> shift) & 255), int((want >> shift) & 255), tol)
        << what << ": got " << std::hex << got << " want " << want;
}

TEST(ParseColor, TheFormsThePaintersPass) {
  struct Case {
    const char* text;
    gfx::Rgba want;
  } cases[] = {
      {"#fff", {255, 255, 255, 1}},
      {"#e8dcc0", {232, 220, 192, 1}},
      {"#7A3218", {122, 50, 24, 1}},
      {"rgb(147,75,49)", {147, 75, 49, 1}},
      {"rgba(255,60,0,0)", {255, 60, 0, 0}},
      {"rgba(40,20,10,.5)", {40, 20, 10, 0.5}},
      {"rgba(255,255,255,0.45)", {255, 255, 255, 0.45}},
      {"rgba(0, 0, 0, 0.1333333333333)", {0, 0, 0, 0.1333333333333}},
  };
  for (const Case& c : cases) {
    auto got = gfx::parseColor(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_DOUBLE_EQ(got->r, c.want.r) << c.text;
    EXPECT_DOUBLE_EQ(got->g, c.want.g) << c.text;
    EXPECT_DOUBLE_EQ(got->b, c.want.b) << c.text;
    EXPECT_DOUBLE_EQ(got->a, c.want.a) << c.text;
  }
  // Each of these must parse to an empty result: too few hex digits, non-hex digits, a colour
  // name, too few components, a missing closing parenthesis and the empty string.
  for (const char* bad : {"#ff", "#ggg", "red", "rgb(1,2)", "rgba(1,2,3)", "rgb(1,2,3", ""})
    EXPECT_FALSE(gfx::parseColor(bad)) << bad;
}

TEST(Canvas, StartsTransparentAndIntegerRectanglesAreExact) {
  gfx::Canvas g(16, 16);
  EXPECT_EQ(g.pixel(0, 0), 0u);
  g.setFillStyle("#e0a93f");
  g.fillRect(3, 4, 5, 6);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Right and bottom edges are exclusive, so fillRect(3, 4, 5, 6) covers x 3..7 and y 4..9.
      const bool inside = x >= 3 && x < 8 && y >= 4 && y < 10;
      ASSERT_EQ(g.pixel(x, y), inside ? rgba(0xe0, 0xa9, 0x3f) : 0u) << x << "," << y;
    }
  // clipped at the edges
  g.setFillStyle("#010203");
  // Spanning -2..2, this rectangle keeps only pixels 0 and 1 on each axis after clipping.
  g.fillRect(-2, -2, 4, 4);
  EXPECT_EQ(g.pixel(1, 1), rgba(1, 2, 3));
  EXPECT_EQ(g.pixel(2, 2), 0u);
  // This rectangle spans 14..22 by 15..23, and clipping leaves x 14..15 on row 15.
  g.fillRect(14, 15, 9, 9);
  EXPECT_EQ(g.pixel(15, 15), rgba(1, 2, 3));
  EXPECT_EQ(g.pixel(13, 15), 0u);
}

TEST(Canvas, TranslucentFillsBlendSourceOver) {
  gfx::Canvas g(4, 4);
  g.setFillStyle("#2a120a");
  g.fillRect(0, 0, 4, 4);
  g.setFillStyle("rgba(40,20,10,.5)");
  g.fillRect(1, 1, 1, 1);
  // Half of (40, 20, 10) plus half of (42, 18, 10) gives (41, 19, 10), and alpha 0.5 over opaque
  // stays opaque.
  expectNear(g.pixel(1, 1), rgba(41, 19, 10), 1, "half over the mortar");
  EXPECT_EQ(g.pixel(0, 0), rgba(0x2a, 0x12, 0x0a));
  // onto transparency the colour stays and the alpha is the source's
  gfx::Canvas t(2, 2);
  t.setFillStyle("rgba(255,0,0,0.5)");
  t.fillRect(0, 0, 1, 1);
  // The source alpha 0.5 * 255 = 127.5 rounds to 128.
  expectNear(t.pixel(0, 0), rgba(255, 0, 0, 128), 1, "on transparency");
}

TEST(Canvas, SourceAtopPaintsOnlyWherePaintedAndKeepsAlpha) {
  gfx::Canvas g(3, 1);
  g.setFillStyle("#000");
  g.fillRect(0, 0, 1, 1);
  g.setFillStyle("rgba(0,0,0,0.5)");
  g.fillRect(1, 0, 1, 1);
  g.setGlobalCompositeOperation(gfx::Composite::SourceAtop);
  g.setFillStyle("rgba(255,255,255,0.6)");
  g.fillRect(0, 0, 3, 1);
  // Source-atop keeps the destination's alpha, and the colour is 0.6 * 255 + 0.4 * 0 = 153. Pixel
  // 2 was transparent, so it stays empty.
  EXPECT_EQ(g.pixel(0, 0), rgba(153, 153, 153));
  // Unpremultiplied, this pixel's colour is still 153, and its alpha stays at the destination's
  // 128.
  expectNear(g.pixel(1, 0), rgba(153, 153, 153, 128), 1, "half-covered pixel keeps its alpha");
  EXPECT_EQ(g.pixel(2, 0), 0u);
}

TEST(Canvas, RadialGradientStopsBlendInStraightAlpha) {
  gfx::Canvas g(32, 32);
  gfx::RadialGradient grad{16, 16, 16, {}};
  grad.addColorStop(0, "#ffffff");
  grad.addColorStop(.35, "#ffd23a");
  grad.addColorStop(1, "rgba(255,120,0,0)");
  g.setFillStyle(grad);
  g.fillRect(0, 0, 32, 32);
  // The centre of pixel (0, 0) lies about 21.9 from the gradient centre, which is beyond the
  // radius of 16.
  EXPECT_EQ(g.pixel(0, 0), 0u) << "past the last stop its colour holds: transparent";
  // pixel (16, 4): centre at distance 11.5, t = 0.71875, k = (t - .35) / .65 ~ 0.567
  const double k = (11.5 / 16 - .35) / .65;
  // With k of about 0.567, straight interpolation gives roughly (255, 159, 25, 110).
  const uint32_t want = rgba(255, uint32_t(std::lround(0xd2 + (120 - 0xd2) * k)), uint32_t(std::lround(0x3a * (1 - k))),
                             uint32_t(std::lround(255 * (1 - k))));
  // premultiplied storage of a faint pixel loses a little; the hue must not darken towards black
  expectNear(g.pixel(16, 4), want, 3, "rim of the glow");
  // the pixel at the centre lies sqrt(0.5) out: 0.126 of the way from white to the mid stop
  const double c = std::sqrt(0.5) / 16 / .35;
  // Here c is about 0.126, which gives green 255 - 45c of about 249 and blue 255 - 197c of about
  // 230.
  expectNear(g.pixel(16, 16),
             rgba(255, uint32_t(std::lround(255 + (0xd2 - 255) * c)), uint32_t(std::lround(255 + (0x3a - 255) * c))), 1,
             "centre");
}

TEST(Canvas, StateIsSavedAndRestoredAsAWhole) {
  gfx::Canvas g(8, 8);
  g.setFillStyle("#00ff00");
  g.save();
  g.translate(4, 4);
  g.setFillStyle("#ff0000");
  g.setGlobalCompositeOperation(gfx::Composite::SourceAtop);
  g.restore();
  g.fillRect(0, 0, 1, 1);
  // If the composite mode were not restored, source-atop over transparency would leave this pixel
  // at 0.
  EXPECT_EQ(g.pixel(0, 0), rgba(0, 255, 0)) << "colour, transform and composite mode all restored";
  g.save();
  g.translate(4, 4);
  g.fillRect(0, 0, 1, 1);
  g.restore();
  EXPECT_EQ(g.pixel(4, 4), rgba(0, 255, 0));
  // The stack is already empty after two save/restore pairs.
  g.restore(); // one restore too many does nothing
  g.fillRect(1, 0, 1, 1);
  EXPECT_EQ(g.pixel(1, 0), rgba(0, 255, 0));
}

TEST(Canvas, RotationIsClockwiseOnScreen) {
  gfx::Canvas g(16, 16);
  g.setFillStyle("#fff");
  g.translate(8, 8);
  g.rotate(std::numbers::pi / 2);
  // A quarter turn maps (x, 0) to (0, x), so the bar covers x 7..8 and y 8..12. Pixel (10, 8) is
  // where the unturned bar would lie.
  g.fillRect(0, 0, 4, 1); // along +x before the turn: along +y after it
  EXPECT_EQ(g.pixel(7, 10), rgba(255, 255, 255));
  EXPECT_EQ(g.pixel(10, 8), 0u);
}

TEST(Canvas, PathsSurviveFillAndRectangleFills) {
  gfx::Canvas g(10, 10);
  g.setFillStyle("#fff");
  g.beginPath();
  g.moveTo(0, 0);
  g.lineTo(10, 0);
  // A rectangle fill has to draw without using or clearing the current path.
  g.fillRect(9, 9, 1, 1); // must not drop the half-built path
  g.lineTo(10, 10);
  g.lineTo(0, 10);
  g.closePath();
  g.fill();
  EXPECT_EQ(g.pixel(5, 5), rgba(255, 255, 255));
  g.setFillStyle("#000");
  // Filling leaves the path in place, so the square is painted again.
  g.fill(); // the same path again
  EXPECT_EQ(g.pixel(5, 5), rgba(0, 0, 0));
  g.beginPath();
  g.setFillStyle("#f00");
  // beginPath emptied the path.
  g.fill(); // an empty path fills nothing
  EXPECT_EQ(g.pixel(5, 5), rgba(0, 0, 0));
}

TEST(Canvas, DiscsAreAntiAliasedAndLinesHaveRoundCaps) {
  gfx::Canvas g(32, 32);
  g.setFillStyle("#fff");
  g.beginPath();
  g.arc(16, 16, 6, 0, 2 * std::numbers::pi);
  g.fill();
  EXPECT_EQ(g.pixel(16, 16), rgba(255, 255, 255));
  // The centre of pixel (16, 9) lies 6.5 from the disc centre, which is outside radius 6.
  EXPECT_EQ(g.pixel(16, 9), 0u);
  // The corners of this pixel lie from about 5.66 to 7.07 from the centre, so it straddles radius
  // 6 and is only partly covered.
  const uint32_t rim = g.pixel(20, 20) & 255; // the circle passes through this pixel
  EXPECT_GT(rim, 0u);
  EXPECT_LT(rim, 255u);
  gfx::Canvas l(32, 8);
  l.setStrokeStyle("#fff");
  l.setLineWidth(4);
  l.setLineCap(gfx::LineCap::Round);
  l.beginPath();
  l.moveTo(10, 4);
  l.lineTo(20, 4);
  l.stroke();
  EXPECT_EQ(l.pixel(15, 4) & 255, 255u);
  // A cap of radius 2 extends the line to x = 8, so pixel 8 is almost fully covered.
  EXPECT_GT(l.pixel(8, 4) & 255, 200u) << "the round cap reaches past the end";
  // A line of width 4 along y = 4 covers rows 2..5, so row 7 is clear.
  EXPECT_EQ(l.pixel(15, 7), 0u);
}

TEST(Canvas, DrawImageNearestOrSmoothed) {
  // The bytes are straight RGBA in row order.
  const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 255}; // red, blue
  const gfx::Canvas img = gfx::Canvas::fromRgba(2, 1, px);
  EXPECT_EQ(img.pixel(0, 0), rgba(255, 0, 0));
  EXPECT_EQ(img.pixel(1, 0), rgba(0, 0, 255));
  gfx::Canvas g(8, 1);
  g.setImageSmoothingEnabled(false);
  // Scaling 2 to 8 gives each source pixel four columns, so nearest sampling puts the seam between
  // columns 3 and 4.
  g.drawImage(img, 0, 0, 8, 1);
  EXPECT_EQ(g.pixel(3, 0), rgba(255, 0, 0));
  EXPECT_EQ(g.pixel(4, 0), rgba(0, 0, 255));
  gfx::Canvas s(8, 1);
  s.setImageSmoothingEnabled(true);
  s.drawImage(img, 0, 0, 8, 1);
  const uint32_t mid = s.pixel(4, 0);
  // Column 4 must have both nonzero red and nonzero blue.
  EXPECT_GT(mid >> 24, 0u) << "smoothing mixes the two colours";
  EXPECT_GT((mid >> 8) & 255, 0u);
  gfx::Canvas h(4, 2);
  // Without a size, the image is drawn at its own size with its corner at (1, 1).
  h.drawImage(img, 1, 1);
  EXPECT_EQ(h.pixel(1, 1), rgba(255, 0, 0));
  EXPECT_EQ(h.pixel(0, 0), 0u);
}

TEST(Canvas, ClearRectAndResizeClear) {
  gfx::Canvas g(4, 4);
  g.setFillStyle("#fff");
  g.fillRect(0, 0, 4, 4);
  g.clearRect(1, 1, 2, 2);
  EXPECT_EQ(g.pixel(1, 1), 0u);
  EXPECT_EQ(g.pixel(0, 0), rgba(255, 255, 255));
  g.translate(2, 2);
  // resize clears the pixels and resets the state; otherwise the translate would move the next
  // fill to (2, 2), drawn in white.
  g.resize(5, 3);
  EXPECT_EQ(g.width(), 5);
  EXPECT_EQ(g.pixel(0, 0), 0u);
  g.fillRect(0, 0, 1, 1); // transform and fill style reset too
  EXPECT_EQ(g.pixel(0, 0), rgba(0, 0, 0));
  const std::vector<uint8_t> bytes = g.rgba();
  ASSERT_EQ(bytes.size(), 5u * 3 * 4);
  // Byte 3 is the alpha of pixel (0, 0), which was just filled, and byte 7 is the alpha of pixel
  // (1, 0), which is still clear.
  EXPECT_EQ(bytes[3], 255);
  EXPECT_EQ(bytes[7], 0);
}

} // namespace

namespace {

TEST(Canvas, PngRoundTripAndGarbageRefused) {
  gfx::Canvas g(3, 2);
  g.setFillStyle("rgba(200,100,50,0.5)");
  g.fillRect(0, 0, 2, 1);
  const std::string path = testing::TempDir() + "/canvas-roundtrip.png";
  ASSERT_TRUE(g.writePng(path.c_str()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::vector<uint8_t> bytes(4096);
  // The vector keeps only the bytes actually read.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  auto back = gfx::Canvas::fromPng(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  // The decoded canvas must match byte for byte, the half-transparent pixels included.
  EXPECT_EQ(back->rgba(), g.rgba());
  // Truncated data and empty input must both be refused.
  bytes.resize(bytes.size() / 2);
  EXPECT_FALSE(gfx::Canvas::fromPng(bytes));
  EXPECT_FALSE(gfx::Canvas::fromPng({}));
}

} // namespace
