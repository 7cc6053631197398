#include "gfx/gl/presenter.h"

#include "gfx/gl/compose_plan.h"
#include "gfx/gl/gl_program.h"
#include "gfx/gl/warm_up.h"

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

// Every texture of the window's passes has sides that are not powers of two (a texture is a texel
// wider or taller where its picture's side would be one), so that the rasteriser builds the same
// code for a program whatever the window's size (warm_up.h). A widened texture is read by texel;
// the others are sampled, which is quicker.

// How long a surface's texture outlives its last listing.
constexpr size_t kKeepTextureFrames = 600;

int unpowered(int n) {
  while (n > 0 && (n & (n - 1)) == 0) ++n;
  return n;
}

// Whether a buffer of that size has a texture a texel wider or taller than itself.
bool widened(int w, int h) { return unpowered(w) != w || unpowered(h) != h; }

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
  vec3 v = clamp(grayscale * texelFetch(image, ivec2(gl_FragCoord.xy), 0).rgb, 0.0, 1.0);
  v = clamp(sepia * v, 0.0, 1.0);
  v = clamp(brightness * v, 0.0, 1.0);
  v = clamp(contrast * v + (0.5 - 0.5 * contrast), 0.0, 1.0);
  fragColor = vec4(v, 1.0);
}
)";

// The texel that nearest sampling picks at uv on n texels: how a widened texture is read, put
// after the version line of the programs that read one.
const char* const kNearestTexel = R"(#version 330 core
ivec2 nearest(vec2 uv, ivec2 n) { return clamp(ivec2(floor(uv * vec2(n))), ivec2(0), n - ivec2(1)); }
)";

// A layer of its own, blended over what is there: a premultiplied surface (its size texels of
// the texture, nearest or smooth) or a solid colour.
const char* const kSurfaceFragment = R"(
uniform sampler2D image;
uniform ivec2 size;
uniform bool smoothly;
uniform float opacity;
in vec2 vUv;
in vec2 vDown;
out vec4 fragColor;
void main() {
  vec4 c = smoothly ? texture(image, vDown * vec2(size) / vec2(textureSize(image, 0)))
                    : texelFetch(image, nearest(vDown, size), 0);
  fragColor = c * opacity;
}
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
const char* const kPlayHead = R"(
uniform sampler2D view;
uniform ivec2 viewSize;
uniform sampler2D layer[8];
uniform float opacity[8];
uniform vec4 solid[8];
uniform ivec2 corner[8]; // the window pixel of a piece's first texel: x from the left, y from the bottom
uniform ivec2 size[8];   // a stretched piece's texels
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

// A texture that follows a Cairo surface, or a picture from surface to surface.
struct SurfaceTexture {
  GLuint name = 0;
  int width = 0, height = 0;  // the picture's
  int storeW = 0, storeH = 0; // the texture's own, never a power of two, at least a texel more
                              // than the picture where the two differ
  uint64_t revision = 0;      // of the pixels last uploaded
  GLint filter = GL_NEAREST;
  size_t seen = 0;   // the last frame that listed it
  bool kept = false; // held for good (UiLayer::kept)

  // Larger than its picture: sampling it over the picture's size would take the wrong texels,
  // so it is read by texel.
  bool widened() const { return storeW != width || storeH != height; }

  // Cairo's premultiplied pixels go up as they are: no conversion, and blending them
  // premultiplied is the browser's own compositing of a canvas. A picture that changes size
  // keeps the storage while it fits (a quarter to spare once it grows), and gives it back once it
  // needs less than a quarter of it: an animated picture is not given fresh memory every frame.
  void upload(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
    // A kept picture (one the size of the play area) is sent once a size: its storage is its own
    // size, so that it is sampled rather than read by texel.
    const bool fits = kept ? unpowered(w) == storeW && unpowered(h) == storeH
                           : w <= storeW && h <= storeH && int64_t(w) * h * 4 >= int64_t(storeW) * storeH;
    if (!fits) {
      const bool growing = storeW > 0 && !kept && (w > storeW || h > storeH);
      storeW = unpowered(growing ? w + w / 4 : w);
      storeH = unpowered(growing ? h + h / 4 : h);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, storeW, storeH, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
    width = w;
    height = h;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
    // The spare column and row (and their corner) repeat the last, so that smooth sampling meets
    // the edge there.
    if (storeW > width && height > 0) {
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, width - 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, width, 0, 1, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    }
    if (storeH > height && width > 0) {
      glPixelStorei(GL_UNPACK_SKIP_ROWS, height - 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height, width, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
      if (storeW > width) {
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, width - 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, width, height, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
      }
      glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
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

// What a program of the pass lays, by its recipe: first the view ('v'; 'w' from a widened
// texture) or black ('-'), then a piece of each kind in order: stretched ('F'; 'f' from a widened
// texture), pixel for pixel ('P') or solid ('s'). One program is built for each recipe when first
// needed.
constexpr char kWidenedView = 'w', kWidenedStretched = 'f';

std::string playFragment(const std::string& recipe) {
  std::string s = std::string(kNearestTexel) + kPlayHead;
  switch (recipe[0]) {
  case 'v': s += "  vec4 d = steps(texture(view, vUv));\n"; break;
  case kWidenedView: s += "  vec4 d = steps(texelFetch(view, nearest(vUv, viewSize), 0));\n"; break;
  default: s += "  vec4 d = vec4(0.0, 0.0, 0.0, 255.0);\n"; break;
  }
  for (size_t i = 0; i + 1 < recipe.size(); ++i) {
    const std::string n = subscript(i);
    switch (recipe[i + 1]) {
    case char(compose::Kind::Stretched):
      s += "  d = over(d, texture(layer" + n + ", vDown) * opacity" + n + ");\n";
      break;
    case kWidenedStretched:
      s += "  d = over(d, texelFetch(layer" + n + ", nearest(vDown, size" + n + "), 0) * opacity" + n + ");\n";
      break;
    case char(compose::Kind::Exact):
      s += "  d = over(d, texelFetch(layer" + n + ", texelAt(corner" + n + "), 0) * opacity" + n + ");\n";
      break;
    default: s += "  d = over(d, solid" + n + " * opacity" + n + ");\n"; break;
    }
  }
  s += "  fragColor = d / 255.0;\n}\n";
  return s;
}

struct PlayProgram {
  GLuint program = 0;
  GLint viewSize = -1;
  std::array<GLint, compose::kPiecesMost> layer{}, opacity{}, solid{}, corner{}, size{};
};

// Every program of the window's pass the game uses ("v" or "-": the view beneath or black, then
// the kinds of the pieces laid; and those of a layer blended on its own), in the order a session
// first meets them; built and drawn once each by the warm-up. The probe's --unwarmed lists one
// missing here.
const std::string kBlendedSurface = "blended surface", kBlendedSolid = "blended solid";
const std::string kKnownRecipes[] = {
    kBlendedSurface, kBlendedSolid, "v",     "-",      "vF",  "vFP", "vFPP", "vFPPP", "-P",   "vP",
    "vFF",           "vFFP",        "vFFPP", "vFFPPP", "vPP", "vs",  "vsP",  "vFs",   "vFsP", "vFFs",
};

} // namespace

struct Presenter::Impl {
  SceneRenderer renderer;
  GLuint vao = 0, filterProgram = 0, surfaceProgram = 0, solidProgram = 0;
  GLint surfaceOpacity = -1, solidOpacity = -1, solidColour = -1;
  GLint surfaceSize = -1, surfaceSmoothly = -1;
  std::map<std::string, PlayProgram> playPrograms;
  WarmUp<std::string> warm{kKnownRecipes};
  GLuint warmTexture = 0; // what a warm-up draw samples: a few texels, as every texture here
  size_t frames = 0;
  Target view, filtered;
  bool reported = false;
  SurfaceTexture overlay;
  // One texture per picture (or per surface, for a layer without a picture's number), kept while
  // it is listed and a while after, so that a layer coming or going moves no other layer's pixels
  // and a picture shown again is not sent again; a kept picture's is never let go.
  using TextureKey = std::pair<uint64_t, const cairo_surface_t*>;
  std::map<TextureKey, SurfaceTexture> textures;
  std::vector<const SurfaceTexture*> layerTextures; // this frame's, by layer; nullptr for a solid
  PassTimes* clock = nullptr;                       // finishes and times every pass while set
  std::chrono::steady_clock::time_point mark;

  Impl();
  ~Impl();
  bool fit(Target& t, int w, int h, bool depth);
  const PlayProgram& play(const std::string& recipe);
  // The programs of a layer blended on its own, ready to draw.
  void useSurfaceProgram(float opacity, int w, int h, bool smooth);
  void useSolidProgram(float opacity, const std::array<float, 4>& colour);
  bool warmNext();
  void lap(double PassTimes::*field);
};

Presenter::Impl::Impl() {
  glGenVertexArrays(1, &vao); // the rectangle's corners come from gl_VertexID
  overlay.name = newTexture();
  overlay.kept = true; // stretched over the play area: a storage of its own size, sampled
}

Presenter::Impl::~Impl() {
  for (Target* t : {&view, &filtered}) {
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteRenderbuffers(1, &t->depth);
    glDeleteTextures(1, &t->colour);
  }
  glDeleteTextures(1, &overlay.name);
  glDeleteTextures(1, &warmTexture);
  for (const auto& [surface, t] : textures) glDeleteTextures(1, &t.name);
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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, unpowered(w), unpowered(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  if (depth) {
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, unpowered(w), unpowered(h));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!t.complete && !reported) {
    std::fprintf(stderr, "volkrane: the 3D view's buffer of %d x %d cannot be made; the view stays black\n", w, h);
    reported = true;
  }
  return t.complete;
}

const PlayProgram& Presenter::Impl::play(const std::string& recipe) {
  auto [it, fresh] = playPrograms.try_emplace(recipe);
  PlayProgram& p = it->second;
  if (!fresh) return p;
  warm.meet(recipe);
  const std::string fragment = playFragment(recipe);
  try {
    p.program = buildProgram({kQuadVertex}, {fragment.c_str()}, "window");
  } catch (...) {
    playPrograms.erase(it);
    throw;
  }
  glUseProgram(p.program);
  glUniform1i(glGetUniformLocation(p.program, "view"), 0);
  p.viewSize = glGetUniformLocation(p.program, "viewSize");
  for (size_t i = 0; i < compose::kPiecesMost; ++i) {
    const std::string n = subscript(i);
    p.size[i] = glGetUniformLocation(p.program, ("size" + n).c_str());
    p.layer[i] = glGetUniformLocation(p.program, ("layer" + n).c_str());
    p.opacity[i] = glGetUniformLocation(p.program, ("opacity" + n).c_str());
    p.solid[i] = glGetUniformLocation(p.program, ("solid" + n).c_str());
    p.corner[i] = glGetUniformLocation(p.program, ("corner" + n).c_str());
  }
  return p;
}

void Presenter::Impl::useSurfaceProgram(float opacity, int w, int h, bool smooth) {
  if (!surfaceProgram) {
    surfaceProgram = buildProgram({kQuadVertex}, {kNearestTexel, kSurfaceFragment}, "interface");
    surfaceOpacity = glGetUniformLocation(surfaceProgram, "opacity");
    surfaceSize = glGetUniformLocation(surfaceProgram, "size");
    surfaceSmoothly = glGetUniformLocation(surfaceProgram, "smoothly");
    glUseProgram(surfaceProgram);
    glUniform1i(glGetUniformLocation(surfaceProgram, "image"), 0);
  }
  warm.meet(kBlendedSurface);
  glUseProgram(surfaceProgram);
  glUniform1f(surfaceOpacity, opacity);
  glUniform2i(surfaceSize, w, h);
  glUniform1i(surfaceSmoothly, smooth);
}

void Presenter::Impl::useSolidProgram(float opacity, const std::array<float, 4>& colour) {
  if (!solidProgram) {
    solidProgram = buildProgram({kQuadVertex}, {kSolidFragment}, "interface");
    solidOpacity = glGetUniformLocation(solidProgram, "opacity");
    solidColour = glGetUniformLocation(solidProgram, "solid");
  }
  warm.meet(kBlendedSolid);
  glUseProgram(solidProgram);
  glUniform1f(solidOpacity, opacity);
  glUniform4fv(solidColour, 1, colour.data());
}

// Builds the next program of the known list that is not built yet and draws it once into the
// window's first pixel, which the pass then covers; false when none is left. Every texture it
// reads is as the pass's are: a few texels, sides not powers of two, sampled nearest.
bool Presenter::Impl::warmNext() {
  const std::string* next = warm.next();
  if (!next) return false;
  if (!warmTexture) {
    warmTexture = newTexture();
    const uint8_t px[3 * 3 * 4] = {};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  }
  glViewport(0, 0, 1, 1);
  glScissor(0, 0, 1, 1);
  if (*next == kBlendedSurface || *next == kBlendedSolid) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, warmTexture);
    if (*next == kBlendedSurface)
      useSurfaceProgram(1, 3, 3, false);
    else
      useSolidProgram(1, {0, 0, 0, 0});
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    return true;
  }
  const PlayProgram& pp = play(*next);
  glUseProgram(pp.program);
  glUniform2i(pp.viewSize, 3, 3);
  for (size_t j = 0; j + 1 < next->size(); ++j) {
    glActiveTexture(GLenum(GL_TEXTURE1 + j));
    glBindTexture(GL_TEXTURE_2D, warmTexture);
    glUniform1i(pp.layer[j], GLint(1 + j));
    glUniform2i(pp.size[j], 3, 3);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, warmTexture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  return true;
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

bool Presenter::holds(uint64_t picture, uint64_t revision) const {
  const auto it = impl_->textures.find({picture, nullptr});
  return picture && it != impl_->textures.end() && it->second.kept && it->second.revision == revision;
}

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

// The program a region is drawn with (playFragment): the view's letter inside the play area,
// black outside it, then the letters of the pieces that cover it, bottom to top.
std::string recipeOf(const compose::Plan& plan, const compose::Region& region, char view, const std::string& pieces) {
  std::string recipe(1, region.inArea ? view : '-');
  for (size_t k = 0; k < plan.pieces.size(); ++k)
    if (region.pieces >> k & 1) recipe += pieces[k];
  return recipe;
}

// The layers as the plan sees them; a surface's size is its texture's picture.
std::vector<compose::LayerShape> shapesOf(std::span<const UiLayer> layers,
                                          const std::vector<const SurfaceTexture*>& textures) {
  std::vector<compose::LayerShape> shapes;
  for (size_t i = 0; i < layers.size(); ++i) {
    const UiLayer& l = layers[i];
    const bool solid = !l.surface && !l.kept;
    compose::LayerShape shape{{l.x, l.y, l.w, l.h}, solid, l.smooth};
    if (const SurfaceTexture* t = textures[i]) {
      shape.surfaceW = t->width;
      shape.surfaceH = t->height;
    }
    shape.visible = l.w > 0 && l.h > 0 && l.opacity > 0 && (solid || textures[i]);
    shapes.push_back(shape);
  }
  return shapes;
}

} // namespace

void Presenter::present(const scene::Scene& s, const ArtStore& art, const PresentParams& p) {
  Impl& r = *impl_;
  const bool area = p.areaW > 0 && p.areaH > 0;
  const bool overlay = p.overlay && area;

  const size_t frame = r.frames++;

  // Every picture that changed goes up first, a layer at no opacity too: it is on its way in.
  if (overlay) r.overlay.upload(p.overlay->surface());
  r.layerTextures.assign(p.layers.size(), nullptr);
  for (size_t i = 0; i < p.layers.size(); ++i) {
    const UiLayer& l = p.layers[i];
    if ((!l.surface && !l.kept) || l.w <= 0 || l.h <= 0) continue;
    const Impl::TextureKey key = l.picture ? Impl::TextureKey{l.picture, nullptr} : Impl::TextureKey{0, l.surface};
    auto [it, fresh] = r.textures.try_emplace(key);
    SurfaceTexture& t = it->second;
    if (fresh) {
      t.name = newTexture();
      t.kept = l.kept;
    }
    if (fresh || t.revision != l.revision) {
      if (!l.surface) continue; // pixels let go that were never held: nothing to show
      t.upload(l.surface);
      t.revision = l.revision;
    }
    t.sample(l.smooth);
    t.seen = frame;
    r.layerTextures[i] = &t;
  }
  for (auto it = r.textures.begin(); it != r.textures.end();)
    if (!it->second.kept && frame - it->second.seen > kKeepTextureFrames) {
      glDeleteTextures(1, &it->second.name);
      it = r.textures.erase(it);
    } else {
      ++it;
    }
  r.lap(&PassTimes::uploadUs);

  const bool view = area && p.bufferW > 0 && p.bufferH > 0 && r.fit(r.view, p.bufferW, p.bufferH, true);
  // After the first frame, one state the game will draw with and has not yet is drawn once a
  // frame, the scene's first, until none is left.
  const bool warming = frame > 0;
  bool warmed = false;
  if (view) {
    glBindFramebuffer(GL_FRAMEBUFFER, r.view.fbo);
    if (warming) warmed = r.renderer.warmNext();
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
  const std::vector<compose::LayerShape> shapes = shapesOf(p.layers, r.layerTextures);
  compose::Plan plan = compose::plan(p.drawableW, p.drawableH, all, held, shapes);
  // A program of the pass not built yet is not built now, in the middle of a frame: this frame
  // lays nothing in the pass and blends the overlay and every layer on its own (the same pixels,
  // more work), and the warm-up builds what was missing first, a frame at a time.
  const char viewLetter = !view ? '-' : widened(p.bufferW, p.bufferH) ? kWidenedView : 'v';
  std::string pieceLetters;
  for (const compose::Piece& piece : plan.pieces) {
    const SurfaceTexture* t = piece.layer == compose::kOverlay ? &r.overlay : r.layerTextures[piece.layer];
    const bool fetched = piece.kind == compose::Kind::Stretched && t->widened();
    pieceLetters += fetched ? kWidenedStretched : char(piece.kind);
  }
  std::vector<std::string> recipes; // by region
  bool apart = false;
  for (const compose::Region& region : plan.regions) {
    recipes.push_back(recipeOf(plan, region, viewLetter, pieceLetters));
    if (recipes.back().size() > 1 && !r.playPrograms.contains(recipes.back())) {
      r.warm.want(recipes.back());
      apart = true;
    }
  }
  if (apart) {
    plan = compose::plan(p.drawableW, p.drawableH, all, {}, shapes, 0);
    recipes.clear();
    for (const compose::Region& region : plan.regions) recipes.push_back(recipeOf(plan, region, viewLetter, {}));
  }
  glEnable(GL_SCISSOR_TEST);
  if (warming && !warmed) r.warmNext();
  if (view) glBindTexture(GL_TEXTURE_2D, viewTexture);
  for (size_t k = 0; k < plan.pieces.size(); ++k) {
    const compose::Piece& piece = plan.pieces[k];
    if (piece.kind == compose::Kind::Solid) continue;
    glActiveTexture(GLenum(GL_TEXTURE1 + k));
    glBindTexture(GL_TEXTURE_2D,
                  piece.layer == compose::kOverlay ? r.overlay.name : r.layerTextures[piece.layer]->name);
  }
  glActiveTexture(GL_TEXTURE0);
  for (size_t g = 0; g < plan.regions.size(); ++g) {
    const compose::Region& region = plan.regions[g];
    std::vector<size_t> slots; // the pieces laid here, bottom to top
    for (size_t k = 0; k < plan.pieces.size(); ++k)
      if (region.pieces >> k & 1) slots.push_back(k);
    const PlayProgram& pp = r.play(recipes[g]);
    glUseProgram(pp.program);
    glUniform2i(pp.viewSize, p.bufferW, p.bufferH);
    for (size_t j = 0; j < slots.size(); ++j) {
      const compose::Piece& piece = plan.pieces[slots[j]];
      glUniform1i(pp.layer[j], GLint(1 + slots[j]));
      if (piece.layer == compose::kOverlay) {
        glUniform1f(pp.opacity[j], 1);
        glUniform2i(pp.size[j], r.overlay.width, r.overlay.height);
        continue;
      }
      const UiLayer& l = p.layers[piece.layer];
      glUniform1f(pp.opacity[j], l.opacity);
      glUniform4fv(pp.solid[j], 1, l.colour.data());
      glUniform2i(pp.corner[j], l.x, p.drawableH - 1 - l.y);
      if (const SurfaceTexture* t = r.layerTextures[piece.layer]) glUniform2i(pp.size[j], t->width, t->height);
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
  auto blendSurface = [&](const SurfaceTexture& t, float opacity, bool smooth) {
    r.useSurfaceProgram(opacity, t.width, t.height, smooth);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  };
  if (apart && overlay) {
    glViewport(all.x, p.drawableH - all.y - all.h, all.w, all.h);
    blendSurface(r.overlay, 1, false);
  }
  for (size_t i = next; i < p.layers.size(); ++i) {
    const UiLayer& l = p.layers[i];
    if (l.w <= 0 || l.h <= 0 || l.opacity <= 0) continue;
    glViewport(l.x, p.drawableH - l.y - l.h, l.w, l.h);
    if (const SurfaceTexture* t = r.layerTextures[i]) {
      blendSurface(*t, l.opacity, l.smooth);
    } else if (!l.surface && !l.kept) {
      r.useSolidProgram(l.opacity, l.colour);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glViewport(0, 0, p.drawableW, p.drawableH);
  r.lap(&PassTimes::layersUs);
}

std::vector<std::string> Presenter::unwarmed() const {
  std::vector<std::string> names;
  for (const std::string& recipe : impl_->warm.unlisted()) names.push_back("window pass " + recipe);
  for (const std::string& state : impl_->renderer.unlisted()) names.push_back("scene " + state);
  return names;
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
