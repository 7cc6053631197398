#include "ui/draw/surface.h"

#include <algorithm>
#include <atomic>

namespace ui {

namespace {
std::atomic<uint64_t> paintings{0}; // every surface's revisions, from one count
std::atomic<uint64_t> kept{0};      // the kept surfaces' numbers
} // namespace

Surface::Surface(Kept) : keptId_(++kept) {}

Surface::~Surface() {
  done();
  if (surface_) cairo_surface_destroy(surface_);
}

cairo_t* Surface::begin(int w, int h, double scale) {
  done();
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!surface_ || w != w_ || h != h_) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    w_ = w;
    h_ = h;
  }
  cr_ = cairo_create(surface_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_scale(cr_, scale, scale);
  revision_ = ++paintings;
  return cr_;
}

void Surface::done() {
  if (!cr_) return;
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(surface_);
}

void Surface::release() {
  if (!keptId_) return; // only the renderer's copy may stand for the pixels
  done();
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

} // namespace ui
