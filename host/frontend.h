// The frame function that the executable and the probe share: the world's half (loop),
// then the view: camera and lamp, the weapon overlay, the interface's layers (HUD bar, play-area
// overlays, touch controls, menus), and the picture on the window.
// Knows nothing of SDL: the caller owns the window and the GL context.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/art_store.h"
#include "gfx/canvas.h"
#include "gfx/gl/presenter.h"
#include "host/asset_table.h"
#include "sim/game.h"
#include "ui/draw/hud_bar.h"
#include "ui/draw/layer.h"
#include "ui/draw/menu_painter.h"
#include "ui/draw/play_layers.h"
#include "ui/draw/text.h"
#include "ui/draw/touch_controls.h"

namespace host {

struct WindowPixels {
  int logicalW = 0, logicalH = 0;   // layout pixels
  int drawableW = 0, drawableH = 0; // the GL framebuffer's pixels
};

struct FrameTimes {
  double updateUs = 0, renderUs = 0, uiUs = 0, totalUs = 0;
  double weaponUs = 0;   // the weapon overlay's drawing, a part of renderUs
  gfx::PassTimes passes; // the presenter's passes, with Timing::Passes
};

// What a frame measures: nothing but wall time; the GPU finished at the end of the frame; or
// every pass of the presenter finished and timed on its own.
enum class Timing { Loose, Frame, Passes };

class Frontend {
public:
  // Paints every texture and starts decoding the warlord's picture; call before boot.
  Frontend(sim::Game& g, const AssetTable& assets);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // With a current OpenGL 3.3 context, the game booted: makes the renderer, while a worker paints
  // the interface for the window as it is now, so that the first frame finds it done. Throws
  // when it cannot.
  void attachRenderer();

  // Between frames: once decoded, the warlord's picture is adopted and his frames repainted.
  void collectPictures();
  // Waits for the decoding worker, so that a scripted run does not depend on its speed.
  void waitForPictures();

  // One display frame at time stamp tMs. Without a renderer only the world, the view's model
  // and the interface's layout run. Timed, the render time includes the GPU's finishing.
  FrameTimes frame(double tMs, const WindowPixels& window, Timing timing = Timing::Loose);

  gfx::ArtStore& art() { return art_; }
  // What the renderer drew with that its warm-up does not know (gfx::Presenter::unwarmed).
  std::vector<std::string> unwarmed() const { return presenter_ ? presenter_->unwarmed() : std::vector<std::string>{}; }
  const gfx::Canvas& weaponOverlay() const { return weapon_; }

private:
  // The interface's layers for this frame, painted where something changed, and the window
  // they were painted for; without a renderer only the menu's layout, which the pointer needs.
  std::optional<ui::PaintContext> paintInterface(double tMs);
  // What the painters are told of a window of this size (CSS px) and density.
  ui::PaintContext paintContext(double tMs, sim::ViewportSize size, double scale);
  // The menu, the touch controls and the HUD bar painted for such a window ahead of the first
  // frame; the play layers wait for it.
  void paintAhead(double tMs, sim::ViewportSize size, double scale);

  sim::Game& g_;
  gfx::ArtStore art_;
  // The textures and sprites are painted on a worker while the fonts open and the menu's
  // pictures decode here; the constructor waits for both.
  std::future<void> painting_;
  gfx::BossImageLoader bossImage_;
  gfx::Canvas weapon_{320, 200};
  std::unique_ptr<gfx::Presenter> presenter_;
  ui::TextEngine text_;
  double scale_ = 1; // device pixels per CSS px, from the last frame's window
  ui::HudBarPainter hudBar_;
  ui::PlayLayersPainter playLayers_;
  ui::TouchControlsPainter touch_;
  ui::MenuPainter menu_;
  std::vector<ui::InterfaceLayer> layers_;
  std::vector<gfx::UiLayer> uiLayers_;
  // What the menu last painted ahead for: in play, the pause screen (a moment into play, once a
  // level's first frames are behind it); in the menu, the screen the selected entry goes to, or
  // else the one going back leads to. So a pause or a new screen shows at once.
  struct AheadFor {
    bool open = false;
    ui::Screen next{}, from{};
    int level = 0;
    double windowW = 0, windowH = 0, scale = 0;
    bool touch = false;
    int pads = 0;
    bool operator==(const AheadFor&) const = default;
  };
  // After the frame is presented: what the menu paints ahead goes into the spare pictures, which
  // the frame may list.
  void paintMenuAhead(const ui::PaintContext& ctx);
  std::optional<AheadFor> aheadFor_;
  std::optional<double> playSince_; // the platform clock at the first frame of play since the menu closed
  static constexpr double kPaintPauseAfterMs = 500;
};

} // namespace host
