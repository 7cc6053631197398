#include "ui/draw/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace ui {

namespace {

// One row or column of one channel: n samples, `stride` bytes apart.
struct Line {
  uint8_t* p;
  int n;
  int stride;
  uint8_t& operator[](int i) const { return p[static_cast<std::ptrdiff_t>(i) * stride]; }
};

// A box of width d over v, in place; for even d the box leans left (lean 0) or right (lean 1)
// by half a pixel. prefix is scratch of v.size() + 1.
void boxBlur(std::vector<float>& v, std::vector<double>& prefix, int n, int d, int lean) {
  const int left = d / 2 - ((d % 2 == 0) ? lean : 0), right = d - 1 - left;
  prefix[0] = 0;
  for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + v[i];
  for (int i = 0; i < n; ++i) {
    const int a = std::max(0, i - left), b = std::min(n - 1, i + right);
    v[i] = static_cast<float>((prefix[b + 1] - prefix[a]) / d);
  }
}

void kernelBlur(std::vector<float>& v, std::vector<float>& out, int n, const std::vector<float>& k) {
  const int r = static_cast<int>(k.size()) - 1;
  for (int i = 0; i < n; ++i) {
    float sum = k[0] * v[i];
    for (int j = 1; j <= r; ++j) {
      if (i - j >= 0) sum += k[j] * v[i - j];
      if (i + j < n) sum += k[j] * v[i + j];
    }
    out[i] = sum;
  }
  std::swap(v, out);
}

// x * a / 255 as pixman rounds it.
uint32_t mulUn8(uint32_t x, uint32_t a) {
  const uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// A colour as pixman composites it, premultiplied at 8 bits a channel: Cairo's own, read back.
uint32_t pixmanColour(const double (&rgba)[4]) {
  cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(one);
  cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(one);
  uint32_t c = 0;
  std::memcpy(&c, cairo_image_surface_get_data(one), sizeof c);
  cairo_surface_destroy(one);
  return c;
}

// The whole surface drawable, in its own pixels.
bool plainImage(cairo_t* cr, cairo_surface_t* target) {
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
    return false;
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(target, &sx, &sy);
  if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return false;
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  const bool whole = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1 && clip->rectangles[0].x <= 0 &&
                     clip->rectangles[0].y <= 0 && clip->rectangles[0].x + clip->rectangles[0].width >= w &&
                     clip->rectangles[0].y + clip->rectangles[0].height >= h;
  cairo_rectangle_list_destroy(clip);
  return whole;
}

} // namespace

void maskMagnified(cairo_t* cr, cairo_surface_t* alpha, int times, double x, double y, const double (&rgba)[4]) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double tx = x, ty = y;
  cairo_user_to_device(cr, &tx, &ty);
  cairo_surface_t* target = cairo_get_target(cr);
  const bool exact = times > 0 && times <= 256 && (times & (times - 1)) == 0 && m.xx == 1 && m.yy == 1 && m.xy == 0 &&
                     m.yx == 0 && tx == std::floor(tx) && ty == std::floor(ty) && std::abs(tx) < 1 << 20 &&
                     std::abs(ty) < 1 << 20 && cairo_get_operator(cr) == CAIRO_OPERATOR_OVER &&
                     plainImage(cr, target) && cairo_image_surface_get_format(alpha) == CAIRO_FORMAT_A8;
  if (!exact) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, times, times);
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(alpha);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_BILINEAR);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    return;
  }
  cairo_surface_flush(alpha);
  cairo_surface_flush(target);
  const uint8_t* a = cairo_image_surface_get_data(alpha);
  const int aw = cairo_image_surface_get_width(alpha), ah = cairo_image_surface_get_height(alpha);
  const int as = cairo_image_surface_get_stride(alpha);
  uint8_t* d = cairo_image_surface_get_data(target);
  const int ds = cairo_image_surface_get_stride(target);
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const int ix = int(tx), iy = int(ty);
  // What the filter reaches: half a picture pixel round the picture, in whole device pixels.
  const int x0 = std::max(0, int(std::floor(tx - times / 2.0))),
            x1 = std::min(tw, int(std::ceil(tx + times * (aw + 0.5))));
  const int y0 = std::max(0, int(std::floor(ty - times / 2.0))),
            y1 = std::min(th, int(std::ceil(ty + times * (ah + 0.5))));
  if (x0 >= x1 || y0 >= y1) return;
  // A device pixel's centre in the picture's pixels, 16.16, less the filter's half pixel: the
  // pixel left of (or above) it and the weight of the next, pixman's seven bits made eight.
  struct Tap {
    int at;
    uint32_t w;
  };
  const auto tapOf = [&](int dev, int origin) {
    const int32_t f = int32_t(int64_t(2 * (dev - origin) + 1) * 32768 / times) - 32768;
    return Tap{f >> 16, uint32_t((f >> 9) & 0x7f) << 1};
  };
  std::vector<Tap> columns(size_t(x1 - x0));
  for (int px = x0; px < x1; ++px) columns[size_t(px - x0)] = tapOf(px, ix);
  // The colour through each weight, and the rows between two rows of the picture, with a
  // transparent column either side.
  const uint32_t src = pixmanColour(rgba);
  std::array<uint32_t, 256> through{};
  for (uint32_t k = 0; k < 256; ++k)
    for (int shift = 0; shift < 32; shift += 8) through[k] |= mulUn8((src >> shift) & 0xff, k) << shift;
  std::vector<uint32_t> between(size_t(aw) + 2);
  const auto row = [&](int py) -> const uint8_t* { return py < 0 || py >= ah ? nullptr : a + std::ptrdiff_t(py) * as; };
  for (int py = y0; py < y1; ++py) {
    const Tap t = tapOf(py, iy);
    const uint8_t *upper = row(t.at), *lower = row(t.at + 1);
    for (int x = 0; x < aw; ++x)
      between[size_t(x) + 1] = (upper ? upper[x] * (256 - t.w) : 0) + (lower ? lower[x] * t.w : 0);
    uint32_t* out = reinterpret_cast<uint32_t*>(d + std::ptrdiff_t(py) * ds);
    for (int px = x0; px < x1; ++px) {
      const Tap c = columns[size_t(px - x0)];
      // The four samples' weighted sum as pixman makes it, gathered a row at a time; taps left
      // of the picture or right of it read the transparent columns.
      const auto at = [&](int x) { return x < -1 || x > aw ? 0u : between[size_t(x + 1)]; };
      const uint32_t k = (at(c.at) * (256 - c.w) + at(c.at + 1) * c.w) >> 16;
      if (k == 0) continue;
      const uint32_t under = out[px];
      if (under == 0) {
        out[px] = through[k];
        continue;
      }
      // Over: the colour through k, and what is there through what that leaves.
      const uint32_t over = through[k], ia = 255 - (over >> 24);
      uint32_t mixed = 0;
      for (int shift = 0; shift < 32; shift += 8)
        mixed |= std::min<uint32_t>(255, mulUn8((under >> shift) & 0xff, ia) + ((over >> shift) & 0xff)) << shift;
      out[px] = mixed;
    }
  }
  cairo_surface_mark_dirty(target);
}

void gaussianBlur(cairo_surface_t* surface, double sigma) {
  if (sigma <= 0 || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  const int channels = format == CAIRO_FORMAT_ARGB32 ? 4 : format == CAIRO_FORMAT_A8 ? 1 : 0;
  if (channels == 0) return;
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data || w == 0 || h == 0) return;

  // The box width of the filter standard for this sigma.
  const int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
  std::vector<float> kernel;
  if (sigma < 2 || d < 2) {
    const int r = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    kernel.resize(r + 1);
    float total = 0;
    for (int j = 0; j <= r; ++j) total += (kernel[j] = std::exp(-0.5f * j * j / float(sigma * sigma))) * (j ? 2 : 1);
    for (float& v : kernel) v /= total;
  }
  const int longest = std::max(w, h);
  std::vector<float> v(longest), out(longest);
  std::vector<double> prefix(longest + 1);
  auto blurLine = [&](const Line& line) {
    const int n = line.n;
    for (int i = 0; i < n; ++i) v[i] = line[i];
    if (!kernel.empty()) {
      kernelBlur(v, out, n, kernel);
    } else if (d % 2 == 1) {
      for (int pass = 0; pass < 3; ++pass) boxBlur(v, prefix, n, d, 0);
    } else {
      boxBlur(v, prefix, n, d, 0);
      boxBlur(v, prefix, n, d, 1);
      boxBlur(v, prefix, n, d + 1, 0);
    }
    for (int i = 0; i < n; ++i) line[i] = static_cast<uint8_t>(std::clamp(std::lround(v[i]), 0L, 255L));
  };
  for (int c = 0; c < channels; ++c) {
    for (int y = 0; y < h; ++y) blurLine({data + static_cast<std::ptrdiff_t>(y) * stride + c, w, channels});
    for (int x = 0; x < w; ++x) blurLine({data + x * channels + c, h, stride});
  }
  cairo_surface_mark_dirty(surface);
}

} // namespace ui
