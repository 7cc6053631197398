// Tells a pointer the player moved from one the window moved under. When the window changes its
// place, size or mode the pointer is reported again without the player touching it: SDL puts it
// back at its place in the window after a switch to or from fullscreen (a new layout may have
// another entry there), and a desktop reports a still pointer at its new place in a window that
// moved. Neither must hover a menu entry. Knows nothing of SDL.
#pragma once

#include <optional>

namespace host {

struct PointerPoint {
  int x = 0, y = 0;
  bool operator==(const PointerPoint&) const = default;
};

class PointerWatch {
public:
  // The window moved, took a new size or switched modes. desktop: where the pointer stands on the
  // desktop, where the desktop tells (Wayland never does).
  void windowChanged(std::optional<PointerPoint> desktop);
  // A motion to window point `at`, the pointer at desktop (where told). False while, since the
  // window changed, the pointer stays at its place in the window or on the desktop; where the
  // desktop tells no place, false for the first motion after the change too (the desktop's own
  // report of the still pointer). True otherwise.
  bool moved(PointerPoint at, std::optional<PointerPoint> desktop);

private:
  std::optional<PointerPoint> lastAt_; // the window point of the last motion
  bool changed_ = false;
  std::optional<PointerPoint> beforeAt_, beforeDesktop_; // the pointer's places when the window changed
};

} // namespace host
