/*
 * Small painting helpers shared by the texture painters. Each one sets its own fill or stroke
 * style before drawing, so they can be called in any order. Only noise draws from the seeded
 * generator, and bLine leaves its line width and round cap set on the canvas.
 */
#include "gfx/pixel_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

void R(Canvas& g, std::string_view c, double x, double y, double w, double h) {
  g.setFillStyle(c);
  g.fillRect(x, y, w, h);
}

// Reads the two hex digits at offsets 1, 3 and 5, so hex must be in "#rrggbb" form. For example,
// shade("#3c3c44", 30) gives "rgb(90,90,98)", and a channel pushed past 255 or below 0 stops
// there.
std::string shade(std::string_view hex, int amt) {
  auto channel = [&](size_t i) {
    const int v = std::stoi(std::string(hex.substr(i, 2)), nullptr, 16) + amt;
    return std::to_string(std::clamp(v, 0, 255));
  };
  return "rgb(" + channel(1) + "," + channel(3) + "," + channel(5) + ")";
}

// Each speck takes five draws in a fixed order (alpha, red, green, x, y), so a given seed repeats
// the same texture. Alpha stays below amt/255, and blue is always 0, so each speck is black, red,
// green or orange.
void noise(Canvas& g, SeededRandom& srand, int s, int n, int amt) {
  for (int i = 0; i < n; ++i) {
    const int v = static_cast<int>(std::floor(srand.next() * amt));
    const int red = srand.next() < .5 ? 0 : 255;
    const int green = srand.next() < .5 ? 0 : 200;
    const int x = static_cast<int>(std::floor(srand.next() * s));
    const int y = static_cast<int>(std::floor(srand.next() * s));
    R(g, "rgba(" + std::to_string(red) + "," + std::to_string(green) + ",0," + std::to_string(v / 255.0) + ")", x, y);
  }
}

void circ(Canvas& g, std::string_view c, double x, double y, double r) {
  g.setFillStyle(c);
  g.beginPath();
  g.arc(x, y, r, 0, 2 * std::numbers::pi);
  g.fill();
}

void bLine(Canvas& g, std::string_view c, double w, double x0, double y0, double x1, double y1) {
  g.setStrokeStyle(c);
  g.setLineWidth(w);
  g.setLineCap(LineCap::Round);
  g.beginPath();
  g.moveTo(x0, y0);
  g.lineTo(x1, y1);
  g.stroke();
}

void bPoly(Canvas& g, std::string_view c, std::initializer_list<Point> pts) {
  g.setFillStyle(c);
  g.beginPath();
  bool first = true;
  for (const Point& p : pts) {
    if (first)
      g.moveTo(p.x, p.y);
    else
      g.lineTo(p.x, p.y);
    first = false;
  }
  g.closePath();
  g.fill();
}

void painify(Canvas& g, int S, double a) {
  // Source-atop paints only over pixels the surface already holds and keeps their alpha.
  // Afterwards the mode is set to source-over, whatever it was before.
  g.setGlobalCompositeOperation(Composite::SourceAtop);
  g.setFillStyle("rgba(255,255,255," + std::to_string(a) + ")");
  g.fillRect(0, 0, S, S);
  g.setGlobalCompositeOperation(Composite::SourceOver);
}

void glowTex(Canvas& g, std::string_view inner, std::string_view mid, std::string_view outer) {
  RadialGradient grad{16, 16, 16, {}};
  grad.addColorStop(0, inner);
  grad.addColorStop(.35, mid);
  grad.addColorStop(1, outer);
  g.setFillStyle(grad);
  g.fillRect(0, 0, 32, 32);
}

} // namespace gfx
