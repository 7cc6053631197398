#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "ui/draw/blur.h"

namespace {

// A transparent A8 surface with an opaque square of 2 half + 1 pixels in the middle.
struct Dot {
  static constexpr int kSize = 161, kMid = 80;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
  explicit Dot(int half = 0) {
    cairo_surface_flush(s);
    for (int y = -half; y <= half; ++y)
      for (int x = -half; x <= half; ++x) at(kMid + x, kMid + y) = 255;
    cairo_surface_mark_dirty(s);
  }
  ~Dot() { cairo_surface_destroy(s); }
  uint8_t& at(int x, int y) { return cairo_image_surface_get_data(s)[y * cairo_image_surface_get_stride(s) + x]; }
};

TEST(GaussianBlur, SpreadsAsAGaussianOfTheGivenSigma) {
  // Both the exact kernel and the three boxes; even and odd box widths (sigma 4 gives 8, 6 gives 11).
  for (double sigma : {1.0, 1.5, 4.0, 6.0, 11.0}) {
    Dot d(4); // 9 x 9: enough ink that 8-bit rounding keeps the tails
    ui::gaussianBlur(d.s, sigma);
    cairo_surface_flush(d.s);
    double mass = 0, varX = 0, meanX = 0;
    for (int y = 0; y < Dot::kSize; ++y)
      for (int x = 0; x < Dot::kSize; ++x) {
        const double v = d.at(x, y);
        mass += v;
        meanX += v * (x - Dot::kMid);
        varX += v * (x - Dot::kMid) * (x - Dot::kMid);
      }
    meanX /= mass;
    varX = varX / mass - meanX * meanX;
    const double block = 81 * 255.0, blockVar = (81 - 1) / 12.0; // a 9-pixel box's variance
    EXPECT_NEAR(mass / block, 1, 0.02) << "sigma " << sigma << ": ink is kept";
    EXPECT_NEAR(meanX, 0, 0.55) << "sigma " << sigma << ": no drift";
    EXPECT_NEAR(std::sqrt(varX - blockVar), sigma, 0.12 * sigma + 0.1) << "sigma " << sigma;
    EXPECT_EQ(d.at(Dot::kMid, Dot::kMid - 4 - int(std::ceil(4 * sigma)) - 2), 0) << "no reach beyond the tails";
  }
}

TEST(GaussianBlur, BlursEveryChannelOfAColourSurfaceAlike) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 41, 41);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1, 0.5, 0, 1);
  cairo_rectangle(cr, 15, 15, 11, 11);
  cairo_fill(cr);
  cairo_destroy(cr);
  ui::gaussianBlur(s, 3);
  cairo_surface_flush(s);
  const uint8_t* px = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int x : {10, 14, 20}) {
    const uint8_t* p = px + 20 * stride + x * 4; // B G R A, premultiplied
    EXPECT_GT(p[3], 0) << x;
    EXPECT_NEAR(p[2], p[3], 1) << "red follows alpha at " << x;
    EXPECT_NEAR(p[1], p[3] / 2.0, 1.5) << "green stays half of alpha at " << x;
    EXPECT_EQ(p[0], 0) << x;
  }
  cairo_surface_destroy(s);
}

TEST(GaussianBlur, NothingForAZeroSigma) {
  Dot d;
  ui::gaussianBlur(d.s, 0);
  cairo_surface_flush(d.s);
  EXPECT_EQ(d.at(Dot::kMid, Dot::kMid), 255);
  EXPECT_EQ(d.at(Dot::kMid + 1, Dot::kMid), 0);
}

} // namespace
