/*
 * Keeps a clock of one-shot and repeating callbacks keyed to the platform clock. setTimeout and
 * setInterval stamp each timer with its due time and a rising order number. runTimers then loops,
 * each time taking the earliest due timer across both lists, with ties going to the lower order,
 * until none is due at nowMs. A timer added by a running callback is seen by the same loop, so it
 * runs in this call if it is already due.
 */
#include "sim/timers.h"

#include <algorithm>

#include "sim/game.h"

namespace sim {

void setTimeout(Game& g, double delayMs, std::function<void(Game&)> fn) {
  g.timers.pending.push_back({g.platform->nowMs() + delayMs, g.timers.nextOrder++, std::move(fn)});
}

void setInterval(Game& g, double everyMs, std::function<void(Game&)> fn) {
  g.timers.repeating.push_back({g.platform->nowMs() + everyMs, everyMs, g.timers.nextOrder++, std::move(fn)});
}

namespace {
template <class A, class B> bool earlier(const A& a, const B& b) {
  return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
}
} // namespace

void runTimers(Game& g, double nowMs) {
  Timers& t = g.timers;
  for (;;) {
    auto once = std::min_element(t.pending.begin(), t.pending.end(), earlier<PendingTimer, PendingTimer>);
    auto every = std::min_element(t.repeating.begin(), t.repeating.end(), earlier<RepeatingTimer, RepeatingTimer>);
    const bool onceDue = once != t.pending.end() && once->dueMs <= nowMs;
    const bool everyDue = every != t.repeating.end() && every->dueMs <= nowMs;
    if (!onceDue && !everyDue) return;
    // Orders are unique, so two due timers never tie; when both lists hold one, the earlier one
    // wins.
    const bool takeOnce = onceDue && (!everyDue || earlier(*once, *every));
    if (takeOnce) {
      std::function<void(Game&)> fn = std::move(once->run);
      // Erased before the call, because a callback that sets a timeout may grow pending and
      // invalidate the iterator.
      t.pending.erase(once);
      fn(g);
    } else {
      every->dueMs += every->everyMs;
      // Example: everyMs 100, due at 100, nowMs 350: it runs once, and the next due time is 450,
      // not 200.
      if (every->dueMs <= nowMs) every->dueMs = nowMs + every->everyMs; // missed periods are skipped
      // A copy: the callback may add timers, which can move the vector's elements.
      std::function<void(Game&)> fn = every->run;
      fn(g);
    }
  }
}

} // namespace sim
