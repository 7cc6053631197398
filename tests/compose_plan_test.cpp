// The window's one pass, planned: which layers the shader lays and the rectangles that tile the
// window, each with exactly the pieces that cover it.
#include "gfx/gl/compose_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfx::compose::Kind;
using gfx::compose::LayerShape;
using gfx::compose::Plan;
using gfx::compose::Rect;

constexpr int kW = 300, kH = 200;
const Rect kArea{0, 0, 300, 170};

LayerShape surface(Rect r) { return {r, false, false, r.w, r.h}; }

// Every window pixel lies in exactly one region, and a region holds piece k exactly where the
// piece's rectangle covers it; inside the play area exactly where the area covers it.
void expectTiles(const Plan& p, const Rect& area) {
  std::vector<int> hits(size_t(kW) * kH, 0);
  for (const gfx::compose::Region& r : p.regions)
    for (int y = r.rect.y; y < r.rect.y + r.rect.h; ++y)
      for (int x = r.rect.x; x < r.rect.x + r.rect.w; ++x) {
        ++hits[size_t(y) * kW + x];
        const Rect px{x, y, 1, 1};
        ASSERT_EQ(r.inArea, !gfx::compose::intersect(area, px).empty()) << x << "," << y;
        for (size_t k = 0; k < p.pieces.size(); ++k)
          ASSERT_EQ(bool(r.pieces >> k & 1), !gfx::compose::intersect(p.pieces[k].rect, px).empty())
              << "piece " << k << " at " << x << "," << y;
      }
  for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i], 1) << "pixel " << i % kW << "," << i / kW;
}

TEST(ComposePlan, LaysWhatItCanAndTilesTheWindow) {
  const std::vector<LayerShape> layers = {
      surface(kArea),                                // a vignette over the area
      {kArea, true},                                 // a flash
      {{0, 0, 10, 10}, false, false, 10, 10, false}, // shows nothing: passed over
      surface({140, 75, 14, 14}),                    // a crosshair
      surface({280, 160, 40, 20}),                   // across the area's edge and the window's
      surface({0, 170, 300, 30}),                    // the HUD bar
  };
  const Plan p = gfx::compose::plan(kW, kH, kArea, {100, 120, 100, 50}, layers);
  ASSERT_EQ(p.rest, layers.size()) << "every layer is laid";
  std::vector<Kind> kinds;
  for (const gfx::compose::Piece& piece : p.pieces) kinds.push_back(piece.kind);
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::Stretched, Kind::Stretched, Kind::Solid, Kind::Exact, Kind::Exact, Kind::Exact}));
  EXPECT_EQ(p.pieces[0].layer, gfx::compose::kOverlay);
  EXPECT_EQ(p.pieces[4].rect, (Rect{280, 160, 20, 20})) << "cut to the window";
  expectTiles(p, kArea);
  EXPECT_LT(p.regions.size(), 30u) << "cells alike are merged";
}

TEST(ComposePlan, LeavesToBlendFromTheFirstLayerItCannotLay) {
  struct Case {
    const char* what;
    LayerShape odd;
  } cases[] = {
      {"smooth", {{10, 10, 20, 20}, false, true, 20, 20}},
      {"stretched but not over the area", {{10, 10, 40, 40}, false, false, 20, 20}},
  };
  for (const Case& c : cases) {
    const Plan p = gfx::compose::plan(kW, kH, kArea, {}, {surface(kArea), c.odd, surface({0, 170, 300, 30})});
    EXPECT_EQ(p.rest, 1u) << c.what;
    ASSERT_EQ(p.pieces.size(), 1u) << c.what;
    expectTiles(p, kArea);
  }
  // No more pieces than texture units.
  std::vector<LayerShape> many(12, surface({5, 5, 8, 8}));
  EXPECT_EQ(gfx::compose::plan(kW, kH, kArea, {}, many).rest, gfx::compose::kPiecesMost);
  // None allowed (a frame whose programs are not built yet): nothing is laid, not even the
  // overlay; from the first layer that shows, all blend on their own.
  const LayerShape unseen{{0, 0, 10, 10}, false, false, 10, 10, false};
  const Plan none = gfx::compose::plan(kW, kH, kArea, {100, 120, 100, 50}, {unseen, surface(kArea), many[0]}, 0);
  EXPECT_TRUE(none.pieces.empty());
  EXPECT_EQ(none.rest, 1u);
  expectTiles(none, kArea);
  EXPECT_EQ(none.regions.size(), 2u) << "the view's and the black below it";
}

TEST(ComposePlan, WithoutAPlayAreaTheLayersStillTileTheWindow) {
  const Plan p = gfx::compose::plan(kW, kH, {0, 0, 300, 0}, {0, 0, 50, 50}, {surface({0, 0, 300, 200})});
  ASSERT_EQ(p.pieces.size(), 1u) << "no overlay without an area";
  EXPECT_EQ(p.pieces[0].kind, Kind::Exact);
  expectTiles(p, {0, 0, 300, 0});
}

} // namespace
