#include "host/window_size.h"

#include <algorithm>
#include <numeric>

namespace host {

Box fitWindow(Box usable, WindowFrame frame) {
  const int roomW = usable.w - frame.left - frame.right, roomH = usable.h - frame.top - frame.bottom;
  // Whole steps of 7 x 4 keep the proportions exact.
  constexpr int kStep = std::gcd(kWindowW, kWindowH), kStepW = kWindowW / kStep, kStepH = kWindowH / kStep;
  const int steps = std::clamp(std::min(roomW / kStepW, roomH / kStepH), 0, kStep);
  Box b;
  b.w = std::max(steps * kStepW, kMinWindowW);
  b.h = std::max(steps * kStepH, kMinWindowH);
  // Centred where it fits; where it cannot, its frame's top left corner stays on the area.
  b.x = usable.x + frame.left + std::max(0, (roomW - b.w) / 2);
  b.y = usable.y + frame.top + std::max(0, (roomH - b.h) / 2);
  return b;
}

} // namespace host
