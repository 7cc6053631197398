/*
 * Checks the eight procedural wall, floor and ceiling painters against fixed draw counts, against
 * repeat runs of themselves, and against a reference rasteriser built here from plain rectangles
 * and discs. Each ref function pulls numbers from the seeded generator in the same order as its
 * painter does. So a painter and its reference, started from equal generator states, must end in
 * equal states and paint matching pixels. The comparison skips pixels near anti-aliased disc rims,
 * and a pixel may miss by one per fractional-alpha blend it took. Further tests pin single
 * details: off-surface stones, the metal streak's offset, the banner's point and the flesh vein's
 * truncation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gfx/env_textures.h"

namespace {

using Painter = void (*)(gfx::Canvas&, gfx::SeededRandom&);
// Every canvas and every reference loop assumes a 64 by 64 surface.
constexpr int kSize = 64;

// ---- an independent reference rasteriser --------------------------------------------------
// Straight RGBA in doubles, integer rectangles clipped to the surface, source-over. It counts
// the fractional-alpha blends each pixel took (Cairo keeps 8 bits, so each may leave it 1 off)
// and knows which pixels an anti-aliased disc rim may have touched (not compared at all).

struct RefPixel {
  // Colour channels are straight (not premultiplied) values from 0 to 255; alpha runs from 0 to 1.
  double r = 0, g = 0, b = 0, a = 0;
  int blends = 0;   // fractional alphas that reached it since its last opaque paint
  bool rim = false; // an anti-aliased edge may have touched it since its last opaque paint
  int writes = 0;   // paints of any kind since the last resetWrites
};

class Reference {
public:
  // Clipping keeps only the on-surface part. For example, x = -7 with w = 15 gives x0 = 0 and x1 =
  // 8, so columns 0 to 7 are painted.
  void rect(uint32_t rgb, double alpha, int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, kSize), y1 = std::min(y + h, kSize);
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) blend(at(px, py), rgb, alpha);
  }
  // This overload paints opaquely and defaults to a single pixel.
  void rect(uint32_t rgb, int x, int y, int w = 1, int h = 1) { rect(rgb, 1.0, x, y, w, h); }

  // A disc: pixels well inside take its colour, pixels near its circle become unknown.
  void disc(uint32_t rgb, double cx, double cy, double radius) {
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px) {
        const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
        RefPixel& p = at(px, py);
        // A pixel whose centre lies within 1.5 of the circle is marked as a rim pixel and keeps
        // its old colour; compare skips it until an opaque paint clears the mark.
        if (std::abs(d - radius) <= 1.5) {
          p.rim = true;
          ++p.writes;
        } else if (d < radius) {
          blend(p, rgb, 1.0);
        }
      }
  }

  // Zeroing the write counts lets a later check count only the paints made after this point, as
  // the flesh vein test does after the blobs.
  void resetWrites() {
    for (RefPixel& p : pixels_) p.writes = 0;
  }
  const RefPixel& pixel(int x, int y) const { return pixels_[y * kSize + x]; }

private:
  RefPixel& at(int x, int y) { return pixels_[y * kSize + x]; }
  static void blend(RefPixel& p, uint32_t rgb, double alpha) {
    const double sr = rgb >> 16 & 255, sg = rgb >> 8 & 255, sb = rgb & 255;
    ++p.writes;
    if (alpha >= 1) {
      // An opaque paint replaces the whole pixel, which clears its blend count and rim mark but
      // keeps the write count it has just raised.
      p = RefPixel{sr, sg, sb, 1, 0, false, p.writes};
      return;
    }
    // This is source-over with straight alpha. Out alpha is the source alpha plus what the
    // destination keeps, and colour is the alpha-weighted mix divided by out. For example, black
    // at 0.5 over opaque red gives keep 0.5, out 1, and red (0 + 255 × 0.5) / 1 = 127.5.
    const double keep = p.a * (1 - alpha), out = alpha + keep;
    // With zero source alpha over a transparent pixel, out is 0; the colour is then left alone to
    // avoid dividing by zero.
    if (out > 0) {
      p.r = (sr * alpha + p.r * keep) / out;
      p.g = (sg * alpha + p.g * keep) / out;
      p.b = (sb * alpha + p.b * keep) / out;
    }
    p.a = out;
    // Every fractional blend counts, even at alpha 0, and each one widens that pixel's tolerance
    // by one.
    ++p.blends;
  }
  std::array<RefPixel, kSize * kSize> pixels_{};
};

// fl rounds toward minus infinity, unlike a cast. This matters for ranges such as next() × 40 −
// 20, where -3.2 must become -4.
int fl(double v) { return static_cast<int>(std::floor(v)); }

// shadeRgb adds amt to each channel and clamps the result to 0..255. For example, 0x7a3218 with
// +25 gives 0x934b31, and 0x18 with -25 gives 0 instead of wrapping.
uint32_t shadeRgb(uint32_t rgb, int amt) {
  auto ch = [&](int shift) { return static_cast<uint32_t>(std::clamp(int(rgb >> shift & 255) + amt, 0, 255)); };
  return ch(16) << 16 | ch(8) << 8 | ch(0);
}

// Each speck takes five draws in a fixed order: strength, red choice, green choice, x, y. So n
// specks use 5n draws, for example 1500 for the metal's 300. The alpha is v/255 with v below amt.
void refNoise(Reference& ref, gfx::SeededRandom& srand, int n, int amt) {
  for (int i = 0; i < n; ++i) {
    const double v = fl(srand.next() * amt);
    const uint32_t red = srand.next() < .5 ? 0 : 255;
    const uint32_t green = srand.next() < .5 ? 0 : 200;
    const int x = fl(srand.next() * kSize);
    const int y = fl(srand.next() * kSize);
    ref.rect(red << 16 | green << 8, v / 255, x, y, 1, 1);
  }
}

// Bricks are 8 rows of 8 pixels, and odd rows are shifted 8 to the right. Each of the 40 bricks
// takes 1 colour draw plus 6 chips of 3 draws each (19 draws). The 5 cracks take 3 draws each, so
// the total is 760 + 15 = 775.
void refBrick(Reference& ref, gfx::SeededRandom& srand) {
  constexpr uint32_t kColours[] = {0x7a3218, 0x6a2a14, 0x8a3c1e, 0x5e2612};
  ref.rect(0x2a120a, 0, 0, 64, 64);
  for (int row = 0; row < 8; ++row)
    for (int column = -1; column <= 3; ++column) {
      // Column -1 of an even row starts at x = -16, so its body covers -15 to -1 and lies wholly
      // off the surface. It still takes its 19 draws, which keeps later bricks in step with the
      // painter.
      const int x = 16 * column + (row % 2 ? 8 : 0), y = 8 * row;
      const uint32_t c = kColours[fl(srand.next() * 4)];
      ref.rect(c, x + 1, y + 1, 15, 7);
      ref.rect(shadeRgb(c, 25), x + 1, y + 1, 15, 1);
      ref.rect(shadeRgb(c, -25), x + 1, y + 7, 15, 1);
      for (int i = 0; i < 6; ++i) {
        const int amount = fl(srand.next() * 40 - 20);
        const int dx = fl(srand.next() * 14);
        const int dy = fl(srand.next() * 5);
        ref.rect(shadeRgb(c, amount), x + 1 + dx, y + 2 + dy, 2, 1);
      }
    }
  for (int i = 0; i < 5; ++i) {
    const int x = fl(srand.next() * 60);
    const int y = fl(srand.next() * 30);
    const int length = 20 + fl(srand.next() * 20);
    // Cracks start at y below 30 and can be up to 39 long, so they may run past the bottom; the
    // clipping in rect trims them.
    ref.rect(0x28140a, .5, x, y, 1, length);
  }
}

// Four 32-pixel plates each get a bevel, four two-tone rivets and three rust streaks of 2 draws
// each. That is 24 draws, and 300 noise specks add 1500, for 1524 in all.
void refMetal(Reference& ref, gfx::SeededRandom& srand) {
  ref.rect(0x3b423d, 0, 0, 64, 64);
  for (int y = 0; y <= 32; y += 32)
    for (int x = 0; x <= 32; x += 32) {
      ref.rect(0x4a534c, x + 1, y + 1, 30, 30);
      ref.rect(0x5f6a61, x + 1, y + 1, 30, 2);
      ref.rect(0x5f6a61, x + 1, y + 1, 2, 30);
      ref.rect(0x262b27, x + 1, y + 29, 30, 2);
      ref.rect(0x262b27, x + 29, y + 1, 2, 30);
      for (const int a : {4, 26})
        for (const int b : {4, 26}) {
          ref.rect(0x8a938a, x + a, y + b, 2, 2);
          ref.rect(0x1e221f, x + a + 1, y + b + 1);
        }
      for (int s = 0; s < 3; ++s) {
        const int sx = x + 6 + fl(srand.next() * 20);
        const int len = 6 + fl(srand.next() * 16);
        for (int j = 0; j < len; ++j)
          ref.rect(0x964619, 0.6 - (double(j) / len) * 0.6, sx + (j % 3 == 0), y + 6 + j, 2, 1);
      }
    }
  refNoise(ref, srand, 300, 50);
}

// Tech panels have a seam every 16 rows and a central conduit with eight green lights, at y 2 to
// 58 in steps of 8. Six vent and lamp pairs take 5 draws each, and 200 noise specks add 1000, for
// 1030 in all.
void refTech(Reference& ref, gfx::SeededRandom& srand) {
  ref.rect(0x1d1a22, 0, 0, 64, 64);
  for (int y = 0; y < 64; y += 16) {
    ref.rect(0x2b2733, 0, y, 64, 1);
    ref.rect(0x131117, 0, y + 15, 64, 1);
  }
  ref.rect(0x15121a, 28, 0, 8, 64);
  ref.rect(0x3a4a24, 30, 0, 4, 64);
  for (int y = 2; y <= 58; y += 8) ref.rect(0x9bd14a, 31, y, 2, 4);
  for (int i = 0; i < 6; ++i) {
    const int vx = 4 + fl(srand.next() * 18);
    const int vy = 4 + fl(srand.next() * 56);
    ref.rect(0x0a080c, vx, vy, 6, 3);
    const uint32_t lamp = srand.next() < .5 ? 0xb3261e : 0xe0a93f;
    const int lx = 42 + fl(srand.next() * 16);
    const int ly = 4 + fl(srand.next() * 56);
    ref.rect(lamp, lx, ly, 2, 2);
  }
  refNoise(ref, srand, 200, 40);
}

// Each of the four tiles takes a colour draw, 40 speckles of 3 draws, a crack start and 12 crack
// steps, which is 134 draws. Four tiles make 536.
void refFloor(Reference& ref, gfx::SeededRandom& srand) {
  constexpr uint32_t kColours[] = {0x3a322a, 0x342c25, 0x40362d};
  ref.rect(0x1c1612, 0, 0, 64, 64);
  for (int Y = 0; Y <= 32; Y += 32)
    for (int X = 0; X <= 32; X += 32) {
      const uint32_t c = kColours[fl(srand.next() * 3)];
      ref.rect(c, X + 1, Y + 1, 30, 30);
      ref.rect(shadeRgb(c, 12), X + 1, Y + 1, 30, 1);
      for (int i = 0; i < 40; ++i) {
        const int amount = fl(srand.next() * 30 - 15);
        const int dx = fl(srand.next() * 29);
        const int dy = fl(srand.next() * 29);
        ref.rect(shadeRgb(c, amount), X + 1 + dx, Y + 1 + dy, 2, 2);
      }
      int cx = X + 5 + fl(srand.next() * 20);
      for (int cy = Y + 5; cy < Y + 17; ++cy) {
        ref.rect(0x1a1410, cx, cy);
        // The step is -1, 0 or +1 and is drawn after each of the 12 crack pixels, including the
        // last one.
        cx += fl(srand.next() * 3) - 1;
      }
    }
}

// Two beams 8 pixels wide are followed by 200 black specks with alpha below 0.4, at 3 draws each,
// so the total is 600.
void refCeil(Reference& ref, gfx::SeededRandom& srand) {
  ref.rect(0x1b1512, 0, 0, 64, 64);
  for (const int x : {0, 32}) {
    ref.rect(0x2c221c, x, 0, 8, 64);
    ref.rect(0x3a2d24, x, 0, 2, 64);
  }
  for (int i = 0; i < 200; ++i) {
    const double alpha = srand.next() * .4;
    const int x = fl(srand.next() * 64);
    const int y = fl(srand.next() * 64);
    ref.rect(0x000000, alpha, x, y, 1, 1);
  }
}

// Stones are 4 rows of 16 pixels, and odd rows are shifted 16 to the right. Each stone takes 1
// colour draw plus 14 chips of 3 draws (43 draws), so 16 stones use 688. Four moss trails add one
// draw each, for 692 in all; each trail has ten translucent 2×2 blots that zigzag down from row
// 40.
void refStone(Reference& ref, gfx::SeededRandom& srand) {
  constexpr uint32_t kColours[] = {0x5a5650, 0x4e4a45, 0x625d56, 0x55504a};
  ref.rect(0x1e1c1a, 0, 0, 64, 64);
  for (int row = 0; row < 4; ++row)
    for (int column = -1; column <= 2; ++column) {
      // In painting order, row 0 column -1 (x = -32), row 0 column 2 (x = 64) and row 1 column 2
      // (x = 80) all land wholly off the surface.
      const int x = 32 * column + (row % 2 ? 16 : 0), y = 16 * row;
      const uint32_t c = kColours[fl(srand.next() * 4)];
      ref.rect(c, x + 1, y + 1, 31, 15);
      ref.rect(shadeRgb(c, 18), x + 1, y + 1, 31, 1);
      ref.rect(shadeRgb(c, -22), x + 1, y + 15, 31, 1);
      for (int i = 0; i < 14; ++i) {
        const int amount = fl(srand.next() * 30 - 15);
        const int dx = fl(srand.next() * 28);
        const int dy = fl(srand.next() * 12);
        ref.rect(shadeRgb(c, amount), x + 2 + dx, y + 2 + dy, 2, 1);
      }
    }
  for (int i = 0; i < 4; ++i) {
    const int x = fl(srand.next() * 60);
    for (int j = 0; j < 10; ++j) ref.rect(0x28501e, .35, x + j % 2, 40 + 2 * j, 2, 2);
  }
}

// The banner is painted over a full stone wall and takes no draws of its own, so its total equals
// the stone's 692.
void refBanner(Reference& ref, gfx::SeededRandom& srand) {
  refStone(ref, srand);
  constexpr uint32_t kCloth = 0x1f4a22, kGold = 0xc9a24a, kLight = 0xd8b050, kDark = 0x9a7a30;
  // clang-format off
  struct Box { uint32_t rgb; int x, y, w, h; };
  constexpr Box kBefore[] = {
    {0x3a2a1a, 12, 1, 40,  3}, {kGold, 12, 1, 40, 1}, {kCloth, 16, 4, 32, 48},
  };
  constexpr Box kAfter[] = {
    {0x2a5e2c, 20, 6,  3, 44}, {0x163a18, 40, 6,  3, 44},
    {kGold,    16, 4,  2, 48}, {kGold,    46, 4,  2, 48}, {kGold,  16,  6, 32, 1},
    {kLight,   26, 24, 12, 8}, {kLight,   32, 16, 7,  7}, {kDark,  30, 15,  3, 10},
    {kLight,   26, 32, 3,  7}, {kLight,   35, 32, 3,  7}, {kLight, 38, 20,  5, 2},
    {kLight,   38, 26, 5,  2}, {kLight,   23, 17, 2,  9}, {kLight, 21, 16,  3, 2},
    {kCloth,   36, 18, 1,  1}, {kDark,    37, 21, 2,  1},
  };
  // clang-format on
  for (const Box& b : kBefore) ref.rect(b.rgb, b.x, b.y, b.w, b.h);
  // The cloth tapers to a point: row 52+k is 32 − 4k wide and starts at 16 + 2k, so row 59 is 4
  // pixels wide at x 30 to 33.
  for (int k = 0; k < 8; ++k) ref.rect(kCloth, 16 + 2 * k, 52 + k, 32 - 4 * k, 1);
  for (const Box& b : kAfter) ref.rect(b.rgb, b.x, b.y, b.w, b.h);
}

// The flesh texture has 120 discs of radius 2 to 7 at 4 draws each (480 draws). Then come 6 veins
// of 1 + 40 draws each (246), 8 bone specks of 2 draws (16) and 200 noise specks (1000), for 1742
// in all.
void refFlesh(Reference& ref, gfx::SeededRandom& srand) {
  constexpr uint32_t kColours[] = {0x6a1a14, 0x7a2418, 0x5a1210, 0x8a3020};
  ref.rect(0x4a0e0c, 0, 0, 64, 64);
  for (int i = 0; i < 120; ++i) {
    const uint32_t c = kColours[fl(srand.next() * 4)];
    const double x = srand.next() * 64;
    const double y = srand.next() * 64;
    const double r = 2 + srand.next() * 5;
    ref.disc(c, x, y, r);
  }
  ref.resetWrites();
  for (int v = 0; v < 6; ++v) {
    double x = srand.next() * 64, y = 0;
    for (int i = 0; i < 40; ++i) {
      // The vein's x can drift below 0. For example, -1.3 truncates to -1, so the 2-wide square
      // still covers column 0.
      ref.rect(0x2a0406, static_cast<int>(x), static_cast<int>(y), 2, 2); // the cast truncates
      x += srand.next() * 3 - 1.5;
      y += 1.6;
    }
  }
  for (int i = 0; i < 8; ++i) {
    const int x = fl(srand.next() * 60);
    const int y = fl(srand.next() * 60);
    ref.rect(0xe8dcc0, x, y, 2, 3);
  }
  refNoise(ref, srand, 200, 40);
}

struct Comparison {
  int compared = 0;
  int mismatched = 0;
  std::string first; // the first few mismatches, for the failure message
};

// Rim pixels are skipped. Every other pixel must match in each of its four channels to within the
// number of fractional blends it took, so a pixel that only took opaque paints must match exactly.
Comparison compare(const gfx::Canvas& canvas, const Reference& ref) {
  Comparison out;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const RefPixel& p = ref.pixel(x, y);
      if (p.rim) continue;
      ++out.compared;
      const uint32_t got = canvas.pixel(x, y);
      const int want[4] = {int(std::lround(p.r)), int(std::lround(p.g)), int(std::lround(p.b)),
                           int(std::lround(p.a * 255))};
      const int tolerance = p.blends;
      bool ok = true;
      // The canvas packs red in the top byte and alpha in the lowest, so i = 0 reads bits 24 to 31
      // and i = 3 reads bits 0 to 7.
      for (int i = 0; i < 4; ++i) ok = ok && std::abs(int(got >> (24 - 8 * i) & 255) - want[i]) <= tolerance;
      if (ok) continue;
      // Only the first five mismatches are written into the message, which keeps it short.
      if (++out.mismatched <= 5) {
        std::ostringstream s;
        s << " (" << x << "," << y << ") got " << std::hex << got << " want " << std::dec << want[0] << "," << want[1]
          << "," << want[2] << "," << want[3] << " after " << p.blends << " blends"
          << ";";
        out.first += s.str();
      }
    }
  return out;
}

struct Texture {
  const char* name;
  Painter paint;
  void (*reference)(Reference&, gfx::SeededRandom&);
  // draws is the exact number of generator calls the painter makes.
  int64_t draws;
};

// clang-format off
constexpr Texture kStartupOrder[] = {
  {"texBrick",  gfx::drawBrick,  refBrick,   775},
  {"texMetal",  gfx::drawMetal,  refMetal,  1524},
  {"texTech",   gfx::drawTech,   refTech,   1030},
  {"texFloor",  gfx::drawFloor,  refFloor,   536},
  {"texCeil",   gfx::drawCeil,   refCeil,    600},
  {"texStone",  gfx::drawStone,  refStone,   692},
  {"texBanner", gfx::drawBanner, refBanner,  692},
  {"texFlesh",  gfx::drawFlesh,  refFlesh,  1742},
};
// clang-format on
static_assert(std::size(kStartupOrder) == 8);

// Each call paints a fresh canvas and advances the caller's generator by as many draws as the
// painter takes.
gfx::Canvas paint(Painter p, gfx::SeededRandom& srand) {
  gfx::Canvas g(kSize, kSize);
  p(g, srand);
  return g;
}

// This returns a generator moved the given number of draws from its default start.
gfx::SeededRandom advanced(int64_t draws) {
  gfx::SeededRandom srand;
  for (int64_t i = 0; i < draws; ++i) srand.next();
  return srand;
}

} // namespace

// The counts hold whatever lands on the surface: bricks and stones wholly off it draw too.
TEST(EnvTextures, EachPainterTakesItsDrawsInStartupOrder) {
  // One generator is shared by all eight painters in startup order. The counts sum to 775 + 1524 +
  // 1030 + 536 + 600 + 692 + 692 + 1742 = 7591.
  gfx::SeededRandom srand;
  for (const Texture& t : kStartupOrder) {
    const int64_t before = srand.draws();
    paint(t.paint, srand);
    EXPECT_EQ(srand.draws() - before, t.draws) << t.name;
  }
  EXPECT_EQ(srand.draws(), 7591);
}

TEST(EnvTextures, EqualGeneratorStatesPaintEqualPixels) {
  gfx::SeededRandom srand = advanced(4242);
  for (const Texture& t : kStartupOrder) {
    // Two copies of one generator state must paint identical bytes and end at the same seed.
    gfx::SeededRandom a = srand, b = srand;
    EXPECT_EQ(paint(t.paint, a).rgba(), paint(t.paint, b).rgba()) << t.name;
    EXPECT_EQ(a.seed(), b.seed()) << t.name;
  }
}

TEST(EnvTextures, TexturesMatchAnIndependentReference) {
  // Painter and reference each get their own generator. Equal seeds after each texture show that
  // both used the same number of draws.
  gfx::SeededRandom painted, referenced;
  for (const Texture& t : kStartupOrder) {
    const gfx::Canvas g = paint(t.paint, painted);
    Reference ref;
    t.reference(ref, referenced);
    ASSERT_EQ(painted.seed(), referenced.seed()) << t.name;
    const Comparison c = compare(g, ref);
    EXPECT_EQ(c.mismatched, 0) << t.name << ":" << c.first;
    // Only the flesh leaves pixels out, and most of them must still be checked.
    EXPECT_GE(c.compared, t.reference == refFlesh ? kSize * kSize / 4 : kSize * kSize) << t.name;
  }
}

// The first and last stones of row 0 and the last of row 1 lie wholly off the surface; had
// they skipped their draws, the visible stones would take other colours. Row 14 of a stone is
// never chipped, and no moss reaches rows 14 and 30.
TEST(EnvTextures, StonesOffTheSurfaceStillTakeTheirDraws) {
  constexpr uint32_t kColours[] = {0x5a5650, 0x4e4a45, 0x625d56, 0x55504a};
  // 43 draws per stone is 1 colour draw plus 14 chips of 3 draws each.
  constexpr int kDrawsPerStone = 43;
  gfx::SeededRandom srand = advanced(100);
  const gfx::SeededRandom start = srand;
  const gfx::Canvas g = paint(gfx::drawStone, srand);
  // clang-format off
  struct Visible { int index, x, y; }; // index in painting order; a pixel on the stone's row 14
  // The index is row × 4 + column + 1. For example, index 4 is row 1, column -1 at x = -16, whose
  // body covers columns 0 to 15, which holds (5, 30).
  constexpr Visible kVisible[] = {{1, 10, 14}, {2, 40, 14}, {4, 5, 30}, {5, 30, 30}, {6, 60, 30}};
  // clang-format on
  for (const Visible& v : kVisible) {
    gfx::SeededRandom peek = start;
    // Skipping the draws of all earlier stones, including the off-surface ones, puts peek exactly
    // at this stone's colour draw.
    for (int i = 0; i < v.index * kDrawsPerStone; ++i) peek.next();
    const uint32_t want = kColours[fl(peek.next() * 4)];
    EXPECT_EQ(g.pixel(v.x, v.y), want << 8 | 0xff) << "stone " << v.index;
  }
}

// In this generator state nothing else lands on the first streak's top rows or beside them.
TEST(EnvTextures, MetalStreakStartsShiftedRightAndStepsBackEveryThirdRow) {
  // 775 is the brick painter's count, so the metal painter starts from the state it has at
  // startup.
  gfx::SeededRandom srand = advanced(775);
  gfx::SeededRandom peek = srand;
  // The metal painter's first draw is the first streak's start, in the top left plate.
  const int sx = 6 + fl(peek.next() * 20); // the first streak of the top left plate
  const gfx::Canvas g = paint(gfx::drawMetal, srand);
  // The plate's red is 0x4a. With len at least 6, the first four rows keep alpha of 0.3 or more,
  // which lifts red to about 97 or higher, well above 0x54.
  auto tinted = [&](int x, int y) { return (g.pixel(x, y) >> 24) > 0x4a + 10; }; // redder than the plate
  for (int j = 0; j < 4; ++j) { // bright enough to tell apart; len is at least 6
    // Rows 0 and 3 are shifted right by one pixel.
    const int left = j % 3 == 0 ? sx + 1 : sx;
    EXPECT_FALSE(tinted(left - 1, 6 + j)) << "row " << j;
    EXPECT_TRUE(tinted(left, 6 + j)) << "row " << j;
    EXPECT_TRUE(tinted(left + 1, 6 + j)) << "row " << j;
    EXPECT_FALSE(tinted(left + 2, 6 + j)) << "row " << j;
  }
}

TEST(EnvTextures, BannerPointNarrowsFromThirtyTwoToFourPixels) {
  gfx::SeededRandom srand;
  const gfx::Canvas g = paint(gfx::drawBanner, srand);
  constexpr uint32_t kCloth = 0x1f4a22ff;
  for (int y = 52; y <= 60; ++y) {
    int width = 0, first = -1;
    for (int x = 0; x < kSize; ++x)
      if (g.pixel(x, y) == kCloth) {
        if (first < 0) first = x;
        ++width;
      }
    const int k = y - 52;
    EXPECT_EQ(width, y < 60 ? 32 - 4 * k : 0) << "row " << y;
    if (y < 60) {
      EXPECT_EQ(first, 16 + 2 * k) << "row " << y;
    }
  }
}

// A vein square at x in (-2, -1) truncates to -1 and still covers column 0; floor would put it
// at -2, wholly off the surface. Search for a generator state where such a square is the only
// thing painted over the blobs at its pixel in column 0.
TEST(EnvTextures, FleshVeinLeftOfTheEdgeStillPaintsColumnZero) {
  // Up to 20000 starting states are tried. Each is replayed on a copy: the 480 blob draws are
  // skipped, then the veins are walked to find the first point whose x lies in (-2, -1).
  gfx::SeededRandom start;
  for (int64_t skip = 0; skip < 20000; ++skip, start.next()) {
    gfx::SeededRandom peek = start;
    for (int i = 0; i < 120 * 4; ++i) peek.next(); // the blobs
    int row = -1;
    for (int v = 0; v < 6 && row < 0; ++v) {
      double x = peek.next() * 64, y = 0;
      for (int i = 0; i < 40; ++i) {
        if (row < 0 && x > -2 && x < -1) row = static_cast<int>(y);
        x += peek.next() * 3 - 1.5;
        y += 1.6;
      }
    }
    if (row < 0) continue;
    Reference ref;
    gfx::SeededRandom refRand = start;
    refFlesh(ref, refRand);
    // One write since the blobs means the vein square is the only paint at that pixel. The canvas
    // must then show the vein colour exactly, with no blending.
    if (ref.pixel(0, row).writes != 1) continue;

    gfx::SeededRandom srand = start;
    const gfx::Canvas g = paint(gfx::drawFlesh, srand);
    // The expected value is the vein colour, fully opaque.
    EXPECT_EQ(g.pixel(0, row), 0x2a0406ffu) << "after " << skip << " draws, row " << row;
    const Comparison c = compare(g, ref);
    EXPECT_EQ(c.mismatched, 0) << c.first;
    return;
  }
  FAIL() << "no generator state puts a lone vein square at x in (-2, -1)";
}
