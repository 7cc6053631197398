// Flow-field path finding: one breadth-first field of step counts from the player's cell,
// shared by every monster that cannot see the player.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/geometry.h"

namespace sim {

struct FlowField {
  std::vector<int16_t> flow; // x + z*MW; -1 where the fill never arrives
  std::vector<int> queue;    // reused by every refill
};

struct CellCentre {
  double x, z;
};

// Resizes the field to the map (every entry -1); buildLevel calls it for each level.
void resetFlow(FlowField& f, const CurrentMap& m);

// Refills the whole field from the cell holding (px, pz).
void computeFlow(FlowField& f, const CurrentMap& m, double px, double pz);

// The step count of the cell holding (x, z); -1 for a wall, a cell the fill never reached, or
// anywhere outside the map.
int flowAt(const FlowField& f, const CurrentMap& m, double x, double z);

// The centre of the neighbour of (ex, ez)'s cell with the least step count, or nothing.
// Diagonals that would cut a wall corner are skipped; ties go to the first in scan order.
std::optional<CellCentre> nextStep(const FlowField& f, const CurrentMap& m, double ex, double ez);

} // namespace sim
