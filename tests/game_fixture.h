// A whole game on an in-memory platform, booted as at start-up.
#pragma once

#include <cassert>
#include <cmath>

#include "sim/build_level.h"
#include "sim/game.h"
#include "ui/hud_bar_metrics.h"

struct BootedGame {
  sim::MemoryPlatform platform;
  sim::Game g;
  explicit BootedGame(uint64_t seed = 1) {
    sim::initGame(g, platform, seed);
    sim::boot(g);
  }
  BootedGame(const BootedGame&) = delete;

  // Sizes the window so that the play area, what the HUD bar leaves of it, is w x h.
  void setPlayArea(int w, int h) {
    platform.viewport = {w, h + static_cast<int>(std::lround(ui::hudBarHeight(w, platform.pixelRatio())))};
    sim::resize(g);
    assert(sim::playArea(g).width == w && sim::playArea(g).height == h);
  }
};
