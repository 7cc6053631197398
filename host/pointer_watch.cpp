#include "host/pointer_watch.h"

namespace host {

void PointerWatch::windowChanged(std::optional<PointerPoint> desktop) {
  if (!changed_) { // one change often comes as several (moved, resized, the mode)
    beforeAt_ = lastAt_;
    beforeDesktop_ = desktop;
  }
  changed_ = true;
}

bool PointerWatch::moved(PointerPoint at, std::optional<PointerPoint> desktop) {
  lastAt_ = at;
  if (!changed_) return true;
  // Either may be reported more than once (once a step of the change), so the watch goes on.
  if (beforeAt_ == at || (desktop && desktop == beforeDesktop_)) return false;
  changed_ = false;
  return desktop && beforeDesktop_;
}

} // namespace host
