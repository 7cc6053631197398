#include "gfx/gl/compose_plan.h"

#include <algorithm>

namespace gfx {

namespace compose {

Rect intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

bool covers(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The edges of every rectangle along one axis, within [0, size].
std::vector<int> edges(int size, const std::vector<Rect>& rects, bool horizontal) {
  std::vector<int> e{0, size};
  for (const Rect& r : rects) {
    const int a = horizontal ? r.x : r.y, b = a + (horizontal ? r.w : r.h);
    e.push_back(std::clamp(a, 0, size));
    e.push_back(std::clamp(b, 0, size));
  }
  std::sort(e.begin(), e.end());
  e.erase(std::unique(e.begin(), e.end()), e.end());
  return e;
}

} // namespace

Plan plan(int windowW, int windowH, const Rect& area, const Rect& overlay, const std::vector<LayerShape>& layers,
          std::size_t piecesMost) {
  Plan p;
  const Rect window{0, 0, windowW, windowH};
  const bool hasArea = !intersect(area, window).empty();
  if (piecesMost > 0 && hasArea && !intersect(overlay, area).empty())
    p.pieces.push_back({Kind::Stretched, intersect(overlay, area), kOverlay});
  for (; p.rest < layers.size(); ++p.rest) {
    const LayerShape& l = layers[p.rest];
    if (!l.visible) continue;
    if (p.pieces.size() == std::min(piecesMost, kPiecesMost)) break;
    Piece piece{Kind::Solid, intersect(l.rect, window), p.rest};
    if (l.solid)
      piece.kind = Kind::Solid;
    else if (l.smooth)
      break;
    else if (hasArea && l.rect == area)
      piece.kind = Kind::Stretched;
    else if (l.surfaceW == l.rect.w && l.surfaceH == l.rect.h)
      piece.kind = Kind::Exact;
    else
      break;
    // A piece over the play area's edge would need the view under one part and not the other:
    // the regions split there, so that is fine; a stretched piece is the area itself.
    if (!piece.rect.empty()) p.pieces.push_back(piece);
  }

  // The grid of every edge; each cell takes the pieces that cover it, and runs of cells alike
  // merge into rows, then rows alike into rectangles.
  std::vector<Rect> rects{area};
  for (const Piece& piece : p.pieces) rects.push_back(piece.rect);
  const std::vector<int> xs = edges(windowW, rects, true), ys = edges(windowH, rects, false);
  std::vector<Region> open; // regions that reach the current band's top
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    std::vector<Region> band;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      Region r{cell, hasArea && covers(area, cell), 0};
      for (size_t k = 0; k < p.pieces.size(); ++k)
        if (covers(p.pieces[k].rect, cell)) r.pieces |= 1u << k;
      if (!band.empty() && band.back().inArea == r.inArea && band.back().pieces == r.pieces)
        band.back().rect.w += cell.w;
      else
        band.push_back(r);
    }
    std::vector<Region> next;
    for (Region& r : band) {
      auto same = std::find_if(open.begin(), open.end(), [&](const Region& o) {
        return o.rect.x == r.rect.x && o.rect.w == r.rect.w && o.inArea == r.inArea && o.pieces == r.pieces;
      });
      if (same != open.end()) {
        same->rect.h += r.rect.h;
        next.push_back(*same);
        open.erase(same);
      } else {
        next.push_back(r);
      }
    }
    p.regions.insert(p.regions.end(), open.begin(), open.end()); // closed: nothing below continues them
    open = std::move(next);
  }
  p.regions.insert(p.regions.end(), open.begin(), open.end());
  return p;
}

} // namespace compose

} // namespace gfx
