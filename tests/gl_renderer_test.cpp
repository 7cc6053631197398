/*
 * Drives the GL scene renderer and the window presenter with hand-built scenes and reads the
 * pixels back to check lighting, texturing, fog, sprites, what stays cached on the GPU, and how
 * the window is composed. Each test builds a Rig (a scene plus its painted textures). It renders
 * the Rig into a Target's framebuffer, or through a Presenter into the hidden window. It then
 * compares chosen pixels with colours worked out from the scene's own numbers. The Gl fixture
 * makes one GL 3.3 core context for the whole suite, and every Target, SceneRenderer and Presenter
 * issues its GL calls against that context. Expected colours are 0..255 doubles, checked by near
 * within a small tolerance.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>

#include "gfx/gl/presenter.h"
#include "gfx/gl/scene_renderer.h"
#include "tests/game_fixture.h"

namespace {

// The hidden window's size. The last test presents and reads back a full window of exactly this
// size.
constexpr int kWindowW = 1400, kWindowH = 800;

struct Rgb {
  double r, g, b;
};

// Unpacks 0xRRGGBB into 0..255 channels: 0x204060 gives (32, 64, 96).
Rgb hexRgb(uint32_t hex) { return {double((hex >> 16) & 255), double((hex >> 8) & 255), double(hex & 255)}; }

// A pixel as 0..255 channels, read from a top-down RGBA image.
Rgb at(const std::vector<uint8_t>& px, int width, int x, int y) {
  // Four bytes per pixel, with rows of exactly width pixels and no padding, which Target::draw
  // ensures by reading with pack alignment 1.
  const uint8_t* p = &px[(size_t(y) * width + x) * 4];
  return {double(p[0]), double(p[1]), double(p[2])};
}

// Straight linear blend: t = 0 gives a and t = 1 gives b. It serves both as a fog share and as an
// alpha over a background.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::string show(Rgb c) {
  return "(" + std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," + std::to_string(int(c.b)) + ")";
}

::testing::AssertionResult near(Rgb got, Rgb want, double tol = 2) {
  // Each wanted channel is clamped to 255 first, so an over-bright expectation such as ambient
  // intensity 2 matches the saturated 255 in the target. The default tolerance of 2 absorbs 8-bit
  // rounding, and callers pass 0 where the match must be exact.
  const double e[] = {std::abs(got.r - std::min(255.0, want.r)), std::abs(got.g - std::min(255.0, want.g)),
                      std::abs(got.b - std::min(255.0, want.b))};
  if (e[0] <= tol && e[1] <= tol && e[2] <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// One GL 3.3 core context on a hidden window for the whole suite.
class Gl : public ::testing::Test {
protected:
  // Shared by every test in the suite. SDL_GL_CreateContext makes the context current on this
  // thread, so later GL calls need no binding of their own.
  static inline SDL_Window* window = nullptr;
  static inline SDL_GLContext context = nullptr;

  // A failing ASSERT here returns early and leaves context null, which SetUp then turns into a
  // skip for each test.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("gl_tests", 0, 0, kWindowW, kWindowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
  }
  // Released in reverse order of creation: the context before its window, and SDL last.
  static void TearDownTestSuite() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void SetUp() override {
    if (!context) GTEST_SKIP() << "no GL context";
  }
};

// An off-screen colour and depth target the scene renderer draws into.
class Target {
public:
  const int w, h;
  // Colour is RGBA8 and depth is 24-bit with 8-bit stencil, in two renderbuffers on one
  // framebuffer. The completeness check only records a failure, so draws still run afterwards.
  Target(int width, int height) : w(width), h(height) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(2, rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  }
  ~Target() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rb_);
  }
  // Renders and reads back, rows from the top.
  std::vector<uint8_t> draw(gfx::SceneRenderer& r, const scene::Scene& s, const gfx::ArtStore& art) {
    // Bound on every draw, because a Presenter or another Target may have bound a different
    // framebuffer since construction.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    r.render(s, art, w, h);
    std::vector<uint8_t> px(size_t(w) * h * 4), flipped(px.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glReadPixels returns rows from the bottom up. The loop below reverses them so that y = 0 is
    // the top row, as at() expects.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Binding 0 again leaves the window's framebuffer current for whatever draws next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int y = 0; y < h; ++y) std::copy_n(&px[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &flipped[size_t(y) * w * 4]);
    return flipped;
  }

private:
  GLuint fbo_ = 0, rb_[2] = {};
};

// A hand-made scene: a 64 x 64 view from (0, 0, camZ) down -z with a 90-degree field, so a
// point (x, y, 0) lands on NDC (x, y) / camZ; white ambient light, the lamp off, no fog.
struct Rig {
  scene::Scene s;
  gfx::ArtStore art;
  static constexpr uint32_t kBackground = 0x204060;

  explicit Rig(double camZ = 5) {
    s.background = kBackground;
    // Fog begins at 100 units, far beyond anything placed here (the camera sits 4 to 5 units
    // away). Colours therefore come out unfogged unless a test sets its own fog.
    s.fog = {0xff00ff, 100, 200};
    s.ambient = {0xffffff, 1};
    s.playerLight.intensity = 0;
    // The arguments are field of view, aspect, near and far clip planes, position and rotation.
    // Tests later change aspect, position and rotation by name.
    s.camera = scene::Camera{90, 1, 0.1, 100, {0, 0, camZ}, {}};
    // plane() and the light tests dereference s.levelGroup, which this creates.
    s.newLevelGroup();
  }
  // A 4 x 4 texture of one colour (any canvas colour string).
  scene::TextureId solid(const char* colour) {
    scene::Texture t;
    t.name = colour;
    t.width = t.height = 4;
    // The texture record is added to the scene first, and its id then keys the canvas in the
    // ArtStore, so the renderer finds the pixels under the same id.
    const scene::TextureId id = s.addTexture(t);
    gfx::Canvas& c = art.make(id, 4);
    c.setFillStyle(colour);
    c.fillRect(0, 0, 4, 4);
    return id;
  }
  void plane(scene::TextureId tex, double w, double h, scene::Vec3 at, uint32_t color = 0xffffff) {
    scene::Group& g = *s.levelGroup;
    // A flat Plane of w x h with depth 0 and v scale 1. The mesh below points at it by index,
    // which is the entry just pushed.
    g.geometries.push_back({scene::Geometry::Kind::Plane, w, h, 0, 1});
    // The last field is the mesh's rotation about x. At 0 the plane faces +z, towards the default
    // camera.
    g.meshes.push_back({scene::GeometryIndex(g.geometries.size() - 1), s.addMaterial({tex, color}), at, 0});
  }
  scene::SpriteHandle sprite(scene::TextureId tex, scene::Vec3 at, double size = 2) {
    // Only texture, scale and position are set. Anchor, rotation, opacity and blending keep the
    // Sprite defaults, which the sprite tests override one at a time.
    scene::Sprite sp;
    sp.material.map = tex;
    sp.scaleX = sp.scaleY = size;
    sp.position = at;
    return s.sprites.add(sp);
  }
};

// ---- Lambert meshes ------------------------------------------------------------------------

TEST_F(Gl, AmbientLightScalesTheTexelTimesTheMaterialColour) {
  struct Case {
    const char* texel;
    uint32_t material, ambient;
    double intensity;
  } cases[] = {
      {"#c08040", 0xffffff, 0xffffff, 1},
      {"#c08040", 0x80ff40, 0x6a4a3a, 0.55},
      {"#c08040", 0xffffff, 0xffffff, 2}, // over-bright values clamp in the target
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.s.ambient = {c.ambient, c.intensity};
    rig.plane(rig.solid(c.texel), 2, 2, {0, 0, 0}, c.material);
    gfx::SceneRenderer r;
    Target t(64, 64);
    // stoul starts one character in to skip the '#', so "#c08040" parses as 0xc08040.
    const Rgb tex = hexRgb(uint32_t(std::stoul(c.texel + 1, nullptr, 16))), mat = hexRgb(c.material),
              amb = hexRgb(c.ambient);
    // Texel times material times ambient colour, the last two normalised to 0..1, times intensity.
    // For the second case red is 192 x 128/255 x 106/255 x 0.55, about 22.
    const Rgb want{tex.r * mat.r / 255 * amb.r / 255 * c.intensity, tex.g * mat.g / 255 * amb.g / 255 * c.intensity,
                   tex.b * mat.b / 255 * amb.b / 255 * c.intensity};
    // Pixel (32, 32) is the centre of the target. The 2 x 2 plane seen from 5 units covers roughly
    // pixels 26 to 38.
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), want)) << c.texel << " ambient " << c.intensity;
  }
}

// The plane's four corners lie at the same distance from a light on its axis, so the whole
// face takes the value lit at its vertices.
TEST_F(Gl, PointLightsAddTheirAttenuatedLightAtTheVertices) {
  struct Case {
    const char* what;
    double width, height; // of the plane, and of the light over its centre
    double distance, decay, intensity;
    bool lamp;      // the player's lamp rather than a level light
    bool obliquely; // seen from the side: the lighting must not change
    // The share is intensity x (1 - d/distance)^decay x cos, where d is the corner's distance from
    // the light and cos is the angle to the face normal. Width 2 and height 1 give d = √3 and cos
    // = 1/√3, and height 3 gives √11 and 3/√11. A 10-wide face has corners √50.25 away, past the
    // 6-unit reach, so its centre reads 0 although the light is only 0.5 above it.
    double want;
  } cases[] = {
      {"falls off with distance and decay", 2, 1, 6, 1.5, 0.9, false, false,
       0.9 * std::pow(1 - std::sqrt(3.0) / 6, 1.5) / std::sqrt(3.0)},
      {"the same seen obliquely", 2, 1, 6, 1.5, 0.9, false, true,
       0.9 * std::pow(1 - std::sqrt(3.0) / 6, 1.5) / std::sqrt(3.0)},
      {"the lamp lights like a level light", 2, 1, 6, 1.5, 0.9, true, false,
       0.9 * std::pow(1 - std::sqrt(3.0) / 6, 1.5) / std::sqrt(3.0)},
      {"distance 0 has no fall-off", 2, 3, 0, 1.5, 1, false, false, 3 / std::sqrt(11.0)},
      {"decay 0 has no cut-off", 2, 3, 2, 0, 1, false, false, 3 / std::sqrt(11.0)},
      {"a light behind the face adds nothing", 2, -1, 6, 1, 1, false, false, 0},
      {"a wide face is lit through its far corners only", 10, 0.5, 6, 1, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    // Ambient is off, so the pixel holds only the point light's share.
    rig.s.ambient = {0x000000, 0};
    if (c.obliquely) {
      // From (3, 0, 4), turned asin 0.6 about y, the camera still looks at the origin, since 3/5 =
      // 0.6. Light worked out at the vertices must not change with the eye.
      rig.s.camera.position = {3, 0, 4};
      rig.s.camera.rotation = {0, std::asin(0.6), 0};
    }
    rig.plane(rig.solid("#ffffff"), c.width, c.width, {0, 0, 0}, 0xffffff);
    const scene::PointLight light{0xffb040, c.intensity, c.distance, c.decay, {0, 0, c.height}};
    // The lamp and a level light share the PointLight type, so one record exercises both paths.
    if (c.lamp)
      rig.s.playerLight = light;
    else
      rig.s.levelGroup->lights.push_back(light);
    gfx::SceneRenderer r;
    Target t(64, 64);
    const Rgb lc = hexRgb(0xffb040);
    // The light colour 0xffb040 scaled by the expected share. The white texel and material leave
    // it unchanged.
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {lc.r * c.want, lc.g * c.want, lc.b * c.want}))
        << c.what;
  }
}

// Every face shows its picture upright and unmirrored from outside, the floor's top edge
// towards -z, and nothing from behind; v scales and the texture's repeat tile the picture.
TEST_F(Gl, FacesShowTheirPictureUprightAndTiledFromTheFrontOnly) {
  const double q = std::numbers::pi / 2;
  enum Shape { Box, Floor, Ceiling };
  // _ is the background, wanted wherever a face is culled.
  const Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255}, _ = hexRgb(Rig::kBackground);
  struct Sample {
    int x, y;
    Rgb want;
  };
  struct Case {
    const char* what;
    scene::Vec3 eye, turn; // the camera, looking at the centre
    Shape shape;
    double vScale, repeatU;
    // From 4 units away each face spans pixels 24 to 40 each way, so 28 and 36 fall in the middle
    // of each quadrant's 8 x 8 block.
    Sample samples[4];
  } cases[] = {
      // clang-format off
      {"box +x",           { 5, 0, 0}, { 0,  q,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box -x",           {-5, 0, 0}, { 0, -q,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box +y",           { 0, 5, 0}, {-q,  0,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box -y",           { 0,-5, 0}, { q,  0,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box +z",           { 0, 0, 5}, { 0,  0,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box -z",           { 0, 0,-5}, { 0,  2*q,  0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"floor",            { 0, 4, 0}, {-q,  0,    0}, Floor,   1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"ceiling",          { 0,-4, 0}, { q,  0,    0}, Ceiling, 1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"floor from below", { 0,-4, 0}, { q,  0,    0}, Floor,   1, 1, {{28, 28, _}, {36, 28, _}, {28, 36, _}, {36, 36, _}}},
      {"v scaled twice",   { 0, 0, 5}, { 0,  0,    0}, Box,     2, 1, {{28, 26, R}, {28, 30, B}, {36, 34, G}, {36, 38, W}}},
      {"repeat 2 across",  { 0, 4, 0}, {-q,  0,    0}, Floor,   1, 2, {{26, 28, R}, {30, 28, G}, {34, 36, B}, {38, 36, W}}},
      // clang-format on
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.s.camera.position = c.eye;
    rig.s.camera.rotation = c.turn;
    scene::Texture t;
    t.width = t.height = 4;
    t.wrapS = t.wrapT = scene::Wrap::Repeat;
    // With repeatU 2 the picture repeats twice across, so each quadrant is 4 pixels wide: 26 is
    // red, 30 green, and the lower row gives blue and white at 34 and 38.
    t.repeatU = c.repeatU;
    const scene::TextureId id = rig.s.addTexture(t);
    gfx::Canvas& g = rig.art.make(id, 4);
    const char* quadrants[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff"};
    // k runs red, green, blue, white over the top left, top right, bottom left and bottom right of
    // the 4 x 4 texture.
    for (int k = 0; k < 4; ++k) {
      g.setFillStyle(quadrants[k]);
      g.fillRect(2 * (k % 2), 2 * (k / 2), 2, 2);
    }
    scene::Group& grp = *rig.s.levelGroup;
    if (c.shape == Box) {
      // With v scale 2 the picture repeats twice down each face, so quadrants are 4 pixels tall.
      // Rows 24 to 28 show red and green, 28 to 32 blue and white, and then the pattern repeats.
      grp.geometries.push_back({scene::Geometry::Kind::Box, 2, 2, 2, c.vScale});
      grp.meshes.push_back({0, rig.s.addMaterial({id}), {0, 0, 0}, 0});
    } else {
      grp.geometries.push_back({scene::Geometry::Kind::Plane, 2, 2, 0, 1});
      // A plane turned -q about x lies flat facing +y as a floor, and +q faces -y as a ceiling.
      // The "floor from below" case sees only its back and expects background.
      grp.meshes.push_back({0, rig.s.addMaterial({id}), {0, 0, 0}, c.shape == Floor ? -q : q});
    }
    gfx::SceneRenderer r;
    Target target(64, 64);
    const auto px = target.draw(r, rig.s, rig.art);
    for (const Sample& sm : c.samples)
      EXPECT_TRUE(near(at(px, 64, sm.x, sm.y), sm.want, 0)) << c.what << " at " << sm.x << "," << sm.y;
  }
}

TEST_F(Gl, MagnifiedTexturesFollowTheirFilter) {
  struct Case {
    scene::Filter mag;
    double want; // just left of the middle of a black | white picture
  } cases[] = {{scene::Filter::Nearest, 0}, {scene::Filter::Linear, 255 * (2 * (31.5 - 24) / 16 - 0.5)}};
  for (const Case& c : cases) {
    Rig rig(4);
    scene::Texture t;
    t.width = t.height = 2;
    t.magFilter = c.mag;
    const scene::TextureId id = rig.s.addTexture(t);
    // The canvas matches the texture's 2 x 2, so each fillRect paints exactly one texel column.
    gfx::Canvas& g = rig.art.make(id, 2);
    g.setFillStyle("#000000");
    g.fillRect(0, 0, 1, 2);
    g.setFillStyle("#ffffff");
    g.fillRect(1, 0, 1, 2);
    rig.plane(id, 2, 2, {0, 0, 0});
    gfx::SceneRenderer r;
    Target target(64, 64);
    EXPECT_TRUE(near(at(target.draw(r, rig.s, rig.art), 64, 31, 32), {c.want, c.want, c.want}));
  }
}

TEST_F(Gl, FogRampsOnViewDepthAndNeverTouchesTheBackground) {
  struct Case {
    double depth; // of a white plane as wide as it is far, so it covers the middle half
    double fog;   // the fog's share at that depth, between near 2 and far 6
  } cases[] = {{1.5, 0}, {3, 0.25 * 0.25 * (3 - 2 * 0.25)}, {4, 0.5}, {7, 1}};
  for (const Case& c : cases) {
    Rig rig;
    rig.s.fog = {0xff2000, 2, 6};
    // The camera is at z = 5, so the plane at z = 5 - depth is depth units away. Being as wide as
    // it is far, it covers pixels 16 to 48 in the 90-degree view.
    rig.plane(rig.solid("#ffffff"), c.depth, c.depth, {0, 0, 5 - c.depth});
    gfx::SceneRenderer r;
    Target t(64, 64);
    const auto px = t.draw(r, rig.s, rig.art);
    const Rgb want = mix({255, 255, 255}, hexRgb(0xff2000), c.fog);
    EXPECT_TRUE(near(at(px, 64, 32, 32), want)) << "centre at depth " << c.depth;
    // Pixel 18 reaches the plane along a longer ray than the centre does. Wanting the same colour
    // shows that fog uses depth along the view axis, not distance to the eye.
    EXPECT_TRUE(near(at(px, 64, 18, 32), want)) << "the same planar depth off-centre, at depth " << c.depth;
    // (2, 2) lies off the plane and must be exactly the background, even though the fog colour
    // differs from it.
    EXPECT_TRUE(near(at(px, 64, 2, 2), hexRgb(Rig::kBackground), 0)) << "background at depth " << c.depth;
  }
}

TEST_F(Gl, CameraTurnsAboutYThenTiltsAboutX) {
  // Rig(0) puts the camera at the origin, so the sprite's position is also its direction from the
  // eye.
  Rig rig(0);
  const double yaw = 0.7, pitch = 0.4;
  rig.s.camera.rotation = {pitch, yaw, 0};
  // forward for the order Y, X, Z; the order X, Y, Z would look elsewhere
  const scene::Vec3 ahead{-std::sin(yaw) * std::cos(pitch) * 5, std::sin(pitch) * 5,
                          -std::cos(yaw) * std::cos(pitch) * 5};
  rig.sprite(rig.solid("#ffffff"), ahead, 0.5);
  gfx::SceneRenderer r;
  Target t(64, 64);
  const auto px = t.draw(r, rig.s, rig.art);
  EXPECT_TRUE(near(at(px, 64, 32, 32), {255, 255, 255}, 0));
  // The 0.5 sprite at 5 units covers only about 3 pixels, so 22 pixels above centre must be
  // background. This rules out a view that is white everywhere.
  EXPECT_TRUE(near(at(px, 64, 32, 10), hexRgb(Rig::kBackground), 0));
}

// ---- sprites ---------------------------------------------------------------------------------

// From 4 units away a 2-unit square at the origin covers 16 x 16 pixels; rectangles are
// [x0, x1) x [y0, y1) in pixels from the top left.
TEST_F(Gl, SpriteSitsOnItsAnchorTurnsAboutItAndScales) {
  struct Case {
    const char* what;
    double centerX, centerY, rotation, scaleX, scaleY;
    int x0, y0, x1, y1;
  } cases[] = {
      {"bottom edge on the position", 0.5, 0, 0, 2, 2, 24, 16, 40, 32},
      {"centred on the position", 0.5, 0.5, 0, 2, 2, 24, 24, 40, 40},
      {"turned a quarter anticlockwise about its foot", 0.5, 0, std::numbers::pi / 2, 2, 2, 16, 24, 32, 40},
      {"wide and low", 0.5, 0.5, 0, 2, 1, 24, 28, 40, 36},
  };
  // With anchor (0.5, 0) the sprite hangs above its position and ends at row 32. A quarter turn
  // anticlockwise about that foot swings it to the left, x 16 to 32, straddling the centre row.
  // Scale y 1 halves the height to 8 pixels, 28 to 36.
  for (const Case& c : cases) {
    Rig rig(4);
    const scene::SpriteHandle h = rig.sprite(rig.solid("#ffffff"), {0, 0, 0});
    scene::Sprite& sp = *rig.s.sprites.get(h);
    sp.centerX = c.centerX;
    sp.centerY = c.centerY;
    sp.material.rotation = c.rotation;
    sp.scaleX = c.scaleX;
    sp.scaleY = c.scaleY;
    gfx::SceneRenderer r;
    Target t(64, 64);
    const auto px = t.draw(r, rig.s, rig.art);
    // Only red is read: the white sprite has 255 there, and the background has 32.
    auto lit = [&](int x, int y) { return at(px, 64, x, y).r == 255; };
    // The inside corners must be lit and the pixels just beyond each edge must not, which pins the
    // rectangle to the exact pixel.
    EXPECT_TRUE(lit(c.x0, c.y0) && lit(c.x1 - 1, c.y1 - 1)) << c.what;
    EXPECT_FALSE(lit(c.x0 - 1, c.y0) || lit(c.x1, c.y1 - 1)) << c.what << ": sides";
    EXPECT_FALSE(lit(c.x0, c.y0 - 1) || lit(c.x1 - 1, c.y1)) << c.what << ": top and bottom";
  }
}

TEST_F(Gl, SpriteShowsItsTextureTintedAndFoggedAtItsCentreDepth) {
  struct Case {
    double fogNear, fogFar, fog;
  } cases[] = {{100, 200, 0}, {2, 6, 0.5}};
  for (const Case& c : cases) {
    Rig rig(4);
    rig.s.fog = {0x00ff00, c.fogNear, c.fogFar};
    const scene::SpriteHandle h = rig.sprite(rig.solid("#c86432"), {0, 0, 0});
    rig.s.sprites.get(h)->material.color = 0x80ff40;
    gfx::SceneRenderer r;
    Target t(64, 64);
    // Texel (200, 100, 50) times tint (128, 255, 64) / 255 is about (100.4, 100, 12.5).
    const Rgb tinted{200 * 128 / 255.0, 100, 50 * 64 / 255.0};
    // The sprite's centre is 4 units away, halfway between fog 2 and 6, where the smoothstep is
    // exactly 0.5. Fog 100 to 200 leaves it untouched.
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), mix(tinted, hexRgb(0x00ff00), c.fog)))
        << "fog " << c.fog;
  }
}

TEST_F(Gl, AlphaTestDropsPixelsByTheirCombinedAlpha) {
  struct Case {
    double alphaTest, opacity;
    double left, right; // the alpha that reaches the target, 0 where the pixel is dropped
  } cases[] = {{0.5, 1, 0, 0.6}, {0.5, 0.8, 0, 0}, {0, 1, 0.4, 0.6}};
  for (const Case& c : cases) {
    Rig rig(4);
    scene::Texture tex;
    tex.width = tex.height = 4;
    const scene::TextureId id = rig.s.addTexture(tex);
    gfx::Canvas& g = rig.art.make(id, 4);
    g.setFillStyle("rgba(255,255,255,0.4)");
    g.fillRect(0, 0, 2, 4);
    g.setFillStyle("rgba(255,255,255,0.6)");
    g.fillRect(2, 0, 2, 4);
    const scene::SpriteHandle h = rig.sprite(id, {0, 0, 0});
    rig.s.sprites.get(h)->material.alphaTest = c.alphaTest;
    rig.s.sprites.get(h)->material.opacity = c.opacity;
    gfx::SceneRenderer r;
    Target t(64, 64);
    const auto px = t.draw(r, rig.s, rig.art);
    const Rgb bg = hexRgb(Rig::kBackground), white{255, 255, 255};
    // Pixel 26 is in the sprite's left half (24 to 32) and 37 in its right. A dropped pixel leaves
    // the background, a blend share of 0.
    EXPECT_TRUE(near(at(px, 64, 26, 32), mix(bg, white, c.left))) << "alphaTest " << c.alphaTest;
    // Kept pixels blend by alpha times opacity, for example 0.6 over the background in the first
    // case.
    EXPECT_TRUE(near(at(px, 64, 37, 32), mix(bg, white, c.right * c.opacity))) << "alphaTest " << c.alphaTest;
  }
}

TEST_F(Gl, AdditiveSpritesAddTheirColourTimesAlpha) {
  struct Case {
    int count;
    double opacity;
  } cases[] = {{1, 1}, {2, 1}, {1, 0.5}};
  for (const Case& c : cases) {
    Rig rig(4);
    // A grey of 40 per channel, so added light is measured from a known base.
    rig.s.background = 0x282828;
    const scene::TextureId tex = rig.solid("#643214");
    for (int i = 0; i < c.count; ++i) {
      // The i-th sprite is i units farther and 2 + 2i wide, so each covers the centre pixel. With
      // depthWrite off, the nearer sprite does not hide the farther one.
      scene::Sprite& sp = *rig.s.sprites.get(rig.sprite(tex, {0, 0, -double(i)}, 2 + 2 * i));
      sp.material.blending = scene::Blending::Additive;
      sp.material.depthWrite = false;
      sp.material.opacity = c.opacity;
    }
    gfx::SceneRenderer r;
    Target t(64, 64);
    // Each sprite adds texel (100, 50, 20) times opacity. Two at full opacity give red 40 + 200,
    // and one at 0.5 gives 40 + 50.
    const double k = c.count * c.opacity;
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {40 + 100 * k, 40 + 50 * k, 40 + 20 * k}))
        << c.count << " at " << c.opacity;
  }
}

// Half-transparent sprites that write depth: only back-to-front drawing shows both.
TEST_F(Gl, TranslucentSpritesDrawBackToFrontTiesInCreationOrder) {
  const Rgb bg = hexRgb(Rig::kBackground), red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
  auto halfSprite = [](Rig& rig, scene::TextureId tex, double z) {
    const scene::SpriteHandle h = rig.sprite(tex, {0, 0, z});
    rig.s.sprites.get(h)->material.opacity = 0.5;
    return h;
  };
  for (bool nearFirst : {true, false}) {
    Rig rig(4);
    const scene::TextureId r = rig.solid("#ff0000"), b = rig.solid("#0000ff");
    if (nearFirst) halfSprite(rig, r, 1);
    halfSprite(rig, b, 0);
    if (!nearFirst) halfSprite(rig, r, 1);
    gfx::SceneRenderer renderer;
    Target t(64, 64);
    // Blue at half over the background, then red at half over that. Only far-to-near drawing gives
    // this whichever was made first, because the near sprite's depth would otherwise reject the
    // blue one.
    EXPECT_TRUE(near(at(t.draw(renderer, rig.s, rig.art), 64, 32, 32), mix(mix(bg, blue, 0.5), red, 0.5)))
        << (nearFirst ? "near made first" : "far made first");
  }
  // At one depth the later sprite goes on top, even in a slot freed by an earlier one.
  Rig rig(4);
  const scene::SpriteHandle first = halfSprite(rig, rig.solid("#ff0000"), 0);
  halfSprite(rig, rig.solid("#0000ff"), 0);
  rig.s.sprites.remove(first);
  halfSprite(rig, rig.solid("#00ff00"), 0);
  gfx::SceneRenderer renderer;
  Target t(64, 64);
  // Blue at half over the background, then green over it. The removed red sprite must leave no
  // trace.
  EXPECT_TRUE(near(at(t.draw(renderer, rig.s, rig.art), 64, 32, 32), mix(mix(bg, blue, 0.5), green, 0.5)));
}

// ---- what the renderer keeps on the GPU -------------------------------------------------------

TEST_F(Gl, TextureUploadsAgainWhenItsRevisionChanges) {
  Rig rig;
  const scene::TextureId tex = rig.solid("#ff0000");
  rig.plane(tex, 2, 2, {0, 0, 0});
  // One renderer serves all three draws, because the uploaded texture is held inside it.
  gfx::SceneRenderer r;
  Target t(64, 64);
  EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {255, 0, 0}, 0));
  // Repainting the canvas alone does not reach the GPU. The renderer keeps its upload for this
  // texture until the texture's revision changes.
  gfx::Canvas& c = rig.art.canvas(tex);
  c.setFillStyle("#00ff00");
  c.fillRect(0, 0, 4, 4);
  EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {255, 0, 0}, 0)) << "same revision, same upload";
  // Bumping the revision is what makes the next draw read the canvas again.
  ++rig.s.texture(tex).revision;
  EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {0, 255, 0}, 0));
}

TEST_F(Gl, NewLevelGroupReplacesTheOldMeshesAndLights) {
  Rig rig;
  rig.s.ambient = {0x404040, 1};
  const scene::TextureId white = rig.solid("#ffffff");
  // At x = -2, 5 units away, the plane's centre falls near pixel 32 - 0.4 x 32, about 19. The
  // later plane at x = 2 falls near 44.
  rig.plane(white, 2, 2, {-2, 0, 0});
  rig.s.levelGroup->lights.push_back({0xffffff, 1, 0, 1, {0, 0, 4}});
  gfx::SceneRenderer r;
  Target t(64, 64);
  auto px = t.draw(r, rig.s, rig.art);
  // Ambient alone would give 64. Over 200 shows the level light at (0, 0, 4) reaching the plane.
  EXPECT_GT(at(px, 64, 19, 32).r, 200) << "the first level's plane, lit";

  // Starts an empty group. The light pushed above belonged to the old one.
  rig.s.newLevelGroup();
  rig.plane(white, 2, 2, {2, 0, 0});
  px = t.draw(r, rig.s, rig.art);
  EXPECT_TRUE(near(at(px, 64, 19, 32), hexRgb(Rig::kBackground), 0)) << "the old plane is gone";
  // 64 per channel is the 0x404040 ambient on white, with no light added.
  EXPECT_TRUE(near(at(px, 64, 44, 32), {64, 64, 64})) << "the new plane, without the old light";
}

// ---- the window's composition -------------------------------------------------------------

// A view of a slanted plane of sixteen colours, for a picture whose every pixel matters.
Rig patchwork() {
  Rig rig;
  scene::Texture t;
  t.width = t.height = 4;
  const scene::TextureId id = rig.s.addTexture(t);
  gfx::Canvas& c = rig.art.make(id, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Sixteen distinct colours: red and green rise with x and y while blue falls with x, so any
      // misplaced pixel shows as a different colour.
      c.setFillStyle("rgb(" + std::to_string(60 * x) + "," + std::to_string(60 * y) + "," +
                     std::to_string(200 - 40 * x) + ")");
      c.fillRect(x, y, 1, 1);
    }
  rig.plane(id, 6, 6, {0.5, -0.5, 0});
  // Tilted, with a non-square aspect and a camera turned about all three axes, so the view holds
  // many colours along sloped edges.
  rig.s.levelGroup->meshes.back().rotationX = -0.9;
  rig.s.camera.aspect = 1.5;
  rig.s.camera.rotation = {0.1, 0.2, 0.05};
  return rig;
}

TEST_F(Gl, PresenterStretchesTheViewBufferInNearestBlocks) {
  Rig rig = patchwork();
  // The view buffer is bw x bh. The play area at (ax, ay) is three times that each way inside the
  // dw x dh window.
  constexpr int bw = 30, bh = 20, ax = 6, ay = 9, dw = 120, dh = 90;
  gfx::SceneRenderer ref;
  Target t(bw, bh);
  // A separate renderer draws the reference at buffer size. The presenter must render the same
  // pixels and only magnify them.
  const auto buffer = t.draw(ref, rig.s, rig.art);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < buffer.size(); i += 4) colours.insert(buffer[i] << 16 | buffer[i + 1] << 8 | buffer[i + 2]);
  ASSERT_GT(colours.size(), 8u) << "the picture needs variety";

  gfx::Presenter p;
  // Fields as used here: window size, play-area origin and size, view buffer size, the menu filter
  // flag, the overlay and the UI layers.
  p.present(rig.s, rig.art, {dw, dh, ax, ay, 3 * bw, 3 * bh, bw, bh, false, nullptr, {}});
  const auto win = gfx::Presenter::readWindow(dw, dh);
  int wrong = 0;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      const bool inside = x >= ax && x < ax + 3 * bw && y >= ay && y < ay + 3 * bh;
      // Inside the area each window pixel maps to buffer pixel ((x - ax) / 3, (y - ay) / 3), in
      // nearest 3 x 3 blocks. Outside the area the window must be black.
      const Rgb want = inside ? at(buffer, bw, (x - ax) / 3, (y - ay) / 3) : Rgb{0, 0, 0};
      wrong += !near(at(win, dw, x, y), want, 0);
    }
  // Mismatches are counted rather than asserted one by one, so a failure reports how many pixels
  // differ.
  EXPECT_EQ(wrong, 0);
}

TEST_F(Gl, PresenterLaysTheOverlayOverThePlayAreaAndTheLayersOverTheWindow) {
  Rig rig;
  constexpr int ax = 6, ay = 9, aw = 90, ah = 60, dw = 120, dh = 90;
  // The 2 x 2 overlay is stretched over the 90 x 60 area, so each pixel becomes a 45 x 30 block:
  // red top left, clear top right, half blue bottom left.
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
  // The second field is the revision that the last checks bump. This layer maps the ui canvas 1:1
  // over the whole window.
  layers[0] = {ui.surface(), 1, 0, 0, dw, dh};
  layers[1] = {dot.surface(), 1, 100, 0, 20, 10, 0.5f};
  layers[2] = {nullptr, 0, 0, 50, 4, 4, 0.5f, false, {0.5f, 0, 0, 0.5f}}; // rgba(255,0,0,.5) at half opacity

  gfx::Presenter p;
  p.present(rig.s, rig.art, {dw, dh, ax, ay, aw, ah, 30, 20, false, &overlay, layers});
  auto win = gfx::Presenter::readWindow(dw, dh);
  const Rgb bg = hexRgb(Rig::kBackground);
  EXPECT_TRUE(near(at(win, dw, ax, ay), {255, 0, 0}, 0)) << "overlay top left";
  // ax + 44, ay + 29 is the last pixel of the red block. One step right is the clear block.
  EXPECT_TRUE(near(at(win, dw, ax + 44, ay + 29), {255, 0, 0}, 0));
  EXPECT_TRUE(near(at(win, dw, ax + 45, ay + 29), bg, 0)) << "transparent overlay shows the view";
  EXPECT_TRUE(near(at(win, dw, ax + 44, ay + 30), mix(bg, {0, 0, 255}, 0.5))) << "half-transparent overlay";
  EXPECT_TRUE(near(at(win, dw, 0, 0), {255, 255, 255}, 0)) << "a layer 1:1 from the top left";
  EXPECT_TRUE(near(at(win, dw, 1, 0), {0, 0, 0}, 0));
  // Half yellow over the black outside the play area: 255 x 0.5 rounds to 128 in red and green.
  EXPECT_TRUE(near(at(win, dw, 104, 84), {128, 128, 0})) << "half-transparent layer over the black border";
  EXPECT_TRUE(near(at(win, dw, 105, 85), {0, 0, 0}, 0));
  // The dot's first pixel covers window x 100 to 109 and y 0 to 9, and green at half opacity over
  // black gives 128. x 110 is the dot's clear pixel.
  EXPECT_TRUE(near(at(win, dw, 109, 9), {0, 128, 0})) << "stretched nearest, at the layer's opacity";
  EXPECT_TRUE(near(at(win, dw, 110, 9), {0, 0, 0}, 0));
  // The solid colour already carries its alpha 0.5 and is drawn at opacity 0.5, so red reaches a
  // quarter, about 64, over the black border.
  EXPECT_TRUE(near(at(win, dw, 0, 53), mix({0, 0, 0}, {255, 0, 0}, 0.25))) << "a solid layer";

  // The same revision is not uploaded again; a new one is.
  dot.setFillStyle("#0000ff");
  dot.fillRect(0, 0, 1, 1);
  p.present(rig.s, rig.art, {dw, dh, ax, ay, aw, ah, 30, 20, false, &overlay, layers});
  EXPECT_TRUE(near(at(gfx::Presenter::readWindow(dw, dh), dw, 105, 5), {0, 128, 0})) << "still the old pixels";
  // Only a new revision makes the presenter upload the surface again. The blue dot at half opacity
  // then gives 128 in blue.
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
  // Every pixel a different colour and alpha, premultiplied as Cairo keeps them.
  auto speckled = [](int w, int h, int seed) {
    gfx::Canvas c(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Alpha varies from pixel to pixel and reaches 0, so clear, partial and opaque pixels all
        // occur.
        const int a = (x * 31 + y * 17 + seed) % 256;
        c.setFillStyle("rgba(" + std::to_string((x * 5 + seed) % 256) + ",90," + std::to_string((y * 7) % 256) + "," +
                       std::to_string(a / 255.0) + ")");
        c.fillRect(x, y, 1, 1);
      }
    return c;
  };
  gfx::Canvas overlay(64, 35); // a weapon low in the middle, with see-through pixels
  const gfx::Canvas weapon = speckled(20, 15, 3);
  // The weapon sits at (24, 20) in the 64 x 35 overlay. The rest stays clear, which is the part
  // the single pass may leave out.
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
    // Stacked bottom to top: a half-opacity glow over the area, a solid flash, a small mark, a
    // layer crossing the area's and window's edges, and the bar below the area.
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
    // Compared byte for byte, alpha included, so a single rounding step of 1 anywhere fails.
    for (size_t i = 0; i < one.size(); ++i) differ += one[i] != each[i];
    EXPECT_EQ(differ, 0) << (filter ? "through the menu filter" : "the plain view");
    // Row 70 crosses the weapon and row 10 does not. If they matched, the overlay would not show,
    // and the equality above would prove little.
    EXPECT_FALSE(near(at(one, dw, 75, 70), at(one, dw, 75, 10), 0)) << "the overlay shows";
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
    // With no meshes the whole view is the background, so the centre pixel shows the filter
    // applied to one known input.
    rig.s.background = c.in;
    gfx::Presenter p;
    // Filter on, with a 20 x 10 view buffer stretched over the 60 x 30 window.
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
  // Paints the game's art into a local ArtStore under the scene's texture ids, so the renderer has
  // pixels for every texture the level uses.
  gfx::paintArt(store, b.g.art, b.g.scene);
  scene::Scene& s = b.g.scene;
  const sim::Player& pl = b.g.world.player;
  // The camera sits at the player's eye, turned as the player is. The aspect is matched to the
  // 1400 x 800 window so the view is not stretched.
  s.camera.position = {pl.x, data::EYE, pl.z};
  s.camera.rotation = {pl.pitch, pl.yaw, 0};
  s.camera.aspect = 1400.0 / 800;
  // The lamp placed at the eye lights what lies in front of it.
  s.playerLight.position = s.camera.position;
  gfx::Presenter p;
  // The view buffer, 467 x 267, is about a third of the window each way and is stretched over all
  // of it.
  p.present(s, store, {kWindowW, kWindowH, 0, 0, kWindowW, kWindowH, 467, 267, false, nullptr, {}});
  const auto win = gfx::Presenter::readWindow(kWindowW, kWindowH);
  if (const char* dir = std::getenv("VOLKRANE_GL_SHOTS"))
    gfx::Canvas::fromRgba(kWindowW, kWindowH, win).writePng((std::string(dir) + "/level0.png").c_str());

  std::set<uint32_t> colours;
  int fog = 0;
  for (size_t i = 0; i < win.size(); i += 4) {
    const uint32_t c = win[i] << 16 | win[i + 1] << 8 | win[i + 2];
    colours.insert(c);
    // Counts pixels exactly the background colour, which appears wherever no surface was drawn.
    fog += c == s.background;
  }
  EXPECT_GT(colours.size(), 200u) << "textured, lit surfaces";
  // At most half the window may be background, so surfaces fill most of it.
  EXPECT_LT(fog, int(win.size() / 4 / 2)) << "walls, floor and ceiling fill most of the view";
}

} // namespace
