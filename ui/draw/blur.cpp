#include "ui/draw/blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

} // namespace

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
