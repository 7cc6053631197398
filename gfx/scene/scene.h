// The scene model: plain data that the game writes and the renderer reads each frame.
// Groups, meshes, lights, fog, camera-facing sprites and the texture table.
// Must never depend on SDL, OpenGL, Cairo or any game rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scene {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// ---- textures ---------------------------------------------------------------------------

enum class Filter : uint8_t { Nearest, Linear, LinearMipmapLinear };
enum class Wrap : uint8_t { Clamp, Repeat };

// A handle into the texture table; the pixels themselves live in the art store.
struct TextureId {
  uint16_t index = 0xffff;
  bool valid() const { return index != 0xffff; }
  bool operator==(const TextureId&) const = default;
};

struct Texture {
  std::string name; // e.g. "texBrick", "TX_fire", "FR_a_w0"
  int width = 0, height = 0;
  Filter magFilter = Filter::Nearest;
  Filter minFilter = Filter::Nearest;
  bool generateMipmaps = false;
  Wrap wrapS = Wrap::Clamp, wrapT = Wrap::Clamp;
  double repeatU = 1, repeatV = 1;
  uint32_t revision = 0; // raised whenever the pixels change; the renderer re-uploads
};

// ---- meshes and lights -----------------------------------------------------------------

// BoxGeometry(w, h, d) or PlaneGeometry(w, h). vScale multiplies every vertex's v
// coordinate, which makes a texture repeat up a box's sides.
struct Geometry {
  enum class Kind : uint8_t { Box, Plane } kind = Kind::Box;
  double width = 1, height = 1, depth = 1;
  double vScale = 1;
};

struct LambertMaterial {
  TextureId map;
  uint32_t color = 0xffffff;
};

using GeometryIndex = uint16_t; // into the owning group's geometries
using MaterialIndex = uint16_t; // into Scene::materials (shared, live for the run)

struct Mesh {
  GeometryIndex geometry = 0;
  MaterialIndex material = 0;
  Vec3 position;
  double rotationX = 0;
};

struct PointLight {
  uint32_t color = 0xffffff;
  double intensity = 1;
  double distance = 0; // 0: no fall-off
  double decay = 1;
  Vec3 position;
};

struct AmbientLight {
  uint32_t color = 0xffffff;
  double intensity = 1;
};

struct Fog {
  uint32_t color = 0;
  double near = 1, far = 1000;
};

// A level's walls, floor, ceiling and lights; dropped whole, releasing its geometry.
struct Group {
  uint64_t id = 0; // new for every group, so a renderer knows when to rebuild its buffers
  std::vector<Geometry> geometries;
  std::vector<Mesh> meshes;
  std::vector<PointLight> lights;
};

struct Camera {
  double fov = 50; // vertical, degrees
  double aspect = 1;
  double near = 0.1, far = 2000;
  Vec3 position;
  Vec3 rotation; // radians, applied in the order Y, X, Z
};

// ---- sprites ------------------------------------------------------------------------------

enum class Blending : uint8_t { Normal, Additive };

// Every sprite owns its material: changing one sprite's picture never touches another.
struct SpriteMaterial {
  TextureId map;
  bool transparent = true;
  double opacity = 1;
  uint32_t color = 0xffffff; // multiplies the picture
  double alphaTest = 0;      // pixels with alpha below are not drawn
  bool depthWrite = true;
  Blending blending = Blending::Normal;
  double rotation = 0; // in the screen plane, radians
};

struct Sprite {
  SpriteMaterial material;
  double scaleX = 1, scaleY = 1;
  double centerX = 0.5, centerY = 0.5; // the point of the square that sits at position
  Vec3 position;
  uint64_t serial = 0; // creation order; breaks depth-sorting ties as insertion order would
};

// Sprites live in a pool addressed by handles; a handle whose slot was released or reused
// no longer resolves.
struct SpriteHandle {
  uint32_t index = 0xffffffff;
  uint32_t generation = 0;
  bool valid() const { return index != 0xffffffff; }
  bool operator==(const SpriteHandle&) const = default;
};

class SpritePool {
public:
  SpriteHandle add(const Sprite& s);
  // Releases the slot (and the sprite's own material with it). Stale handles are ignored.
  void remove(SpriteHandle h);
  Sprite* get(SpriteHandle h);
  const Sprite* get(SpriteHandle h) const;
  int count() const { return live_; }

  // Visits every live sprite in slot order.
  template <class F> void forEach(F&& f) const {
    for (const Slot& s : slots_)
      if (s.live) f(s.sprite);
  }

private:
  struct Slot {
    Sprite sprite;
    uint32_t generation = 0;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint64_t nextSerial_ = 1;
  int live_ = 0;
};

// ---- the scene --------------------------------------------------------------------------

struct Scene {
  uint32_t background = 0;
  Fog fog;
  AmbientLight ambient;
  PointLight playerLight;
  Camera camera;
  std::vector<LambertMaterial> materials;
  std::optional<Group> levelGroup;
  SpritePool sprites;
  std::vector<Texture> textures;

  TextureId addTexture(Texture t);
  Texture& texture(TextureId id) { return textures.at(id.index); }
  const Texture& texture(TextureId id) const { return textures.at(id.index); }
  MaterialIndex addMaterial(LambertMaterial m);
  // Replaces the level group with a new, empty one (the old one's geometry goes with it).
  Group& newLevelGroup();

private:
  uint64_t nextGroupId_ = 1;
};

} // namespace scene
