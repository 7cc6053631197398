#include "ui/draw/surface.h"

#include <algorithm>
#include <atomic>

namespace ui {

namespace {
std::atomic<uint64_t> paintings{0}; // every surface's revisions, from one count
std::atomic<uint64_t> numbers{0};   // the surfaces' own numbers
} // namespace

Surface::Surface() : id_(++numbers) {}

Surface::Surface(Kept) : id_(++numbers), kept_(true) {}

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
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    const size_t need = size_t(stride) * size_t(h);
    // A surface that grows is given a quarter more than it asks for; one that shrinks to a
    // quarter of its room gives the rest back. A kept one is painted once a size: no room to spare.
    if (need > room_ || need < room_ / 4) {
      const bool growing = room_ > 0 && need > room_ && !kept_;
      room_ = growing ? need + need / 4 : need;
      pixels_.reset(); // the old memory goes before the new is taken
      pixels_ = std::make_unique_for_overwrite<unsigned char[]>(room_);
    }
    surface_ = cairo_image_surface_create_for_data(pixels_.get(), CAIRO_FORMAT_ARGB32, w, h, stride);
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
  if (!kept_) return; // only the renderer's copy may stand for the pixels
  done();
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  pixels_.reset();
  room_ = 0;
}

} // namespace ui
