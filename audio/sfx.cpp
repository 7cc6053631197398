#include "audio/sfx.h"

#include <algorithm>
#include <cmath>

#include "sim/game.h"

void sfx(Game& g, std::string_view name, double vol) {
  g.sounds.push_back(SoundRequest{g.frame, std::string(name), vol, g.audioOn});
}

double volAt(const Game& g, double x, double z) {
  const Player& p = g.world.player;
  return std::max(0.08, 1 - std::hypot(x - p.x, z - p.z) / 14);
}
