// Boxes, lengths and colours as a browser lays out and paints the interface: layout in device
// pixels kept in 64ths, boxes snapped to whole pixels when painted. Knows nothing of the game, SDL or GL.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "ui/css_units.h"
#include "ui/draw/layer.h"
#include "ui/draw/surface.h"
#include "ui/draw/text.h"

namespace ui {

namespace css {

// The start of content `width` wide centred in `room`, as text-align: center puts a line: half
// the spare room in whole units; a line wider than its box starts at the box's start edge.
double centred(double room, double width);

// CSS's `ease` timing function, cubic-bezier(0.25, 0.1, 0.25, 1), for t in [0, 1].
double ease(double t);

struct Box { // device px
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  Box inset(double left, double top, double right, double bottom) const {
    return {x + left, y + top, w - left - right, h - top - bottom};
  }
  Box inset(double all) const { return inset(all, all, all, all); }
};

struct Pixels { // whole device px, right and bottom exclusive
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  Pixels grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  Pixels down(int by) const { return {x0, y0 + by, x1, y1 + by}; }
  Pixels relativeTo(const Pixels& o) const { return {x0 - o.x0, y0 - o.y0, x1 - o.x0, y1 - o.y0}; }
  bool operator==(const Pixels&) const = default;
};

// The pixels a box paints: each edge rounded to the nearest pixel, as Chromium snaps a box.
Pixels snap(const Box& b);
// The same for a box in CSS px at `scale` device px each.
Pixels snap(const CssRect& r, double scale);
// The smallest pixel rectangle that holds a box.
Pixels cover(const Box& b);
Pixels intersect(const Pixels& a, const Pixels& b);

struct Colour { // straight RGBA, 0..1
  double r = 0, g = 0, b = 0, a = 1;
};
constexpr Colour rgb(uint32_t hex, double alpha = 1) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}
void setSource(cairo_t* cr, Colour c);
void addStop(cairo_pattern_t* pattern, double offset, Colour c);

// Opens a layer's surface for `area` of the window with user space in CSS px from the window's
// top left, so that what is painted lands on the window's own device pixels.
cairo_t* beginArea(Surface& surface, const Pixels& area, double scale);
// Where that surface goes: exactly onto those pixels, never stretched.
CssRect placeOf(const Pixels& area, double scale);
// Adds whole pixels to the path, in the user space beginArea leaves.
void addPixels(cairo_t* cr, const Pixels& p, double scale);
void fillPixels(cairo_t* cr, const Pixels& p, double scale, Colour c);

// A text line with its pen at device px (x, baseline), under a hard text shadow `shadow` CSS
// px right and down when the shadow colour is not transparent.
void fillLine(cairo_t* cr, const TextEngine& text, const ShapedLine& line, double x, double baseline, Colour colour,
              Colour shadowColour = {0, 0, 0, 0}, double shadow = 0);

} // namespace css

// A value that eases to each new target over its duration, as a CSS transition with `ease` does:
// restarted from where it stands when the target changes, and shortened when it turns back
// before arriving.
class EasedValue {
public:
  explicit EasedValue(double lengthMs) : lengthMs_(lengthMs) {}
  // Takes the value at once, with no transition (just appeared).
  void jump(double value);
  // The value at nowMs for this target; a changed target starts a transition at nowMs.
  double at(double target, double nowMs);
  bool running(double nowMs) const;

private:
  double lengthMs_; // a whole transition
  double from_ = 0, to_ = 0;
  double startMs_ = 0, durationMs_ = 0;
  double reversingStart_ = 0, shortening_ = 1; // CSS's reversing-adjusted start value and factor
  double progressAt(double nowMs) const;
};

} // namespace ui
