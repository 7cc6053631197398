/*
 * Tests ui::TextEngine on the game's embedded fonts. It covers which face a font description
 * picks, how a string is shaped into placed glyphs and a width, the vertical metrics and baseline
 * it reports, and what fill and appendPath leave on a Cairo surface. Expected widths come from
 * RawFace, which opens the same font bytes with FreeType alone. Drawn results are read back pixel
 * by pixel through Surface and summed up as Ink. Each Text test gets a fresh engine from the
 * fixture, and a global environment clears Cairo's static caches after every test has run.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <string>

#include "host/asset_table.h"
#include "host/font_assets.h"
#include "tests/cairo_pixel.h"
#include "ui/draw/text.h"

namespace {

// Cairo keeps recently used fonts after their engine is gone; letting them go at the end lets a
// leak checker see whatever the engine itself forgets to release.
class ReleaseCairoCaches : public ::testing::Environment {
  // Runs once, after all tests, when no engine is left to use the caches.
  void TearDown() override { cairo_debug_reset_static_data(); }
};
// Registered during static initialisation; gtest owns and deletes the environment object.
const auto* const kReleaseCairoCaches = ::testing::AddGlobalTestEnvironment(new ReleaseCairoCaches);

// Unpacked on first use and kept for the whole run, so the spans bytes() returns stay valid while
// RawFace's FreeType faces read from them.
const host::AssetTable& assets() {
  static const host::AssetTable table = host::AssetTable::unpackEmbedded();
  return table;
}

std::span<const uint8_t> bytes(const char* path) { return assets().bytes(path); }

ui::FontFiles embeddedFonts() { return host::fontFiles(assets()); }

const char* fileOf(ui::FaceId face) { return host::fontAssetPath(face); }

// Takes each sequence's length from its lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0
// three, otherwise four. The lead keeps 5, 4 or 3 bits and each following byte adds 6. For
// example, C3 B1 gives (0x03 << 6) | 0x31 = 0xF1. The input must be well-formed UTF-8, as every
// string passed here is.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = uint8_t(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n; ++k) cp = cp << 6 | (uint8_t(s[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(n);
  }
  return out;
}

// The same file opened with FreeType alone: what a face says its characters are, to check
// the engine against.
class RawFace {
public:
  explicit RawFace(ui::FaceId face) {
    const auto data = bytes(fileOf(face));
    FT_Init_FreeType(&library_);
    // FT_New_Memory_Face reads straight from the embedded bytes without copying them.
    FT_New_Memory_Face(library_, data.data(), FT_Long(data.size()), 0, &face_);
  }
  ~RawFace() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // Glyph index 0 is FreeType's missing glyph, so a character the face lacks reports false.
  bool has(char32_t c) const { return FT_Get_Char_Index(face_, c) != 0; }
  // Unhinted advance of a character at size CSS px.
  double advance(char32_t c, double size) const {
    FT_Fixed units = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units, with no hinting or rounding. Scaling by
    // size / units_per_EM then gives CSS px: 500 units of a 1000-unit em at 16 px is 8 px.
    FT_Get_Advance(face_, FT_Get_Char_Index(face_, c), FT_LOAD_NO_SCALE, &units);
    return double(units) * size / face_->units_per_EM;
  }

private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// What a drawing left on a surface: where its ink is and how much of it.
struct Ink {
  int left = 0, top = 0, right = 0, bottom = 0; // device px, right and bottom exclusive
  double alpha = 0;                             // summed coverage
  // Alpha-weighted mean of the inked pixels' centres (x + 0.5), in device px; it stays 0 when
  // nothing is inked.
  double centreX = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// A transparent surface with a context scaled to CSS px, drawing in white.
struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  int width, height; // device px
  // The device size is the CSS size times scale, truncated. The context is then scaled so drawing
  // coordinates are in CSS px.
  Surface(int cssWidth, int cssHeight, double scale)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(cssWidth * scale), int(cssHeight * scale))),
        cr(cairo_create(surface)), width(cairo_image_surface_get_width(surface)),
        height(cairo_image_surface_get_height(surface)) {
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 1, 1, 1);
  }
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }

  double alpha(int x, int y) const {
    // Flushed before each read so Cairo's pending drawing reaches the pixel data. The top byte of
    // the ARGB32 word is the alpha.
    cairo_surface_flush(surface);
    return (argbAt(surface, x, y) >> 24) / 255.0;
  }

  Ink ink() const {
    // Starts as an inverted box, left at width and right at 0, so the first inked pixel sets all
    // four edges. With no ink it stays inverted.
    Ink ink{width, height, 0, 0};
    double moment = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double a = alpha(x, y);
        if (a == 0) continue;
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
        ink.alpha += a;
        moment += a * (x + 0.5);
      }
    if (ink.alpha > 0) ink.centreX = moment / ink.alpha;
    return ink;
  }
};

constexpr ui::FontDesc kBungee34{ui::FontFamily::Bungee, 400, 34};
constexpr ui::FontDesc kSilk11{ui::FontFamily::Silkscreen, 400, 11};
constexpr ui::FontDesc kSilkBold30{ui::FontFamily::Silkscreen, 700, 30};
constexpr ui::FontDesc kVt18{ui::FontFamily::VT323, 400, 18};

class Text : public ::testing::Test {
protected:
  ui::TextEngine text{embeddedFonts()};
};

TEST_F(Text, EveryEmbeddedFaceOpens) {
  for (ui::FaceId face : {ui::FaceId::Bungee400, ui::FaceId::Silkscreen400, ui::FaceId::Silkscreen700,
                          ui::FaceId::VT323_400, ui::FaceId::Fallback})
    EXPECT_TRUE(text.opened(face)) << fileOf(face);
}

// Weights up to 500 keep Silkscreen's 400 file, and 600 and up take the 700 one. Families with a
// single file use it at every weight.
TEST_F(Text, AWeightPicksTheNearestFileAndNeverABolderLook) {
  struct Case {
    ui::FontFamily family;
    int weight;
    ui::FaceId face;
  };
  // clang-format off
  const Case cases[] = {
    {ui::FontFamily::Silkscreen, 400, ui::FaceId::Silkscreen400},
    {ui::FontFamily::Silkscreen, 500, ui::FaceId::Silkscreen400},
    {ui::FontFamily::Silkscreen, 600, ui::FaceId::Silkscreen700},
    {ui::FontFamily::Silkscreen, 700, ui::FaceId::Silkscreen700},
    {ui::FontFamily::Bungee,     700, ui::FaceId::Bungee400},
    {ui::FontFamily::VT323,      700, ui::FaceId::VT323_400},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ui::FontDesc font{c.family, c.weight, 16};
    EXPECT_EQ(text.faceFor(font), c.face) << c.weight;
    // The width is that file's own: Silkscreen's 700 glyphs are a font pixel wider than its 400 ones.
    const ui::ShapedLine line = text.shape(font, "0", 1);
    ASSERT_EQ(line.glyphs.size(), 1u);
    EXPECT_EQ(line.glyphs[0].face, c.face);
    // The width must equal the chosen file's own unhinted advance for '0' at 16 px.
    EXPECT_DOUBLE_EQ(line.width, RawFace(c.face).advance('0', 16)) << c.weight;
  }
}

TEST_F(Text, WidthsAreTheFacesOwnAdvancesAddedUp) {
  struct Case {
    ui::FontDesc font;
    const char* text;
  };
  // None of these has a kerning pair or a ligature; the arrow and the infinity come from the fallback.
  // clang-format off
  const Case cases[] = {
    {kSilk11,                                  "Salud 100"},
    {{ui::FontFamily::Silkscreen, 400, 16},        "Munición ¿sí?"},
    {kSilkBold30,                              "100 ∞"},
    {kVt18,                                    "↑ ↓ elegir"},
    {{ui::FontFamily::VT323, 400, 21},             "¡Acción!"},
    {{ui::FontFamily::Bungee, 400, 21},            "OPCIONES"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each character's expected advance comes from the asked-for face when it has the character,
    // otherwise from the fallback. The advances are summed as the pen moves.
    const RawFace primary(text.faceFor(c.font)), fallback(ui::FaceId::Fallback);
    const std::u32string chars = decodeUtf8(c.text);
    const ui::ShapedLine line = text.shape(c.font, c.text, 1);
    ASSERT_EQ(line.glyphs.size(), chars.size()) << c.text;
    double pen = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      EXPECT_NEAR(line.glyphs[i].x, pen, 1e-9) << c.text << " #" << i;
      EXPECT_DOUBLE_EQ(line.glyphs[i].y, 0) << "fallback glyphs share the baseline";
      pen += (primary.has(chars[i]) ? primary : fallback).advance(chars[i], c.font.size);
    }
    EXPECT_NEAR(line.width, pen, 1e-9) << c.text;
  }
}

TEST_F(Text, SilkscreenAdvancesFallOnItsPixelGrid) {
  // Eight pixels to the em: at 16 px a pixel is 2 px, at 30 px 3.75 px.
  for (const ui::FontDesc font : {ui::FontDesc{ui::FontFamily::Silkscreen, 400, 16}, kSilkBold30}) {
    const double pixel = font.size / 8;
    const ui::ShapedLine line = text.shape(font, "Salud 100 Armadura", 1);
    for (const ui::PlacedGlyph& g : line.glyphs) {
      // std::remainder gives the signed distance to the nearest multiple, so values just below and
      // just above a grid line both land near 0.
      EXPECT_NEAR(std::remainder(g.x, pixel), 0, 1e-9) << g.x;
      EXPECT_NEAR(std::remainder(g.advance, pixel), 0, 1e-9) << g.advance;
    }
  }
}

// Shapes at 11 px once, then at 22 px at three densities. Every x and the width must be exactly
// doubled, so the device scale rounds none of them.
TEST_F(Text, AdvancesScaleWithTheSizeUnroundedAtAnyDensity) {
  const ui::ShapedLine small = text.shape(kSilk11, "Munición 75", 1);
  for (double scale : {1.0, 1.25, 2.0}) {
    const ui::ShapedLine big = text.shape({ui::FontFamily::Silkscreen, 400, 22}, "Munición 75", scale);
    ASSERT_EQ(big.glyphs.size(), small.glyphs.size());
    for (size_t i = 0; i < big.glyphs.size(); ++i) EXPECT_DOUBLE_EQ(big.glyphs[i].x, 2 * small.glyphs[i].x);
    EXPECT_DOUBLE_EQ(big.width, 2 * small.width) << scale;
  }
}

TEST_F(Text, BungeeKernsItsPairsAsABrowserDoes) {
  const RawFace bungee(ui::FaceId::Bungee400);
  struct Case {
    const char* pair;
    bool kerned;
  };
  // In Bungee, AV, AT and LT must come out more than 0.1 px narrower than their two advances added
  // up. HI must match that sum exactly.
  const Case cases[] = {{"AV", true}, {"AT", true}, {"LT", true}, {"HI", false}};
  for (const Case& c : cases) {
    const double apart = bungee.advance(c.pair[0], 34) + bungee.advance(c.pair[1], 34);
    const double width = text.shape(kBungee34, c.pair, 1).width;
    if (c.kerned)
      EXPECT_LT(width, apart - 0.1) << c.pair;
    else
      EXPECT_DOUBLE_EQ(width, apart) << c.pair;
  }
}

TEST_F(Text, LigaturesAreOnByDefault) {
  // VT323 joins "fi" into one glyph one cell wide.
  const ui::ShapedLine line = text.shape(kVt18, "fin", 1);
  ASSERT_EQ(line.glyphs.size(), 2u);
  // Clusters are byte offsets into the text: the second glyph, 'n', starts at byte 2, after 'f'
  // and 'i'.
  EXPECT_EQ(line.glyphs[1].cluster, 2u);
  // The width is two 'n' advances: the ligature's cell plus the 'n'.
  EXPECT_DOUBLE_EQ(line.width, 2 * RawFace(ui::FaceId::VT323_400).advance('n', 18));
}

TEST_F(Text, WhatTheFaceLacksComesFromTheFallbackFace) {
  struct Case {
    ui::FontDesc font;
    const char* text;
    size_t glyph;
    ui::FaceId face;
  };
  // clang-format off
  const Case cases[] = {
    {kSilk11,     "Salud 100 ∞", 10, ui::FaceId::Fallback},
    {kSilk11,     "Salud 100 ∞",  4, ui::FaceId::Silkscreen400},
    {kSilkBold30, "∞",            0, ui::FaceId::Fallback},
    {kVt18,       "← volver",     0, ui::FaceId::Fallback},
    {kVt18,       "← volver",     2, ui::FaceId::VT323_400},
    {kVt18,       "↑ ↓ elegir",   2, ui::FaceId::Fallback},
    {kBungee34,   "← →",          2, ui::FaceId::Fallback},
    {kSilk11,     "←→",           1, ui::FaceId::Fallback},   // neighbours go as one fallback run
    {kBungee34,   "↑",            0, ui::FaceId::Bungee400}, // Bungee draws its own up arrow
    {kSilk11,     "100\xff",      3, ui::FaceId::Fallback},  // a broken byte: the replacement character
  };
  // clang-format on
  for (const Case& c : cases) {
    // Glyph indexes count glyphs, not bytes. In "Salud 100 ∞", index 10 is the ∞ after ten ASCII
    // characters, and index 4 is the 'd'.
    const ui::ShapedLine line = text.shape(c.font, c.text, 1);
    ASSERT_GT(line.glyphs.size(), c.glyph) << c.text;
    const ui::PlacedGlyph& g = line.glyphs[c.glyph];
    EXPECT_EQ(g.face, c.face) << c.text << " #" << c.glyph;
    // A nonzero glyph and a positive advance show that the character was found rather than drawn
    // as a missing-glyph box.
    EXPECT_NE(g.glyph, 0u) << c.text << " #" << c.glyph;
    EXPECT_GT(g.advance, 0) << c.text << " #" << c.glyph;
  }
}

TEST_F(Text, SpanishLettersComeFromTheFaceItself) {
  const std::string letters = "áéíóúñÁÉÍÓÚÑ¿¡ü";
  for (const ui::FontDesc font : {kBungee34, kSilk11, kSilkBold30, kVt18}) {
    const ui::ShapedLine line = text.shape(font, letters, 1);
    ASSERT_EQ(line.glyphs.size(), decodeUtf8(letters).size());
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
      // Every letter must come from the asked-for face itself, never from the fallback.
      EXPECT_EQ(line.glyphs[i].face, text.faceFor(font)) << i;
      EXPECT_NE(line.glyphs[i].glyph, 0u) << i;
      EXPECT_EQ(line.glyphs[i].cluster, 2 * i) << "two bytes each";
    }
  }
}

TEST_F(Text, VerticalMetricsAreWholeDevicePixels) {
  struct Case {
    ui::FontDesc font;
    double scale;
    double ascent, descent; // CSS px
  };
  // From the faces' typo metrics (all three set USE_TYPO_METRICS): Bungee 1020/300,
  // Silkscreen 1030/250, VT323 800/200 per 1000, no line gap.
  // clang-format off
  const Case cases[] = {
    {kSilk11,     1,    11,   3},    // 11.33, 2.75
    {kSilk11,     2,    11.5, 3},    // 22.66, 5.5 device px
    {kSilk11,     1.25, 14 / 1.25, 3 / 1.25}, // 14.16, 3.44
    {kVt18,       1,    14,   4},    // 14.4, 3.6
    {kBungee34,   1,    35,   10},   // 34.68, 10.2
    {kSilkBold30, 1,    31,   8},    // 30.9, 7.5
  };
  // clang-format on
  for (const Case& c : cases) {
    const ui::ShapedLine line = text.shape(c.font, "Salud", c.scale);
    // Ascent and descent are rounded to the nearest whole device pixel, halves up, then divided by
    // the scale. At scale 2, Silkscreen 11's 22.66 becomes 23 and 5.5 becomes 6, reported as 11.5
    // and 3.
    EXPECT_DOUBLE_EQ(line.metrics.ascent, c.ascent) << c.font.size << " @" << c.scale;
    EXPECT_DOUBLE_EQ(line.metrics.descent, c.descent) << c.font.size << " @" << c.scale;
    EXPECT_DOUBLE_EQ(line.metrics.lineGap, 0);
    // The normal line box is ascent plus descent with no gap, and its baseline sits at the ascent.
    EXPECT_DOUBLE_EQ(line.normalLineHeight, c.ascent + c.descent);
    EXPECT_DOUBLE_EQ(line.normalBaseline, c.ascent);
    EXPECT_DOUBLE_EQ(text.metrics(c.font, c.scale).ascent, c.ascent);
  }
}

TEST_F(Text, TheBaselineSitsHalfTheLeadingBelowTheTop) {
  struct Case {
    // baselineIn(h) works in device px: the ascent plus the floor of half of h minus ascent and
    // descent. At 20 px, 6 px of leading puts 3 above, giving a baseline of 14. At 13 px, half of
    // -1 floors to -1, giving 10.
    double scale, lineHeight, baseline;
  };
  // Silkscreen 11: ascent 11, descent 3; the upper half of the leading rounds down.
  // clang-format off
  const Case cases[] = {
    {1, 14, 11},
    {1, 20, 14},
    {1, 15, 11},   // 1 px of leading, all of it below
    {1, 13, 10},   // less than the glyphs: the half above rounds down too
    {2, 15, 11.5}, // 23 + 6 device px in 30: the one spare pixel goes below
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(text.shape(kSilk11, "Salud", c.scale).baselineIn(c.lineHeight), c.baseline)
        << c.lineHeight << " @" << c.scale;
}

TEST_F(Text, FallbackGlyphsGrowTheNormalLineBox) {
  // VT323 18: 14 + 4. DejaVu Sans Mono 18 by its hhea metrics (1901/483 per 2048): 17 + 4.
  const ui::ShapedLine plain = text.shape(kVt18, "elegir", 1), arrows = text.shape(kVt18, "↑ ↓ elegir", 1);
  EXPECT_DOUBLE_EQ(plain.normalLineHeight, 18);
  EXPECT_DOUBLE_EQ(plain.normalBaseline, 14);
  // The fallback arrows bring a 17 px ascent, so the normal box grows to 17 + 4 = 21 with its
  // baseline at 17.
  EXPECT_DOUBLE_EQ(arrows.normalLineHeight, 21);
  EXPECT_DOUBLE_EQ(arrows.normalBaseline, 17);
  // A set line-height lays out by the asked-for face alone.
  EXPECT_DOUBLE_EQ(arrows.baselineIn(24), plain.baselineIn(24));
}

TEST_F(Text, SaludInksOnlyInsideItsBox) {
  const double x = 4.25, baseline = 16;
  for (double scale : {1.0, 2.0}) {
    Surface surface(60, 24, scale);
    const ui::ShapedLine line = text.shape(kSilk11, "Salud", scale);
    text.fill(surface.cr, line, x, baseline);
    const Ink ink = surface.ink();
    // Enough ink was drawn: more than 20 fully covered device pixels' worth, scaled by the density
    // squared.
    ASSERT_GT(ink.alpha, 20 * scale * scale) << scale;
    EXPECT_GE(ink.left, std::floor(x * scale));
    EXPECT_LE(ink.right, std::ceil((x + line.width) * scale));
    // The ink must lie between the ascent above and the descent below the baseline, and within the
    // pen's span widened to whole device pixels.
    EXPECT_GE(ink.top, (baseline - line.metrics.ascent) * scale);
    EXPECT_LE(ink.bottom, (baseline + line.metrics.descent) * scale);
    // All five letters: the ink reaches from the first cell into the last.
    EXPECT_LT(ink.left, (x + line.width / 5) * scale);
    EXPECT_GT(ink.right, (x + line.width * 4 / 5) * scale);
  }
}

TEST_F(Text, TwiceTheDensityInksTwiceAsWide) {
  struct Case {
    ui::FontDesc font;
    const char* text;
  };
  const Case cases[] = {{kBungee34, "Nueva partida"}, {kSilk11, "Salud 100 ∞"}, {kVt18, "↑ ↓ elegir"}};
  for (const Case& c : cases) {
    Surface one(300, 60, 1), two(300, 60, 2);
    text.fill(one.cr, text.shape(c.font, c.text, 1), 2, 45);
    text.fill(two.cr, text.shape(c.font, c.text, 2), 2, 45);
    const Ink a = one.ink(), b = two.ink();
    // Both surfaces draw at the same CSS place. Within 2 device px, for rounding at the edges, the
    // scale-2 box is twice the scale-1 box.
    EXPECT_NEAR(b.width(), 2 * a.width(), 2) << c.text;
    EXPECT_NEAR(b.height(), 2 * a.height(), 2) << c.text;
  }
}

TEST_F(Text, ThePenKeepsItsFractionAndTheBaselineSnapsToAPixel) {
  auto inkAt = [&](double x, double y) {
    Surface surface(80, 30, 1);
    text.fill(surface.cr, text.shape(kVt18, "elegir", 1), x, y);
    return surface.ink();
  };
  // Moving x by 0.5 must move the ink's centre by 0.5 px within 0.05. Moving y from 20 to 20.3
  // must leave the inked rows and the total coverage unchanged.
  const Ink base = inkAt(3, 20), right = inkAt(3.5, 20), lower = inkAt(3, 20.3);
  EXPECT_NEAR(right.centreX - base.centreX, 0.5, 0.05);
  EXPECT_DOUBLE_EQ(lower.alpha, base.alpha);
  EXPECT_EQ(lower.top, base.top);
  EXPECT_EQ(lower.bottom, base.bottom);
}

TEST_F(Text, PixelFontRowsAreHintedOntoDevicePixels) {
  // Silkscreen's own instructions put its 1.375 px rows on whole pixels; its columns stay where
  // the pen puts them.
  Surface surface(60, 24, 1);
  text.fill(surface.cr, text.shape(kSilk11, "HEH", 1), 2.3, 16);
  int inkedRows = 0, softColumns = 0;
  for (int y = 0; y < surface.height; ++y) {
    double rowMax = 0;
    for (int x = 0; x < surface.width; ++x) rowMax = std::max(rowMax, surface.alpha(x, y));
    if (rowMax == 0) continue;
    ++inkedRows;
    // Every inked row has a nearly fully covered pixel somewhere, as rows placed on whole pixels
    // would.
    EXPECT_GT(rowMax, 0.95) << "row " << y;
  }
  // Row 12 lies between the ascent's top at 5 and the baseline at 16. A partly covered column
  // there shows that the columns were not snapped.
  for (int x = 0; x < surface.width; ++x) softColumns += surface.alpha(x, 12) > 0.05 && surface.alpha(x, 12) < 0.95;
  EXPECT_EQ(inkedRows, 7) << "five font pixels of 1.375 px, fitted to whole rows";
  EXPECT_GT(softColumns, 0);
}

TEST_F(Text, AppendedOutlinesFillLikeFill) {
  const ui::ShapedLine line = text.shape(kBungee34, "Nueva partida", 1.5);
  Surface filled(310, 50, 1.5), outlined(310, 50, 1.5);
  text.fill(filled.cr, line, 3.3, 38);
  ASSERT_GT(filled.ink().alpha, 0);
  // appendPath followed by cairo_fill must give the same bytes as fill, at a fractional density
  // and position.
  text.appendPath(outlined.cr, line, 3.3, 38);
  cairo_fill(outlined.cr);
  // Stride times height spans every byte of the image, row padding included.
  const int size = cairo_image_surface_get_stride(filled.surface) * cairo_image_surface_get_height(filled.surface);
  EXPECT_TRUE(std::equal(cairo_image_surface_get_data(filled.surface),
                         cairo_image_surface_get_data(filled.surface) + size,
                         cairo_image_surface_get_data(outlined.surface)));
}

TEST_F(Text, BoldTextEmboldensWhatAFaceWithoutBoldDraws) {
  // The HUD's bold "∞" comes from the regular fallback face: thickened, not widened; the
  // Silkscreen digits beside it have a bold file of their own and stay as drawn.
  const ui::FontDesc regular30{ui::FontFamily::Silkscreen, 400, 30};
  const ui::ShapedLine bold = text.shape(kSilkBold30, "∞", 1), plain = text.shape(regular30, "∞", 1);
  EXPECT_EQ(bold.width, plain.width) << "advances stay";
  Surface b(60, 50, 1), p(60, 50, 1);
  text.fill(b.cr, bold, 10, 40);
  text.fill(p.cr, plain, 10, 40);
  // Used only in the failure message. It runs linearly from 1/24 of the size at 9 px towards 1/32
  // at 36 px, taken at 30 px.
  const double stroke = 30 * (1.0 / 24 + (30 - 9) / 27.0 * (1.0 / 32 - 1.0 / 24));
  // The emboldened ∞ must cover over 15% more than the plain one, yet grow at most 2 px wider.
  EXPECT_GT(b.ink().alpha, p.ink().alpha * 1.15) << "a stroke of " << stroke << " px around the outline";
  EXPECT_LE(b.ink().width(), p.ink().width() + 2);

  const ui::ShapedLine digits = text.shape(kSilkBold30, "100", 1);
  Surface d(80, 50, 1), o(80, 50, 1);
  text.fill(d.cr, digits, 2, 40);
  text.appendPath(o.cr, digits, 2, 40);
  cairo_fill(o.cr);
  // The digits come from Silkscreen's own 700 file, so fill adds no stroke: the ink equals a plain
  // fill of the outlines.
  EXPECT_DOUBLE_EQ(d.ink().alpha, o.ink().alpha) << "the bold file is drawn as it is";
}

TEST_F(Text, FillLeavesTheCallersPath) {
  Surface surface(100, 40, 2);
  cairo_rectangle(surface.cr, 10, 5, 30, 20);
  text.fill(surface.cr, text.shape(kSilk11, "Salud", 2), 2, 30);
  double x0, y0, x1, y1;
  // The rectangle's extents survive in CSS px, so fill neither clears nor extends the path the
  // caller had begun.
  cairo_path_extents(surface.cr, &x0, &y0, &x1, &y1);
  EXPECT_DOUBLE_EQ(x0, 10);
  EXPECT_DOUBLE_EQ(y0, 5);
  EXPECT_DOUBLE_EQ(x1, 40);
  EXPECT_DOUBLE_EQ(y1, 25);
}

TEST_F(Text, AnEmptyStringHasNoWidthAndDrawsNothing) {
  const ui::ShapedLine line = text.shape(kSilk11, "", 1);
  EXPECT_TRUE(line.glyphs.empty());
  EXPECT_DOUBLE_EQ(line.width, 0);
  EXPECT_DOUBLE_EQ(line.metrics.ascent, 11) << "an empty line still has the face's box";
  Surface surface(20, 20, 1);
  text.fill(surface.cr, line, 2, 15);
  text.appendPath(surface.cr, line, 2, 15);
  // Neither call leaves a current point, so nothing was added to the path.
  EXPECT_FALSE(cairo_has_current_point(surface.cr));
  EXPECT_EQ(surface.ink().alpha, 0);
}

TEST_F(Text, TheHudsChangingNumbersShapeRightPastTheCache) {
  // Far more distinct texts than the cache holds, then the first ones again.
  const RawFace bold(ui::FaceId::Silkscreen700);
  for (int round = 0; round < 2; ++round)
    for (int n = 0; n < 1200; n += round + 1) {
      const std::string digits = std::to_string(n);
      double width = 0;
      for (char c : digits) width += bold.advance(char32_t(c), 30);
      ASSERT_DOUBLE_EQ(text.shape(kSilkBold30, digits, 1).width, width) << digits;
    }
}

TEST(TextFaces, AFaceThatDoesNotOpenDrawsWithTheFallback) {
  ui::FontFiles files = embeddedFonts();
  // An empty entry for Bungee 400 makes that face fail to open.
  files.bungee400 = {};
  ui::TextEngine text(files);
  EXPECT_FALSE(text.opened(ui::FaceId::Bungee400));
  const ui::ShapedLine line = text.shape(kBungee34, "Jugar", 1);
  ASSERT_EQ(line.glyphs.size(), 5u);
  for (const ui::PlacedGlyph& g : line.glyphs) EXPECT_EQ(g.face, ui::FaceId::Fallback);
  // Five times the fallback's 'J' advance, so every letter of "Jugar" must have that same advance
  // there.
  EXPECT_DOUBLE_EQ(line.width, 5 * RawFace(ui::FaceId::Fallback).advance('J', 34));
  EXPECT_DOUBLE_EQ(line.metrics.ascent, 32) << "DejaVu's 1901/2048 of 34 px";
}

TEST(TextFaces, NoFacesAtAllDrawNothing) {
  // With no faces at all, shaping gives no glyphs and a zero width, and fill draws nothing.
  ui::TextEngine text(ui::FontFiles{});
  const ui::ShapedLine line = text.shape(kSilk11, "Salud", 1);
  EXPECT_TRUE(line.glyphs.empty());
  EXPECT_DOUBLE_EQ(line.width, 0);
  Surface surface(40, 20, 1);
  text.fill(surface.cr, line, 2, 15);
  EXPECT_EQ(surface.ink().alpha, 0);
}

} // namespace
