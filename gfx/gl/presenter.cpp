#include "gfx/gl/presenter.h"

#include "gfx/gl/compose_plan.h"
#include "gfx/gl/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace gfx {

namespace {

// One rectangle over the whole viewport: the viewport is the destination. vUv runs up the
// viewport for the 3D view's buffer, vDown down it for surfaces, whose rows start at the top.
const char* const kQuadVertex = R"(#version 330 core
out vec2 vUv;
out vec2 vDown;
void main() {
  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  vUv = p;
  vDown = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The menu's filter on the view's buffer, texel for texel. It works on the straight colour and
// clamps after every step, as CSS's filter functions do.
const char* const kFilterFragment = R"(#version 330 core
uniform sampler2D image;
uniform mat3 grayscale;
uniform mat3 sepia;
uniform float brightness;
uniform float contrast;
in vec2 vUv;
in vec2 vDown;
out vec4 fragColor;
void main() {
  vec3 v = clamp(grayscale * texture(image, vUv).rgb, 0.0, 1.0);
  v = clamp(sepia * v, 0.0, 1.0);
  v = clamp(brightness * v, 0.0, 1.0);
  v = clamp(contrast * v + (0.5 - 0.5 * contrast), 0.0, 1.0);
  fragColor = vec4(v, 1.0);
}
)";

// A layer of its own, blended over what is there: a premultiplied surface or a solid colour.
const char* const kSurfaceFragment = R"(#version 330 core
uniform sampler2D image;
uniform float opacity;
in vec2 vUv;
in vec2 vDown;
out vec4 fragColor;
void main() { fragColor = texture(image, vDown) * opacity; }
)";
const char* const kSolidFragment = R"(#version 330 core
uniform vec4 solid;
uniform float opacity;
in vec2 vUv;
in vec2 vDown;
out vec4 fragColor;
void main() { fragColor = solid * opacity; }
)";

// The window in one unblended pass: the view stretched in nearest blocks over the play area
// (black elsewhere), then the weapon overlay and the interface's layers, each laid over the last
// as the framebuffer's blending of 8-bit pixels would lay it, so that the pixels are the same as
// one pass a layer: in whole steps of 1/255, the source rounded as Mesa's software rasteriser
// converts (x * 255/256 put in the last 8 bits of a float's mantissa, ties to even), the
// destination scaled by the source's remaining alpha with its 8-bit product
// (x + x / 256 + 128) / 256, and the sum clamped. Each program lays the pieces that cover the
// rectangles it is drawn on; a piece shown pixel for pixel is fetched from its corner.
const char* const kPlayHead = R"(#version 330 core
uniform sampler2D view;
uniform sampler2D layer[8];
uniform float opacity[8];
uniform vec4 solid[8];
uniform ivec2 corner[8]; // the window pixel of a piece's first texel: x from the left, y from the bottom
in vec2 vUv;
in vec2 vDown;
out vec4 fragColor;
vec4 steps(vec4 c) { return roundEven(clamp(c, 0.0, 1.0) * 0.99609375 * 256.0); }
vec4 over(vec4 d, vec4 source) {
  vec4 s = steps(source);
  vec4 x = d * (255.0 - s.a);
  return min(s + floor((x + floor(x / 256.0) + 128.0) / 256.0), vec4(255.0));
}
ivec2 texelAt(ivec2 c) { return ivec2(int(gl_FragCoord.x) - c.x, c.y - int(gl_FragCoord.y)); }
void main() {
)";

// The menu's filter, grayscale(.8) sepia(.45) brightness(.6) contrast(1.2), as CSS defines
// each step; rows as written, so they go up transposed.
constexpr double kGrayscaleAmount = 0.8, kSepiaAmount = 0.45, kBrightness = 0.6, kContrast = 1.2;

std::array<float, 9> grayscaleRows(double amount) {
  const double s = 1 - std::min(amount, 1.0);
  return {float(0.2126 + 0.7874 * s), float(0.7152 - 0.7152 * s), float(0.0722 - 0.0722 * s),
          float(0.2126 - 0.2126 * s), float(0.7152 + 0.2848 * s), float(0.0722 - 0.0722 * s),
          float(0.2126 - 0.2126 * s), float(0.7152 - 0.7152 * s), float(0.0722 + 0.9278 * s)};
}

std::array<float, 9> sepiaRows(double amount) {
  const double s = 1 - std::min(amount, 1.0);
  return {float(0.393 + 0.607 * s), float(0.769 - 0.769 * s), float(0.189 - 0.189 * s),
          float(0.349 - 0.349 * s), float(0.686 + 0.314 * s), float(0.168 - 0.168 * s),
          float(0.272 - 0.272 * s), float(0.534 - 0.534 * s), float(0.131 + 0.869 * s)};
}

GLuint newTexture() {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// A texture that follows a Cairo surface.
struct SurfaceTexture {
  GLuint name = 0;
  int width = 0, height = 0;
  const cairo_surface_t* source = nullptr; // what was last uploaded, at which revision
  uint64_t revision = 0;
  GLint filter = GL_NEAREST;

  // Cairo's premultiplied pixels go up as they are: no conversion, and blending them
  // premultiplied is the browser's own compositing of a canvas.
  void upload(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
    if (w != width || h != height) {
      width = w;
      height = h;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }

  void sample(bool smooth) {
    const GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    if (f == filter) return;
    filter = f;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  }
};

// A colour buffer to draw into and sample from.
struct Target {
  GLuint fbo = 0, colour = 0, depth = 0;
  int width = 0, height = 0;
  bool complete = false;
};

// "[i]", an index into the pass's uniform arrays. Appended piece by piece: GCC 12 warns falsely
// (-Wrestrict, its bug 105329) on a one-letter literal put before a temporary string.
std::string subscript(size_t i) {
  std::string s = "[";
  s += std::to_string(i);
  s += ']';
  return s;
}

// What a program of the pass lays: the view or black, then a piece of each kind in order.
// One program is built for each recipe when first needed.
std::string playFragment(bool view, const std::string& kinds) {
  std::string s = kPlayHead;
  s += view ? "  vec4 d = steps(texture(view, vUv));\n" : "  vec4 d = vec4(0.0, 0.0, 0.0, 255.0);\n";
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string n = subscript(i);
    switch (compose::Kind(kinds[i])) {
    case compose::Kind::Stretched: s += "  d = over(d, texture(layer" + n + ", vDown) * opacity" + n + ");\n"; break;
    case compose::Kind::Exact:
      s += "  d = over(d, texelFetch(layer" + n + ", texelAt(corner" + n + "), 0) * opacity" + n + ");\n";
      break;
    case compose::Kind::Solid: s += "  d = over(d, solid" + n + " * opacity" + n + ");\n"; break;
    }
  }
  s += "  fragColor = d / 255.0;\n}\n";
  return s;
}

struct PlayProgram {
  GLuint program = 0;
  std::array<GLint, compose::kPiecesMost> layer{}, opacity{}, solid{}, corner{};
};

} // namespace

struct Presenter::Impl {
  SceneRenderer renderer;
  GLuint vao = 0, filterProgram = 0, surfaceProgram = 0, solidProgram = 0;
  GLint surfaceOpacity = -1, solidOpacity = -1, solidColour = -1;
  std::map<std::string, PlayProgram> playPrograms;
  Target view, filtered;
  bool reported = false;
  SurfaceTexture overlay;
  std::vector<SurfaceTexture> layers; // one per interface layer, by position
  PassTimes* clock = nullptr;         // finishes and times every pass while set
  std::chrono::steady_clock::time_point mark;

  Impl();
  ~Impl();
  bool fit(Target& t, int w, int h, bool depth);
  const PlayProgram& play(bool view, const std::string& kinds);
  void lap(double PassTimes::*field);
};

Presenter::Impl::Impl() {
  glGenVertexArrays(1, &vao); // the rectangle's corners come from gl_VertexID
  overlay.name = newTexture();
}

Presenter::Impl::~Impl() {
  for (Target* t : {&view, &filtered}) {
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteRenderbuffers(1, &t->depth);
    glDeleteTextures(1, &t->colour);
  }
  glDeleteTextures(1, &overlay.name);
  for (const SurfaceTexture& t : layers) glDeleteTextures(1, &t.name);
  for (const auto& [key, p] : playPrograms) glDeleteProgram(p.program);
  for (GLuint p : {filterProgram, surfaceProgram, solidProgram})
    if (p) glDeleteProgram(p);
  glDeleteVertexArrays(1, &vao);
}

bool Presenter::Impl::fit(Target& t, int w, int h, bool depth) {
  if (t.fbo && w == t.width && h == t.height) return t.complete;
  if (!t.fbo) {
    t.colour = newTexture();
    glGenFramebuffers(1, &t.fbo);
    if (depth) glGenRenderbuffers(1, &t.depth);
  }
  t.width = w;
  t.height = h;
  glBindTexture(GL_TEXTURE_2D, t.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  if (depth) {
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!t.complete && !reported) {
    std::fprintf(stderr, "volkrane: the 3D view's buffer of %d x %d cannot be made; the view stays black\n", w, h);
    reported = true;
  }
  return t.complete;
}

const PlayProgram& Presenter::Impl::play(bool view, const std::string& kinds) {
  auto [it, fresh] = playPrograms.try_emplace((view ? "v" : "-") + kinds);
  PlayProgram& p = it->second;
  if (!fresh) return p;
  const std::string fragment = playFragment(view, kinds);
  try {
    p.program = buildProgram({kQuadVertex}, {fragment.c_str()}, "window");
  } catch (...) {
    playPrograms.erase(it);
    throw;
  }
  glUseProgram(p.program);
  glUniform1i(glGetUniformLocation(p.program, "view"), 0);
  for (size_t i = 0; i < compose::kPiecesMost; ++i) {
    const std::string n = subscript(i);
    p.layer[i] = glGetUniformLocation(p.program, ("layer" + n).c_str());
    p.opacity[i] = glGetUniformLocation(p.program, ("opacity" + n).c_str());
    p.solid[i] = glGetUniformLocation(p.program, ("solid" + n).c_str());
    p.corner[i] = glGetUniformLocation(p.program, ("corner" + n).c_str());
  }
  return p;
}

void Presenter::Impl::lap(double PassTimes::*field) {
  if (!clock) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  clock->*field += std::chrono::duration<double, std::micro>(now - mark).count();
  mark = now;
}

Presenter::Presenter() : impl_(std::make_unique<Impl>()) {}
Presenter::~Presenter() = default;

void Presenter::timePasses(PassTimes* times) {
  impl_->clock = times;
  if (times) {
    *times = {};
    impl_->mark = std::chrono::steady_clock::now();
  }
}

namespace {

using compose::Rect;

// The part of `area` where a surface stretched over it in nearest blocks has a pixel that is
// not clear, with a pixel to spare on every side; empty where the surface is clear.
Rect heldBy(cairo_surface_t* surface, const Rect& area) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    int first = 0;
    while (first < w && !row[first]) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (!row[last]) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {area.x, area.y, 0, 0};
  // Texel c is sampled by the area's pixels whose centres fall in [c, c + 1) * area / size.
  auto from = [](int c, int size, int span) { return std::max(0, int(int64_t(c) * span / size) - 1); };
  auto to = [](int c, int size, int span) {
    return std::min(span, int((int64_t(c + 1) * span + size - 1) / size) + 1);
  };
  const int l = from(x0, w, area.w), r = to(x1, w, area.w), t = from(y0, h, area.h), b = to(y1, h, area.h);
  return {area.x + l, area.y + t, r - l, b - t};
}

std::vector<compose::LayerShape> shapesOf(std::span<const UiLayer> layers) {
  std::vector<compose::LayerShape> shapes;
  for (const UiLayer& l : layers) {
    compose::LayerShape shape{{l.x, l.y, l.w, l.h}, !l.surface, l.smooth};
    if (l.surface) {
      shape.surfaceW = cairo_image_surface_get_width(l.surface);
      shape.surfaceH = cairo_image_surface_get_height(l.surface);
    }
    shape.visible = l.w > 0 && l.h > 0 && l.opacity > 0;
    shapes.push_back(shape);
  }
  return shapes;
}

} // namespace

void Presenter::present(const scene::Scene& s, const ArtStore& art, const PresentParams& p) {
  Impl& r = *impl_;
  const bool area = p.areaW > 0 && p.areaH > 0;
  const bool overlay = p.overlay && area;

  // Every picture that changed goes up first.
  if (overlay) r.overlay.upload(p.overlay->surface());
  while (r.layers.size() < p.layers.size()) r.layers.push_back({newTexture()});
  for (size_t i = 0; i < p.layers.size(); ++i) {
    const UiLayer& l = p.layers[i];
    SurfaceTexture& t = r.layers[i];
    if (!l.surface || l.w <= 0 || l.h <= 0 || l.opacity <= 0) continue;
    if (t.source != l.surface || t.revision != l.revision) {
      t.upload(l.surface);
      t.source = l.surface;
      t.revision = l.revision;
    }
    t.sample(l.smooth);
  }
  r.lap(&PassTimes::uploadUs);

  const bool view = area && p.bufferW > 0 && p.bufferH > 0 && r.fit(r.view, p.bufferW, p.bufferH, true);
  if (view) {
    glBindFramebuffer(GL_FRAMEBUFFER, r.view.fbo);
    r.renderer.render(s, art, p.bufferW, p.bufferH);
  }
  r.lap(&PassTimes::sceneUs);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(r.vao);
  glActiveTexture(GL_TEXTURE0);

  // The filter works on the buffer's pixels, before they are stretched: the same colours for
  // a ninth of the work.
  GLuint viewTexture = r.view.colour;
  if (view && p.menuFilter && r.fit(r.filtered, p.bufferW, p.bufferH, false)) {
    if (!r.filterProgram) {
      r.filterProgram = buildProgram({kQuadVertex}, {kFilterFragment}, "menu filter");
      glUseProgram(r.filterProgram);
      glUniform1i(glGetUniformLocation(r.filterProgram, "image"), 0);
      const std::array<float, 9> g = grayscaleRows(kGrayscaleAmount), sp = sepiaRows(kSepiaAmount);
      glUniformMatrix3fv(glGetUniformLocation(r.filterProgram, "grayscale"), 1, GL_TRUE, g.data());
      glUniformMatrix3fv(glGetUniformLocation(r.filterProgram, "sepia"), 1, GL_TRUE, sp.data());
      glUniform1f(glGetUniformLocation(r.filterProgram, "brightness"), float(kBrightness));
      glUniform1f(glGetUniformLocation(r.filterProgram, "contrast"), float(kContrast));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, r.filtered.fbo);
    glViewport(0, 0, p.bufferW, p.bufferH);
    glUseProgram(r.filterProgram);
    glBindTexture(GL_TEXTURE_2D, r.view.colour);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    viewTexture = r.filtered.colour;
  }
  r.lap(&PassTimes::filterUs);

  // The window in one pass: the view, the overlay and every layer that the shader can lay.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const Rect all{p.areaX, p.areaY, p.areaW, p.areaH};
  // Where the overlay is clear it leaves the pixels as they are: there the pass does without it.
  const Rect held = overlay ? heldBy(p.overlay->surface(), all) : Rect{};
  const compose::Plan plan = compose::plan(p.drawableW, p.drawableH, all, held, shapesOf(p.layers));
  if (view) glBindTexture(GL_TEXTURE_2D, viewTexture);
  for (size_t k = 0; k < plan.pieces.size(); ++k) {
    const compose::Piece& piece = plan.pieces[k];
    if (piece.kind == compose::Kind::Solid) continue;
    glActiveTexture(GLenum(GL_TEXTURE1 + k));
    glBindTexture(GL_TEXTURE_2D, piece.layer == compose::kOverlay ? r.overlay.name : r.layers[piece.layer].name);
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_SCISSOR_TEST);
  for (const compose::Region& region : plan.regions) {
    std::string kinds;
    std::vector<size_t> slots; // the pieces laid here, bottom to top
    for (size_t k = 0; k < plan.pieces.size(); ++k)
      if (region.pieces >> k & 1) {
        kinds += char(plan.pieces[k].kind);
        slots.push_back(k);
      }
    const PlayProgram& pp = r.play(view && region.inArea, kinds);
    glUseProgram(pp.program);
    for (size_t j = 0; j < slots.size(); ++j) {
      const compose::Piece& piece = plan.pieces[slots[j]];
      glUniform1i(pp.layer[j], GLint(1 + slots[j]));
      if (piece.layer == compose::kOverlay) {
        glUniform1f(pp.opacity[j], 1);
        continue;
      }
      const UiLayer& l = p.layers[piece.layer];
      glUniform1f(pp.opacity[j], l.opacity);
      glUniform4fv(pp.solid[j], 1, l.colour.data());
      glUniform2i(pp.corner[j], l.x, p.drawableH - 1 - l.y);
    }
    // The view and the stretched pieces are laid over the play area; the rest over the window.
    if (region.inArea)
      glViewport(all.x, p.drawableH - all.y - all.h, all.w, all.h);
    else
      glViewport(0, 0, p.drawableW, p.drawableH);
    glScissor(region.rect.x, p.drawableH - region.rect.y - region.rect.h, region.rect.w, region.rect.h);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glDisable(GL_SCISSOR_TEST);
  const size_t next = plan.rest; // the first layer left to blend
  r.lap(&PassTimes::playUs);

  // The rest of the interface, each layer blended over the window on its own rectangle.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (size_t i = next; i < p.layers.size(); ++i) {
    const UiLayer& l = p.layers[i];
    if (l.w <= 0 || l.h <= 0 || l.opacity <= 0) continue;
    glViewport(l.x, p.drawableH - l.y - l.h, l.w, l.h);
    if (l.surface) {
      if (!r.surfaceProgram) {
        r.surfaceProgram = buildProgram({kQuadVertex}, {kSurfaceFragment}, "interface");
        r.surfaceOpacity = glGetUniformLocation(r.surfaceProgram, "opacity");
        glUseProgram(r.surfaceProgram);
        glUniform1i(glGetUniformLocation(r.surfaceProgram, "image"), 0);
      }
      glUseProgram(r.surfaceProgram);
      glUniform1f(r.surfaceOpacity, l.opacity);
      glBindTexture(GL_TEXTURE_2D, r.layers[i].name);
    } else {
      if (!r.solidProgram) {
        r.solidProgram = buildProgram({kQuadVertex}, {kSolidFragment}, "interface");
        r.solidOpacity = glGetUniformLocation(r.solidProgram, "opacity");
        r.solidColour = glGetUniformLocation(r.solidProgram, "solid");
      }
      glUseProgram(r.solidProgram);
      glUniform1f(r.solidOpacity, l.opacity);
      glUniform4fv(r.solidColour, 1, l.colour.data());
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glViewport(0, 0, p.drawableW, p.drawableH);
  r.lap(&PassTimes::layersUs);
}

std::vector<uint8_t> Presenter::readWindow(int drawableW, int drawableH) {
  std::vector<uint8_t> px(size_t(drawableW) * drawableH * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, drawableW, drawableH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const size_t row = size_t(drawableW) * 4;
  for (int y = 0; y < drawableH / 2; ++y)
    std::swap_ranges(px.begin() + y * row, px.begin() + (y + 1) * row, px.begin() + (drawableH - 1 - y) * row);
  // The window is opaque whatever the blending left in its alpha.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

} // namespace gfx
