// A whole game on an in-memory platform, booted as at start-up.
#pragma once

#include "sim/game.h"

struct BootedGame {
  MemoryPlatform platform;
  Game g;
  explicit BootedGame(uint64_t seed = 1) {
    initGame(g, platform, seed);
    boot(g);
  }
  BootedGame(const BootedGame&) = delete;
};
