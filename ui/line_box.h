

namespace ui {

// A face's line box (line-height: normal) from its vertical metrics, as Chromium builds it: plain
// arithmetic that the text engine and the HUD bar's fixed rows share.
#pragma once

// A face's vertical metrics in font units, the ascent and descent both positive.
struct FaceMetrics {
  double upem = 1000;
  double ascent = 0, descent = 0, lineGap = 0;
};

// The interface's pixel face as the embedded file gives it (its OS/2 typo metrics, which it asks
// to be used); the text tests hold it to the file.
inline constexpr FaceMetrics kSilkscreenMetrics{1000, 1030, 250, 0};

// A face's vertical metrics at one size and pixel density, in CSS px. Each is a whole number of
// device pixels, rounded as Chromium rounds them.
struct LineMetrics {
  double ascent = 0;  // above the baseline
  double descent = 0; // below the baseline, positive
  double lineGap = 0;
};

LineMetrics scaledMetrics(const FaceMetrics& f, double size, double scale);

// The leading above the ascent in a box lineHeight tall, as Chromium splits it: the upper half
// rounded down to a device pixel, the rest below.
double leadingAbove(const LineMetrics& m, double lineHeight, double scale);

// One face's share of a line box of line-height: normal: its ascent and descent with its own line
// gap split around them, CSS px above and below the baseline.
struct LineBoxShare {
  double above = 0, below = 0;
};
LineBoxShare normalLineShare(const FaceMetrics& f, double size, double scale);

} // namespace ui
