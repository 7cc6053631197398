#include "ui/css_units.h"

#include <cmath>

namespace ui {

namespace css {

namespace {
constexpr double kUnits = 64;
} // namespace

double unitFloor(double devicePx) { return std::floor(devicePx * kUnits + kSlack) / kUnits; }
double unitCeil(double devicePx) { return std::ceil(devicePx * kUnits - kSlack) / kUnits; }
double px(double cssPx, double scale) { return unitFloor(cssPx * scale); }

// CSS Values 4, "snap as a border width".
double borderPx(double cssPx, double scale) {
  const double d = cssPx * scale;
  if (d <= 0) return 0;
  return d < 1 ? 1 : std::floor(d + kSlack);
}

} // namespace css

} // namespace ui
