// The committed pictures in assets/ keep the shapes the game draws them with: sizes, transparent
// surroundings, the boss's shoulders where the arms are attached, and an .ico that matches its PNGs.
#include <gtest/gtest.h>

#include <cairo.h>
#include <webp/decode.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/cairo_pixel.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // When the file cannot be opened the stream reads nothing, so a missing file gives an empty
  // vector; the WebP test asserts against that.
  return {std::istreambuf_iterator<char>(in), {}};
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Cairo returns an error surface instead of null when loading fails, so every caller checks
// cairo_surface_status before reading pixels.
Surface loadPng(const std::string& path) {
  return {cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy};
}

// The alpha is the top byte of the packed ARGB pixel.
unsigned alphaAt(cairo_surface_t* s, int x, int y) { return argbAt(s, x, y) >> 24; }

// Only the outermost rows and columns are scanned; each pixel there must have alpha 0.
bool borderIsClear(cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  for (int x = 0; x < w; ++x)
    if (alphaAt(s, x, 0) || alphaAt(s, x, h - 1)) return false;
  for (int y = 0; y < h; ++y)
    if (alphaAt(s, 0, y) || alphaAt(s, w - 1, y)) return false;
  return true;
}

TEST(PaintedAssets, LogoIsFullSizeWithAClearMargin) {
  Surface logo = loadPng(ASSET_DIR "/logo.png");
  ASSERT_EQ(cairo_surface_status(logo.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(logo.get()), 900);
  ASSERT_EQ(cairo_image_surface_get_height(logo.get()), 432);
  EXPECT_EQ(cairo_image_surface_get_format(logo.get()), CAIRO_FORMAT_ARGB32);
  EXPECT_TRUE(borderIsClear(logo.get()));
  // A fully opaque pixel near the centre shows the artwork fills the middle and is not just a
  // margin.
  EXPECT_EQ(alphaAt(logo.get(), 450, 250), 255u) << "the word sits in the middle";
}

TEST(PaintedAssets, BossWebpIsLosslessWithAlphaAndMatchesThePng) {
  const std::vector<uint8_t> webp = readFile(ASSET_DIR "/boss.webp");
  ASSERT_FALSE(webp.empty());
  WebPBitstreamFeatures features;
  ASSERT_EQ(WebPGetFeatures(webp.data(), webp.size(), &features), VP8_STATUS_OK);
  EXPECT_EQ(features.width, 232);
  EXPECT_EQ(features.height, 286);
  EXPECT_TRUE(features.has_alpha);
  // In libwebp's features, format 2 means lossless, 1 lossy and 0 mixed or undefined.
  EXPECT_EQ(features.format, 2) << "lossless";

  Surface png = loadPng(ASSET_DIR "/boss.png");
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png.get()), 232);
  ASSERT_EQ(cairo_image_surface_get_height(png.get()), 286);
  int w = 0, h = 0;
  // The decoded buffer is straight RGBA, not premultiplied, and is owned by libwebp, so it is
  // given back with WebPFree.
  uint8_t* rgba = WebPDecodeRGBA(webp.data(), webp.size(), &w, &h);
  ASSERT_NE(rgba, nullptr);
  // Cairo holds premultiplied pixels; compare after premultiplying the WebP the same way.
  int mismatches = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = rgba + (y * w + x) * 4;
      const uint32_t q = argbAt(png.get(), x, y);
      const unsigned a = p[3];
      for (int k = 0; k < 3; ++k) {
        // Each channel is premultiplied with rounding, for example 200 at alpha 128 gives (25600 +
        // 127) / 255 = 100. Cairo keeps red at bit 16, green at 8 and blue at 0, so shift 16 - 8k
        // matches RGBA index k. A difference of 1 is allowed for rounding.
        const int want = int((p[k] * a + 127) / 255), got = int((q >> (16 - 8 * k)) & 255);
        if (std::abs(want - got) > 1) ++mismatches;
      }
      // Alpha is not premultiplied, so it must match exactly.
      if ((q >> 24) != a) ++mismatches;
    }
  WebPFree(rgba);
  EXPECT_EQ(mismatches, 0);
}

TEST(PaintedAssets, BossShouldersSitWhereTheArmsAreAttached) {
  Surface boss = loadPng(ASSET_DIR "/boss.png");
  ASSERT_EQ(cairo_surface_status(boss.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(boss.get()), 232);
  ASSERT_EQ(cairo_image_surface_get_height(boss.get()), 286);
  // Frame (79, 121) and (179, 123) at half size from (70, 4).
  EXPECT_EQ(alphaAt(boss.get(), 18, 234), 255u);
  EXPECT_EQ(alphaAt(boss.get(), 218, 238), 255u);
  EXPECT_EQ(alphaAt(boss.get(), 118, 100), 255u) << "the helmet";
  // Both top corners must be transparent.
  EXPECT_EQ(alphaAt(boss.get(), 0, 0), 0u);
  EXPECT_EQ(alphaAt(boss.get(), 231, 0), 0u);
  EXPECT_EQ(alphaAt(boss.get(), 10, 110), 0u) << "clear beside the helmet";
}

// The ICO header and directory fields are little-endian; le32 joins two of these 16-bit halves.
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | uint32_t(le16(b, at + 2)) << 16; }

TEST(PaintedAssets, IconsComeInEverySizeAndTheIcoHoldsTheSamePngs) {
  constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
  const std::vector<uint8_t> ico = readFile(ASSET_DIR "/icons/icon.ico");
  // An ICO starts with a 6-byte header (reserved 0, type 1 for icons, image count), followed by
  // one 16-byte directory entry per image.
  ASSERT_GE(ico.size(), 6u + 16 * std::size(kSizes));
  EXPECT_EQ(le16(ico, 0), 0);
  EXPECT_EQ(le16(ico, 2), 1);
  ASSERT_EQ(le16(ico, 4), std::size(kSizes));
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    const int n = kSizes[i];
    const std::string file = ASSET_DIR "/icons/" + std::to_string(n) + ".png";
    Surface png = loadPng(file);
    ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS) << file;
    ASSERT_EQ(cairo_image_surface_get_width(png.get()), n) << file;
    ASSERT_EQ(cairo_image_surface_get_height(png.get()), n) << file;
    // A clear corner and an opaque centre in every size show the rounded icon shape survived each
    // export.
    EXPECT_EQ(alphaAt(png.get(), 0, 0), 0u) << file << ": rounded corner";
    EXPECT_EQ(alphaAt(png.get(), n / 2, n / 2), 255u) << file;

    const size_t entry = 6 + 16 * i;
    // A width or height byte of 0 stands for 256, since 256 does not fit in one byte.
    EXPECT_EQ(ico[entry], n == 256 ? 0 : n) << file;
    EXPECT_EQ(ico[entry + 1], n == 256 ? 0 : n) << file;
    // Bytes 8 to 11 of an entry hold the image's byte length and bytes 12 to 15 its offset from
    // the start of the file.
    const uint32_t size = le32(ico, entry + 8), offset = le32(ico, entry + 12);
    // The range is bounds-checked before the comparison, so a bad entry fails here instead of
    // reading past the vector.
    ASSERT_LE(size_t(offset) + size, ico.size()) << file;
    const std::vector<uint8_t> want = readFile(file);
    // Each embedded image must be byte-for-byte the same as its PNG file.
    EXPECT_TRUE(std::equal(ico.begin() + offset, ico.begin() + offset + size, want.begin(), want.end())) << file;
  }
}

} // namespace
