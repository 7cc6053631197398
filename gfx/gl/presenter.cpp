#include "gfx/gl/presenter.h"

#include "gfx/gl/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// One textured rectangle over the whole viewport: the viewport is the destination.
const char* const kBlitVertex = R"(#version 330 core
uniform bool flipY;
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  vUv = vec2(p.x, flipY ? 1.0 - p.y : p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The menu filter works on the straight colour and clamps after every step.
const char* const kBlitFragment = R"(#version 330 core
uniform sampler2D image;
uniform int mode; // 1: the view through the menu filter, 2: a premultiplied surface, 3: a solid colour
uniform float opacity;
uniform vec4 solid;
uniform mat3 grayscale;
uniform mat3 sepia;
uniform float brightness;
uniform float contrast;
in vec2 vUv;
out vec4 fragColor;
void main() {
  if (mode == 3) {
    fragColor = solid * opacity;
    return;
  }
  vec4 c = texture(image, vUv);
  if (mode == 2) {
    fragColor = c * opacity;
    return;
  }
  vec3 v = clamp(grayscale * c.rgb, 0.0, 1.0);
  v = clamp(sepia * v, 0.0, 1.0);
  v = clamp(brightness * v, 0.0, 1.0);
  v = clamp(contrast * v + (0.5 - 0.5 * contrast), 0.0, 1.0);
  fragColor = vec4(v, 1.0);
}
)";

// The plain view needs no shader: it is stretched by a framebuffer blit.
enum BlitMode { kFilteredView = 1, kSurface = 2, kSolid = 3 };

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
};

} // namespace

struct Presenter::Impl {
  SceneRenderer renderer;
  GLuint program = 0, vao = 0;
  GLint flipY = -1, mode = -1;
  GLuint viewFbo = 0, viewColour = 0, viewDepth = 0;
  int viewW = 0, viewH = 0;
  bool viewComplete = false, reported = false;
  SurfaceTexture overlay;
  std::vector<SurfaceTexture> layers; // one per interface layer, by position
  GLint opacity = -1, solid = -1;

  Impl();
  ~Impl();
  void fitView(int w, int h);
  // Draws a texture over a rectangle given from the window's top left.
  void blit(GLuint texture, BlitMode m, bool flip, int drawableH, int x, int y, int w, int h);
};

Presenter::Impl::Impl() {
  program = buildProgram({kBlitVertex}, {kBlitFragment}, "presenter");
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "image"), 0);
  const std::array<float, 9> g = grayscaleRows(kGrayscaleAmount), s = sepiaRows(kSepiaAmount);
  glUniformMatrix3fv(glGetUniformLocation(program, "grayscale"), 1, GL_TRUE, g.data());
  glUniformMatrix3fv(glGetUniformLocation(program, "sepia"), 1, GL_TRUE, s.data());
  glUniform1f(glGetUniformLocation(program, "brightness"), float(kBrightness));
  glUniform1f(glGetUniformLocation(program, "contrast"), float(kContrast));
  flipY = glGetUniformLocation(program, "flipY");
  mode = glGetUniformLocation(program, "mode");
  opacity = glGetUniformLocation(program, "opacity");
  solid = glGetUniformLocation(program, "solid");
  glUniform1f(opacity, 1);
  glUseProgram(0);

  glGenVertexArrays(1, &vao); // the rectangle's corners come from gl_VertexID
  viewColour = newTexture();
  overlay.name = newTexture();
  glGenRenderbuffers(1, &viewDepth);
  glGenFramebuffers(1, &viewFbo);
}

Presenter::Impl::~Impl() {
  glDeleteFramebuffers(1, &viewFbo);
  glDeleteRenderbuffers(1, &viewDepth);
  const GLuint textures[] = {viewColour, overlay.name};
  glDeleteTextures(2, textures);
  for (const SurfaceTexture& t : layers) glDeleteTextures(1, &t.name);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

void Presenter::Impl::fitView(int w, int h) {
  if (w == viewW && h == viewH) return;
  viewW = w;
  viewH = h;
  glBindTexture(GL_TEXTURE_2D, viewColour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindRenderbuffer(GL_RENDERBUFFER, viewDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewColour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, viewDepth);
  viewComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!viewComplete && !reported) {
    std::fprintf(stderr, "volkrane: the 3D view's buffer of %d x %d cannot be made; the view stays black\n", w, h);
    reported = true;
  }
}

void Presenter::Impl::blit(GLuint texture, BlitMode m, bool flip, int drawableH, int x, int y, int w, int h) {
  glViewport(x, drawableH - y - h, w, h);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(mode, m);
  glUniform1i(flipY, flip ? 1 : 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

Presenter::Presenter() : impl_(std::make_unique<Impl>()) {}
Presenter::~Presenter() = default;

void Presenter::present(const scene::Scene& s, const ArtStore& art, const PresentParams& p) {
  Impl& r = *impl_;
  const bool view = p.bufferW > 0 && p.bufferH > 0 && p.areaW > 0 && p.areaH > 0;
  if (view) {
    r.fitView(p.bufferW, p.bufferH);
    if (r.viewComplete) {
      glBindFramebuffer(GL_FRAMEBUFFER, r.viewFbo);
      r.renderer.render(s, art, p.bufferW, p.bufferH);
    }
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, p.drawableW, p.drawableH);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glUseProgram(r.program);
  glBindVertexArray(r.vao);
  if (view && r.viewComplete && p.menuFilter) {
    r.blit(r.viewColour, kFilteredView, false, p.drawableH, p.areaX, p.areaY, p.areaW, p.areaH);
  } else if (view && r.viewComplete) {
    // A plain nearest stretch is a framebuffer blit: far cheaper than shading every pixel.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.viewFbo);
    glBlitFramebuffer(0, 0, p.bufferW, p.bufferH, p.areaX, p.drawableH - p.areaY - p.areaH, p.areaX + p.areaW,
                      p.drawableH - p.areaY, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (p.overlay && p.areaW > 0 && p.areaH > 0) {
    r.overlay.upload(p.overlay->surface());
    r.blit(r.overlay.name, kSurface, true, p.drawableH, p.areaX, p.areaY, p.areaW, p.areaH);
  }
  while (r.layers.size() < p.layers.size()) r.layers.push_back({newTexture()});
  for (size_t i = 0; i < p.layers.size(); ++i) {
    const UiLayer& l = p.layers[i];
    if (l.w <= 0 || l.h <= 0 || l.opacity <= 0) continue;
    glUniform1f(r.opacity, l.opacity);
    if (!l.surface) {
      glUniform4fv(r.solid, 1, l.colour.data());
      r.blit(0, kSolid, false, p.drawableH, l.x, l.y, l.w, l.h);
      continue;
    }
    SurfaceTexture& t = r.layers[i];
    if (t.source != l.surface || t.revision != l.revision) {
      t.upload(l.surface);
      t.source = l.surface;
      t.revision = l.revision;
    }
    glBindTexture(GL_TEXTURE_2D, t.name);
    const GLint filter = l.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    r.blit(t.name, kSurface, true, p.drawableH, l.x, l.y, l.w, l.h);
  }
  glUniform1f(r.opacity, 1);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glViewport(0, 0, p.drawableW, p.drawableH);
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
