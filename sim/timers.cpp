#include "sim/timers.h"

#include <algorithm>

#include "sim/game.h"

void setTimeout(Game& g, double delayMs, std::function<void(Game&)> fn) {
  g.timers.pending.push_back({g.platform->nowMs() + delayMs, g.timers.nextOrder++, std::move(fn)});
}

void runTimers(Game& g, double nowMs) {
  for (;;) {
    auto due = std::min_element(g.timers.pending.begin(), g.timers.pending.end(),
                                [](const PendingTimer& a, const PendingTimer& b) {
                                  return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
                                });
    if (due == g.timers.pending.end() || due->dueMs > nowMs) return;
    std::function<void(Game&)> fn = std::move(due->run);
    g.timers.pending.erase(due);
    fn(g);
  }
}
