#include "sim/geometry.h"

#include <cmath>
#include <limits>

#include "maths/maths.h"

namespace sim {

bool isWall(const CurrentMap& m, int x, int z) {
  if (x < 0 || z < 0 || x >= m.MW || z >= m.MH) return true;
  return data::isWallChar(m.MAP[z][x]);
}

static int cellOf(double v) { return static_cast<int>(std::floor(v)); }

bool blockedAt(const CurrentMap& m, double x, double z, double r) {
  return isWall(m, cellOf(x - r), cellOf(z - r)) || isWall(m, cellOf(x + r), cellOf(z - r)) ||
         isWall(m, cellOf(x - r), cellOf(z + r)) || isWall(m, cellOf(x + r), cellOf(z + r));
}

bool hasLOS(const CurrentMap& m, double ax, double az, double bx, double bz) {
  const double d = maths::hypot(bx - ax, bz - az);
  const int n = static_cast<int>(std::ceil(d / 0.12));
  // Samples lie at most 0.12 apart, so consecutive ones are in the same or neighbouring cells. A
  // diagonal move between them whose two side cells are both walls crossed the point where those
  // walls touch: a wall ray there always enters one of them, so sight must not pass either.
  int px = cellOf(ax), pz = cellOf(az);
  const auto slips = [&](int cx, int cz) {
    const bool diagonal = cx != px && cz != pz;
    return diagonal && isWall(m, px, cz) && isWall(m, cx, pz);
  };
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    const int cx = cellOf(ax + (bx - ax) * t), cz = cellOf(az + (bz - az) * t);
    if (isWall(m, cx, cz) || slips(cx, cz)) return false;
    px = cx;
    pz = cz;
  }
  return n <= 1 || !slips(cellOf(bx), cellOf(bz));
}

double castWall(const CurrentMap& m, double ox, double oz, double dx, double dz) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  int mx = cellOf(ox), mz = cellOf(oz);
  const double ddx = dx == 0 ? inf : std::abs(1 / dx);
  const double ddz = dz == 0 ? inf : std::abs(1 / dz);
  int sx, sz;
  double sdx, sdz;
  if (dx < 0) {
    sx = -1;
    sdx = (ox - mx) * ddx;
  } else {
    sx = 1;
    sdx = (mx + 1 - ox) * ddx;
  }
  if (dz < 0) {
    sz = -1;
    sdz = (oz - mz) * ddz;
  } else {
    sz = 1;
    sdz = (mz + 1 - oz) * ddz;
  }
  for (int i = 0; i < 200; ++i) {
    double dist;
    if (sdx < sdz) {
      dist = sdx;
      sdx += ddx;
      mx += sx;
    } else {
      dist = sdz;
      sdz += ddz;
      mz += sz;
    }
    if (isWall(m, mx, mz)) return dist;
  }
  return 60;
}

} // namespace sim
