// One-shot real-time timers (the warlord's death blasts, a delayed click). They run between
// frames in the order they fall due. A timer holds values, never references into the world,
// so a level load in between leaves nothing dangling.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Game;

struct PendingTimer {
  double dueMs = 0;
  uint64_t order = 0; // ties fall due in the order they were set
  std::function<void(Game&)> run;
};

struct Timers {
  std::vector<PendingTimer> pending;
  uint64_t nextOrder = 0;
};

// Runs fn once, delayMs after the platform clock's present time.
void setTimeout(Game& g, double delayMs, std::function<void(Game&)> fn);
// Runs every timer due at nowMs, earliest first (a timer set by one that runs waits its turn).
void runTimers(Game& g, double nowMs);
