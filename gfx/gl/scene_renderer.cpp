/*
 * Draws a scene model with OpenGL 3.3 in two passes: the level group's static meshes, baked once
 * into one world-space buffer ordered by material, then the live sprites as quads facing the
 * camera. render rebuilds the baked group when the level group's id changes, builds the view and
 * projection in double precision, clears, and draws the mesh ranges lit by the player light and
 * the level's point lights. It then culls the sprites and sorts them into an opaque list drawn
 * front to back and a transparent list drawn back to front. Textures are uploaded on first use per
 * scene texture index and uploaded again when revision, size or sampling differs. Every draw
 * reports its DrawState to a WarmUp tracker, and warmNext draws the listed states one by one into
 * a single pixel ahead of the first frame.
 */
#include "gfx/gl/scene_renderer.h"

#include "gfx/gl/gl_program.h"
#include "gfx/gl/warm_up.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace gfx {

namespace {

// Must stay equal to the 16 in kMeshVertex's point arrays; drawMeshes fills arrays of this size
// and uploads the first n entries.
constexpr int kMaxPointLights = 16; // the shader's light arrays; a level has seven at most, plus the lamp

// The look is Gouraud shading: the light sums are taken at the vertices in view space and
// interpolated, so a light in the middle of a large face reaches it only through its corners.
// The vertices come in world space: a level group's meshes never move, so they are baked once.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
uniform vec2 uvRepeat;
uniform vec3 ambientLightColor;
uniform int pointCount;
uniform vec3 pointColor[16];    // colour * intensity
uniform vec3 pointPosition[16]; // view space
uniform float pointDistance[16];
uniform float pointDecay[16];
out vec3 vLight;
out vec2 vUv;
out float vFogDepth;
void main() {
  vec4 mvPosition = viewMatrix * vec4(position, 1.0);
  vec3 n = normalize(mat3(viewMatrix) * normal);
  vec3 direct = vec3(0.0);
  for (int i = 0; i < pointCount; ++i) {
    vec3 l = pointPosition[i] - mvPosition.xyz;
    float d = length(l);
    float atten = 1.0;
    if (pointDistance[i] > 0.0 && pointDecay[i] > 0.0)
      atten = pow(clamp(1.0 - d / pointDistance[i], 0.0, 1.0), pointDecay[i]);
    direct += max(dot(n, l / d), 0.0) * pointColor[i] * atten;
  }
  vLight = direct + ambientLightColor;
  vUv = uv * uvRepeat;
  vFogDepth = -mvPosition.z;
  gl_Position = projectionMatrix * mvPosition;
}
)";

// Fog is a Hermite ramp on the planar view depth, not on the distance to the eye.
const char* const kFog = R"(
uniform vec3 fogColor;
uniform float fogNear;
uniform float fogFar;
vec3 fogged(vec3 c, float depth) { return mix(c, fogColor, smoothstep(fogNear, fogFar, depth)); }
)";

// Has no #version line of its own: linkProgram puts the version line and kFog in front of it, so
// fogged is declared before main. Meshes are drawn with blending off, so the map's alpha reaches
// the output but has no effect there.
const char* const kMeshFragment = R"(
uniform sampler2D map;
uniform vec3 diffuse;
in vec3 vLight;
in vec2 vUv;
in float vFogDepth;
out vec4 fragColor;
void main() {
  vec4 diffuseColor = vec4(diffuse, 1.0) * texture(map, vUv);
  fragColor = vec4(fogged(diffuseColor.rgb * vLight, vFogDepth), diffuseColor.a);
}
)";

// A sprite lies in the image plane at its centre's view depth; only its position counts,
// and it turns about its anchor.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 corner;
uniform mat4 projectionMatrix;
uniform vec3 mvCentre;
uniform vec2 scale;
uniform vec2 center;
uniform float rotation;
uniform vec2 uvRepeat;
out vec2 vUv;
out float vFogDepth;
void main() {
  vec2 a = (corner - (center - vec2(0.5))) * scale;
  vec2 r = vec2(cos(rotation) * a.x - sin(rotation) * a.y, sin(rotation) * a.x + cos(rotation) * a.y);
  vec4 mvPosition = vec4(mvCentre.xy + r, mvCentre.z, 1.0);
  vUv = (corner + vec2(0.5)) * uvRepeat;
  vFogDepth = -mvPosition.z;
  gl_Position = projectionMatrix * mvPosition;
}
)";

// A fragment whose alpha, after opacity and the map, falls below alphaTest is discarded and writes
// neither colour nor depth; with alphaTest 0 nothing is discarded, since alpha never goes below 0.
const char* const kSpriteFragment = R"(
uniform sampler2D map;
uniform vec3 diffuse;
uniform float opacity;
uniform float alphaTest;
in vec2 vUv;
in float vFogDepth;
out vec4 fragColor;
void main() {
  vec4 diffuseColor = vec4(diffuse, opacity) * texture(map, vUv);
  if (diffuseColor.a < alphaTest) discard;
  fragColor = vec4(fogged(diffuseColor.rgb, vFogDepth), diffuseColor.a);
}
)";

// Unpacks 0xRRGGBB into 0..1 floats and ignores any bits above the low 24; e.g. 0xff8000 gives (1,
// 128/255 ≈ 0.502, 0).
glm::vec3 rgb(uint32_t hex) { return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f}; }

// The matrix work in this file is done in double and narrowed to float only when it is uploaded.
glm::dvec3 vec(const scene::Vec3& v) { return {v.x, v.y, v.z}; }

GLuint linkProgram(const char* vertex, const char* fragment) {
  // The vertex source carries its own version line; the fragment stage gets the version line and
  // kFog's uniforms and fogged() in front of its source, so both programs fog with the same
  // formula.
  return buildProgram({vertex}, {"#version 330 core\n", kFog, fragment}, "scene");
}

// The uniforms both programs share.
struct Common {
  // A location is -1 when a program lacks that uniform, and GL ignores glUniform calls on -1, so
  // the same fields can be set for either program.
  GLint projection, fogColor, fogNear, fogFar, map, diffuse, uvRepeat;
  // Must run after the program is linked. Each program needs its own Common, because locations
  // differ between programs.
  void locate(GLuint p) {
    projection = glGetUniformLocation(p, "projectionMatrix");
    fogColor = glGetUniformLocation(p, "fogColor");
    fogNear = glGetUniformLocation(p, "fogNear");
    fogFar = glGetUniformLocation(p, "fogFar");
    map = glGetUniformLocation(p, "map");
    diffuse = glGetUniformLocation(p, "diffuse");
    uvRepeat = glGetUniformLocation(p, "uvRepeat");
  }
};

// Every wrap other than Repeat, that is Clamp, becomes GL_CLAMP_TO_EDGE.
GLint wrapOf(scene::Wrap w) { return w == scene::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// n & (n - 1) clears the lowest set bit, so the result is zero only when exactly one bit is set: 4
// & 3 = 0, but 6 & 5 = 4. Zero and negative sizes fail the first test.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// How the texture bound now is sampled. A mipmap filter with no mipmaps asked for samples the
// picture itself.
void sampleAs(const DrawState& st) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, st.mag == scene::Filter::Nearest ? GL_NEAREST : GL_LINEAR);
  // Every min filter other than Nearest and Linear is treated as LinearMipmapLinear.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  st.min == scene::Filter::Nearest  ? GL_NEAREST
                  : st.min == scene::Filter::Linear ? GL_LINEAR
                                                    : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(st.wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(st.wrapT));
  // MAX_LEVEL 0 leaves the base level as the only level, so a mipmapped min filter still finds a
  // complete texture without mipmaps; 1000 is high enough to let every generated level be used.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, st.mipmaps ? 1000 : 0);
  // Mipmaps are built from level 0 on every call, so this must follow the upload of level 0.
  if (st.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// The texture part of a draw's state for a scene texture of w x h pixels.
void sampledAs(DrawState& st, const scene::Texture& t, int w, int h) {
  // GL magnification knows only nearest and linear, so any other filter named here becomes Linear.
  st.mag = t.magFilter == scene::Filter::Nearest ? scene::Filter::Nearest : scene::Filter::Linear;
  st.min = t.minFilter;
  // Mipmaps are built only when the scene asks for them and the min filter would read them;
  // otherwise MAX_LEVEL 0 makes a mipmapped filter read the picture itself.
  st.mipmaps = t.minFilter == scene::Filter::LinearMipmapLinear && t.generateMipmaps;
  st.wrapS = t.wrapS;
  st.wrapT = t.wrapT;
  // The power-of-two flags are part of the state key, so a 3x5 texture and a 4x4 one count as
  // different states for the warm-up.
  st.potW = powerOfTwo(w);
  st.potH = powerOfTwo(h);
}

// The blending and depth write of a draw.
void blendAs(const DrawState& st) {
  if (st.blend == DrawState::Blend::Additive) {
    glEnable(GL_BLEND);
    // Additive: the source times its alpha is added to the destination, so the order among
    // additive sprites does not change the result.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else if (st.blend == DrawState::Blend::Normal) {
    glEnable(GL_BLEND);
    // Colour blends over by source alpha, while the destination alpha becomes srcA + dstA·(1 −
    // srcA): 0.5 over 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  // render and drawOnce both set the depth mask back to GL_TRUE when they finish, so the next
  // clear writes depth.
  glDepthMask(st.depthWrite ? GL_TRUE : GL_FALSE);
}

// How the plain white (or blank) texture is sampled: one pixel, nearest, repeated.
const scene::Texture kPlainTexture = [] {
  // Only the wraps are set; every other field keeps scene::Texture's defaults, and bindMap keys
  // the white and blank fallbacks by this texture with a 1x1 size.
  scene::Texture t;
  t.wrapS = t.wrapT = scene::Wrap::Repeat;
  return t;
}();

// Every state the game draws its scene with, in the order a session first meets them; drawn
// once each by the warm-up. The probe's --unwarmed lists a state missing here.
using P = DrawState::Program;
using B = DrawState::Blend;
constexpr scene::Filter kNearest = scene::Filter::Nearest;
constexpr scene::Wrap kClamp = scene::Wrap::Clamp, kRepeat = scene::Wrap::Repeat;
constexpr scene::Filter kLinear = scene::Filter::Linear, kMipmapped = scene::Filter::LinearMipmapLinear;
// Fields follow DrawState's order: program, blend, depthWrite, mag, min, mipmaps, wrapS, wrapT,
// potW, potH. Every entry has power-of-two sides, so a draw on a non-power-of-two texture produces
// a state this list does not hold.
constexpr DrawState kKnownStates[] = {
    {P::Mesh, B::Off, true, kNearest, kNearest, false, kRepeat, kRepeat, true, true},
    {P::Mesh, B::Off, true, kNearest, kNearest, false, kClamp, kClamp, true, true},
    {P::Sprite, B::Normal, true, kNearest, kNearest, false, kClamp, kClamp, true, true},
    {P::Sprite, B::Additive, false, kNearest, kNearest, false, kClamp, kClamp, true, true},
    {P::Sprite, B::Normal, false, kNearest, kNearest, false, kClamp, kClamp, true, true},
    {P::Sprite, B::Normal, true, kLinear, kMipmapped, true, kClamp, kClamp, true, true}, // the warlord
};

// Vertices (position, normal, uv) and triangles' indices into a new vertex array.
void layMesh(GLuint& vao, GLuint& vbo, GLuint& ibo, std::span<const float> vertices, std::span<const GLuint> indices) {
  // The vertex array is bound before the element buffer so the index binding is recorded in it.
  // Unbinding it at the end keeps later buffer binds from changing it. The new GL names go into
  // the caller's variables, and the caller deletes them.
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), GL_STATIC_DRAW);
  // Eight floats per vertex: position at offset 0, normal at 3, uv at 6, matching kMeshVertex's
  // attribute locations 0, 1 and 2.
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
}

// One face of a box or a plane: the corners top-left, top-right, bottom-left, bottom-right
// seen from outside (as multiples of the half sizes), with uv (0,1), (1,1), (0,0), (1,0).
struct Face {
  std::array<glm::dvec3, 4> corners;
  glm::dvec3 normal;
};

// clang-format off
constexpr Face BOX_FACES[] = {
    {{{{ 1, 1, 1}, { 1, 1,-1}, { 1,-1, 1}, { 1,-1,-1}}}, { 1, 0, 0}}, // +x
    {{{{-1, 1,-1}, {-1, 1, 1}, {-1,-1,-1}, {-1,-1, 1}}}, {-1, 0, 0}}, // -x
    {{{{-1, 1,-1}, { 1, 1,-1}, {-1, 1, 1}, { 1, 1, 1}}}, { 0, 1, 0}}, // +y
    {{{{-1,-1, 1}, { 1,-1, 1}, {-1,-1,-1}, { 1,-1,-1}}}, { 0,-1, 0}}, // -y
    {{{{-1, 1, 1}, { 1, 1, 1}, {-1,-1, 1}, { 1,-1, 1}}}, { 0, 0, 1}}, // +z
    {{{{ 1, 1,-1}, {-1, 1,-1}, { 1,-1,-1}, {-1,-1,-1}}}, { 0, 0,-1}}, // -z
};
// A plane lies in its local xy plane and faces +z; buildGroup gives it a half depth of 0.
constexpr Face PLANE_FACE =
     {{{{-1, 1, 0}, { 1, 1, 0}, {-1,-1, 0}, { 1,-1, 0}}}, { 0, 0, 1}};
// Uses the same corner order as Face; buildGroup scales v by the geometry's vScale.
constexpr double FACE_UV[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
// The triangles are (TL, BL, TR) and (BL, BR, TR). For +z, TL(-1,1), BL(-1,-1), TR(1,1) give a
// cross product with z = 4 > 0, so back-face culling with GL_CCW keeps the outside.
constexpr GLuint FACE_INDICES[6] = {0, 2, 1, 2, 3, 1}; // counter-clockwise from outside
// clang-format on
static_assert(std::size(BOX_FACES) == 6);

// The upload parameters last used for one scene texture index; texture() compares them with what
// the scene wants before it reuses the GL texture. A name of 0 means no GL texture has been made
// yet.
struct GpuTexture {
  GLuint name = 0;
  uint32_t revision = 0;
  int width = 0, height = 0;
  scene::Filter mag{}, min{};
  bool mipmaps = false;
  scene::Wrap wrapS{}, wrapT{};
};

// The meshes of one material, drawn as one run of indices.
struct DrawRange {
  scene::MaterialIndex material;
  // Both are counted in indices; drawMeshes multiplies first by sizeof(GLuint) to get the byte
  // offset.
  GLsizei first, count;
};

struct SpriteItem {
  // Points into the scene's sprite store; collectSprites refills the lists each frame, so an item
  // is used only within the render that collected it.
  const scene::Sprite* sprite;
  glm::dvec3 mv; // the sprite's position in view space
  double z;      // its depth after projection: the sort key
};

} // namespace

struct SceneRenderer::Impl {
  GLuint meshProgram = 0, spriteProgram = 0;
  // Each program has its own locations for the shared uniforms; the fields below belong to one
  // program only: meshView to the light fields for the mesh program, mvCentre to alphaTest for the
  // sprite program.
  Common meshU{}, spriteU{};
  GLint meshView = -1, ambient = -1, pointCount = -1, pointColor = -1, pointPosition = -1, pointDistance = -1,
        pointDecay = -1;
  GLint mvCentre = -1, spriteScale = -1, spriteCenter = -1, spriteRotation = -1, opacity = -1, alphaTest = -1;

  GLuint white = 0, blank = 0; // for "no map" and for a map whose surface is not painted yet
  // Indexed by scene texture index and grown on demand; an entry with name 0 holds no GL texture.
  std::vector<GpuTexture> textures;

  GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;

  bool haveGroup = false;
  // The id of the baked level group; render rebuilds the buffers when the scene's level group
  // carries a different id.
  uint64_t groupId = 0;
  GLuint groupVao = 0, groupVbo = 0, groupIbo = 0;
  std::vector<DrawRange> ranges;

  // Refilled by collectSprites every frame; keeping them as members reuses their capacity.
  std::vector<SpriteItem> opaqueSprites, transparentSprites;
  // Starts from kKnownStates; every draw reports its state through meet.
  WarmUp<DrawState> warm{kKnownStates};
  GLuint warmVao = 0, warmVbo = 0, warmIbo = 0; // one triangle over the viewport, laid out as a mesh
  // Scratch space for the light uniforms, rewritten on every drawMeshes call.
  std::array<glm::vec3, kMaxPointLights> lightColor{}, lightPosition{};
  std::array<float, kMaxPointLights> lightDistance{}, lightDecay{};

  Impl();
  ~Impl();
  void releaseGroup();
  void buildGroup(const scene::Group& g);
  GLuint texture(const scene::Scene& s, const ArtStore& art, scene::TextureId id);
  void bindMap(const scene::Scene& s, const ArtStore& art, scene::TextureId id, const Common& u, DrawState& st);
  void drawOnce(const DrawState& st);
  void setFog(const scene::Scene& s, const Common& u, const glm::mat4& proj);
  void drawMeshes(const scene::Scene& s, const ArtStore& art, const glm::dmat4& view, const glm::mat4& proj);
  void collectSprites(const scene::Scene& s, const glm::dmat4& view, const glm::dmat4& projView);
  void drawSprites(const scene::Scene& s, const ArtStore& art, const std::vector<SpriteItem>& list);
};

static GLuint solidTexture(uint32_t rgba) {
  // The bytes come out in R, G, B, A order from 0xRRGGBBAA, so 0xffffffff is opaque white and 0 is
  // transparent black. Only the filters are set, and the texture is left bound.
  const uint8_t px[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

SceneRenderer::Impl::Impl() {
  // epoxy reports the version times ten, so 33 is 3.3.
  if (epoxy_gl_version() < 33) throw std::runtime_error("the scene renderer needs OpenGL 3.3");
  meshProgram = linkProgram(kMeshVertex, kMeshFragment);
  spriteProgram = linkProgram(kSpriteVertex, kSpriteFragment);
  meshU.locate(meshProgram);
  spriteU.locate(spriteProgram);
  meshView = glGetUniformLocation(meshProgram, "viewMatrix");
  ambient = glGetUniformLocation(meshProgram, "ambientLightColor");
  pointCount = glGetUniformLocation(meshProgram, "pointCount");
  pointColor = glGetUniformLocation(meshProgram, "pointColor");
  pointPosition = glGetUniformLocation(meshProgram, "pointPosition");
  pointDistance = glGetUniformLocation(meshProgram, "pointDistance");
  pointDecay = glGetUniformLocation(meshProgram, "pointDecay");
  mvCentre = glGetUniformLocation(spriteProgram, "mvCentre");
  spriteScale = glGetUniformLocation(spriteProgram, "scale");
  spriteCenter = glGetUniformLocation(spriteProgram, "center");
  spriteRotation = glGetUniformLocation(spriteProgram, "rotation");
  opacity = glGetUniformLocation(spriteProgram, "opacity");
  alphaTest = glGetUniformLocation(spriteProgram, "alphaTest");
  // Both samplers read texture unit 0, which bindMap and drawOnce make active before they bind a
  // texture.
  for (GLuint p : {meshProgram, spriteProgram}) {
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "map"), 0);
  }
  glUseProgram(0);

  white = solidTexture(0xffffffff);
  blank = solidTexture(0x00000000);

  // A unit square centred on the origin that the sprite shader scales, turns and moves; four
  // corners fit 16-bit indices.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  const GLushort quad[] = {0, 1, 2, 0, 2, 3};
  glGenVertexArrays(1, &spriteVao);
  glBindVertexArray(spriteVao);
  glGenBuffers(1, &spriteVbo);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &spriteIbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glBindVertexArray(0);

  opaqueSprites.reserve(256);
  transparentSprites.reserve(256);
}

SceneRenderer::Impl::~Impl() {
  // GL ignores deleting name 0, so the warm-up objects that were never made need no check.
  releaseGroup();
  for (const GpuTexture& t : textures)
    if (t.name) glDeleteTextures(1, &t.name);
  glDeleteTextures(1, &white);
  glDeleteTextures(1, &blank);
  glDeleteBuffers(1, &spriteVbo);
  glDeleteBuffers(1, &spriteIbo);
  glDeleteVertexArrays(1, &spriteVao);
  glDeleteBuffers(1, &warmVbo);
  glDeleteBuffers(1, &warmIbo);
  glDeleteVertexArrays(1, &warmVao);
  glDeleteProgram(meshProgram);
  glDeleteProgram(spriteProgram);
}

void SceneRenderer::Impl::releaseGroup() {
  // On return the names are 0 and ranges is empty, so drawMeshes draws nothing until the next
  // buildGroup.
  if (!haveGroup) return;
  glDeleteBuffers(1, &groupVbo);
  glDeleteBuffers(1, &groupIbo);
  glDeleteVertexArrays(1, &groupVao);
  groupVao = groupVbo = groupIbo = 0;
  ranges.clear();
  haveGroup = false;
}

// Bakes every mesh of the group into one buffer, the meshes of a material side by side.
void SceneRenderer::Impl::buildGroup(const scene::Group& g) {
  // The new buffers replace any old ones; their names are freed first.
  releaseGroup();
  std::vector<const scene::Mesh*> order;
  for (const scene::Mesh& m : g.meshes) order.push_back(&m);
  // The stable sort keeps meshes of one material in scene order, and ordering by material lets
  // each material draw as one run of indices.
  std::stable_sort(order.begin(), order.end(),
                   [](const scene::Mesh* a, const scene::Mesh* b) { return a->material < b->material; });

  std::vector<float> vertices; // position, normal, uv
  std::vector<GLuint> indices;
  for (const scene::Mesh* m : order) {
    assert(m->geometry < g.geometries.size());
    const scene::Geometry& geo = g.geometries[m->geometry];
    const bool box = geo.kind == scene::Geometry::Kind::Box;
    // The half extents scale the unit corners of Face; a plane has no depth, so its z stays 0.
    const glm::dvec3 half(geo.width / 2, geo.height / 2, box ? geo.depth / 2 : 0);
    // Only a rotation about x is applied, and the same matrix turns the normals; a pure rotation
    // keeps them perpendicular without an inverse transpose.
    const glm::dmat3 turn(glm::rotate(glm::dmat4(1), m->rotationX, glm::dvec3(1, 0, 0)));
    const glm::dvec3 at = vec(m->position);
    const std::span<const Face> faces = box ? std::span<const Face>(BOX_FACES) : std::span<const Face>(&PLANE_FACE, 1);
    for (const Face& f : faces) {
      // The count of vertices laid so far; each face adds four, so the second face of a box starts
      // at 4 and its indices run 4..7.
      const auto base = GLuint(vertices.size() / 8);
      const glm::dvec3 n = turn * f.normal;
      for (int k = 0; k < 4; ++k) {
        const glm::dvec3 p = at + turn * (f.corners[k] * half);
        const float v[8] = {float(p.x), float(p.y), float(p.z),           float(n.x),
                            float(n.y), float(n.z), float(FACE_UV[k][0]), float(FACE_UV[k][1] * geo.vScale)};
        vertices.insert(vertices.end(), std::begin(v), std::end(v));
      }
      for (GLuint i : FACE_INDICES) indices.push_back(base + i);
    }
    // A box gives 6 faces × 6 indices = 36; a plane gives 6.
    const auto count = GLsizei(faces.size() * 6);
    // Consecutive meshes of one material merge into one range. first is the index count before
    // this mesh: after a plane (6 indices), a box of another material gets first 6 and count 36.
    if (!ranges.empty() && ranges.back().material == m->material)
      ranges.back().count += count;
    else
      ranges.push_back({m->material, GLsizei(indices.size()) - count, count});
  }

  // Uploads the vertices and indices; the local vectors are freed when the function returns.
  layMesh(groupVao, groupVbo, groupIbo, vertices, indices);
  haveGroup = true;
  groupId = g.id;
}

// The GL texture of a scene texture, uploaded again when its pixels or sampling changed.
GLuint SceneRenderer::Impl::texture(const scene::Scene& s, const ArtStore& art, scene::TextureId id) {
  // Without painted art for the id, the transparent blank texture is used and nothing is cached.
  if (!art.has(id)) return blank;
  const scene::Texture& want = s.texture(id);
  // Grows the cache to the scene's current texture count; resize keeps the entries already there.
  if (textures.size() <= id.index) textures.resize(s.textures.size());
  const Canvas& c = art.canvas(id);
  GpuTexture& t = textures[id.index];
  // A change in any of these fields uploads the picture again, because the sampling parameters
  // live in the texture object and are set only at upload.
  if (t.name && t.revision == want.revision && t.width == c.width() && t.height == c.height() &&
      t.mag == want.magFilter && t.min == want.minFilter && t.mipmaps == want.generateMipmaps &&
      t.wrapS == want.wrapS && t.wrapT == want.wrapT)
    return t.name;

  if (!t.name) glGenTextures(1, &t.name);
  // Keeps the existing GL name and replaces every other field with what the scene wants now.
  t = {t.name,         want.revision,        c.width(),  c.height(), want.magFilter,
       want.minFilter, want.generateMipmaps, want.wrapS, want.wrapT};
  // The picture's top row goes to v = 1, so the rows go up bottom first.
  std::vector<uint8_t> px = c.rgba();
  const size_t row = size_t(c.width()) * 4;
  // Swaps row y with row height−1−y for the upper half; with an odd height the middle row stays
  // where it is: height 5 swaps 0↔4 and 1↔3.
  for (int y = 0; y < c.height() / 2; ++y)
    std::swap_ranges(px.begin() + y * row, px.begin() + (y + 1) * row, px.begin() + (c.height() - 1 - y) * row);
  glBindTexture(GL_TEXTURE_2D, t.name);
  // RGBA rows are a multiple of 4 bytes, so alignment 4 adds no padding; row length 0 means the
  // rows are packed at the upload width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width(), c.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  DrawState st;
  sampledAs(st, want, c.width(), c.height());
  sampleAs(st);
  return t.name;
}

// Sets the texture fields of st for the warm-up key and sets uvRepeat. The program that owns u
// must be in use, because glUniform acts on the current program.
void SceneRenderer::Impl::bindMap(const scene::Scene& s, const ArtStore& art, scene::TextureId id, const Common& u,
                                  DrawState& st) {
  glActiveTexture(GL_TEXTURE0);
  // With no map the white texture stands in, so the shader's texture() returns 1 and the diffuse
  // colour shows unchanged.
  if (!id.valid()) {
    glBindTexture(GL_TEXTURE_2D, white);
    glUniform2f(u.uvRepeat, 1, 1);
    sampledAs(st, kPlainTexture, 1, 1);
    return;
  }
  const GLuint name = texture(s, art, id);
  glBindTexture(GL_TEXTURE_2D, name);
  const scene::Texture& t = s.texture(id);
  glUniform2f(u.uvRepeat, float(t.repeatU), float(t.repeatV));
  // Art that is not painted yet falls back to blank, and the key records the plain 1x1 state
  // rather than the scene texture's sampling.
  if (name == blank)
    sampledAs(st, kPlainTexture, 1, 1);
  else
    sampledAs(st, t, art.canvas(id).width(), art.canvas(id).height());
}

// Draws with the state once into the first pixel of the framebuffer bound now, on a texture of
// its kind, with the depth test of a frame.
void SceneRenderer::Impl::drawOnce(const DrawState& st) {
  // Viewport and scissor both cover one pixel, so only that pixel's colour and depth can change.
  glViewport(0, 0, 1, 1);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Uses the same depth and culling settings as render, so the pipeline matches a real frame's.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  blendAs(st);

  GLuint tex = 0;
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // 3 is the smallest side that is not a power of two and 4 is a power of two, so the texture has
  // the same kind of sides as the state.
  const int w = st.potW ? 4 : 3, h = st.potH ? 4 : 3;
  const std::vector<uint8_t> px(size_t(w) * h * 4, 255);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Applies the state's filters, wraps and mipmaps to this throwaway texture.
  sampleAs(st);

  const glm::mat4 identity(1);
  const Common& u = st.program == DrawState::Program::Mesh ? meshU : spriteU;
  glUseProgram(st.program == DrawState::Program::Mesh ? meshProgram : spriteProgram);
  glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform2f(u.uvRepeat, 1, 1);
  glUniform3f(u.diffuse, 1, 1, 1);
  if (st.program == DrawState::Program::Mesh) {
    if (!warmVao) {
      // A triangle over the whole viewport, counter-clockwise, in clip space: the view is identity.
      const float v[] = {-1, -1, 0, 0, 0, 1, 0, 0, 3, -1, 0, 0, 0, 1, 2, 0, -1, 3, 0, 0, 0, 1, 0, 2};
      const GLuint idx[] = {0, 1, 2};
      layMesh(warmVao, warmVbo, warmIbo, v, idx);
    }
    glUniformMatrix4fv(meshView, 1, GL_FALSE, glm::value_ptr(identity));
    // With ambient 1 and no point lights, vLight is 1, so the fragment is white.
    glUniform3f(ambient, 1, 1, 1);
    glUniform1i(pointCount, 0);
    glBindVertexArray(warmVao);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  } else {
    glUniform1f(opacity, 1);
    glUniform1f(alphaTest, 0);
    glUniform1f(spriteRotation, 0);
    // Under the identity projection, z −0.5 lies inside the clip depth range. Scale 8 puts the
    // corners at ±4, well outside the one pixel, so the quad covers it.
    glUniform3f(mvCentre, 0, 0, -0.5f);
    glUniform2f(spriteScale, 8, 8);
    glUniform2f(spriteCenter, 0.5f, 0.5f);
    glBindVertexArray(spriteVao);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  // The throwaway texture is deleted, then scissor, blending and depth mask go back to what render
  // expects.
  glDeleteTextures(1, &tex);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Impl::setFog(const scene::Scene& s, const Common& u, const glm::mat4& proj) {
  // Also uploads the projection, so it is called once per program per frame, after glUseProgram.
  glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(proj));
  const glm::vec3 fog = rgb(s.fog.color);
  glUniform3f(u.fogColor, fog.r, fog.g, fog.b);
  // Fog rises from none at depth fogNear to full at fogFar along smoothstep; the depth halfway
  // between gives 0.5.
  glUniform1f(u.fogNear, float(s.fog.near));
  glUniform1f(u.fogFar, float(s.fog.far));
}

void SceneRenderer::Impl::drawMeshes(const scene::Scene& s, const ArtStore& art, const glm::dmat4& view,
                                     const glm::mat4& proj) {
  // haveGroup is true only while render has a level group, so s.levelGroup is non-null past this
  // return.
  if (!haveGroup || ranges.empty()) return;
  glUseProgram(meshProgram);
  setFog(s, meshU, proj);
  const glm::mat4 viewF(view);
  glUniformMatrix4fv(meshView, 1, GL_FALSE, glm::value_ptr(viewF));
  // The ambient colour is scaled by its intensity: colour 0x808080 at intensity 2 gives about 1.0
  // per channel.
  const glm::vec3 amb = rgb(s.ambient.color) * float(s.ambient.intensity);
  glUniform3f(ambient, amb.r, amb.g, amb.b);

  int n = 0;
  auto addLight = [&](const scene::PointLight& l) {
    assert(n < kMaxPointLights);
    // When asserts are compiled out, lights past the limit are dropped instead of written past the
    // arrays.
    if (n >= kMaxPointLights) return;
    lightColor[n] = rgb(l.color) * float(l.intensity);
    // Moved to view space on the CPU because the shader measures from view-space vertices.
    lightPosition[n] = glm::vec3(view * glm::dvec4(vec(l.position), 1));
    // Falloff is (1 − d/distance)^decay, clamped: distance 10 and decay 2 at d = 5 give 0.25; a
    // distance or decay of 0 means no falloff.
    lightDistance[n] = float(l.distance);
    lightDecay[n] = float(l.decay);
    ++n;
  };
  // The player's light always takes slot 0, ahead of the level's lights.
  addLight(s.playerLight);
  for (const scene::PointLight& l : s.levelGroup->lights) addLight(l);
  glUniform1i(pointCount, n);
  glUniform3fv(pointColor, n, glm::value_ptr(lightColor[0]));
  glUniform3fv(pointPosition, n, glm::value_ptr(lightPosition[0]));
  glUniform1fv(pointDistance, n, lightDistance.data());
  glUniform1fv(pointDecay, n, lightDecay.data());

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(groupVao);
  for (const DrawRange& r : ranges) {
    assert(r.material < s.materials.size());
    const scene::LambertMaterial& m = s.materials[r.material];
    DrawState st;
    // bindMap fills only the texture fields; program, blend and depth write keep DrawState's
    // defaults of mesh, off and writing, which match the blend and depth mask set above.
    bindMap(s, art, m.map, meshU, st);
    warm.meet(st);
    const glm::vec3 c = rgb(m.color);
    glUniform3f(meshU.diffuse, c.r, c.g, c.b);
    // The range's start in bytes, because the index buffer holds GLuint.
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(r.first) * sizeof(GLuint)));
  }
  glBindVertexArray(0);
}

// Splits the live sprites into the opaque and the transparent list and sorts both by the
// depth of their origin after projection: the opaque ones front to back, the transparent
// ones back to front, ties in creation order. A sprite whose bounding sphere lies outside
// the view is left out; the look was tuned with this culling, which can drop a tall sprite
// hung from its foot while its top would still show.
void SceneRenderer::Impl::collectSprites(const scene::Scene& s, const glm::dmat4& view, const glm::dmat4& projView) {
  // Each clip bound −w ≤ x, y, z ≤ w gives two planes, row3 − rowI and row3 + rowI, with the
  // inside on the positive side.
  std::array<glm::dvec4, 6> planes;
  for (int i = 0; i < 3; ++i) {
    const glm::dvec4 rowI = glm::row(projView, i), row3 = glm::row(projView, 3);
    planes[2 * i] = row3 - rowI;
    planes[2 * i + 1] = row3 + rowI;
  }
  // After normalising, dot(normal, p) + w is the signed distance of p from the plane.
  for (glm::dvec4& p : planes) p /= glm::length(glm::dvec3(p));

  opaqueSprites.clear();
  transparentSprites.clear();
  s.sprites.forEach([&](const scene::Sprite& sp) {
    const glm::dvec3 p = vec(sp.position);
    // Half the diagonal of a square whose side is the larger scale, never below 1: a scale of 4
    // gives about 2.83.
    const double radius = 0.7071067811865476 * std::max({std::abs(sp.scaleX), std::abs(sp.scaleY), 1.0});
    for (const glm::dvec4& pl : planes)
      if (glm::dot(glm::dvec3(pl), p) + pl.w < -radius) return;
    const glm::dvec4 clip = projView * glm::dvec4(p, 1);
    // Keeps the view-space centre for the shader and the depth after projection, divided by w, for
    // sorting.
    const SpriteItem item{&sp, glm::dvec3(view * glm::dvec4(p, 1)), clip.z / clip.w};
    (sp.material.transparent ? transparentSprites : opaqueSprites).push_back(item);
  });
  // std::sort is not stable, so serial breaks ties and keeps the order fixed from frame to frame.
  std::sort(opaqueSprites.begin(), opaqueSprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
    return a.z != b.z ? a.z < b.z : a.sprite->serial < b.sprite->serial;
  });
  std::sort(transparentSprites.begin(), transparentSprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
    return a.z != b.z ? a.z > b.z : a.sprite->serial < b.sprite->serial;
  });
}

void SceneRenderer::Impl::drawSprites(const scene::Scene& s, const ArtStore& art, const std::vector<SpriteItem>& list) {
  glBindVertexArray(spriteVao);
  for (const SpriteItem& item : list) {
    const scene::Sprite& sp = *item.sprite;
    const scene::SpriteMaterial& m = sp.material;
    // Blending is off only for a normal material that is not marked transparent.
    DrawState st{DrawState::Program::Sprite,
                 m.blending == scene::Blending::Additive ? DrawState::Blend::Additive
                 : m.transparent                         ? DrawState::Blend::Normal
                                                         : DrawState::Blend::Off,
                 m.depthWrite};
    // Applies blending and depth write before drawing, because they change from sprite to sprite.
    blendAs(st);
    bindMap(s, art, m.map, spriteU, st);
    warm.meet(st);
    const glm::vec3 c = rgb(m.color);
    glUniform3f(spriteU.diffuse, c.r, c.g, c.b);
    glUniform1f(opacity, float(m.opacity));
    glUniform1f(alphaTest, float(m.alphaTest));
    glUniform1f(spriteRotation, float(m.rotation));
    // The centre is already in view space, so the shader only offsets it in the image plane and
    // projects it.
    glUniform3f(mvCentre, float(item.mv.x), float(item.mv.y), float(item.mv.z));
    // Only the size of each scale is used; its sign is dropped.
    glUniform2f(spriteScale, float(std::abs(sp.scaleX)), float(std::abs(sp.scaleY)));
    // The anchor in quad units: (0.5, 0.5) turns the sprite about its middle, and (0.5, 0) puts
    // its bottom edge at the position and turns it about that point.
    glUniform2f(spriteCenter, float(sp.centerX), float(sp.centerY));
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  }
  glBindVertexArray(0);
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::warmNext() {
  Impl& r = *impl_;
  const DrawState* next = r.warm.next();
  if (!next) return false;
  // The state is reported through meet, just as a real draw reports its state.
  r.warm.meet(*next);
  r.drawOnce(*next);
  return true;
}

std::vector<std::string> SceneRenderer::unlisted() const {
  std::vector<std::string> names;
  // Each state the tracker met that kKnownStates does not hold, given as DrawState::name.
  for (const DrawState& st : impl_->warm.unlisted()) names.push_back(st.name());
  return names;
}

std::string DrawState::name() const {
  auto filter = [](scene::Filter f) {
    return f == scene::Filter::Nearest ? "nearest" : f == scene::Filter::Linear ? "linear" : "linear-mipmap-linear";
  };
  auto wrap = [](scene::Wrap w) { return w == scene::Wrap::Clamp ? "clamp" : "repeat"; };
  std::string n = program == Program::Mesh ? "mesh" : "sprite";
  n += blend == Blend::Off ? " opaque" : blend == Blend::Normal ? " normal" : " additive";
  n += depthWrite ? " depth-write " : " no-depth-write ";
  n += std::string(filter(mag)) + "/" + filter(min) + (mipmaps ? " mipmapped " : " ");
  n += std::string(wrap(wrapS)) + "/" + wrap(wrapT);
  // The sides come last, e.g. " npot/pot" for a 3x4 texture.
  n += std::string(potW ? " pot/" : " npot/") + (potH ? "pot" : "npot");
  return n;
}

void SceneRenderer::render(const scene::Scene& s, const ArtStore& art, int width, int height) {
  Impl& r = *impl_;
  // With no level group the baked buffers are freed, and drawMeshes then returns at once.
  if (!s.levelGroup)
    r.releaseGroup();
  else if (!r.haveGroup || r.groupId != s.levelGroup->id)
    r.buildGroup(*s.levelGroup);

  const scene::Camera& cam = s.camera;
  // The rotations apply z first, then x, then y, before the translation; the view is the inverse
  // of this camera placement.
  const glm::dmat4 camWorld = glm::translate(glm::dmat4(1), vec(cam.position)) *
                              glm::rotate(glm::dmat4(1), cam.rotation.y, glm::dvec3(0, 1, 0)) *
                              glm::rotate(glm::dmat4(1), cam.rotation.x, glm::dvec3(1, 0, 0)) *
                              glm::rotate(glm::dmat4(1), cam.rotation.z, glm::dvec3(0, 0, 1));
  const glm::dmat4 view = glm::inverse(camWorld);
  // top and right are the half extents of the near plane: fov 90, near 1 and aspect 2 give top 1
  // and right 2.
  const double top = cam.near * std::tan(glm::radians(cam.fov) / 2), right = cam.aspect * top;
  glm::dmat4 proj(0);
  proj[0][0] = cam.near / right;
  proj[1][1] = cam.near / top;
  proj[2][2] = -(cam.far + cam.near) / (cam.far - cam.near);
  // glm indexes column first, so this puts −z_view into clip w, which gives the perspective
  // divide.
  proj[2][3] = -1;
  proj[3][2] = -2 * cam.far * cam.near / (cam.far - cam.near);
  // Narrowed to float only for upload; collectSprites receives the double product proj * view.
  const glm::mat4 projF(proj);

  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  // sRGB conversion is off, so shader colours are written to the framebuffer unchanged.
  glDisable(GL_FRAMEBUFFER_SRGB);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  const glm::vec3 bg = rgb(s.background);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClearDepth(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Meshes go first, so sprites are depth-tested against them.
  r.drawMeshes(s, art, view, projF);
  r.collectSprites(s, view, proj * view);
  // The sprite program and its fog are set up only when at least one sprite survived culling.
  if (!r.opaqueSprites.empty() || !r.transparentSprites.empty()) {
    glUseProgram(r.spriteProgram);
    r.setFog(s, r.spriteU, projF);
    r.drawSprites(s, art, r.opaqueSprites);
    // Transparent sprites follow the opaque ones and blend over everything already drawn.
    r.drawSprites(s, art, r.transparentSprites);
  }

  // Leaves no program bound, blending off and depth writes on for whatever draws next.
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

} // namespace gfx
