

namespace sim {

// One step of the world in play, in its fixed order: movement, push-out, path field,
// firing, monsters, separation, projectiles, particles, pickups, timers, end of level.
#pragma once

struct Game;

void update(Game& g, double dt);

} // namespace sim
