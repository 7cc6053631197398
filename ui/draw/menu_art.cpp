/*
 * Draws the menu's pictures with Cairo: the skull cursor from per-colour rectangle lists, its
 * blocky enlargement, a radial background filled pixel by pixel from a precomputed colour ray, and
 * the title logo. LogoArt decodes its PNG once and builds a chain of halved copies, so drawPicture
 * can start from a copy close to the asked size. Each draw first asks glowFor for a blurred alpha
 * mask of the picture at that size, then stamps it magnified in the glow colour and paints the
 * picture over it. Masks live in a short most-recently-used list; the oldest surface is destroyed
 * when it is full.
 */
#include "ui/draw/menu_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/skull.h"
#include "gfx/png.h"
#include "ui/draw/blur.h"
#include "ui/draw/css_box.h"

namespace ui {

namespace {

constexpr double kGlowSigma = 22, kGlowDrop = 8; // CSS px
constexpr double kGlowColour[4] = {1, 90 / 255.0, 0, 0.28};
// Ordered oldest first; a hit moves to the back, and a miss at this count drops the front.
constexpr size_t kGlowsKept = 4;   // both screens' sizes and then some
// The blur runs on a copy shrunk by sigma / 5: at scale 2, sigma 44 gives shrink 8 and a blur of
// 5.5 shrunk pixels.
constexpr double kShrunkSigma = 5; // device px: soft enough that shrinking loses nothing visible

} // namespace

void paintSkull(cairo_t* cr, int frame) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, data::kSkullPixels, data::kSkullPixels);
  // CLEAR empties the square first, so no pixel of a previous frame survives where this frame
  // leaves a gap.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (const data::SkullColour& c : data::skullColours(frame)) {
    css::setSource(cr, css::rgb(c.rgb));
    for (const data::SkullRect& r : c.rects) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

cairo_surface_t* skullImage(int frame, int w, int h) {
  cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data::kSkullPixels, data::kSkullPixels);
  cairo_t* cr = cairo_create(small);
  paintSkull(cr, frame);
  cairo_destroy(cr);
  // Flushed before its pixels are read directly; big is marked dirty after they are written.
  cairo_surface_flush(small);
  cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  const unsigned char* src = cairo_image_surface_get_data(small);
  unsigned char* dst = cairo_image_surface_get_data(big);
  const int srcStride = cairo_image_surface_get_stride(small), dstStride = cairo_image_surface_get_stride(big);
  for (int y = 0; y < h; ++y) {
    // Samples at each pixel's centre: at 16 picture pixels and h = 40, row 0 reads 0.2 → 0 and row
    // 39 reads 15.8 → 15; the min guards the last row against rounding up.
    const int sy = std::min(data::kSkullPixels - 1, int((y + 0.5) * data::kSkullPixels / h));
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(data::kSkullPixels - 1, int((x + 0.5) * data::kSkullPixels / w));
      std::memcpy(dst + y * dstStride + 4 * x, src + sy * srcStride + 4 * sx, 4);
    }
  }
  cairo_surface_mark_dirty(big);
  cairo_surface_destroy(small);
  return big;
}

// An ellipse of the surface's proportions at 50 % / 38 %, reaching the farthest corner, from
// (60, 14, 4) at .25 to (8, 3, 2) at .88 at 78 % and beyond. Worked out here because a CSS
// gradient mixes premultiplied colours and Cairo's mixes straight ones; the colours along the
// ray come from a table fine enough to be exact to the last bit.
void paintMenuBackground(cairo_surface_t* surface) {
  constexpr int kSteps = 4096;
  static constexpr double a0 = 0.25, a1 = 0.88, end = 0.78;
  static constexpr double c0[3] = {60, 14, 4}, c1[3] = {8, 3, 2};
  static const std::vector<uint32_t> ray = [] {
    std::vector<uint32_t> pixels(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
      // p and q are the two stops' alphas, weighted, so colours mix premultiplied: at u = 0 the
      // alpha is lround(63.75) = 64 and red lround(0.25 · 60) = 15.
      const double u = double(i) / kSteps, p = (1 - u) * a0, q = u * a1;
      auto channel = [&](int c) { return uint32_t(std::lround(p * c0[c] + q * c1[c])); };
      pixels[size_t(i)] = uint32_t(std::lround(255 * (p + q))) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    }
    return pixels;
  }();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const double cx = 0.5 * w, cy = 0.38 * h;
  // The radii of the last stop's ellipse, so that 1 is where the colour stops changing.
  const double rx = std::sqrt(2.0) * std::max(cx, w - cx) * end, ry = std::sqrt(2.0) * std::max(cy, h - cy) * end;
  std::vector<double> dx2(size_t(std::max(w, 0)));
  for (int x = 0; x < w; ++x) dx2[size_t(x)] = std::pow((x + 0.5 - cx) / rx, 2);
  for (int y = 0; y < h; ++y) {
    const double dy2 = std::pow((y + 0.5 - cy) / ry, 2);
    // Writes whole 32-bit pixels, alpha in the top byte, which is Cairo's native-endian ARGB32
    // layout.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const double u = std::sqrt(dx2[size_t(x)] + dy2);
      // Past the last stop every pixel takes the final colour; inside, u is rounded to the nearest
      // of the 4097 entries.
      row[x] = ray[u >= 1 ? kSteps : size_t(u * kSteps + 0.5)];
    }
  }
  cairo_surface_mark_dirty(surface);
}

LogoArt::LogoArt(std::span<const uint8_t> png) {
  if (cairo_surface_t* s = gfx::decodePng(png)) {
    picture_ = s;
    // A browser draws a shrunk picture from the nearest of these, filtered bilinearly: the
    // look of a careful downscale at the cost of a cheap one, which the logo's animation needs.
    for (cairo_surface_t* from = s; cairo_image_surface_get_width(from) >= 64;) {
      const int w = (cairo_image_surface_get_width(from) + 1) / 2, h = (cairo_image_surface_get_height(from) + 1) / 2;
      cairo_surface_t* half = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(half);
      cairo_scale(cr, double(w) / cairo_image_surface_get_width(from),
                  double(h) / cairo_image_surface_get_height(from));
      cairo_set_source_surface(cr, from, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_destroy(cr);
      halves_.push_back(half);
      from = half;
    }
    return;
  }
  std::fprintf(stderr, "menu: the title picture does not decode\n");
}

LogoArt::~LogoArt() {
  for (Glow& g : glows_) cairo_surface_destroy(g.alpha);
  for (cairo_surface_t* half : halves_) cairo_surface_destroy(half);
  if (picture_) cairo_surface_destroy(picture_);
}

// Three sigmas of blur plus the drop, rounded up, plus 2 px: at scale 1, 66 + 8 = 74 → 76.
int LogoArt::glowReach(double scale) const { return int(std::ceil((3 * kGlowSigma + kGlowDrop) * scale)) + 2; }

void LogoArt::drawPicture(cairo_t* cr, double x, double y, double w, double h) const {
  cairo_surface_t* level = picture_;
  for (cairo_surface_t* half : halves_)
    if (cairo_image_surface_get_width(half) >= w) level = half;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / cairo_image_surface_get_width(level), h / cairo_image_surface_get_height(level));
  cairo_set_source_surface(cr, level, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

const LogoArt::Glow& LogoArt::glowFor(int w, int h, double scale) {
  auto it = std::find_if(glows_.begin(), glows_.end(),
                         [&](const Glow& g) { return g.w == w && g.h == h && g.scale == scale; });
  if (it != glows_.end()) {
    // Moves the hit to the back, keeping the list oldest first.
    std::rotate(it, it + 1, glows_.end());
    return glows_.back();
  }
  if (glows_.size() == kGlowsKept) {
    cairo_surface_destroy(glows_.front().alpha);
    glows_.erase(glows_.begin());
  }
  const double sigma = kGlowSigma * scale;
  // Never shrinks below 1, so a small scale blurs at full size.
  Glow g{w, h, scale, std::max(1, int(sigma / kShrunkSigma)), 0, nullptr};
  const double shrunk = sigma / g.shrink;
  g.margin = int(std::ceil(3 * shrunk));
  g.alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, int(std::ceil(double(w) / g.shrink)) + 2 * g.margin,
                                       int(std::ceil(double(h) / g.shrink)) + 2 * g.margin);
  cairo_t* cr = cairo_create(g.alpha);
  // Drawn into an A8 surface, so only the picture's coverage is kept for the mask.
  drawPicture(cr, g.margin, g.margin, double(w) / g.shrink, double(h) / g.shrink);
  cairo_destroy(cr);
  gaussianBlur(g.alpha, shrunk);
  glows_.push_back(g);
  return glows_.back();
}

void LogoArt::draw(cairo_t* cr, double x, double y, int w, int h, double scale) {
  if (!picture_ || w <= 0 || h <= 0) return;
  const Glow& glow = glowFor(w, h, scale);
  // The mask is magnified by shrink; stepping back by the margin lines it up with the picture, and
  // it then sits kGlowDrop CSS px lower.
  maskMagnified(cr, glow.alpha, glow.shrink, x - glow.margin * glow.shrink,
                y - glow.margin * glow.shrink + kGlowDrop * scale, kGlowColour);
  drawPicture(cr, x, y, w, h);
}

} // namespace ui
