// The menu painter: its layers and their pixels, the skull cursor, what each change repaints, and
// the logo shrinking and growing as the screens change.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "sim/game.h"
#include "tests/cairo_pixel.h"
#include "tests/menu_draw_fixture.h"
#include "ui/draw/layer.h"
#include "ui/draw/menu_layout.h"
#include "ui/draw/menu_painter.h"

namespace {

std::span<const uint8_t> bytes(const char* path) { return assets().bytes(path); }

struct Pixel {
  int a, r, g, b; // premultiplied, as stored
};

Pixel pixelAt(const ui::Surface& s, int x, int y) {
  const uint32_t p = argbAt(s.surface(), x, y);
  return {int(p >> 24), int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
}

// A layer's pixel at a window point, CSS px.
Pixel pixelAt(const ui::InterfaceLayer& l, double x, double y, double scale) {
  return pixelAt(*l.surface, int(std::floor((x - l.place.x) * scale)), int(std::floor((y - l.place.y) * scale)));
}

uint32_t skullPixel(int frame, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(s);
  ui::paintSkull(cr, frame);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const uint32_t p = argbAt(s, x, y);
  cairo_surface_destroy(s);
  return p;
}

TEST(MenuSkull, EachPixelIsTheLastRectangleThatCoversIt) {
  struct Case {
    int x, y;
    uint32_t frame0, frame1; // ARGB
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
    {0,  0,  0x00000000, 0x00000000, "outside every rectangle"},
    {4,  1,  0xffdccb9f, 0xffdccb9f, "the crown, bone"},
    {2,  7,  0xffdccb9f, 0xffdccb9f, "the wide band's corner"},
    {4,  2,  0xfff2e6c4, 0xfff2e6c4, "highlight over bone"},
    {3,  4,  0xfff2e6c4, 0xfff2e6c4, "highlight over bone"},
    {13, 7,  0xff9a8662, 0xff9a8662, "shade over bone"},
    {11, 13, 0xff9a8662, 0xff9a8662, "shade past the bone"},
    {4,  5,  0xff1a0806, 0xff1a0806, "an eye socket"},
    {6,  7,  0xff1a0806, 0xff1a0806, "an eye socket"},
    {8,  9,  0xff1a0806, 0xff1a0806, "the nose"},
    {4,  10, 0xff1a0806, 0xff1a0806, "the jaw line over bone"},
    {5,  12, 0xff1a0806, 0xff1a0806, "a gap between the teeth"},
    {6,  12, 0xffdccb9f, 0xffdccb9f, "a tooth"},
    {5,  6,  0xff7a1206, 0xffffb070, "the left eye, by frame"},
    {10, 6,  0xff7a1206, 0xffffb070, "the right eye, by frame"},
    {4,  13, 0x00000000, 0x00000000, "beside the chin"},
    {5,  13, 0xffdccb9f, 0xffdccb9f, "the chin"},
    {14, 5,  0x00000000, 0x00000000, "right of the skull"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(skullPixel(0, c.x, c.y), c.frame0) << c.why << " (" << c.x << "," << c.y << ")";
    EXPECT_EQ(skullPixel(1, c.x, c.y), c.frame1) << c.why << " (" << c.x << "," << c.y << ")";
  }
  int differing = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) differing += skullPixel(0, x, y) != skullPixel(1, x, y);
  EXPECT_EQ(differing, 2) << "a blink changes the eyes alone";
}

bool samePixels(const ui::Surface& x, const ui::Surface& y) {
  cairo_surface_t *a = x.surface(), *b = y.surface();
  if (x.width() != y.width() || x.height() != y.height() || !a || !b) return false;
  const size_t n = size_t(cairo_image_surface_get_stride(a)) * size_t(cairo_image_surface_get_height(a));
  return std::equal(cairo_image_surface_get_data(a), cairo_image_surface_get_data(a) + n,
                    cairo_image_surface_get_data(b));
}

class MenuPaint : public MenuDraw {
protected:
  ui::MenuPainter painter{bytes("pictures/logo.png")};
  sim::Game g;
  std::vector<ui::InterfaceLayer> layers;

  // Bottom to top, when all are there. The painter keeps two pictures of the logo and of the
  // content and shows either: a surface seen for the first time right above the background is
  // the logo's, right above the logo the content's.
  enum Layer { Background, Logo, Content, Cursor };
  std::array<std::vector<const ui::Surface*>, 4> surfaces{};

  void SetUp() override {
    g.menu.open = true;
    g.menu.view = titleView();
    // Which surface is which, from a paint that has them all; then closed, to start afresh.
    paint(window(1400, 800));
    EXPECT_EQ(layers.size(), 4u);
    for (size_t i = 0; i < layers.size() && i < 4; ++i) surfaces[i] = {layers[i].surface};
    g.menu.open = false;
    paint(window(1400, 800));
    g.menu.open = true;
  }
  const std::vector<ui::InterfaceLayer>& paint(const ui::PaintContext& ctx) {
    layers.clear();
    painter.paint(ctx, g.menu, layers);
    std::optional<Layer> below;
    for (const ui::InterfaceLayer& l : layers) {
      if (l.opacity == 0) continue;
      std::optional<Layer> role = roleOf(l.surface);
      if (!role && below && (*below == Background || *below == Logo)) {
        role = *below == Background ? Logo : Content;
        surfaces[*role].push_back(l.surface);
      }
      below = role;
    }
    return layers;
  }
  std::optional<Layer> roleOf(const ui::Surface* s) const {
    for (Layer r : {Background, Logo, Content, Cursor})
      if (std::find(surfaces[r].begin(), surfaces[r].end(), s) != surfaces[r].end()) return r;
    return std::nullopt;
  }
  const ui::InterfaceLayer* find(Layer which) const {
    for (const ui::InterfaceLayer& l : layers)
      if (l.opacity > 0 && roleOf(l.surface) == which) return &l;
    return nullptr;
  }
  const ui::InterfaceLayer& layer(Layer which) const {
    const ui::InterfaceLayer* l = find(which);
    EXPECT_NE(l, nullptr) << "layer " << which;
    return l ? *l : layers.front();
  }
  // What a painter that has painted nothing before paints for the menu as it stands.
  struct Fresh {
    std::unique_ptr<ui::MenuPainter> painter;
    std::vector<ui::InterfaceLayer> layers;
  };
  Fresh paintedAfresh(const ui::PaintContext& ctx) const {
    Fresh f{std::make_unique<ui::MenuPainter>(bytes("pictures/logo.png")), {}};
    f.painter->paint(ctx, g.menu, f.layers);
    return f;
  }
  std::vector<uint64_t> revisions() const {
    std::vector<uint64_t> r;
    for (const ui::InterfaceLayer& l : layers) r.push_back(l.surface->revision());
    return r;
  }
};

TEST_F(MenuPaint, NothingWhileTheMenuIsClosed) {
  g.menu.open = false;
  EXPECT_TRUE(paint(window(1400, 800)).empty());
  EXPECT_TRUE(painter.layout().entries.empty());
  EXPECT_EQ(ui::entryAt(painter.layout(), 700, 400), std::nullopt);
}

TEST_F(MenuPaint, TheLayersCoverTheAreaTheLogoTheContentAndTheCursor) {
  for (double scale : {1.0, 1.25}) {
    const ui::PaintContext ctx = window(1400, 800, scale);
    ASSERT_EQ(paint(ctx).size(), 4u);
    const ui::MenuLayout& L = painter.layout();
    EXPECT_DOUBLE_EQ(layer(Background).place.w, 1400);
    EXPECT_DOUBLE_EQ(layer(Background).place.h, 800 - kHud);
    EXPECT_EQ(layer(Background).surface->width(), int(1400 * scale));
    EXPECT_EQ(layer(Background).surface->height(), int((800 - kHud) * scale));
    // The cursor on whole device pixels, each drawn 1:1.
    const ui::CssRect& cursor = layer(Cursor).place;
    EXPECT_NEAR(cursor.x, L.skull->x, 0.5 / scale);
    EXPECT_NEAR(cursor.y, L.skull->y, 0.5 / scale);
    EXPECT_EQ(layer(Cursor).surface->width(), int(40 * scale));
    for (const ui::InterfaceLayer& l : layers) {
      EXPECT_NEAR(l.place.w * scale, l.surface->width(), 1e-9);
      EXPECT_NEAR(l.place.h * scale, l.surface->height(), 1e-9);
      EXPECT_FALSE(l.smooth);
    }
    // The content holds every entry; the logo layer the picture and its glow.
    const ui::CssRect& content = layer(Content).place;
    EXPECT_LE(content.x, L.list.x);
    EXPECT_GE(right(content), right(L.list));
    EXPECT_LE(content.y, L.title.empty() ? L.list.y : L.title[0].box.y);
    const ui::CssRect& logo = layer(Logo).place;
    EXPECT_LT(logo.x, L.logo.x - 22);
    EXPECT_GT(bottom(logo), bottom(L.logo) + 8 + 22);
  }
}

TEST_F(MenuPaint, TheBackgroundMixesItsGradientPremultiplied) {
  paint(window(1400, 800));
  const ui::Surface& bg = *layer(Background).surface;
  // 1400 x 736: centre (700, 279.68); the last stop's ellipse has radii 0.78 x (989.95, 645.29).
  struct Case {
    const char* where;
    int x, y;
    Pixel expected;
  };
  const Case cases[] = {
      {"the centre: (60, 14, 4) at .25", 700, 279, {64, 15, 4, 1}},
      // Halfway to the last stop: alpha .565; red (.5 x .25 x 60 + .5 x .88 x 8) = 11, where
      // mixing straight colours would give 19.
      {"halfway out", 1086, 279, {144, 11, 3, 1}},
      {"a corner: (8, 3, 2) at .88", 0, 0, {224, 7, 3, 2}},
      {"the far corner", 1399, 735, {224, 7, 3, 2}},
  };
  for (const Case& c : cases) {
    const Pixel p = pixelAt(bg, c.x, c.y);
    EXPECT_NEAR(p.a, c.expected.a, 1) << c.where;
    EXPECT_NEAR(p.r, c.expected.r, 1) << c.where;
    EXPECT_NEAR(p.g, c.expected.g, 1) << c.where;
    EXPECT_NEAR(p.b, c.expected.b, 1) << c.where;
  }
}

TEST_F(MenuPaint, TheSelectedEntryHasItsOwnGradient) {
  for (int sel : {0, 2}) {
    g.menu.view.sel = sel;
    paint(window(1400, 800));
    const ui::MenuLayout& L = painter.layout();
    for (size_t i = 0; i < L.entries.size(); ++i) {
      // The mean colour of the glyphs' solid pixels.
      const ui::CssRect& box = L.entries[i].label.box;
      double r = 0, gr = 0, n = 0;
      for (double y = box.y; y < bottom(box); ++y)
        for (double x = box.x; x < right(box); ++x) {
          const Pixel p = pixelAt(layer(Content), x, y, 1);
          if (p.a < 255) continue;
          r += p.r, gr += p.g, ++n;
        }
      ASSERT_GT(n, 100) << i;
      EXPECT_GT(r / n, 150) << i;
      // #fff4b8 -> #ffb224 -> #d8420a is golden; #ff6a48 -> #c41a10 -> #6a0703 red.
      if (int(i) == sel)
        EXPECT_GT(gr / n, 120) << i;
      else
        EXPECT_LT(gr / n, 70) << i;
    }
  }
}

TEST_F(MenuPaint, TheCursorIsThePictureWithoutSmoothingAndItsShadowIsBeneath) {
  for (double scale : {1.0, 1.25}) {
    for (int frame : {0, 1}) {
      g.menu.skullF = frame;
      paint(window(1400, 800, scale));
      const ui::Surface& cursor = *layer(Cursor).surface;
      const int size = cursor.width();
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const Pixel p = pixelAt(cursor, x, y);
          const uint32_t want = skullPixel(frame, (2 * x + 1) * 16 / (2 * size), (2 * y + 1) * 16 / (2 * size));
          ASSERT_EQ(uint32_t(p.a) << 24 | p.r << 16 | p.g << 8 | p.b, want) << x << "," << y << " @" << scale;
        }
    }
    // Picture column 13 is the skull's last; two CSS px further right its hard shadow shows on
    // the content, where the cursor itself is clear.
    const ui::CssRect& place = layer(Cursor).place;
    const double x = place.x + 14 * 2.5 + 1, y = place.y + 5.5 * 2.5 + 2;
    EXPECT_EQ(pixelAt(layer(Cursor), x, y, scale).a, 0);
    const Pixel shadow = pixelAt(layer(Content), x, y, scale);
    EXPECT_GE(shadow.a, 250) << scale;
    EXPECT_NEAR(shadow.r, 0x1c, 2) << scale;
  }
}

TEST_F(MenuPaint, NothingIsRepaintedWhenNothingChanged) {
  ui::PaintContext ctx = window(1400, 800);
  ctx.nowMs = 1000;
  paint(ctx);
  const std::vector<uint64_t> first = revisions();
  ctx.nowMs = 5000;
  paint(ctx);
  EXPECT_EQ(revisions(), first);
  g.menu.view = titleView(); // made afresh, as every render makes it
  paint(ctx);
  EXPECT_EQ(revisions(), first);
}

TEST_F(MenuPaint, EachChangeRepaintsOnlyTheLayersItTouches) {
  ui::PaintContext ctx = window(1400, 800);
  paint(ctx);
  std::vector<uint64_t> before = revisions();
  auto changed = [&](std::vector<bool> expected, const char* what) {
    paint(ctx);
    const std::vector<uint64_t> now = revisions();
    ASSERT_EQ(now.size(), before.size()) << what;
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i] != before[i], expected[i]) << what << ": layer " << i;
    before = now;
  };
  g.menu.skullF = 1;
  changed({false, false, false, true}, "a blink");
  g.menu.view.sel = 1;
  changed({false, false, true, false}, "a selection: the cursor moves but draws the same");
  g.menu.view.items[2] = "Opciones nuevas";
  changed({false, false, true, false}, "a label");
  ctx.scale = 2;
  changed({true, true, true, true}, "the density");
}

TEST_F(MenuPaint, TheLogoShrinksOverAQuarterSecondAndComesBackWhole) {
  ui::PaintContext ctx = window(1400, 800);
  ctx.nowMs = 1000;
  paint(ctx);
  EXPECT_DOUBLE_EQ(painter.layout().logo.h, 304);
  g.menu.view = controlsView();
  struct Step {
    double ms, logoH;
  };
  // 38 % to 17 % of 800 px, eased.
  const Step steps[] = {{1000, 304}, {1125, 304 - 168 * 0.8024034}, {1250, 136}};
  for (const Step& s : steps) {
    ctx.nowMs = s.ms;
    paint(ctx);
    EXPECT_NEAR(painter.layout().logo.h, s.logoH, 1e-4) << s.ms;
    const ui::CssRect& logo = layer(Logo).place;
    EXPECT_LE(logo.y, painter.layout().logo.y) << s.ms;
    EXPECT_GE(bottom(logo), bottom(painter.layout().logo) + 8 + 22) << "the glow below it";
  }
  const std::vector<uint64_t> settled = revisions();
  ctx.nowMs = 1400;
  paint(ctx);
  EXPECT_EQ(revisions(), settled) << "nothing moves once it has settled";

  // Hidden and shown again, the menu comes as it is, with no transition.
  g.menu.open = false;
  paint(ctx);
  g.menu.open = true;
  g.menu.view = titleView();
  ctx.nowMs = 2000;
  paint(ctx);
  EXPECT_DOUBLE_EQ(painter.layout().logo.h, 304);
}

TEST_F(MenuPaint, TheExtentIsThatOfTheLayoutOnceTheLogoHasSettled) {
  const ui::MenuPainter fresh{bytes("pictures/logo.png")};
  EXPECT_EQ(fresh.extent(g.menu).entries.size(), 0u) << "nothing before the first frame";
  ui::PaintContext ctx = window(500, 300);
  ctx.nowMs = 1000;
  paint(ctx);
  g.menu.view = controlsView();
  ctx.nowMs = 1100; // the logo still shrinking
  paint(ctx);
  const ui::MenuExtent e = painter.extent(g.menu), settled = ui::extentOf(lay(controlsView(), ctx));
  ASSERT_GT(settled.maxScroll, 0);
  EXPECT_NE(painter.layout().maxScroll, settled.maxScroll) << "the drawn layout is still moving";
  EXPECT_DOUBLE_EQ(e.maxScroll, settled.maxScroll);
  ASSERT_EQ(e.entries.size(), 1u);
  EXPECT_DOUBLE_EQ(e.entries[0].first, settled.entries[0].first);
  g.menu.open = false;
  EXPECT_EQ(painter.extent(g.menu).entries.size(), 0u) << "nothing while closed";
}

TEST_F(MenuPaint, WhileTheLogoChangesSizeTheContentMovesAlongUnpainted) {
  ui::PaintContext ctx = window(1400, 800);
  ctx.nowMs = 1000;
  paint(ctx);
  g.menu.view = deathView();
  paint(ctx);
  const uint64_t painted = layer(Content).surface->revision();
  const double cursorFromContent = layer(Cursor).place.y - layer(Content).place.y;
  for (double ms = 1016; ms < 1250; ms += 16) {
    ctx.nowMs = ms;
    paint(ctx);
    const ui::MenuLayout& L = painter.layout();
    EXPECT_EQ(layer(Content).surface->revision(), painted) << ms;
    // Within a device pixel of where it belongs, and the cursor with the shadow under it.
    EXPECT_NEAR(layer(Cursor).place.y, L.skull->y, 1) << ms;
    EXPECT_DOUBLE_EQ(layer(Cursor).place.y - layer(Content).place.y, cursorFromContent) << ms;
  }
  // Settled, it is what a painter that never saw the change paints.
  ctx.nowMs = 1250;
  paint(ctx);
  const auto [fresh, freshLayers] = paintedAfresh(ctx);
  ASSERT_EQ(freshLayers.size(), layers.size());
  for (Layer which : {Content, Cursor}) {
    const ui::InterfaceLayer &ours = layer(which), &theirs = freshLayers[which];
    EXPECT_DOUBLE_EQ(ours.place.x, theirs.place.x) << which;
    EXPECT_DOUBLE_EQ(ours.place.y, theirs.place.y) << which;
    ASSERT_EQ(ours.surface->width(), theirs.surface->width()) << which;
    ASSERT_EQ(ours.surface->height(), theirs.surface->height()) << which;
    EXPECT_TRUE(samePixels(*ours.surface, *theirs.surface)) << which;
  }
}

TEST_F(MenuPaint, AScreenPaintedAheadIsShownAsItWouldBePaintedAndHandedOverBeforeIt) {
  ui::PaintContext ctx = window(1400, 800);
  ctx.nowMs = 1000;
  paint(ctx);
  g.menu.open = false;
  paint(ctx);

  // Closed, the pictures painted ahead are listed once they are done, unseen, one more a frame.
  painter.paintAhead(ctx, deathView());
  for (int i = 0; i < 10000 && paint(ctx).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(layers.size(), 1u) << "the worker did not finish";
  paint(ctx);
  ASSERT_EQ(layers.size(), 2u);
  const std::vector<ui::InterfaceLayer> ahead = layers;
  const std::vector<uint64_t> painted = revisions();
  for (const ui::InterfaceLayer& l : ahead) EXPECT_EQ(l.opacity, 0);
  paint(ctx);
  EXPECT_EQ(revisions(), painted) << "listed as they are, every frame";

  // Opened on that screen, the logo and the content are those pictures, unpainted, and are what a
  // painter that never painted ahead paints.
  g.menu.open = true;
  g.menu.view = deathView();
  ctx.nowMs = 5000;
  paint(ctx);
  const Fresh death = paintedAfresh(ctx);
  const std::vector<ui::InterfaceLayer>& freshLayers = death.layers;
  ASSERT_EQ(layers.size(), freshLayers.size());
  for (const ui::InterfaceLayer& l : ahead) {
    const auto shown =
        std::find_if(layers.begin(), layers.end(), [&](const auto& s) { return s.surface == l.surface; });
    ASSERT_NE(shown, layers.end());
    EXPECT_EQ(shown->opacity, 1);
    EXPECT_EQ(shown->surface->revision(), l.surface->revision());
    const ui::InterfaceLayer& theirs = freshLayers[size_t(shown - layers.begin())];
    EXPECT_DOUBLE_EQ(shown->place.x, theirs.place.x);
    EXPECT_DOUBLE_EQ(shown->place.y, theirs.place.y);
    EXPECT_TRUE(samePixels(*shown->surface, *theirs.surface));
  }

  // Closed and opened at once on another screen, painting ahead still under way: the opening
  // waits for the worker and shows what it painted, as it would have painted it.
  g.menu.open = false;
  paint(ctx);
  painter.paintAhead(ctx, controlsView());
  g.menu.open = true;
  g.menu.view = controlsView();
  paint(ctx);
  const Fresh controls = paintedAfresh(ctx);
  ASSERT_EQ(layers.size(), controls.layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(layers[i].opacity, 1) << i;
    EXPECT_TRUE(samePixels(*layers[i].surface, *controls.layers[i].surface)) << i;
  }
}

TEST_F(MenuPaint, TheNextScreenPaintedAheadIsItsFirstFrameAsItWouldBePainted) {
  // A height at which the content under the small logo stands a fraction of a pixel off where it
  // stands under the large one: only the picture laid out under the large one will do.
  ui::PaintContext ctx = window(1400, 810);
  ctx.nowMs = 1000;
  paint(ctx);
  // The same frames, painted by a painter that never paints ahead.
  ui::MenuPainter plain{bytes("pictures/logo.png")};
  std::vector<ui::InterfaceLayer> plainLayers;
  plain.paint(ctx, g.menu, plainLayers);

  ASSERT_TRUE(painter.paintAhead(ctx, deathView()));
  ctx.nowMs = 1016;
  for (int i = 0; i < 10000 && paint(ctx).back().opacity != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const ui::InterfaceLayer spare = layers.back();
  ASSERT_EQ(spare.opacity, 0) << "the worker did not finish";
  EXPECT_EQ(layers.size(), 5u) << "the title as it was, and the spare unseen";

  // The first frame of the new screen: the logo has not yet moved, and the content is the
  // picture painted ahead, as it is.
  g.menu.view = deathView();
  ctx.nowMs = 1033;
  paint(ctx);
  plainLayers.clear();
  plain.paint(ctx, g.menu, plainLayers);
  ASSERT_EQ(layers.size(), plainLayers.size());
  EXPECT_EQ(layer(Content).surface, spare.surface);
  EXPECT_EQ(layer(Content).surface->revision(), spare.surface->revision());
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(layers[i].opacity, 1) << i;
    EXPECT_DOUBLE_EQ(layers[i].place.y, plainLayers[i].place.y) << i;
    EXPECT_TRUE(samePixels(*layers[i].surface, *plainLayers[i].surface)) << i;
  }
  ctx.nowMs = 1050;
  paint(ctx);
  EXPECT_FALSE(painter.paintAhead(ctx, titleView())) << "not while the logo changes size";
}

TEST_F(MenuPaint, TheContentScrollsAsFarAsTheMenuSaysOnlyWhenItOverflows) {
  const ui::PaintContext ctx = window(500, 300);
  g.menu.view = controlsView();
  paint(ctx);
  const double max = painter.layout().maxScroll, top = painter.layout().column.y;
  const double cursor = layer(Cursor).place.y;
  ASSERT_GT(max, 60);
  struct Step {
    double asked, scroll;
  };
  const Step steps[] = {{30, 30}, {60, 60}, {1e4, max}, {-1e4, 0}};
  for (const Step& s : steps) {
    g.menu.scroll = s.asked;
    paint(ctx);
    EXPECT_DOUBLE_EQ(painter.layout().scroll, s.scroll) << s.asked;
    EXPECT_NEAR(painter.layout().column.y, top - s.scroll, 1e-9) << s.asked;
    const ui::InterfaceLayer* c = find(Cursor);
    if (c && c->place.h == 40) {
      EXPECT_NEAR(c->place.y, cursor - s.scroll, 0.5) << s.asked;
    }
    // The scroll bar on top, down the area's right edge.
    const ui::InterfaceLayer& bar = layers.back();
    EXPECT_NEAR(right(bar.place), 500 - ui::kScrollBarInset, 1e-9) << s.asked;
    EXPECT_NEAR(bar.place.w, ui::kScrollBarW, 1e-9) << s.asked;
  }
  // Whatever overflows stays inside the area.
  for (const ui::InterfaceLayer& l : layers) {
    EXPECT_GE(l.place.y, -1e-9);
    EXPECT_LE(bottom(l.place), 300 - kHud + 1e-9);
  }

  g.menu.view = titleView();
  const ui::PaintContext large = window(1400, 800);
  g.menu.scroll = 50;
  paint(large);
  EXPECT_DOUBLE_EQ(painter.layout().scroll, 0) << "content that fits does not scroll";
  EXPECT_EQ(layers.size(), 4u) << "and shows no scroll bar";
}

} // namespace
