/*
 * Implements the CSS geometry helpers and EasedValue: centring and snapping in device pixels, and
 * painting through Cairo with user space in CSS px, so device values are divided by scale.
 * beginArea translates the context so that later addPixels and fillPixels calls land on the
 * window's own pixels. EasedValue replays the ease curve from the time its target last changed.
 */
#include "ui/draw/css_box.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace css {

// Example: room 10 and width 3 give unitFloor(3.5) = 3.5, a whole number of 64ths; content as wide
// as the room or wider starts at 0.
double centred(double room, double width) { return room <= width ? 0 : unitFloor((room - width) / 2); }

double ease(double t) {
  constexpr double x1 = 0.25, y1 = 0.1, x2 = 0.25, y2 = 1;
  t = std::clamp(t, 0.0, 1.0);
  auto bezier = [](double u, double a, double b) {
    return 3 * (1 - u) * (1 - u) * u * a + 3 * (1 - u) * u * u * b + u * u * u;
  };
  // x(u) rises monotonically for these control points, so halving the interval always finds u.
  double lo = 0, hi = 1, u = t;
  // Sixty halvings narrow the interval below double precision on [0, 1].
  for (int i = 0; i < 60; ++i) {
    u = (lo + hi) / 2;
    (bezier(u, x1, x2) < t ? lo : hi) = u;
  }
  return bezier(u, y1, y2);
}

Pixels snap(const Box& b) {
  auto r = [](double v) { return int(std::floor(v + 0.5)); };
  return {r(b.x), r(b.y), r(b.right()), r(b.bottom())};
}

Pixels snap(const CssRect& r, double scale) {
  auto e = [scale](double css) { return int(std::floor(css * scale + 0.5)); };
  return {e(r.x), e(r.y), e(r.x + r.w), e(r.y + r.h)};
}

Pixels cover(const Box& b) {
  // Edges within kSlack of a whole pixel count as on it, so a right edge a rounding hair past 10
  // covers up to pixel 10, not 11.
  return {int(std::floor(b.x + kSlack)), int(std::floor(b.y + kSlack)), int(std::ceil(b.right() - kSlack)),
          int(std::ceil(b.bottom() - kSlack))};
}

Pixels intersect(const Pixels& a, const Pixels& b) {
  Pixels p{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  // Disjoint inputs collapse to a zero-size rectangle at the overlap's corner, so w() and h()
  // never come out negative.
  if (p.empty()) p = {p.x0, p.y0, p.x0, p.y0};
  return p;
}

void setSource(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
void addStop(cairo_pattern_t* pattern, double offset, Colour c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

cairo_t* beginArea(Surface& surface, const Pixels& area, double scale) {
  cairo_t* cr = surface.begin(area.w(), area.h(), scale);
  cairo_translate(cr, -area.x0 / scale, -area.y0 / scale);
  return cr;
}

CssRect placeOf(const Pixels& area, double scale) {
  return {area.x0 / scale, area.y0 / scale, area.w() / scale, area.h() / scale};
}

void addPixels(cairo_t* cr, const Pixels& p, double scale) {
  cairo_rectangle(cr, p.x0 / scale, p.y0 / scale, p.w() / scale, p.h() / scale);
}

void fillPixels(cairo_t* cr, const Pixels& p, double scale, Colour c) {
  if (p.empty()) return;
  addPixels(cr, p, scale);
  setSource(cr, c);
  cairo_fill(cr);
}

void fillLine(cairo_t* cr, const TextEngine& text, const ShapedLine& line, double x, double baseline, Colour colour,
              Colour shadowColour, double shadow) {
  const double s = line.scale;
  if (shadowColour.a > 0) {
    setSource(cr, shadowColour);
    // The shadow goes first, offset in CSS px after device coordinates are divided by the line's
    // scale, so the text paints over it.
    text.fill(cr, line, x / s + shadow, baseline / s + shadow);
  }
  setSource(cr, colour);
  text.fill(cr, line, x / s, baseline / s);
}

} // namespace css

void EasedValue::jump(double value) {
  from_ = to_ = reversingStart_ = value;
  durationMs_ = 0;
  shortening_ = 1;
}

double EasedValue::progressAt(double nowMs) const {
  if (durationMs_ <= 0) return 1;
  return css::ease((nowMs - startMs_) / durationMs_);
}

bool EasedValue::running(double nowMs) const { return durationMs_ > 0 && nowMs < startMs_ + durationMs_; }

double EasedValue::at(double target, double nowMs) {
  if (target != to_) {
    const bool wasRunning = running(nowMs);
    const double progress = progressAt(nowMs);
    const double current = wasRunning ? from_ + (to_ - from_) * progress : to_;
    if (wasRunning && target == reversingStart_) {
      // Turning back part way: only as long as the way already come.
      shortening_ = std::clamp(std::abs(progress * shortening_ + 1 - shortening_), 0.0, 1.0);
      reversingStart_ = to_;
    } else {
      shortening_ = 1;
      reversingStart_ = current;
    }
    from_ = current;
    to_ = target;
    startMs_ = nowMs;
    durationMs_ = lengthMs_ * shortening_;
  }
  if (!running(nowMs)) return to_;
  return from_ + (to_ - from_) * progressAt(nowMs);
}

} // namespace ui
