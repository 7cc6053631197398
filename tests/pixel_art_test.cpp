/*
 * These tests pin the gfx pixel-art helpers to exact results: a seeded Park–Miller generator that
 * counts its draws, channel shading with clamping, the painify veil, noise specks, a glow texture
 * and filled shapes. Canvas::pixel packs RGBA with red in the top byte and alpha in the low byte,
 * which is how every expected value here is written.
 */
#include <gtest/gtest.h>

#include "gfx/pixel_art.h"

namespace {

TEST(SeededRandom, ParkMillerFromSeed1337) {
  gfx::SeededRandom r;
  // The default seed is 1337. The first draw is 1337 × 16807 / (2^31 - 1), and the new state is
  // that product, 22,470,959.
  EXPECT_DOUBLE_EQ(r.next(), 1337.0 * 16807 / 2147483647);
  EXPECT_EQ(r.seed(), 1337 * 16807);
  // exact 64-bit arithmetic: the product overflows 32 bits from the second draw on
  EXPECT_EQ(r.next(), double((int64_t(1337 * 16807) * 16807) % 2147483647) / 2147483647);
  EXPECT_EQ(r.draws(), 2);
  // Every draw must fall strictly between 0 and 1.
  for (int i = 0; i < 100000; ++i) {
    const double u = r.next();
    ASSERT_GT(u, 0);
    ASSERT_LT(u, 1);
  }
}

TEST(Shade, AddsAndClampsEachChannel) {
  // 0x7a, 0x32 and 0x18 are 122, 50 and 24; adding 25 to each gives 147, 75 and 49.
  EXPECT_EQ(gfx::shade("#7a3218", 25), "rgb(147,75,49)");
  // 24 - 25 clamps to 0, and the next case clamps 240 + 30 to 255.
  EXPECT_EQ(gfx::shade("#7a3218", -25), "rgb(97,25,0)");
  EXPECT_EQ(gfx::shade("#f0f0f0", 30), "rgb(255,255,255)");
  EXPECT_EQ(gfx::shade("#102030", 0), "rgb(16,32,48)");
}

TEST(Painify, VeilsPaintedPixelsAndLeavesTransparency) {
  gfx::Canvas g(32, 32);
  gfx::R(g, "#000", 0, 0, 4, 4);
  gfx::painify(g);
  // Black ends at 0x99 = 153, which is 0.6 of the way to white.
  EXPECT_EQ(g.pixel(1, 1), 0x999999ffu);
  EXPECT_EQ(g.pixel(10, 10), 0u);
  gfx::Canvas big(256, 256);
  gfx::R(big, "#000", 250, 250, 6, 6);
  gfx::painify(big, 256, .45);
  EXPECT_EQ(big.pixel(255, 255), 0x737373ffu) << "0.45 of the way to white";
}

TEST(Noise, FiveDrawsPerSpeckEvenWhenInvisible) {
  gfx::Canvas g(8, 8);
  gfx::SeededRandom r;
  gfx::noise(g, r, 8, 10, 1); // amt 1: every speck has alpha 0
  // Ten specks at five draws each make 50 draws, even though nothing is drawn.
  EXPECT_EQ(r.draws(), 50);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(g.pixel(x, y), 0u);
  gfx::SeededRandom s;
  gfx::Canvas h(64, 64);
  gfx::R(h, "#000", 0, 0, 64, 64);
  gfx::noise(h, s, 64, 300, 50);
  int changed = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t p = h.pixel(x, y);
      ASSERT_EQ(p & 255, 255u);
      changed += p != 0xffu;
      ASSERT_EQ((p >> 8) & 255, 0u) << "specks have no blue";
    }
  EXPECT_GT(changed, 100);
}

TEST(GlowTex, CornersTransparentCentreInner) {
  gfx::Canvas g(32, 32);
  gfx::glowTex(g, "#fff6c0", "#ff7a1a", "rgba(255,60,0,0)");
  // The corners take the last stop, whose alpha is 0.
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(g.pixel(x, y) & 255, 0u);
  EXPECT_EQ(g.pixel(16, 16) & 255, 255u);
  EXPECT_EQ(g.pixel(16, 16) >> 24, 255u);
}

TEST(Shapes, CircleLineAndPolygon) {
  gfx::Canvas g(32, 32);
  gfx::circ(g, "#3adf2a", 16, 1, 4); // a disc cut by the top edge
  EXPECT_EQ(g.pixel(16, 0), 0x3adf2affu);
  EXPECT_EQ(g.pixel(16, 3), 0x3adf2affu);
  EXPECT_EQ(g.pixel(16, 6), 0u);
  gfx::bLine(g, "#fff", 3, 4, 20, 12, 20);
  EXPECT_EQ(g.pixel(8, 20), 0xffffffffu);
  EXPECT_GT(g.pixel(3, 20) & 255, 100u) << "round cap";
  gfx::bPoly(g, "#ff0000", {{20, 20}, {30, 20}, {30, 30}, {20, 30}});
  EXPECT_EQ(g.pixel(25, 25), 0xff0000ffu);
  EXPECT_EQ(g.pixel(19, 25), 0u);
}

} // namespace
