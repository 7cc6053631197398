// A paintable layer of the interface: a premultiplied Cairo image surface in device pixels
// with a revision that changes whenever it is repainted, to a number no surface has had before.
// Knows nothing of the game.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {

class Surface {
public:
  Surface();
  // A surface whose picture the renderer keeps once it has it: a window-sized one painted once
  // for a size. Its pixels can then go (release); the next begin paints it afresh.
  struct Kept {};
  explicit Surface(Kept);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Gives the surface w x h device pixels, cleared to transparent, and opens a drawing
  // context scaled by `scale` device pixels per CSS pixel. The context is closed by the next
  // begin or by done(); the revision rises. A surface that changes size keeps its pixel
  // memory while the new size fits in it (a picture growing frame by frame takes room to
  // spare), so that an animation faults in no fresh pages a frame.
  cairo_t* begin(int w, int h, double scale);
  void done();

  // nullptr once released. A new Cairo surface (over the same memory, where it fits) after a
  // change of size.
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  uint64_t revision() const { return revision_; }
  // A number of its own, the same at every revision and size: the renderer's texture follows it.
  uint64_t id() const { return id_; }
  bool kept() const { return kept_; }
  // Lets a kept surface's pixels go, size and revision staying as they are.
  void release();

private:
  uint64_t id_ = 0;
  bool kept_ = false;
  std::unique_ptr<unsigned char[]> pixels_;
  size_t room_ = 0; // bytes of pixels_
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int w_ = 0, h_ = 0;
  uint64_t revision_ = 0;
};

} // namespace ui
