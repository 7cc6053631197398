// A whole game on an in-memory platform, booted as at start-up.
#pragma once

#include <cassert>
#include <cmath>

#include "sim/build_level.h"
#include "sim/game.h"
#include "ui/hud_bar_metrics.h"

struct BootedGame {
  MemoryPlatform platform;
  Game g;
  explicit BootedGame(uint64_t seed = 1) {
    initGame(g, platform, seed);
    boot(g);
  }
  BootedGame(const BootedGame&) = delete;

  // Sizes the window so that the play area, what the HUD bar leaves of it, is w x h.
  void setPlayArea(int w, int h) {
    platform.viewport = {w, h + static_cast<int>(std::lround(hudBarHeight(w, platform.pixelRatio())))};
    resize(g);
    assert(playArea(g).width == w && playArea(g).height == h);
  }
};
