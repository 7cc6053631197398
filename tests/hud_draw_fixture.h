// What the tests of the HUD's painters share: a fixture with a text engine of its own, the layers
// composed as the window composes them, colour checks on the result, the colours more than one
// painter uses and a window with the HUD bar along its foot.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "tests/cairo_pixel.h"
#include "tests/embedded_assets.h"
#include "ui/draw/layer.h"
#include "ui/draw/text.h"
#include "ui/hud_bar_metrics.h"

// Each test its own engine: Cairo's font caches are let go between tests.
class Painting : public ::testing::Test {
protected:
  ui::TextEngine text{embeddedFonts()};
};

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0; // straight, 0..255
};

// Within tol of the colour 0xRRGGBB and fully opaque.
inline bool near(const Rgba& p, uint32_t hex, double tol = 2) {
  return p.a >= 254.5 && std::fabs(p.r - double(hex >> 16)) <= tol &&
         std::fabs(p.g - double((hex >> 8) & 0xff)) <= tol && std::fabs(p.b - double(hex & 0xff)) <= tol;
}

inline ::testing::AssertionResult isColour(const Rgba& p, uint32_t hex, double tol = 2) {
  if (near(p, hex, tol)) return ::testing::AssertionSuccess();
  char want[8];
  std::snprintf(want, sizeof want, "%06x", hex);
  return ::testing::AssertionFailure() << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ") is not #"
                                       << want;
}

// The layers laid over a transparent window as the window composes them, in device pixels.
class Window {
public:
  Window(const ui::PaintContext& ctx, const std::vector<ui::InterfaceLayer>& layers)
      : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(ctx.windowW * ctx.scale)),
                                      int(std::lround(ctx.windowH * ctx.scale)))) {
    cairo_t* cr = cairo_create(s_);
    const double k = ctx.scale;
    for (const ui::InterfaceLayer& l : layers) {
      if (!l.surface) {
        cairo_rectangle(cr, l.place.x * k, l.place.y * k, l.place.w * k, l.place.h * k);
        cairo_pattern_t* fill = solid(l.colour);
        cairo_set_source(cr, fill);
        cairo_pattern_destroy(fill);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, l.opacity);
        cairo_restore(cr);
        continue;
      }
      // Every painter's surface lands on the window's pixels one to one.
      EXPECT_NEAR(l.place.w * k, l.surface->width(), 1e-6);
      EXPECT_NEAR(l.place.h * k, l.surface->height(), 1e-6);
      cairo_set_source_surface(cr, l.surface->surface(), l.place.x * k, l.place.y * k);
      cairo_paint_with_alpha(cr, l.opacity);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s_);
  }
  ~Window() { cairo_surface_destroy(s_); }
  Window(const Window&) = delete;

  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  Rgba at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    const uint32_t v = argbAt(s_, x, y);
    const double a = v >> 24;
    if (a == 0) return {};
    return {((v >> 16) & 0xff) * 255 / a, ((v >> 8) & 0xff) * 255 / a, (v & 0xff) * 255 / a, a};
  }
  // Pixels in [x0, x1) x [y0, y1) that pass `pick`.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& pick) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pick(at(x, y));
    return n;
  }
  // The smallest box holding every pixel in the region that passes `pick`; right and bottom exclusive.
  std::array<int, 4> bounds(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& pick) const {
    std::array<int, 4> b{x1, y1, x0, y0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pick(at(x, y))) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
    return b;
  }

private:
  static cairo_pattern_t* solid(const std::array<float, 4>& c) {
    return c[3] > 0 ? cairo_pattern_create_rgba(c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3])
                    : cairo_pattern_create_rgba(0, 0, 0, 0);
  }
  cairo_surface_t* s_;
};

inline auto colour(uint32_t hex, double tol = 2) {
  return [=](const Rgba& p) { return near(p, hex, tol); };
}

inline constexpr uint32_t kBrass = 0xe0a93f, kBone = 0xe8dcc0;

// A window of the given CSS size whose play area is everything above the HUD bar.
inline ui::PaintContext windowOf(ui::TextEngine& text, double w, double h, double scale = 1, bool touch = false) {
  const double bar = ui::hudBarHeight(w, scale);
  return {text, w, h, scale, {0, 0, w, h - bar}, touch, 0};
}
