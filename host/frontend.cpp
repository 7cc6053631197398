#include "host/frontend.h"

#include <epoxy/gl.h>

#include <chrono>

#include "gfx/gl/presenter.h"
#include "gfx/weapon_overlay.h"
#include "sim/build_level.h"

static std::span<const uint8_t> bossPicture(const AssetTable& assets) {
  return assets.find("pictures/boss.webp").value_or(std::span<const uint8_t>{});
}

Frontend::Frontend(Game& g, const AssetTable& assets) : g_(g), bossImage_(bossPicture(assets)) {
  paintArt(art_, g.art, g.scene);
  weapon_.setImageSmoothingEnabled(false);
}

Frontend::~Frontend() = default;

void Frontend::attachRenderer() { presenter_ = std::make_unique<Presenter>(); }

void Frontend::collectPictures() { collectBossImage(bossImage_, art_, g_.art, g_.scene); }

void Frontend::waitForPictures() {
  bossImage_.wait();
  collectPictures();
}

static double microsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

FrameTimes Frontend::frame(double tMs, const WindowPixels& window, bool timed) {
  FrameTimes times;
  const auto start = std::chrono::steady_clock::now();
  runTimers(g_, tMs);
  loop(g_, tMs);
  times.updateUs = microsSince(start);

  const auto renderStart = std::chrono::steady_clock::now();
  placeView(g_);
  if (weapon_.width() != g_.view.WW || weapon_.height() != g_.view.WH) {
    weapon_.resize(g_.view.WW, g_.view.WH);
    weapon_.setImageSmoothingEnabled(false);
  }
  drawWeapon(weapon_, g_);
  if (presenter_) {
    const bool menuOpen = g_.state != State::Play;
    PresentParams p;
    p.drawableW = window.drawableW;
    p.drawableH = window.drawableH;
    // Until the HUD bar takes its share, the play area is the whole window.
    p.areaX = 0;
    p.areaY = 0;
    p.areaW = window.drawableW;
    p.areaH = window.drawableH;
    p.bufferW = g_.view.bufferW;
    p.bufferH = g_.view.bufferH;
    p.menuFilter = menuOpen;
    p.overlay = menuOpen ? nullptr : &weapon_;
    presenter_->present(g_.scene, art_, p);
    if (timed) glFinish();
  }
  times.renderUs = microsSince(renderStart);
  times.totalUs = microsSince(start);
  return times;
}
