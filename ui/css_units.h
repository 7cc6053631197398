

namespace ui {

// CSS lengths as the page's layout keeps them, in device pixels: plain arithmetic that the rules
// (the play area) and the painters (every box) share.
#pragma once

namespace css {

// Sizes computed as a product land a hair below the unit they mean: the snapping allows this much.
inline constexpr double kSlack = 1e-7;

// A CSS length in device px as layout keeps it: whole 64ths of a pixel, truncated, as
// Chromium's LayoutUnit (it lays out in device pixels, the CSS lengths zoomed by the density).
double px(double cssPx, double scale);
double unitFloor(double devicePx);
double unitCeil(double devicePx);
// A border's width in device px: rounded down to whole pixels, never below one, as Chromium
// keeps borders crisp at fractional densities.
double borderPx(double cssPx, double scale);

} // namespace css

} // namespace ui
