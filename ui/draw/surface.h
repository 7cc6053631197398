// A paintable layer of the interface: a premultiplied Cairo image surface in device pixels
// with a revision that changes whenever it is repainted, to a number no surface has had before.
// Knows nothing of the game.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace ui {

class Surface {
public:
  Surface() = default;
  // A surface whose picture the renderer keeps once it has it: a window-sized one painted once
  // for a size. Its pixels can then go (release); the next begin paints it afresh.
  struct Kept {};
  explicit Surface(Kept);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Gives the surface w x h device pixels, cleared to transparent, and opens a drawing
  // context scaled by `scale` device pixels per CSS pixel. The context is closed by the next
  // begin or by done(); the revision rises.
  cairo_t* begin(int w, int h, double scale);
  void done();

  // nullptr once released.
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  uint64_t revision() const { return revision_; }
  // A number of its own for a kept surface, the same at every revision; 0 for any other.
  uint64_t keptId() const { return keptId_; }
  // Lets a kept surface's pixels go, size and revision staying as they are.
  void release();

private:
  uint64_t keptId_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int w_ = 0, h_ = 0;
  uint64_t revision_ = 0;
};

} // namespace ui
