// Tile geometry: the current map and the four queries every body, shot and glance asks of it.
// Knows walls only (never monsters or items) and nothing of heights.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "data/levels.h"

namespace sim {

// The level that was built last. Written only by buildLevel.
struct CurrentMap {
  std::span<const std::string_view> MAP = data::LEVELS[0].map;
  int MW = 24;
  int MH = 17;
  double WALL_H = data::kDefaultWallH;
  int curLevel = 0;
};

// True outside the map and on wall letters. x and z are whole cell coordinates.
bool isWall(const CurrentMap& m, int x, int z);

// True when a square of half-side r centred at (x, z) touches a wall cell (corners only).
bool blockedAt(const CurrentMap& m, double x, double z, double r);

// Moves a body by up to (dx, dz), x first then z; a blocked axis does not move at all.
// True when a wall held back an axis that was asked to move.
template <class Body> bool moveCircle(const CurrentMap& m, Body& o, double dx, double dz, double r) {
  const bool xHeld = blockedAt(m, o.x + dx, o.z, r);
  if (!xHeld) o.x += dx;
  const bool zHeld = blockedAt(m, o.x, o.z + dz, r);
  if (!zHeld) o.z += dz;
  return (xHeld && dx != 0) || (zHeld && dz != 0);
}

// True when no sample of the segment (every <= 0.12 units, end points excluded) is in a wall, and
// the segment does not slip between two wall cells that meet corner to corner (no shot can).
bool hasLOS(const CurrentMap& m, double ax, double az, double bx, double bz);

// Distance along the unit direction (dx, dz) to where the ray enters the first wall cell.
double castWall(const CurrentMap& m, double ox, double oz, double dx, double dz);

} // namespace sim
