/*
 * Runs one display frame for a sim::Game. frame advances the timers and the world, places the
 * view, and draws the weapon overlay onto its canvas. It then paints the interface layers, turns
 * them into window pixels and hands everything to the Presenter, and afterwards paints the next
 * menu screen ahead. The constructor paints the art on a worker and points g.ui's callbacks at the
 * menu painter. Until attachRenderer has made the presenter, frames only run the world and lay out
 * the menu.
 */
#include "host/frontend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "gfx/gl/presenter.h"
#include "gfx/weapon_overlay.h"
#include "host/font_assets.h"
#include "sim/build_level.h"

namespace host {

// The worker writes into art_, which is declared before painting_, so art_ is constructed before
// the worker starts. The other members' initialisers run on this thread at the same time.
Frontend::Frontend(sim::Game& g, const AssetTable& assets)
    : g_(g), painting_(std::async(std::launch::async, [this, &g] { gfx::paintArt(art_, g.art, g.scene); })),
      bossImage_(assets.bytes("pictures/boss.webp")), text_(host::fontFiles(assets)),
      menu_(assets.bytes("pictures/logo.png")) {
  // Rethrows anything the painting threw, before any callback is installed.
  painting_.get();
  weapon_.setImageSmoothingEnabled(false);
  // The rules ask the layout what the interface takes of the window.
  g.ui.entryAt = [this](const sim::Game& g, double x, double y) { return menu_.entryAt(g.menu, x, y); };
  g.ui.entryBoxes = [this](const sim::Game& g) {
    std::vector<std::array<double, 4>> boxes;
    if (const std::optional<ui::MenuLayout> layout = menu_.layoutNow(g.menu))
      for (const ui::MenuEntry& e : layout->entries) boxes.push_back({e.box.x, e.box.y, e.box.w, e.box.h});
    return boxes;
  };
  g.ui.menuExtent = [this](const sim::Game& g) { return menu_.extent(g.menu); };
}

Frontend::~Frontend() { g_.ui = {}; }

void Frontend::attachRenderer() {
  // The GL driver builds the renderer's programs here while a worker paints: about as long each.
  const sim::ViewportSize size = g_.platform->windowSize();
  const double scale = g_.platform->pixelRatio(), now = g_.platform->nowMs();
  // The worker gets copies of the size, scale and time. paintContext may call sim::resize on the
  // game while the presenter is being built here.
  std::future<void> painting = std::async(std::launch::async, [=, this] { paintAhead(now, size, scale); });
  auto presenter = std::make_unique<gfx::Presenter>(); // the painting is waited for if this throws
  painting.get();
  presenter_ = std::move(presenter);
}

void Frontend::collectPictures() { gfx::collectBossImage(bossImage_, art_, g_.art, g_.scene); }

void Frontend::waitForPictures() {
  bossImage_.wait();
  collectPictures();
}

static double microsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// A change in density re-runs the layout. The play rectangle is the window minus the bar, and a
// bar taller than the window leaves a rectangle of height 0.
ui::PaintContext Frontend::paintContext(double tMs, sim::ViewportSize size, double scale) {
  // The density the rules lay the play area out at, so the painters draw the same bar.
  if (scale != scale_) {
    scale_ = scale;
    sim::resize(g_); // the HUD bar's height snaps to the new pixels
  }
  const double w = size.width, h = size.height;
  const double bar = ui::hudBarHeight(w, scale_);
  return {text_, w, h, scale_, ui::CssRect{0, 0, w, std::max(0.0, h - bar)}, g_.platform->touchFirst(), tMs};
}

void Frontend::paintAhead(double tMs, sim::ViewportSize size, double scale) {
  // A window of no size, such as a minimised one, is not painted ahead.
  if (size.width <= 0 || size.height <= 0) return;
  const ui::PaintContext ctx = paintContext(tMs, size, scale);
  const ui::InterfaceFrame frame{g_.hud, g_.menu, g_.input};
  std::vector<ui::InterfaceLayer> listed; // the frame lists its own
  touch_.paint(ctx, frame, listed);
  menu_.paint(ctx, g_.menu, listed);
  hudBar_.paint(ctx, g_.hud, listed);
}

std::optional<ui::PaintContext> Frontend::paintInterface(double tMs) {
  const sim::ViewportSize size = g_.platform->windowSize();
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  const ui::PaintContext ctx = paintContext(tMs, size, g_.platform->pixelRatio());
  // The layout alone keeps entryAt and entryBoxes answering for the pointer before there is a
  // renderer.
  if (!presenter_) {
    menu_.lay(ctx, g_.menu);
    return std::nullopt;
  }
  layers_.clear();
  const ui::InterfaceFrame frame{g_.hud, g_.menu, g_.input};
  playLayers_.paint(ctx, frame, layers_);
  touch_.paint(ctx, frame, layers_);
  menu_.paint(ctx, g_.menu, layers_);
  hudBar_.paint(ctx, g_.hud, layers_);

  // Into window pixels; each edge rounds on its own, so neighbours meet without a seam.
  uiLayers_.clear();
  for (const ui::InterfaceLayer& l : layers_) {
    gfx::UiLayer u;
    // A layer with no surface is passed on with a null surface, revision 0 and picture 0, and it
    // is never kept.
    u.surface = l.surface ? l.surface->surface() : nullptr;
    u.revision = l.surface ? l.surface->revision() : 0;
    u.picture = l.surface ? l.surface->id() : 0;
    u.kept = l.surface && l.surface->kept();
    // At scale 1.5, a layer at x 1, w 1 gives x0 = 2 and a right edge of lround(3) = 3, so w = 1;
    // the next layer's x0 is also 3.
    const long x0 = std::lround(l.place.x * scale_), y0 = std::lround(l.place.y * scale_);
    u.x = static_cast<int>(x0);
    u.y = static_cast<int>(y0);
    u.w = static_cast<int>(std::lround((l.place.x + l.place.w) * scale_) - x0);
    u.h = static_cast<int>(std::lround((l.place.y + l.place.h) * scale_) - y0);
    u.opacity = l.opacity;
    u.smooth = l.smooth;
    u.colour = l.colour;
    uiLayers_.push_back(u);
  }
  return ctx;
}

void Frontend::paintMenuAhead(const ui::PaintContext& ctx) {
  const ui::MenuState& m = g_.menu;
  // Play time counts from the first frame after the menu closes, and starts again each time.
  if (m.open)
    playSince_.reset();
  else if (!playSince_)
    playSince_ = ctx.nowMs;
  std::optional<ui::Screen> next;
  if (m.open) {
    // An out-of-range selection leads nowhere, so the screen that going back leads to is used
    // instead.
    if (m.sel >= 0 && size_t(m.sel) < m.cur.items.size()) next = m.cur.items[size_t(m.sel)].to;
    if (!next && m.screen != m.baseScreen) next = m.baseScreen;
  } else if (ctx.nowMs - *playSince_ >= kPaintPauseAfterMs) {
    next = ui::Screen::pause;
  }
  if (!next) return;
  const AheadFor now{m.open,      *next,     m.screen,  g_.map.curLevel, ctx.windowW,
                     ctx.windowH, ctx.scale, ctx.touch, g_.input.pads};
  // aheadFor_ changes only when painting succeeds, so a failed paint is tried again next frame.
  // Any change of screen, level, window, scale, touch or pads paints again.
  if (aheadFor_ != now && menu_.paintAhead(ctx, ui::openingView(g_, *next))) aheadFor_ = now;
}

FrameTimes Frontend::frame(double tMs, const WindowPixels& window, Timing timing) {
  FrameTimes times;
  const auto start = std::chrono::steady_clock::now();
  // Timers run before the world's step at the same time stamp.
  sim::runTimers(g_, tMs);
  sim::loop(g_, tMs);
  times.updateUs = microsSince(start);

  const auto renderStart = std::chrono::steady_clock::now();
  sim::placeView(g_);
  // The overlay canvas follows the view's size, and smoothing is turned off again after each
  // resize.
  if (weapon_.width() != g_.view.WW || weapon_.height() != g_.view.WH) {
    weapon_.resize(g_.view.WW, g_.view.WH);
    weapon_.setImageSmoothingEnabled(false);
  }
  gfx::drawWeapon(weapon_, sim::weaponFrame(g_));
  times.weaponUs = microsSince(renderStart);
  const auto uiStart = std::chrono::steady_clock::now();
  const std::optional<ui::PaintContext> painted = paintInterface(tMs);
  const double uiUs = microsSince(uiStart);
  if (presenter_) {
    const bool menuOpen = g_.menu.open;
    gfx::PresentParams p;
    p.drawableW = window.drawableW;
    p.drawableH = window.drawableH;
    p.areaX = 0;
    p.areaY = 0;
    p.areaW = window.drawableW;
    // The play area's CSS height in device pixels, kept within the framebuffer; for example, 550
    // CSS px at scale 2 is 1100.
    p.areaH = std::clamp(static_cast<int>(std::lround(sim::playArea(g_).height * scale_)), 0, window.drawableH);
    p.bufferW = g_.view.bufferW;
    p.bufferH = g_.view.bufferH;
    p.menuFilter = menuOpen;
    // The weapon is drawn only in play.
    p.overlay = menuOpen ? nullptr : &weapon_;
    p.layers = uiLayers_;
    presenter_->timePasses(timing == Timing::Passes ? &times.passes : nullptr);
    presenter_->present(g_.scene, art_, p);
    // A kept picture on the GPU needs its pixels no more.
    for (size_t i = 0; i < layers_.size(); ++i)
      if (uiLayers_[i].kept && presenter_->holds(uiLayers_[i].picture, uiLayers_[i].revision))
        layers_[i].surface->release();
    // Only once the frame's pictures are sent: the worker paints into pictures the frame lists.
    if (painted) paintMenuAhead(*painted);
    // With Frame or Passes timing, the wait makes renderUs include the GPU's work.
    if (timing != Timing::Loose) glFinish();
  }
  times.uiUs = uiUs;
  // The interface's painting is counted in uiUs and taken out of renderUs.
  times.renderUs = microsSince(renderStart) - uiUs;
  times.totalUs = microsSince(start);
  return times;
}

} // namespace host
