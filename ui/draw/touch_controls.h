// The on-screen controls of a touch-first device: the stick and its knob, the weapon and fire
// buttons, placed from the play area's corners. Never SDL or GL; where a touch lands is ui/input's.
#pragma once

#include <optional>
#include <vector>

#include "ui/draw/css_box.h"
#include "ui/draw/layer.h"
#include "ui/draw/surface.h"

namespace ui {

class TouchControlsPainter {
public:
  // Appends the stick, its knob, "Arma" and "Fuego", bottom to top, on touch-first devices while
  // no menu is open. The knob follows the stick as a layer moved whole; nothing is repainted
  // unless the density or the play area changed.
  void paint(const PaintContext& ctx, const InterfaceFrame& f, std::vector<InterfaceLayer>& out);

private:
  struct Painted {
    double scale = 0;
    double x = 0, y = 0, w = 0, h = 0; // the play area, device px
    bool operator==(const Painted&) const = default;
  };

  Surface stick_, knob_, swap_, fire_;
  std::optional<Painted> painted_;
};

} // namespace ui
