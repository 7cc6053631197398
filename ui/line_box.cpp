/*
 * Converts a face's font-unit metrics into CSS px, rounded to whole device pixels, and splits a
 * line-height: normal box around the baseline. normalLineShare runs scaledMetrics and then
 * leadingAbove on the result.
 */
#include "ui/line_box.h"

#include <cmath>

namespace ui {

namespace {
// Skia's rounding of vertical metrics (SkScalarRoundToScalar).
double roundHalfUp(double v) { return std::floor(v + 0.5); }
} // namespace

LineMetrics scaledMetrics(const FaceMetrics& f, double size, double scale) {
  const double px = size * scale / f.upem; // device px per font unit
  return {roundHalfUp(f.ascent * px) / scale, roundHalfUp(f.descent * px) / scale, roundHalfUp(f.lineGap * px) / scale};
}

double leadingAbove(const LineMetrics& m, double lineHeight, double scale) {
  // The 1e-9 stops a product meant to be whole, such as 2.9999999, from flooring a device pixel
  // too low.
  return std::floor((lineHeight - m.ascent - m.descent) * scale / 2 + 1e-9) / scale;
}

LineBoxShare normalLineShare(const FaceMetrics& f, double size, double scale) {
  const LineMetrics m = scaledMetrics(f, size, scale);
  const double spacing = m.ascent + m.descent + m.lineGap;
  const double lead = leadingAbove(m, spacing, scale);
  // At 8 px and scale 2, Silkscreen gives ascent 8 and descent 2 with no gap, so lead is 0 and the
  // share is 8 above and 2 below.
  return {lead + m.ascent, spacing - lead - m.ascent};
}

} // namespace ui
