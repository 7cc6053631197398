// The pixel-art toolkit every painter shares, and the seeded generator that makes the
// start-up textures identical on every run. Depends on the canvas only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "gfx/canvas.h"

namespace gfx {

// Park-Miller minimal standard generator. The start-up painters are its only users.
class SeededRandom {
public:
  // The next value in (0, 1).
  double next() {
    seed_ = seed_ * 16807 % 2147483647;
    ++draws_;
    return static_cast<double>(seed_) / 2147483647.0;
  }
  int64_t seed() const { return seed_; }
  int64_t draws() const { return draws_; }

private:
  int64_t seed_ = 1337;
  int64_t draws_ = 0;
};

struct Point {
  double x, y;
};

// Fills the rectangle (x, y, w, h) in colour c; with the defaults, one pixel.
void R(Canvas& g, std::string_view c, double x, double y, double w = 1, double h = 1);
// "#rrggbb" moved by amt on each channel, clamped, as "rgb(r,g,b)".
std::string shade(std::string_view hex, int amt);
// n faint one-pixel specks over an s x s surface, five draws each.
void noise(Canvas& g, SeededRandom& srand, int s, int n, int amt);
// A whole disc.
void circ(Canvas& g, std::string_view c, double x, double y, double r);
// One stroked segment with round caps (the cap stays set on the surface).
void bLine(Canvas& g, std::string_view c, double w, double x0, double y0, double x1, double y1);
// A filled closed polygon.
void bPoly(Canvas& g, std::string_view c, std::initializer_list<Point> pts);
// A white veil of opacity a over the painted pixels of an S x S surface; alpha unchanged.
void painify(Canvas& g, int S = 32, double a = .6);
// Fills a 32 x 32 surface with the radial glow inner -> mid (at .35) -> outer.
void glowTex(Canvas& g, std::string_view inner, std::string_view mid, std::string_view outer);

} // namespace gfx
