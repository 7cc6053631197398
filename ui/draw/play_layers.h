// The layers over the 3D view: the hurt vignette, the pickup flash, the crosshair, the message
// line and the boss bar, painted with Cairo. Never SDL or GL, never a game rule.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/draw/css_box.h"
#include "ui/draw/layer.h"
#include "ui/draw/surface.h"

// The boss bar's fill width as the page animates it: every change of the target runs from the
// width shown at that moment to the new one over 0.12 s, eased by CSS's `ease`. A bar that is
// not shown runs nothing and shows its target as soon as it appears.
class FillTransition {
public:
  // The width in per cent at nowMs, after the target at that moment is seen.
  double at(double target, double nowMs);
  void stop() { started_ = false; }

private:
  bool started_ = false;
  double from_ = 0, to_ = 0, startMs_ = 0;
};

class PlayLayersPainter {
public:
  // Appends, bottom to top: the vignette (while hurt), the pickup flash (while it shows), and,
  // when no menu is open, the crosshair, the message line (while it has a text) and the boss bar
  // (while it is on). Each surface is repainted only when its pixels would change.
  void paint(const PaintContext& ctx, const InterfaceFrame& f, std::vector<InterfaceLayer>& out);

private:
  struct Painted { // what a surface was last painted for
    css::Pixels area;
    double scale = 0;
    std::string text;
    double x = 0, y = 0, w = 0; // layout, device px
    int fillEnd = 0;            // the boss fill's right edge, device px
    bool operator==(const Painted&) const = default;
  };
  struct Layer {
    Surface surface;
    std::optional<Painted> painted;
    // True when the surface must be painted afresh for `now`, which it then remembers.
    bool stale(const Painted& now);
  };

  void paintCross(const PaintContext& ctx, const css::Pixels& play, std::vector<InterfaceLayer>& out);
  void paintMessage(const PaintContext& ctx, const std::string& msg, std::vector<InterfaceLayer>& out);
  void paintBossBar(const PaintContext& ctx, double fill, std::vector<InterfaceLayer>& out);

  Layer hurt_, cross_, msg_, boss_;
  FillTransition bossFill_;
};
