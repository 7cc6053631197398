// The presenter on a real context: the view buffer stretched to the play area, the overlay and
// the interface's layers over the window in one pass, the menu's filter, and the first level as
// the game shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "data/levels.h"
#include "gfx/art_store.h"
#include "gfx/canvas.h"
#include "gfx/gl/presenter.h"
#include "gfx/gl/scene_renderer.h"
#include "tests/game_fixture.h"
#include "tests/gl_fixture.h"

namespace {

// A view of a slanted plane of sixteen colours, for a picture whose every pixel matters.
Rig patchwork() {
  Rig rig;
  scene::Texture t;
  t.width = t.height = 4;
  const scene::TextureId id = rig.s.addTexture(t);
  gfx::Canvas& c = rig.art.make(id, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      c.setFillStyle("rgb(" + std::to_string(60 * x) + "," + std::to_string(60 * y) + "," +
                     std::to_string(200 - 40 * x) + ")");
      c.fillRect(x, y, 1, 1);
    }
  rig.plane(id, 6, 6, {0.5, -0.5, 0});
  rig.s.levelGroup->meshes.back().rotationX = -0.9;
  rig.s.camera.aspect = 1.5;
  rig.s.camera.rotation = {0.1, 0.2, 0.05};
  return rig;
}

// Every pixel a different colour and alpha, premultiplied as Cairo keeps them.
gfx::Canvas speckled(int w, int h, int seed) {
  gfx::Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = (x * 31 + y * 17 + seed) % 256;
      c.setFillStyle("rgba(" + std::to_string((x * 5 + seed) % 256) + ",90," + std::to_string((y * 7) % 256) + "," +
                     std::to_string(a / 255.0) + ")");
      c.fillRect(x, y, 1, 1);
    }
  return c;
}

// A canvas with rectangles filled on it in order; a rectangle of no size is the whole canvas.
struct Fill {
  const char* style;
  int x = 0, y = 0, w = 0, h = 0;
};
gfx::Canvas filled(int w, int h, std::initializer_list<Fill> fills) {
  gfx::Canvas c(w, h);
  for (const Fill& f : fills) {
    c.setFillStyle(f.style);
    c.fillRect(f.x, f.y, f.w ? f.w : w, f.h ? f.h : h);
  }
  return c;
}

TEST_F(Gl, PresenterStretchesTheViewBufferInNearestBlocks) {
  Rig rig = patchwork();
  constexpr int bw = 30, bh = 20, ax = 6, ay = 9, dw = 120, dh = 90;
  gfx::SceneRenderer ref;
  Target t(bw, bh);
  const auto buffer = t.draw(ref, rig.s, rig.art);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < buffer.size(); i += 4) colours.insert(buffer[i] << 16 | buffer[i + 1] << 8 | buffer[i + 2]);
  ASSERT_GT(colours.size(), 8u) << "the picture needs variety";

  gfx::Presenter p;
  p.present(rig.s, rig.art, {dw, dh, ax, ay, 3 * bw, 3 * bh, bw, bh, false, nullptr, {}});
  const auto win = gfx::Presenter::readWindow(dw, dh);
  int wrong = 0;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      const bool inside = x >= ax && x < ax + 3 * bw && y >= ay && y < ay + 3 * bh;
      const Rgb want = inside ? at(buffer, bw, (x - ax) / 3, (y - ay) / 3) : Rgb{0, 0, 0};
      wrong += !near(at(win, dw, x, y), want, 0);
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Gl, PresenterLaysTheOverlayOverThePlayAreaAndTheLayersOverTheWindow) {
  Rig rig;
  constexpr int ax = 6, ay = 9, aw = 90, ah = 60, dw = 120, dh = 90;
  gfx::Canvas overlay(2, 2);
  overlay.setFillStyle("#ff0000");
  overlay.fillRect(0, 0, 1, 1);
  overlay.setFillStyle("rgba(0,0,255,0.5)");
  overlay.fillRect(0, 1, 1, 1);
  gfx::Canvas ui(dw, dh);
  ui.setFillStyle("#ffffff");
  ui.fillRect(0, 0, 1, 1);
  ui.setFillStyle("rgba(255,255,0,0.5)");
  ui.fillRect(100, 80, 5, 5);
  gfx::Canvas dot(2, 1); // stretched 10 x 10 to one half of (100, 0)..(120, 10), at half opacity
  dot.setFillStyle("#00ff00");
  dot.fillRect(0, 0, 1, 1);

  gfx::UiLayer layers[3];
  layers[0] = {ui.surface(), 1, 0, 0, dw, dh};
  layers[1] = {dot.surface(), 1, 100, 0, 20, 10, 0.5f};
  layers[2] = {nullptr, 0, 0, 50, 4, 4, 0.5f, false, {0.5f, 0, 0, 0.5f}}; // rgba(255,0,0,.5) at half opacity

  gfx::Presenter p;
  p.present(rig.s, rig.art, {dw, dh, ax, ay, aw, ah, 30, 20, false, &overlay, layers});
  auto win = gfx::Presenter::readWindow(dw, dh);
  const Rgb bg = hexRgb(Rig::kBackground);
  EXPECT_TRUE(near(at(win, dw, ax, ay), {255, 0, 0}, 0)) << "overlay top left";
  EXPECT_TRUE(near(at(win, dw, ax + 44, ay + 29), {255, 0, 0}, 0));
  EXPECT_TRUE(near(at(win, dw, ax + 45, ay + 29), bg, 0)) << "transparent overlay shows the view";
  EXPECT_TRUE(near(at(win, dw, ax + 44, ay + 30), mix(bg, {0, 0, 255}, 0.5))) << "half-transparent overlay";
  EXPECT_TRUE(near(at(win, dw, 0, 0), {255, 255, 255}, 0)) << "a layer 1:1 from the top left";
  EXPECT_TRUE(near(at(win, dw, 1, 0), {0, 0, 0}, 0));
  EXPECT_TRUE(near(at(win, dw, 104, 84), {128, 128, 0})) << "half-transparent layer over the black border";
  EXPECT_TRUE(near(at(win, dw, 105, 85), {0, 0, 0}, 0));
  EXPECT_TRUE(near(at(win, dw, 109, 9), {0, 128, 0})) << "stretched nearest, at the layer's opacity";
  EXPECT_TRUE(near(at(win, dw, 110, 9), {0, 0, 0}, 0));
  EXPECT_TRUE(near(at(win, dw, 0, 53), mix({0, 0, 0}, {255, 0, 0}, 0.25))) << "a solid layer";

  // The same revision is not uploaded again; a new one is.
  dot.setFillStyle("#0000ff");
  dot.fillRect(0, 0, 1, 1);
  p.present(rig.s, rig.art, {dw, dh, ax, ay, aw, ah, 30, 20, false, &overlay, layers});
  EXPECT_TRUE(near(at(gfx::Presenter::readWindow(dw, dh), dw, 105, 5), {0, 128, 0})) << "still the old pixels";
  layers[1].revision = 2;
  p.present(rig.s, rig.art, {dw, dh, ax, ay, aw, ah, 30, 20, false, &overlay, layers});
  EXPECT_TRUE(near(at(gfx::Presenter::readWindow(dw, dh), dw, 105, 5), {0, 0, 128}));
}

// The window is drawn in one pass that lays the overlay and the interface's layers over the view
// itself, with the window's 8-bit rounding at every step, each rectangle of the window with the
// pieces that cover it; where the overlay is clear it is left out. The pixels must be those of
// blending each layer on its own.
TEST_F(Gl, OnePassOverTheWindowGivesThePixelsOfOneBlendALayer) {
  Rig rig = patchwork();
  constexpr int dw = 150, dh = 100, aw = 150, ah = 80, bw = 50, bh = 27;
  gfx::Canvas overlay(64, 35); // a weapon low in the middle, with see-through pixels
  const gfx::Canvas weapon = speckled(20, 15, 3);
  overlay.drawImage(weapon, 24, 20);
  const gfx::Canvas glow = speckled(aw, ah, 0), mark = speckled(14, 9, 5), corner = speckled(30, 25, 9);
  const gfx::Canvas hud = speckled(dw, dh - ah, 11);
  gfx::Canvas clear(1, 1);
  const gfx::UiLayer glowLayer{glow.surface(), 1, 0, 0, aw, ah, 0.5f}; // halves: ties to round
  const gfx::UiLayer flash{nullptr, 0, 0, 0, aw, ah, 0.6f, false, {0.22f, 0.16f, 0.06f, 0.25f}};
  const gfx::UiLayer markLayer{mark.surface(), 1, 68, 35, 14, 9};
  const gfx::UiLayer across{corner.surface(), 1, 130, 70, 30, 25, 0.8f}; // over the area's edge and the window's
  const gfx::UiLayer bar{hud.surface(), 1, 0, ah, dw, dh - ah};
  for (const bool filter : {false, true}) {
    gfx::Presenter p;
    const gfx::UiLayer together[] = {glowLayer, flash, markLayer, across, bar};
    p.present(rig.s, rig.art, {dw, dh, 0, 0, aw, ah, bw, bh, filter, &overlay, together});
    const auto one = gfx::Presenter::readWindow(dw, dh);
    // A smooth layer cannot be laid in the pass: it and all above it blend on their own.
    const gfx::UiLayer apart[] = {{clear.surface(), 1, 0, 0, 1, 1, 1, true},
                                  {overlay.surface(), 1, 0, 0, aw, ah},
                                  glowLayer,
                                  flash,
                                  markLayer,
                                  across,
                                  bar};
    p.present(rig.s, rig.art, {dw, dh, 0, 0, aw, ah, bw, bh, filter, nullptr, apart});
    const auto each = gfx::Presenter::readWindow(dw, dh);
    int differ = 0;
    for (size_t i = 0; i < one.size(); ++i) differ += one[i] != each[i];
    EXPECT_EQ(differ, 0) << (filter ? "through the menu filter" : "the plain view");
    EXPECT_FALSE(near(at(one, dw, 75, 70), at(one, dw, 75, 10), 0)) << "the overlay shows";
  }
}

// After the first frame the presenter draws, a frame at a time, each state it knows the game will
// use (warm_up.h) into a pixel the frame then covers: no frame may show a trace of it, whatever
// it leaves bound.
TEST_F(Gl, WarmingUpLeavesEveryFrameAsItWouldBe) {
  Rig rig = patchwork();
  constexpr int dw = 150, dh = 100, aw = 150, ah = 80, bw = 50, bh = 27;
  gfx::Canvas overlay = filled(64, 35, {{"rgba(200,30,30,0.6)"}}), glow = filled(aw, ah, {{"rgba(0,120,255,0.3)"}});
  gfx::Canvas mark = filled(14, 9, {{"#ffee00"}}), hud = filled(dw, dh - ah, {{"#203040"}});
  const gfx::UiLayer layers[] = {{glow.surface(), 1, 0, 0, aw, ah, 0.5f},
                                 {mark.surface(), 1, 0, 0, 14, 9}, // over the first pixel
                                 {hud.surface(), 1, 0, ah, dw, dh - ah}};
  for (const bool filter : {false, true}) {
    gfx::Presenter p;
    const gfx::PresentParams params{dw, dh, 0, 0, aw, ah, bw, bh, filter, &overlay, layers};
    p.present(rig.s, rig.art, params);
    const auto first = gfx::Presenter::readWindow(dw, dh);
    for (int frame = 1; frame <= 40; ++frame) {
      p.present(rig.s, rig.art, params);
      const auto now = gfx::Presenter::readWindow(dw, dh);
      int differ = 0;
      for (size_t i = 0; i < now.size(); ++i) differ += now[i] != first[i];
      ASSERT_EQ(differ, 0) << "frame " << frame << (filter ? ", through the menu filter" : "");
    }
  }
}

// A kept picture's texture is its only copy once the presenter holds it: the layer then comes
// without pixels, frames later and after any stretch unlisted, and shows the same. A kept layer
// whose pixels went before they were ever held shows nothing rather than a stale picture.
TEST_F(Gl, AKeptPictureShowsFromItsTextureOnceItsPixelsAreGone) {
  Rig rig = patchwork();
  constexpr int dw = 120, dh = 90, aw = 120, ah = 70, bw = 40, bh = 24;
  gfx::Canvas backdrop = filled(aw, ah, {{"rgba(60,14,4,0.6)"}, {"rgba(0,200,90,0.8)", 30, 20, 25, 15}});
  gfx::Canvas bar = filled(dw, dh - ah, {{"#203040"}});
  constexpr uint64_t kKept = 7, kRevision = 3;
  gfx::UiLayer layers[] = {{backdrop.surface(), kRevision, 0, 0, aw, ah}, {bar.surface(), 1, 0, ah, dw, dh - ah}};
  layers[0].picture = kKept;
  layers[0].kept = true;
  std::optional<gfx::Presenter> p;
  auto show = [&](std::span<const gfx::UiLayer> listed) {
    p->present(rig.s, rig.art, {dw, dh, 0, 0, aw, ah, bw, bh, false, nullptr, listed});
    return gfx::Presenter::readWindow(dw, dh);
  };
  p.emplace();
  EXPECT_FALSE(p->holds(kKept, kRevision));
  const auto withPixels = show(layers);
  EXPECT_TRUE(p->holds(kKept, kRevision));
  EXPECT_FALSE(p->holds(kKept, kRevision + 1));
  EXPECT_FALSE(p->holds(kKept + 1, kRevision));

  layers[0].surface = nullptr;
  EXPECT_EQ(show(layers), withPixels) << "the next frame";
  for (int frame = 0; frame < 700; ++frame) show(std::span(layers).subspan(1)); // longer than any texture lingers
  EXPECT_TRUE(p->holds(kKept, kRevision));
  EXPECT_EQ(show(layers), withPixels) << "after a long stretch unlisted";

  p.emplace(); // holds nothing
  const auto barAlone = show(std::span(layers).subspan(1));
  EXPECT_EQ(show(layers), barAlone) << "never held, no pixels: nothing to show";
  EXPECT_FALSE(p->holds(kKept, kRevision));
}

// A picture's texture follows it from size to size, keeping its storage while the picture fits:
// at every size the window shows what a presenter meeting the picture at that size for the first
// time shows, whether the picture is laid pixel for pixel, stretched over the play area (then
// read by texel from the larger storage) or blended smoothly (which meets the repeated edge).
TEST_F(Gl, APictureThatChangesSizeShowsAsAFreshOneWould) {
  Rig rig = patchwork();
  constexpr int dw = 150, dh = 100, aw = 150, ah = 80, bw = 50, bh = 27;
  struct Size {
    int w, h;
  };
  struct Case {
    const char* name;
    std::vector<Size> sizes; // shrinking into the storage, growing past it, and back
    bool stretched, smooth;
  } cases[] = {
      {"pixel for pixel", {{40, 30}, {24, 16}, {12, 7}, {41, 31}, {64, 32}, {50, 33}}, false, false},
      {"stretched over the play area", {{60, 40}, {50, 30}, {64, 32}, {75, 41}, {30, 20}}, true, false},
      {"blended smoothly", {{30, 20}, {20, 12}, {33, 21}, {32, 16}}, false, true},
  };
  gfx::Canvas overlay = speckled(64, 35, 2);
  // Every program of the pass built first (warm_up.h), so that the pass lays the picture.
  auto warmed = [&](gfx::Presenter& p) {
    for (int frame = 0; frame < 40; ++frame)
      p.present(rig.s, rig.art, {dw, dh, 0, 0, aw, ah, bw, bh, false, &overlay, {}});
  };
  for (const Case& c : cases) {
    gfx::Presenter animated;
    warmed(animated);
    uint64_t revision = 0;
    for (const Size& size : c.sizes) {
      const gfx::Canvas picture = speckled(size.w, size.h, size.w + size.h);
      gfx::UiLayer layer{picture.surface(), ++revision, 9, 7, size.w, size.h};
      if (c.stretched) layer = {picture.surface(), revision, 0, 0, aw, ah, 0.9f};
      if (c.smooth) layer = {picture.surface(), revision, 5, 4, 70, 45, 1, true};
      layer.picture = 42;
      const gfx::PresentParams params{dw, dh, 0, 0, aw, ah, bw, bh, false, &overlay, std::span(&layer, 1)};
      animated.present(rig.s, rig.art, params);
      const auto shown = gfx::Presenter::readWindow(dw, dh);
      gfx::Presenter fresh;
      warmed(fresh);
      fresh.present(rig.s, rig.art, params);
      const auto want = gfx::Presenter::readWindow(dw, dh);
      int differ = 0;
      for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != want[i];
      EXPECT_EQ(differ, 0) << c.name << " at " << size.w << " x " << size.h;
    }
  }
}

TEST_F(Gl, MenuFilterGreysSepiasDimsAndContrastsTheView) {
  struct Case {
    uint32_t in;
    Rgb out; // 0..1
  } cases[] = {
      {0xffffff, {0.62000, 0.62000, 0.59959}},
      {0x8040bf, {0.20025, 0.16364, 0.17310}},
      {0xff0000, {0.14647, 0.05626, 0.03661}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.s.background = c.in;
    gfx::Presenter p;
    p.present(rig.s, rig.art, {60, 30, 0, 0, 60, 30, 20, 10, true, nullptr, {}});
    EXPECT_TRUE(near(at(gfx::Presenter::readWindow(60, 30), 60, 30, 15), {c.out.r * 255, c.out.g * 255, c.out.b * 255}))
        << std::hex << c.in;
  }
}

// The first level as the game shows it at start-up, lamp and level lights on. Set
// VOLKRANE_GL_SHOTS to a folder to keep the picture.
TEST_F(Gl, BootedLevelShowsTexturedLitWallsInTheFog) {
  BootedGame b;
  gfx::ArtStore store;
  gfx::paintArt(store, b.g.art, b.g.scene);
  scene::Scene& s = b.g.scene;
  const sim::Player& pl = b.g.world.player;
  s.camera.position = {pl.x, data::EYE, pl.z};
  s.camera.rotation = {pl.pitch, pl.yaw, 0};
  s.camera.aspect = 1400.0 / 800;
  s.playerLight.position = s.camera.position;
  gfx::Presenter p;
  p.present(s, store, {kWindowW, kWindowH, 0, 0, kWindowW, kWindowH, 467, 267, false, nullptr, {}});
  const auto win = gfx::Presenter::readWindow(kWindowW, kWindowH);
  if (const char* dir = std::getenv("VOLKRANE_GL_SHOTS"))
    gfx::Canvas::fromRgba(kWindowW, kWindowH, win).writePng((std::string(dir) + "/level0.png").c_str());

  std::set<uint32_t> colours;
  int fog = 0;
  for (size_t i = 0; i < win.size(); i += 4) {
    const uint32_t c = win[i] << 16 | win[i + 1] << 8 | win[i + 2];
    colours.insert(c);
    fog += c == s.background;
  }
  EXPECT_GT(colours.size(), 200u) << "textured, lit surfaces";
  EXPECT_LT(fog, int(win.size() / 4 / 2)) << "walls, floor and ceiling fill most of the view";
}

} // namespace
