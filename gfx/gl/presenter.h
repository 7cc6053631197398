// Puts a frame on the window: the 3D view rendered into its own small buffer (through the
// menu's filter while a menu is open), then the whole window in one unblended pass: that buffer
// and the weapon overlay stretched over the play area with nearest sampling, and the interface's
// layers laid over them in the shader, each rectangle of the window with the layers that cover
// it (compose_plan.h). A layer the pass cannot lay (a smooth one), and those above it, are
// blended on their own rectangles afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/gl/scene_renderer.h"

namespace gfx {

// One layer of the interface: a premultiplied surface (or a solid colour) put on a window
// rectangle. A surface goes up to the GPU only when its revision changes.
struct UiLayer {
  cairo_surface_t* surface = nullptr; // ARGB32, premultiplied; nullptr: the solid colour below,
                                      // or a kept picture the presenter holds
  uint64_t revision = 0;              // raised whenever the pixels change, never to one used before
                                      // (a new surface where a freed one was is told apart by it)
  int x = 0, y = 0, w = 0, h = 0;     // window pixels from the top left
  float opacity = 1;
  bool smooth = false;                     // bilinear stretch instead of nearest
  std::array<float, 4> colour{0, 0, 0, 0}; // premultiplied RGBA of a solid layer
  // The picture's own number, the same at every revision and size (ui::Surface::id): its texture
  // follows it from surface to surface and keeps its storage while the picture fits. 0: the
  // texture follows the surface instead.
  uint64_t picture = 0;
  // A picture whose texture the presenter keeps for good: once it holds the revision (holds),
  // the pixels may go and the layer come without a surface.
  bool kept = false;
};

struct PresentParams {
  int drawableW = 0, drawableH = 0;               // the window's pixels
  int areaX = 0, areaY = 0, areaW = 0, areaH = 0; // the play area in window pixels, from the top left
  int bufferW = 0, bufferH = 0;                   // the 3D view's buffer (a third of the play area)
  bool menuFilter = false;                        // grey-scale .8, sepia .45, brightness .6, contrast 1.2
  const Canvas* overlay = nullptr;                // the weapon overlay, or nullptr when hidden
  std::span<const UiLayer> layers;                // the interface, bottom to top
};

// Where a presented frame's time went, each pass finished before the next, in microseconds.
struct PassTimes {
  double uploadUs = 0; // the pictures that changed, to the GPU
  double sceneUs = 0;  // the 3D view into its buffer
  double filterUs = 0; // the menu's filter over that buffer
  double playUs = 0;   // the window's one pass: view, overlay and the layers laid in it
  double layersUs = 0; // the layers blended on their own
};

class Presenter {
public:
  // Needs a current OpenGL 3.3 core context; throws std::runtime_error when it cannot set up.
  Presenter();
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Renders the scene into the view buffer and composes the window's default framebuffer.
  void present(const scene::Scene& s, const ArtStore& art, const PresentParams& p);

  // While set, every pass is finished and timed into *times (cleared here); nullptr stops it.
  void timePasses(PassTimes* times);

  // Whether the kept picture of that number is on the GPU at that revision.
  bool holds(uint64_t picture, uint64_t revision) const;

  // What was drawn with that the warm-up does not know (warm_up.h): programs of the window's
  // pass and states of the scene, by name, in the order first met.
  std::vector<std::string> unwarmed() const;

  // The window's pixels as straight RGBA rows from the top, after present (for screenshots).
  static std::vector<uint8_t> readWindow(int drawableW, int drawableH);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace gfx
