// Real-time timers: one-shot ones (the warlord's death blasts, a delayed click) and repeating
// ones (the menu cursor's blink). They run between frames in the order they fall due. A timer holds values, never
// references into the world, so a level load in between leaves nothing dangling.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sim {

struct Game;

struct PendingTimer {
  double dueMs = 0;
  uint64_t order = 0; // ties fall due in the order they were set
  std::function<void(Game&)> run;
};

struct RepeatingTimer {
  double dueMs = 0;
  double everyMs = 0;
  uint64_t order = 0;
  std::function<void(Game&)> run;
};

struct Timers {
  std::vector<PendingTimer> pending;     // one-shot, dropped once run
  std::vector<RepeatingTimer> repeating; // kept for the whole run
  uint64_t nextOrder = 0;
};

// Runs fn once, delayMs after the platform clock's present time.
void setTimeout(Game& g, double delayMs, std::function<void(Game&)> fn);
// Runs fn every everyMs from now on. A clock that jumps ahead by several periods runs it once,
// not once per missed period, and the next run falls a whole period later.
void setInterval(Game& g, double everyMs, std::function<void(Game&)> fn);
// Runs every timer due at nowMs, earliest first (a timer set by one that runs waits its turn).
void runTimers(Game& g, double nowMs);

} // namespace sim
