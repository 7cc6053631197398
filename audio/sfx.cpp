#include "audio/sfx.h"

#include <algorithm>
#include <cmath>

#include "audio/effects.h"
#include "sim/game.h"

Synth* audio(Game& g) {
  if (!g.actx) {
    g.actx = g.platform->openSound();
    if (g.actx) g.actx->setMaster(g.settings.vol);
  } else {
    g.platform->resumeSound();
  }
  return g.actx;
}

void sfx(Game& g, std::string_view name, double vol) {
  g.sounds.push_back(SoundRequest{g.frame, std::string(name), vol, g.actx != nullptr});
  if (!g.actx || !playEffect(*g.actx, name, vol)) return;
  // The high click after the big shotgun's blast runs on real time, whatever happens meanwhile.
  if (name == "ssg")
    setTimeout(g, kSsgClickDelayMs, [](Game& g) {
      if (g.actx) playSsgClick(*g.actx);
    });
}

double volAt(const Game& g, double x, double z) {
  const Player& p = g.world.player;
  return std::max(0.08, 1 - std::hypot(x - p.x, z - p.z) / 14);
}
