// What the GL tests share: one GL 3.3 context for the suite, colours read back and compared, an
// off-screen target for the scene renderer and a hand-made scene to draw.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/art_store.h"
#include "gfx/canvas.h"
#include "gfx/gl/scene_renderer.h"
#include "gfx/scene/scene.h"

inline constexpr int kWindowW = 1400, kWindowH = 800;

struct Rgb {
  double r, g, b;
};

inline Rgb hexRgb(uint32_t hex) { return {double((hex >> 16) & 255), double((hex >> 8) & 255), double(hex & 255)}; }

// A pixel as 0..255 channels, read from a top-down RGBA image.
inline Rgb at(const std::vector<uint8_t>& px, int width, int x, int y) {
  const uint8_t* p = &px[(size_t(y) * width + x) * 4];
  return {double(p[0]), double(p[1]), double(p[2])};
}

inline Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

inline std::string show(Rgb c) {
  return "(" + std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," + std::to_string(int(c.b)) + ")";
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, double tol = 2) {
  const double e[] = {std::abs(got.r - std::min(255.0, want.r)), std::abs(got.g - std::min(255.0, want.g)),
                      std::abs(got.b - std::min(255.0, want.b))};
  if (e[0] <= tol && e[1] <= tol && e[2] <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// One GL 3.3 core context on a hidden window for the whole suite.
class Gl : public ::testing::Test {
protected:
  static inline SDL_Window* window = nullptr;
  static inline SDL_GLContext context = nullptr;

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
  static void TearDownTestSuite() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void SetUp() override {
    // A GL test where no context could be made has not passed: it fails, never skips.
    if (!context) FAIL() << "no GL 3.3 context (SDL_VIDEODRIVER=" << SDL_getenv("SDL_VIDEODRIVER") << ")";
  }
};

// An off-screen colour and depth target the scene renderer draws into.
class Target {
public:
  const int w, h;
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
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    r.render(s, art, w, h);
    std::vector<uint8_t> px(size_t(w) * h * 4), flipped(px.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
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
    s.fog = {0xff00ff, 100, 200};
    s.ambient = {0xffffff, 1};
    s.playerLight.intensity = 0;
    s.camera = scene::Camera{90, 1, 0.1, 100, {0, 0, camZ}, {}};
    s.newLevelGroup();
  }
  // A 4 x 4 texture of one colour (any canvas colour string).
  scene::TextureId solid(const char* colour) {
    scene::Texture t;
    t.name = colour;
    t.width = t.height = 4;
    const scene::TextureId id = s.addTexture(t);
    gfx::Canvas& c = art.make(id, 4);
    c.setFillStyle(colour);
    c.fillRect(0, 0, 4, 4);
    return id;
  }
  void plane(scene::TextureId tex, double w, double h, scene::Vec3 at, uint32_t color = 0xffffff) {
    scene::Group& g = *s.levelGroup;
    g.geometries.push_back({scene::Geometry::Kind::Plane, w, h, 0, 1});
    g.meshes.push_back({scene::GeometryIndex(g.geometries.size() - 1), s.addMaterial({tex, color}), at, 0});
  }
  scene::SpriteHandle sprite(scene::TextureId tex, scene::Vec3 at, double size = 2) {
    scene::Sprite sp;
    sp.material.map = tex;
    sp.scaleX = sp.scaleY = size;
    sp.position = at;
    return s.sprites.add(sp);
  }
};
