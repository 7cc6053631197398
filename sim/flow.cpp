/*
 * Fills a grid of step counts outward from the player's cell, one breadth-first pass over open
 * cells. Monsters read the grid: flowAt gives a cell's count and nextStep picks the neighbour with
 * the lowest count. The field and its queue are reused from one fill to the next and are resized
 * only when the map's size changes.
 */
#include "sim/flow.h"

#include <cmath>

namespace sim {

void resetFlow(FlowField& f, const CurrentMap& m) {
  f.flow.assign(static_cast<size_t>(m.MW) * m.MH, -1);
  f.queue.assign(f.flow.size(), 0);
}

void computeFlow(FlowField& f, const CurrentMap& m, double px, double pz) {
  // A field last sized for another map is remade before it is indexed.
  if (f.flow.size() != static_cast<size_t>(m.MW) * m.MH) resetFlow(f, m);
  std::fill(f.flow.begin(), f.flow.end(), int16_t{-1});
  const int sx = static_cast<int>(std::floor(px)), sz = static_cast<int>(std::floor(pz));
  if (isWall(m, sx, sz)) return; // never happens in play: the player cannot stand in a wall
  size_t head = 0, tail = 0;
  f.flow[sx + sz * m.MW] = 0;
  // Each cell is marked when it is pushed, so it enters the queue at most once and tail never
  // passes the queue's size.
  f.queue[tail++] = sx + sz * m.MW;
  static constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (head < tail) {
    const int cell = f.queue[head++];
    const int cx = cell % m.MW, cz = cell / m.MW;
    for (const auto& d : kDirs) {
      const int nx = cx + d[0], nz = cz + d[1];
      // isWall is true outside the map, so neighbours past the edge are never indexed.
      if (isWall(m, nx, nz)) continue;
      int16_t& v = f.flow[nx + nz * m.MW];
      if (v != -1) continue;
      // For example, the player's cell holds 0, its open side neighbours 1, and their unmarked
      // open neighbours 2.
      v = static_cast<int16_t>(f.flow[cell] + 1);
      f.queue[tail++] = nx + nz * m.MW;
    }
  }
}

int flowAt(const FlowField& f, const CurrentMap& m, double x, double z) {
  const int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
  if (isWall(m, cx, cz) || f.flow.size() != static_cast<size_t>(m.MW) * m.MH) return -1;
  return f.flow[cx + cz * m.MW];
}

std::optional<CellCentre> nextStep(const FlowField& f, const CurrentMap& m, double ex, double ez) {
  const int cx = static_cast<int>(std::floor(ex)), cz = static_cast<int>(std::floor(ez));
  std::optional<CellCentre> best;
  // This starts above any int16 count, so the first reachable neighbour always becomes the best.
  int bestValue = 1000000000;
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dz == 0) continue;
      const int nx = cx + dx, nz = cz + dz;
      if (isWall(m, nx, nz)) continue;
      // For dx = 1 and dz = 1, the step is skipped when the cell to the east or to the south is a
      // wall.
      if (dx != 0 && dz != 0 && (isWall(m, cx + dx, cz) || isWall(m, cx, cz + dz))) continue;
      const int v = f.flow[nx + nz * m.MW];
      if (v >= 0 && v < bestValue) {
        bestValue = v;
        best = CellCentre{nx + 0.5, nz + 0.5};
      }
    }
  }
  return best;
}

} // namespace sim
