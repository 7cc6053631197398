// Plans the window's one pass: which of the interface's layers are laid over the 3D view inside
// the pass's shader, and the rectangles of the window that need the same ones, so that each
// pixel is shaded once. Plain integers: no GL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

namespace compose {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0; // window pixels from the top left
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
};

Rect intersect(const Rect& a, const Rect& b);

// One layer as the planner sees it.
struct LayerShape {
  Rect rect;                      // where its pixels go
  bool solid = false;             // a colour, not a surface
  bool smooth = false;            // sampled bilinear
  int surfaceW = 0, surfaceH = 0; // the surface's own pixels
  bool visible = true;            // false: it shows nothing (no size, no opacity)
};

// How a piece's pixels are found in the shader.
enum class Kind : char {
  Stretched = 'F', // a surface stretched over the whole play area, nearest (the overlay, the vignette)
  Exact = 'P',     // a surface shown pixel for pixel on its rectangle
  Solid = 's',     // a colour over its rectangle
};

struct Piece {
  Kind kind = Kind::Solid;
  Rect rect;             // where it shows: a stretched piece's part that is not clear
  std::size_t layer = 0; // its index among the layers; kOverlay for the weapon overlay
};
constexpr std::size_t kOverlay = SIZE_MAX;
constexpr std::size_t kPiecesMost = 8; // texture units beside the view's

struct Region {
  Rect rect;
  bool inArea = false; // inside the play area: the view is beneath
  uint32_t pieces = 0; // bit i: piece i covers the whole region
};

struct Plan {
  std::vector<Piece> pieces;   // bottom to top
  std::size_t rest = 0;        // the first layer left to be blended on its own, and those after it
  std::vector<Region> regions; // tile the window exactly
};

// The overlay (empty rect: none) comes first, then the layers in order for as long as each can
// be laid in the shader: a solid, a surface stretched nearest over exactly the play area, or a
// surface shown pixel for pixel; the first that cannot, and all above it, are left to blend.
// Layers that show nothing are passed over. With piecesMost 0 nothing is laid: the regions are
// the view's and the black around it.
Plan plan(int windowW, int windowH, const Rect& area, const Rect& overlay, const std::vector<LayerShape>& layers,
          std::size_t piecesMost = kPiecesMost);

} // namespace compose

} // namespace gfx
