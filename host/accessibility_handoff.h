// What the game thread and a provider's thread hand each other, on every system: the newest menu
// the provider has not applied yet, and what readers asked for that the game has not taken. The
// game thread offers and takes the requests; the provider's thread takes the menu and makes the
// requests. Each side waits on the other only for this mutex, held for a copy.
#pragma once

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "host/accessibility.h"

namespace host {

struct Snapshot {
  ui::AccessibleMenu menu;
  WindowPlace window;
  bool operator==(const Snapshot&) const = default;
};

class Handoff {
public:
  // The game thread's: leaves the model where it differs from the last one it left, and says
  // whether it did (the provider's thread is then to be woken).
  bool offer(const ui::AccessibleMenu& menu, const WindowPlace& window) {
    Snapshot next{menu, window};
    if (sent_ == next) return false;
    {
      const std::lock_guard lock(mutex_);
      pending_ = next;
    }
    sent_ = std::move(next);
    return true;
  }
  std::vector<ui::ReaderRequest> takeRequests() {
    std::vector<ui::ReaderRequest> out;
    const std::lock_guard lock(mutex_);
    out.swap(requests_);
    return out;
  }

  // The provider's: the newest model left since it last took one, and a reader's request.
  std::optional<Snapshot> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
  }
  void request(const ui::ReaderRequest& r) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(r);
  }

private:
  std::mutex mutex_;
  std::optional<Snapshot> pending_;         // the newest model the provider has not taken yet
  std::vector<ui::ReaderRequest> requests_; // made by readers, not yet taken by the game
  std::optional<Snapshot> sent_;            // the game thread's own: the last model it left
};

} // namespace host
