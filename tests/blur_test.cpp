#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A magnified shadow is what Cairo lays, byte for byte: where it is drawn here (the powers of two
// at whole pixels) and where Cairo draws it (everything else), over nothing and over a picture.
TEST(MaskMagnified, LaysWhatCairoLays) {
  // A soft blob that reaches the picture's edges, so the filter's border counts.
  cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, 37, 23);
  {
    unsigned char* p = cairo_image_surface_get_data(alpha);
    const int stride = cairo_image_surface_get_stride(alpha);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        p[y * stride + x] = uint8_t(std::clamp(300 - 9 * std::hypot(x - 15.5, (y - 10) * 1.6), 0.0, 255.0));
    cairo_surface_mark_dirty(alpha);
  }
  struct Case {
    int times;
    double x, y;
    bool clip, underneath;
  };
  const Case cases[] = {{4, 30, 12, false, false},
                        {4, -40, -9, false, true},
                        {8, 3, 200, false, false},
                        {1, 0, 0, false, true},
                        {2, 17, 5, false, true},
                        {16, -100, 40, false, false},
                        // Drawn by Cairo: a magnification, an offset or a clip its arithmetic does not reach exactly.
                        {5, 30, 12, false, true},
                        {4, 30.5, 12, false, false},
                        {4, 30, 12, true, true}};
  const double colour[4] = {1, 90 / 255.0, 0, 0.28};
  for (const Case& c : cases) {
    std::vector<std::vector<uint8_t>> got;
    for (bool reference : {false, true}) {
      cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 260);
      cairo_t* cr = cairo_create(target);
      if (c.underneath) { // something already there, translucent
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 300, 260);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.1, 0.9, 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.8, 0.1, 1);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
      }
      if (c.clip) {
        cairo_rectangle(cr, 10, 10, 200, 150);
        cairo_clip(cr);
      }
      if (reference) {
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, c.times, c.times);
        cairo_set_source_rgba(cr, colour[0], colour[1], colour[2], colour[3]);
        cairo_pattern_t* mask = cairo_pattern_create_for_surface(alpha);
        cairo_pattern_set_filter(mask, CAIRO_FILTER_BILINEAR);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
      } else {
        ui::maskMagnified(cr, alpha, c.times, c.x, c.y, colour);
      }
      cairo_destroy(cr);
      cairo_surface_flush(target);
      const unsigned char* p = cairo_image_surface_get_data(target);
      got.emplace_back(p, p + size_t(cairo_image_surface_get_stride(target)) * 260);
      cairo_surface_destroy(target);
    }
    const auto [ours, theirs] = std::mismatch(got[0].begin(), got[0].end(), got[1].begin());
    EXPECT_TRUE(ours == got[0].end()) << "times " << c.times << " at " << c.x << "," << c.y << ": byte "
                                      << (ours - got[0].begin()) << " is " << int(*ours) << ", Cairo's "
                                      << int(*theirs);
  }
  cairo_surface_destroy(alpha);
}

} // namespace
