// The layers over the 3D view: the hurt vignette, the pickup flash, the crosshair, the message
// line and the boss bar, painted with Cairo. Never SDL or GL, never a game rule.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "ui/draw/css_box.h"
#include "ui/draw/layer.h"
#include "ui/draw/surface.h"

namespace ui {

class PlayLayersPainter {
public:
  // Appends, bottom to top: the vignette, the pickup flash (while it shows), and, when no menu is
  // open, the crosshair, the message line (while it has a text) and the boss bar (while it is on).
  // Each surface is repainted only when its pixels would change. The vignette is painted on a
  // worker as soon as the play area has a new size (after the first frame) and is listed from
  // then on, at no opacity while the player is not hurt, so that the first hit finds it painted
  // and on the GPU; until it is painted it is listed only when it must show, the painting waited
  // for.
  void paint(const PaintContext& ctx, const InterfaceFrame& f, std::vector<InterfaceLayer>& out);
  // Waits for the vignette's painting, where one is under way.
  void settle() {
    if (hurtPainting_.valid()) hurtPainting_.wait();
  }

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
  // Returns how much taller than one line the message is (device px): a message wrapped at a
  // narrow width pushes the boss bar down by that much, so that the two never overlap.
  double paintMessage(const PaintContext& ctx, const std::string& msg, std::vector<InterfaceLayer>& out);
  void paintBossBar(const PaintContext& ctx, double fill, double lower, std::vector<InterfaceLayer>& out);

  void paintHurt(const css::Pixels& play, const css::Box& area, double scale); // on the worker

  Layer hurt_{Surface(Surface::Kept{}), std::nullopt}; // as large as the play area: the renderer keeps it alone
  Layer cross_, msg_, boss_;
  std::future<void> hurtPainting_; // the vignette painted for hurt_.painted; after hurt_, so gone first
  bool painted_ = false;           // a frame has been painted
  // The boss bar's fill, in per cent, eased over 0.12 s; a bar that is not shown runs nothing and
  // shows its target as soon as it appears.
  EasedValue bossFill_{120};
  bool bossShown_ = false;
};

} // namespace ui
