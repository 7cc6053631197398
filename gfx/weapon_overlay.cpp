/*
 * Draws the first-person weapon into an overlay canvas. Each weapon is a table of boxes and flat
 * strips in a small view space, projected with a perspective divide through a WeaponView that
 * carries the frame's bob, switch dip and recoil. drawWeapon clears the overlay and paints the
 * muzzle flash first when the frame asks for one. It then paints the weapon's rows in table order,
 * so later rows cover earlier ones. The weapon slot indexes both kWeaponShapes and kFlash.
 */
#include "gfx/weapon_overlay.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "data/levels.h"

namespace gfx {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr std::string_view GL = "#3a4a2a"; // the hands

// Coil stands for a box whose colour follows the flash; Barrels for the four rotating
// barrels, which take only their depth range from the row.
enum class Piece { Box, Strip, Barrels, Coil };

// One row of a weapon table: x grows right, y grows up and z grows away from the viewer. The eye
// is at y = 0, and every row sits at or below it.
struct Shape {
  Piece piece;
  double x0, x1, y0, y1, z0, z1; // a strip's height is y0
  std::string_view colour;
};

// The muzzle flash of one weapon: its centre in view space and its size and colours.
struct Flash {
  double x, y, z, r; // r in overlay pixels
  bool big;          // the long spikes; the flicker of some weapons is the frame's (WeaponFrame)
  std::string_view fire, core;
};

using enum Piece;

// clang-format off
//  piece    x0      x1      y0      y1      z0      z1     colour
constexpr Shape kPistol[] = {
  {Box,     -0.12,   0.12,  -0.84,  -0.6,    1.0,    2.45,  "#3c3c44"},
  {Strip,   -0.025,  0.025, -0.6,    0,      1.05,   2.35,  "#7a7a84"},
  {Box,     -0.03,   0.03,  -0.6,   -0.55,   2.28,   2.42,  "#9a9aa2"},
  {Box,     -0.12,  -0.055, -0.6,   -0.55,   1.0,    1.1,   "#6b6b72"},
  {Box,      0.055,  0.12,  -0.6,   -0.55,   1.0,    1.1,   "#6b6b72"},
  {Box,     -0.3,   -0.12,  -1.3,   -0.7,    0.9,    1.4,   GL},
  {Box,      0.12,   0.3,   -1.3,   -0.7,    0.9,    1.4,   GL},
};
constexpr Shape kShotgun[] = {
  {Box,     -0.25,   0.25,  -0.95,  -0.68,   1.9,    2.7,   "#7a4a22"},
  {Box,     -0.2,   -0.01,  -0.8,   -0.6,    0.95,   3.6,   "#34343c"},
  {Box,      0.01,   0.2,   -0.8,   -0.6,    0.95,   3.6,   "#34343c"},
  {Strip,   -0.14,  -0.09,  -0.6,    0,      1.0,    3.55,  "#7a7a84"},
  {Strip,    0.07,   0.12,  -0.6,    0,      1.0,    3.55,  "#7a7a84"},
  {Box,     -0.025,  0.025, -0.6,   -0.56,   3.45,   3.57,  "#e0a93f"},
  {Box,     -0.44,  -0.2,   -1.05,  -0.66,   1.95,   2.45,  GL},
  {Box,      0.2,    0.38,  -1.3,   -0.7,    0.85,   1.3,   GL},
};
constexpr Shape kChaingun[] = {
  {Box,     -0.045,  0.045, -0.77,  -0.67,   1.2,    3.3,   "#141418"},
  {Barrels,  0,      0,      0,      0,      1.2,    3.3,   ""},
  {Box,     -0.19,   0.19,  -0.64,  -0.53,   2.1,    2.2,   "#2a2a30"},
  {Box,     -0.19,   0.19,  -0.64,  -0.53,   3.15,   3.25,  "#2a2a30"},
  {Box,     -0.36,   0.36,  -1.2,   -0.64,   0.8,    1.3,   "#44444c"},
  {Strip,   -0.28,   0.28,  -0.64,   0,      0.85,   1.25,  "#5a5a64"},
  {Box,      0.36,   0.46,  -1.0,   -0.72,   0.85,   1.15,  "#e0a93f"},
  {Box,     -0.58,  -0.36,  -1.3,   -0.74,   0.8,    1.25,  GL},
  {Box,      0.46,   0.66,  -1.3,   -0.74,   0.8,    1.25,  GL},
};
constexpr Shape kRocketLauncher[] = {
  {Box,     -0.3,    0.3,   -1.15,  -0.6,    1.0,    3.2,   "#4a5a2a"},
  {Strip,   -0.22,  -0.1,   -0.6,    0,      1.05,   3.1,   "#62743a"},
  {Box,     -0.32,   0.32,  -0.64,  -0.575,  1.7,    1.82,  "#2a3a1a"},
  {Box,     -0.32,   0.32,  -0.64,  -0.575,  2.6,    2.72,  "#2a3a1a"},
  {Box,     -0.33,   0.33,  -0.64,  -0.565,  3.08,   3.2,   "#2a3a1a"},
  {Strip,    0.12,   0.2,   -0.6,    0,      1.1,    1.6,   "#b3261e"},
  {Box,     -0.44,  -0.32,  -0.72,  -0.5,    1.35,   1.8,   "#3a3a40"},
  {Box,      0.3,    0.48,  -1.3,   -0.74,   0.9,    1.35,  GL},
};
constexpr Shape kSuperShotgun[] = {
  {Box,     -0.3,    0.3,   -1.02,  -0.7,    1.6,    2.35,  "#5a3414"},
  {Strip,   -0.3,    0.3,   -0.7,    0,      1.62,   2.3,   "#7a4a22"},
  {Box,     -0.25,  -0.005, -0.84,  -0.58,   0.95,   3.15,  "#26262c"},
  {Box,      0.005,  0.25,  -0.84,  -0.58,   0.95,   3.15,  "#26262c"},
  {Strip,   -0.19,  -0.07,  -0.58,   0,      1.0,    3.1,   "#6a6a74"},
  {Strip,    0.07,   0.19,  -0.58,   0,      1.0,    3.1,   "#6a6a74"},
  {Box,     -0.25,   0.25,  -0.84,  -0.58,   3.02,   3.15,  "#141418"},
  {Box,     -0.5,   -0.3,   -1.12,  -0.7,    1.7,    2.2,   GL},
  {Box,      0.25,   0.43,  -1.3,   -0.72,   0.85,   1.3,   GL},
};
constexpr Shape kPlasmaRifle[] = {
  {Box,     -0.2,    0.2,   -0.92,  -0.6,    1.0,    3.2,   "#3a4458"},
  {Strip,   -0.14,   0.14,  -0.6,    0,      1.05,   3.1,   "#5a6a84"},
  {Coil,    -0.08,   0.08,  -0.63,  -0.55,   1.5,    2.6,   ""},
  {Box,     -0.1,    0.1,   -0.8,   -0.64,   3.1,    3.36,  "#20242e"},
  {Box,     -0.28,  -0.2,   -0.86,  -0.66,   1.9,    2.3,   "#2a3040"},
  {Box,      0.2,    0.28,  -0.86,  -0.66,   1.9,    2.3,   "#2a3040"},
  {Box,     -0.44,  -0.2,   -1.25,  -0.7,    1.1,    1.6,   GL},
  {Box,      0.2,    0.4,   -1.3,   -0.72,   0.85,   1.3,   GL},
};
constexpr Shape kInfernalCannon[] = {
  {Box,     -0.44,   0.44,  -1.25,  -0.55,   1.0,    3.0,   "#2a3a2e"},
  {Strip,   -0.34,   0.34,  -0.55,   0,      1.05,   2.9,   "#4e6454"},
  {Box,     -0.2,    0.2,   -0.6,   -0.48,   1.7,    2.5,   "#6aff3a"},
  {Strip,   -0.12,   0.12,  -0.48,   0,      1.75,   2.45,  "#e8ffd0"},
  {Box,     -0.3,    0.3,   -1.0,   -0.7,    2.92,   3.08,  "#141814"},
  {Box,     -0.62,  -0.44,  -1.3,   -0.74,   0.9,    1.4,   GL},
  {Box,      0.44,   0.62,  -1.3,   -0.74,   0.9,    1.4,   GL},
};
// These counts pin each table's length, so adding or dropping a row means changing the count here
// too.
static_assert(std::size(kPistol) == 7);
static_assert(std::size(kShotgun) == 8);
static_assert(std::size(kChaingun) == 9);
static_assert(std::size(kRocketLauncher) == 8);
static_assert(std::size(kSuperShotgun) == 9);
static_assert(std::size(kPlasmaRifle) == 8);
static_assert(std::size(kInfernalCannon) == 7);

// Indexed by weapon slot, so the order here and in kFlash has to be the same.
constexpr std::array<std::span<const Shape>, data::NW> kWeaponShapes = {
  kPistol, kShotgun, kChaingun, kRocketLauncher, kSuperShotgun, kPlasmaRifle, kInfernalCannon,
};

// Only the flash's centre is projected; r is then used directly as pixels, so the size does not
// change with depth.
constexpr std::array<Flash, data::NW> kFlash = {{
  // x  y      z     r   big    fire       core
  {0, -0.68, 2.65, 20, false, "#ff8a1a", "#ffe66a"},
  {0, -0.66, 3.9,  28, true,  "#ff8a1a", "#ffe66a"},
  {0, -0.72, 3.6,  24, false, "#ff8a1a", "#ffe66a"},
  {0, -0.85, 3.45, 34, true,  "#ff8a1a", "#ffe66a"},
  {0, -0.68, 3.25, 36, true,  "#ff8a1a", "#ffe66a"},
  {0, -0.7,  3.45, 20, false, "#5a9aff", "#e8f4ff"},
  {0, -0.8,  3.2,  44, true,  "#3adf2a", "#e8ffd0"},
}};
// clang-format on

struct Painter {
  // Both references are borrowed for the length of one drawWeapon call.
  Canvas& wg;
  const WeaponView& v;

  // pts must hold at least one point, since the path starts at pts[0]; every caller passes 4 or
  // 14.
  void poly(std::span<const Point> pts, std::string_view colour) {
    wg.setFillStyle(colour);
    wg.beginPath();
    wg.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) wg.lineTo(pts[i].x, pts[i].y);
    wg.closePath();
    wg.fill();
  }

  // Only the faces the eye can see; a box across the view axis shows no side.
  void box(double x0, double x1, double y0, double y1, double z0, double z1, std::string_view colour) {
    // a to d are the top corners at y1 and e to h the bottom corners at y0. a, b, e and f lie at
    // the near depth z0.
    const Point a = v.prj(x0, y1, z0), b = v.prj(x1, y1, z0), c = v.prj(x1, y1, z1), d = v.prj(x0, y1, z1);
    const Point e = v.prj(x0, y0, z0), f = v.prj(x1, y0, z0), g = v.prj(x1, y0, z1), h = v.prj(x0, y0, z1);
    // The top face shows only while it lies below the eye once GY is added, and it is drawn 30
    // lighter. A side shows only when the whole box lies to one side of the eye, and it is drawn
    // 30 darker. The near face comes last, in the plain colour, over both.
    if (y1 + v.GY < 0) poly(std::array{a, b, c, d}, shade(colour, 30));
    if (x0 + v.GX > 0) poly(std::array{e, a, d, h}, shade(colour, -30));
    if (x1 + v.GX < 0) poly(std::array{b, f, g, c}, shade(colour, -30));
    poly(std::array{a, b, f, e}, colour);
  }

  void strip(double x0, double x1, double y, double z0, double z1, std::string_view colour) {
    // A flat quad at height y from z0 to z1, drawn in its own colour with no faces or shading.
    poly(std::array{v.prj(x0, y, z0), v.prj(x1, y, z0), v.prj(x1, y, z1), v.prj(x0, y, z1)}, colour);
  }

  // The flash keeps its pixel size at any depth; its spin is fresh every frame.
  void star(double turn, Point at, double r, bool big, std::string_view fire, std::string_view core) {
    wg.save();
    wg.translate(at.x, at.y);
    // The star is turned by 6 × turn radians about its centre. save and restore keep that
    // translation and rotation off everything painted after it.
    wg.rotate(6 * turn);
    std::array<Point, 14> pts;
    // Fourteen points alternate between the tip radius (r, or 1.2 r when big) and 0.45 r, making
    // seven spikes. With r = 20 and big false, tips are 20 pixels out and notches 9.
    for (int i = 0; i < 14; ++i) {
      const double ang = i / 14.0 * 2 * kPi;
      const double rad = i % 2 != 0 ? 0.45 * r : (big ? 1.2 * r : r);
      pts[i] = {std::cos(ang) * rad, std::sin(ang) * rad};
    }
    poly(pts, fire);
    circ(wg, core, 0, 0, 0.45 * r);
    circ(wg, "#fff", 0, 0, 0.2 * r);
    wg.restore();
  }

  // Drawn from the lowest up, so the upper barrels cover the lower ones.
  void barrels(double spin, double z0, double z1) {
    struct Barrel {
      double bx, by, d;
    };
    std::array<Barrel, 4> bs;
    // Four barrels, a quarter turn apart, sit on a circle of radius 0.12 around (0, -0.72), and d
    // is the cosine of each one's angle. At spin 0, barrel 0 is on top at y -0.6 with d = 1, and
    // barrel 2 is at the bottom at -0.84 with d = -1.
    for (int i = 0; i < 4; ++i) {
      const double a = (spin + i / 4.0) * 2 * kPi;
      bs[i] = {0.12 * std::sin(a), -0.72 + 0.12 * std::cos(a), std::cos(a)};
    }
    // Barrels at the same height, such as barrels 1 and 3 at spin 0, keep their index order under
    // the stable sort.
    std::stable_sort(bs.begin(), bs.end(), [](const Barrel& p, const Barrel& q) { return p.by < q.by; });
    for (const Barrel& b : bs) {
      // Upper barrels get the lighter greys: light above 0.3, dark below -0.3, mid grey between.
      const std::string_view colour = b.d > 0.3 ? "#6e6e78" : b.d > -0.3 ? "#4a4a52" : "#34343a";
      box(b.bx - 0.04, b.bx + 0.04, b.by - 0.04, b.by + 0.04, z0, z1, colour);
    }
  }
};

} // namespace

// Adds the view's offsets, then divides by depth; screen y grows downwards, so y is subtracted.
// With no bob, the pistol flash at (0, -0.68, 2.65) lands at OX and about OY + 38.5, since 0.68 ×
// 150 / 2.65 ≈ 38.5.
Point WeaponView::prj(double x, double y, double z) const {
  x += GX;
  y += GY;
  z += GZ;
  return {OX + x * FOC / z, OY - y * FOC / z};
}

WeaponView weaponView(const sim::WeaponFrame& w) {
  // bx swings both ways with the bob phase, but by uses the absolute cosine, so the bob only ever
  // lowers the weapon. Both are 0 when moveAmt is 0.
  const double bx = std::sin(w.bobPhase) * w.moveAmt;
  const double by = std::abs(std::cos(w.bobPhase)) * w.moveAmt;
  // While switching, the weapon dips by sin(π × switchT / 0.3). At switchT = 0.15 the dip is full
  // and GY falls by 0.9; by switchT = 0.3 the dip is back at 0.
  const double sw = w.switchT > 0 ? std::sin(w.switchT / 0.3 * kPi) : 0;
  WeaponView v;
  v.FOC = 150;
  v.OX = w.width / 2.0;
  // The projection centre sits 100 pixels above the bottom but never above the middle: a 600-high
  // overlay gives 500, and a 150-high one gives 75.
  v.OY = std::max(w.height / 2.0, w.height - 100.0);
  v.GX = 0.07 * bx;
  // Recoil lifts the weapon and brings it nearer, since GZ shrinks every depth, and that also
  // makes it larger.
  v.GY = -0.05 * by - 0.9 * sw + 0.04 * w.recoil;
  v.GZ = -0.15 * w.recoil;
  return v;
}

void drawWeapon(Canvas& wg, const sim::WeaponFrame& w) {
  // The overlay is cleared even when the weapon is hidden, so it ends up empty rather than keeping
  // the last frame.
  wg.clearRect(0, 0, wg.width(), wg.height());
  if (!w.shown) return;

  const int slot = w.slot;
  assert(slot >= 0 && slot < data::NW);
  const WeaponView v = weaponView(w);
  Painter p{wg, v};

  // The flash is painted before any shape, so the weapon is painted over it; starJitter moves only
  // its x.
  if (w.star) {
    const Flash& f = kFlash[size_t(slot)];
    p.star(w.starTurn, v.prj(f.x + w.starJitter, f.y, f.z), f.r, f.big, f.fire, f.core);
  }

  for (const Shape& s : kWeaponShapes[size_t(slot)]) {
    switch (s.piece) {
    case Piece::Box: p.box(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, s.colour); break;
    case Piece::Strip: p.strip(s.x0, s.x1, s.y0, s.z0, s.z1, s.colour); break;
    // The coil is pale while w.flash is above 0.2 and green otherwise.
    case Piece::Coil: p.box(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, w.flash > 0.2 ? "#e8ffc8" : "#9bd14a"); break;
    case Piece::Barrels: p.barrels(w.spin, s.z0, s.z1); break;
    }
  }
}

} // namespace gfx
