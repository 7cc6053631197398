/*
 * Pins down the pixels of the painted boss: each of the seven frames drawn by paintBoss on a 256
 * by 256 canvas, with and without the torso picture, and the part painters bossLeg, bossSword and
 * bossPistolSide drawn on their own. A flat magenta canvas of 232 by 286 is passed as the torso,
 * so torso pixels can be found by colour alone. Colours are compared as packed 0xRRGGBBAA words;
 * the pain frame is the same drawing under a white veil, so helpers compute that veiled colour and
 * allow one step of rounding per channel.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "gfx/boss_figure.h"

namespace {

constexpr std::array<std::string_view, 7> kFrames = {"w0", "w1", "atk", "aim", "atk2", "pain", "dead"};
// The standing frames only; dead is left out because the corpse lies on its side.
constexpr std::array<std::string_view, 6> kStanding = {"w0", "w1", "atk", "aim", "atk2", "pain"};
constexpr uint32_t kTorso = 0xff00ffffu; // nothing else in the figure is magenta

gfx::Canvas torsoPicture() {
  gfx::Canvas c(232, 286);
  // Fills the whole canvas, so every torso pixel carries kTorso unless veiled or scaled at an
  // edge.
  gfx::R(c, "#ff00ff", 0, 0, 232, 286);
  return c;
}

gfx::Canvas paint(std::string_view k, gfx::BossPicture img) {
  gfx::Canvas g(256, 256);
  gfx::paintBoss(g, k, img);
  return g;
}

uint32_t opaque(std::string_view colour) {
  const gfx::Rgba c = gfx::parseColor(colour).value();
  // Packs a parsed colour as 0xRRGGBBAA with alpha forced to 255, the layout the tests read from
  // pixel(), whose low byte is alpha.
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | 255u;
}

// What an opaque colour becomes under the pain frame's veil.
uint32_t veiled(uint32_t c) {
  uint32_t out = 255;
  for (int shift : {24, 16, 8}) {
    const double v = (c >> shift) & 255;
    // Each colour channel moves 45% of the way to 255 and is rounded, alpha stays 255; for example
    // 17 becomes round(17 + 0.45 * 238) = round(124.1) = 124.
    out |= uint32_t(std::lround(v + .45 * (255 - v))) << shift;
  }
  return out;
}

// Channel by channel within tol.
bool near(uint32_t got, uint32_t want, int tol) {
  // Alpha is compared too, so a pixel with the right colour but partly transparent fails at
  // tolerance 1.
  for (int shift : {24, 16, 8, 0})
    if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > tol) return false;
  return true;
}

// Whether pixel p of frame k shows a part painted in c: exactly, or veiled in pain (to 8-bit rounding).
bool shows(uint32_t p, std::string_view k, std::string_view c) {
  return k == "pain" ? near(p, veiled(opaque(c)), 1) : p == opaque(c);
}

int countNear(const gfx::Canvas& g, uint32_t want) {
  int n = 0;
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) n += near(g.pixel(x, y), want, 1);
  return n;
}

std::string hex(uint32_t p) {
  char buf[12];
  // Eight hex digits and the terminator fit in the 12-byte buffer.
  std::snprintf(buf, sizeof buf, "%08x", p);
  return buf;
}

TEST(BossFrames, TorsoOnlyOnceThePictureHasLoaded) {
  const gfx::Canvas torso = torsoPicture();
  for (std::string_view k : kFrames) {
    SCOPED_TRACE(std::string(k));
    // In pain the torso is veiled as well, so the expected colour changes; before loading no pixel
    // may match it, after loading more than 3000 must.
    const uint32_t shown = k == "pain" ? veiled(kTorso) : kTorso;
    const gfx::Canvas before = paint(k, nullptr);
    const gfx::Canvas after = paint(k, &torso);
    EXPECT_EQ(countNear(before, shown), 0);
    EXPECT_GT(countNear(after, shown), 3000);
    if (k == "dead") {
      // lying on its side: the head's place is to the right, above the pool
      EXPECT_EQ(before.pixel(189, 200), 0u);
      EXPECT_TRUE(near(after.pixel(189, 200), kTorso, 1)) << hex(after.pixel(189, 200));
      continue;
    }
    // half size with its top-left corner at (70, 4)
    for (auto [x, y] : {std::pair{128, 60}, {72, 6}, {183, 6}, {128, 100}}) {
      EXPECT_EQ(before.pixel(x, y), 0u) << x << "," << y;
      EXPECT_TRUE(near(after.pixel(x, y), shown, 1)) << x << "," << y << " " << hex(after.pixel(x, y));
    }
    // Just outside that box stays empty: half of 232 is 116, spanning x 70 to 185, and half of 286
    // is 143, spanning y 4 to 146, so x 68, x 188 and y 2 lie beyond it while x 72, x 183 and y 6
    // lie within.
    for (auto [x, y] : {std::pair{68, 6}, {188, 6}, {128, 2}}) EXPECT_EQ(after.pixel(x, y), 0u) << x << "," << y;
  }
}

TEST(BossFrames, PainIsTheLeftStepUnderAWhiteVeil) {
  const gfx::Canvas torso = torsoPicture();
  // Run without and with the torso, so the veil must cover the picture as well as the painted
  // parts.
  for (gfx::BossPicture img : {gfx::BossPicture(nullptr), gfx::BossPicture(&torso)}) {
    const gfx::Canvas w0 = paint("w0", img);
    const gfx::Canvas pain = paint("pain", img);
    int opaquePixels = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint32_t a = w0.pixel(x, y), b = pain.pixel(x, y);
        ASSERT_EQ(a & 255, b & 255) << "alpha at " << x << "," << y;
        // Only fully opaque pixels are held to the veil formula; alpha alone is checked for the
        // rest.
        if ((a & 255) != 255) continue;
        ++opaquePixels;
        ASSERT_TRUE(near(b, veiled(a), 1)) << x << "," << y << " " << hex(a) << " -> " << hex(b);
      }
    EXPECT_GT(opaquePixels, 10000);
  }
}

TEST(BossFrames, TheShotAddsOnlyTheMuzzleStar) {
  const gfx::Canvas torso = torsoPicture();
  for (gfx::BossPicture img : {gfx::BossPicture(nullptr), gfx::BossPicture(&torso)}) {
    const gfx::Canvas aim = paint("aim", img);
    const gfx::Canvas shot = paint("atk2", img);
    int differing = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Every pixel that differs between aim and atk2 must lie within the star's reach of (178,
        // 100), the muzzle.
        if (aim.pixel(x, y) == shot.pixel(x, y)) continue;
        ++differing;
        // a star tip at radius 28 may touch a pixel whose centre lies just beyond it
        EXPECT_LE(std::hypot(x + .5 - 178, y + .5 - 100), 28 + std::sqrt(.5)) << x << "," << y;
      }
    EXPECT_GT(differing, 500);
    EXPECT_EQ(aim.pixel(178, 100), opaque("#111"));
    EXPECT_EQ(shot.pixel(178, 100), opaque("#fff"));
    EXPECT_EQ(shot.pixel(187, 100), opaque("#ffe66a")) << "between the white core and r 11";
  }
  // The spikes point along the axes and the diagonals, never in between.
  const gfx::Canvas shot = paint("atk2", nullptr);
  // These lie 20 from the muzzle along x and along y; (196, 107), about 19.3 away between an axis
  // and a diagonal, must be empty.
  EXPECT_EQ(shot.pixel(198, 100), opaque("#ff8a1a"));
  EXPECT_EQ(shot.pixel(178, 120), opaque("#ff8a1a"));
  EXPECT_EQ(shot.pixel(196, 107), 0u) << "a valley at 22.5 degrees";
}

TEST(BossFrames, LoweredBootEndsOnRow254AndTheRaisedOneFiveHigher) {
  for (std::string_view k : kStanding) {
    const gfx::Canvas g = paint(k, nullptr);
    for (int cx : {106, 150}) {
      SCOPED_TRACE(std::string(k) + " leg " + std::to_string(cx));
      // w0 and pain raise the left leg at x 106, w1 the right at x 150; atk, aim and atk2 stand on
      // both, so a raised boot's lowest row is 249 and a lowered one's 254.
      const bool raised = cx == 106 ? (k == "w0" || k == "pain") : k == "w1";
      const int bottom = raised ? 249 : 254;
      int lowest = -1;
      for (int y = 0; y < 256; ++y)
        if (g.pixel(cx, y) & 255) lowest = y;
      EXPECT_EQ(lowest, bottom);
      // Under each boot's lowest row counted upwards: two gold rows at bottom - 8 and bottom - 7,
      // then seven dark rows down to the bottom.
      for (int y = bottom - 8; y <= bottom - 7; ++y) EXPECT_TRUE(shows(g.pixel(cx, y), k, "#c9a24a")) << y;
      for (int y = bottom - 6; y <= bottom; ++y) EXPECT_TRUE(shows(g.pixel(cx, y), k, "#1a1c18")) << y;
    }
  }
}

TEST(BossFrames, UnrotatedPartsLandOnExactPixels) {
  struct Spot {
    int x, y;
    const char* colour;
  };
  // clang-format off
  constexpr Spot kBelt[] = {
    {110, 140, "#5a3a22"}, {150, 144, "#5a3a22"}, {160, 138, "#5a3a22"}, // belt beyond the buckle
    {122, 137, "#c9a24a"}, {133, 145, "#c9a24a"},                          // buckle
    {126, 140, "#3a2414"}, {129, 142, "#3a2414"}, {130, 142, "#c9a24a"},   // its hole
  };
  // offsets from the leg's centre; y from the greave's top at 219 - lift
  constexpr Spot kGreave[] = {
    {-12, 0, "#c9a24a"}, {11, 1, "#c9a24a"},                        // gold rim
    {-11, 10, "#142a16"}, {11, 10, "#142a16"}, {-10, 10, "#26462a"}, // dark edges
    {-8, 10, "#3a6236"}, {-4, 10, "#3a6236"}, {-3, 10, "#26462a"},   // highlight
    {-1, 10, "#8a6a2a"}, {0, 26, "#8a6a2a"}, {1, 10, "#26462a"},     // centre line
  };
  // clang-format on
  for (std::string_view k : kStanding) {
    SCOPED_TRACE(std::string(k));
    const gfx::Canvas g = paint(k, nullptr);
    // The belt is not rotated, so it must land on the same exact pixels in every standing frame.
    for (const Spot& s : kBelt) EXPECT_TRUE(shows(g.pixel(s.x, s.y), k, s.colour)) << s.x << "," << s.y;
    for (int cx : {106, 150}) {
      // Same raised-leg rule as the boot test; a raised greave moves every spot 5 rows up, its top
      // from 219 to 214.
      const int lift = (cx == 106 ? (k == "w0" || k == "pain") : k == "w1") ? 5 : 0;
      for (const Spot& s : kGreave)
        EXPECT_TRUE(shows(g.pixel(cx + s.x, 219 - lift + s.y), k, s.colour)) << cx << ": " << s.x << "," << s.y;
    }
  }
}

TEST(BossLeg, MailDotsSitOnTheShiftedPhase) {
  // The mail pattern must come out the same for lift 0 and lift 5.
  for (double lift : {0.0, 5.0}) {
    gfx::Canvas g(256, 256);
    gfx::bossLeg(g, 40, lift);
    // rows 170 + 4k all have y % 8 != 0, so each row starts at cx - 10, not cx - 12
    for (int y = 170; y <= 194; y += 4) {
      for (int j = 0; j < 6; ++j) {
        // x is cx - 10 + 4j, the left edge of each of the six dots on a shifted row; the dot's lit
        // pixel is at (x + 1, y + 1) and the dark mesh at (x + 2, y).
        const int x = 40 - 12 + 4 * j + 2;
        EXPECT_EQ(g.pixel(x + 1, y + 1), opaque("#3a3e36")) << x << "," << y;
        EXPECT_EQ(g.pixel(x + 2, y), opaque("#23261f")) << x << "," << y;
      }
      // The mesh's left column at cx - 12 and the gap row y + 2 at the leg's centre are dark on
      // every shifted row.
      EXPECT_EQ(g.pixel(40 - 12, y), opaque("#23261f")) << y;
      EXPECT_EQ(g.pixel(40, y + 2), opaque("#23261f")) << "gap row " << y + 2;
    }
    // The mail starts at row 168 and column 27: the pixel left of it and the row above it stay
    // empty.
    EXPECT_EQ(g.pixel(27, 168), opaque("#23261f"));
    EXPECT_EQ(g.pixel(26, 168), 0u);
    EXPECT_EQ(g.pixel(40, 167), 0u);
  }
}

TEST(BossSword, UprightAtZeroAndTurningClockwise) {
  struct Spot {
    int x, y;
    const char* colour;
  };
  // hand at (128, 200), length 150: tip at y 50, glint and groove from y 64 for 120 rows
  // clang-format off
  constexpr Spot kSpots[] = {
    {124, 100, "#c4c8d0"}, {127, 100, "#eef2f8"}, {128, 100, "#c4c8d0"}, // lit half, glint
    {130, 100, "#6a6e76"}, {131, 100, "#8a8e96"}, {132, 100, "#8a8e96"}, // groove, dark half
    {127, 64,  "#eef2f8"}, {127, 183, "#eef2f8"}, {127, 184, "#c4c8d0"},
    {133, 100, "#00000000"},
    {109, 185, "#c9a24a"}, {146, 188, "#c9a24a"}, {128, 189, "#8a6a2a"}, // cross-guard
    {128, 191, "#8a6a2a"},
    {124, 193, "#5a3a22"}, {124, 194, "#3a2414"}, {131, 206, "#3a2414"}, // grip, wraps
    {131, 207, "#5a3a22"},
    {128, 215, "#2a6a2a"}, {128, 219, "#c9a24a"},                        // pommel
  };
  // clang-format on
  gfx::Canvas g(256, 256);
  gfx::bossSword(g, 128, 200, 0, 150);
  for (const Spot& s : kSpots) {
    const std::string_view c = s.colour;
    EXPECT_EQ(g.pixel(s.x, s.y), c == "#00000000" ? 0u : opaque(c)) << s.x << "," << s.y;
  }
  // Row 45 is five above the tip at y 50, so nothing may be drawn there.
  EXPECT_EQ(g.pixel(128, 45), 0u);

  gfx::Canvas turned(256, 256);
  // A quarter turn clockwise points the blade to +x: (180, 128) lies 52 along the blade, (80, 128)
  // the same distance behind the hand is empty, and the pommel stone sits 15 behind the hand at x
  // 113, as it sat 15 below it at y 215 when upright.
  gfx::bossSword(turned, 128, 128, std::numbers::pi / 2, 100);
  EXPECT_EQ(turned.pixel(180, 128) & 255, 255u) << "blade to the right";
  EXPECT_EQ(turned.pixel(80, 128), 0u);
  EXPECT_EQ(turned.pixel(113, 128), opaque("#2a6a2a")) << "pommel stone to the left";
  // the origin comes back: a later shape lands untransformed
  gfx::R(turned, "#fff", 0, 0);
  EXPECT_EQ(turned.pixel(0, 0), opaque("#fff"));
}

TEST(BossPistolSide, PartsAtTheirOffsets) {
  // clang-format off
  constexpr std::pair<std::array<int, 2>, const char*> kSpots[] = {
    {{110, 90}, "#26282c"}, {{98, 86}, "#3a3e44"}, {{147, 87}, "#3a3e44"}, // barrel and its top
    {{119, 87}, "#3a3e44"}, {{120, 87}, "#c9a24a"}, {{129, 87}, "#c9a24a"}, // gold detail
    {{146, 89}, "#111"},    {{148, 93}, "#111"},                             // muzzle
    {{100, 94}, "#c9a24a"}, {{149, 95}, "#c9a24a"}, {{99, 94}, "#26282c"},  // gold line
    {{104, 82}, "#26282c"}, {{111, 85}, "#26282c"},                          // hammer
    {{104, 104}, "#c9a24a"}, {{105, 110}, "#5a3a22"},                        // grip band, grip
  };
  // clang-format on
  gfx::Canvas g(256, 256);
  // Each spot is an absolute pixel near the pistol's anchor at (100, 100); the listed empty pixels
  // lie just beyond the muzzle, the hammer and the barrel's back end.
  gfx::bossPistolSide(g, 100, 100);
  for (const auto& [at, colour] : kSpots) EXPECT_EQ(g.pixel(at[0], at[1]), opaque(colour)) << at[0] << "," << at[1];
  for (auto [x, y] : {std::pair{150, 94}, {103, 82}, {112, 82}, {97, 90}})
    EXPECT_EQ(g.pixel(x, y), 0u) << x << "," << y;
}

TEST(BossFrames, SwingTrailKeepsTheRoundCap) {
  const gfx::Canvas g = paint("atk", nullptr);
  // 0xffffff8c is white with alpha 140, which is 0.55 * 255 = 140.25 rounded down.
  EXPECT_EQ(g.pixel(250, 176), 0xffffff8cu) << "white at .55 on the circle of radius 150";
  // just past the trail's upper end, inside the round cap only
  EXPECT_GT(g.pixel(233, 106) & 255, 100u);
  // w0 has no trail, so the same pixel is empty there.
  EXPECT_EQ(paint("w0", nullptr).pixel(250, 176), 0u);
}

TEST(BossFrames, CorpseLiesOnItsSideFeetLeft) {
  const gfx::Canvas torso = torsoPicture();
  for (gfx::BossPicture img : {gfx::BossPicture(nullptr), gfx::BossPicture(&torso)}) {
    const gfx::Canvas g = paint("dead", img);
    // Rows 0 to 140 must be empty whether or not the torso is drawn: the lying body stays in the
    // lower part of the canvas.
    for (int y = 0; y <= 140; ++y)
      for (int x = 0; x < 256; ++x) ASSERT_EQ(g.pixel(x, y), 0u) << x << "," << y;
    // Dark boots at x 16 on rows 180 and 220 with a gap at 200 put the feet at the left edge.
    EXPECT_TRUE(near(g.pixel(16, 180), opaque("#1a1c18"), 2)) << hex(g.pixel(16, 180));
    EXPECT_TRUE(near(g.pixel(16, 220), opaque("#1a1c18"), 2)) << hex(g.pixel(16, 220));
    EXPECT_EQ(g.pixel(16, 200), 0u) << "between the boots";
    EXPECT_EQ(g.pixel(164, 250), opaque("#2a6a2a")) << "the dropped sword's pommel to the right";
  }
  EXPECT_EQ(paint("dead", nullptr).pixel(215, 245), opaque("#4a0a06")) << "the pool beyond the body";
}

TEST(BossFrames, RepaintingGivesTheSamePixels) {
  const gfx::Canvas torso = torsoPicture();
  for (std::string_view k : kFrames) {
    SCOPED_TRACE(std::string(k));
    // Painting the loaded frame over an unloaded one must equal a fresh painting, so nothing from
    // the earlier painting may show through.
    gfx::Canvas reused(256, 256);
    gfx::paintBoss(reused, k, nullptr);
    gfx::paintBoss(reused, k, &torso);
    EXPECT_EQ(reused.rgba(), paint(k, &torso).rgba());
    EXPECT_EQ(paint(k, nullptr).rgba(), paint(k, nullptr).rgba());
  }
}

} // namespace
