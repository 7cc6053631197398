// The HUD bar under the play area: the striped plate, the four sunken slots with their numbers,
// labels and arsenal, laid out as a browser lays out the bar (its rows are ui/hud_bar_metrics').
// Never SDL or GL, never a game rule.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/draw/layer.h"
#include "ui/draw/surface.h"
#include "ui/hud.h"
#include "ui/hud_bar_metrics.h"

namespace ui {

class TextEngine;

struct HudBarLayout;

class HudBarPainter {
public:
  HudBarPainter();
  ~HudBarPainter();
  // Appends the bar's layer, full width at the bottom of the window. The surface is repainted
  // only when a text or class the bar shows, the window's width or the density changed.
  void paint(const PaintContext& ctx, const Hud& hud, std::vector<InterfaceLayer>& out);

private:
  // Everything the bar's pixels depend on.
  struct Shown {
    std::string hp, ammo, ammoLab, wname, kills;
    bool hpLow = false, ammoLow = false;
    std::array<ArsenalCell, 7> arsenal{};
    double windowW = 0, scale = 0;
    double offset = 0; // the bar's top within its first device pixel row
    int rows = 0;      // device pixel rows of the layer
    bool operator==(const Shown&) const = default;
  };

  const HudBarLayout& layout(double windowWidthCss, double scale);

  std::unique_ptr<HudBarLayout> layout_;
  double layoutW_ = 0, layoutScale_ = 0;
  Surface surface_;
  std::optional<Shown> shown_;
};

} // namespace ui
