/*
 * sfx logs each request with its frame, name, factor and whether an output existed, then plays it
 * when one exists and queues the delayed voice on a game timer. audio opens the output lazily.
 */
#include "audio/sfx.h"

#include <algorithm>

#include "audio/effects.h"
#include "maths/maths.h"
#include "sim/game.h"

namespace audio {

Synth* audio(sim::Game& g) {
  if (!g.actx) {
    g.actx = g.platform->openSound();
    if (g.actx) g.actx->setMaster(g.settings.vol);
  } else {
    g.platform->resumeSound();
  }
  return g.actx;
}

void sfx(sim::Game& g, data::SoundId id, double vol) {
  g.sounds.push_back(SoundRequest{g.frame, std::string(nameOf(id)), vol, g.actx != nullptr});
  if (!g.actx) return;
  const SfxEffect& e = playEffect(*g.actx, id, vol);
  if (e.afterMs > 0)
    sim::setTimeout(g, e.afterMs, [after = &e.after, vol](sim::Game& g) { playVoice(*g.actx, *after, vol); });
}

double volAt(const sim::Game& g, double x, double z) {
  const sim::Player& p = g.world.player;
  // For example, d = 7 gives 0.5; from d ≈ 12.9 on, the result is clamped at 0.08.
  return std::max(0.08, 1 - maths::hypot(x - p.x, z - p.z) / 14);
}

} // namespace audio
