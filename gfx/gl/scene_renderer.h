// The OpenGL 3.3 renderer of the scene model: what the game's 3D view looks like.
// Reads the scene and the painted surfaces; never changes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/art_store.h"
#include "gfx/scene/scene.h"

namespace gfx {

// A draw as the rasteriser builds code for it: the program, the blending and depth write around
// it, and how its texture is sampled.
struct DrawState {
  enum class Program : uint8_t { Mesh, Sprite } program = Program::Mesh;
  enum class Blend : uint8_t { Off, Normal, Additive } blend = Blend::Off;
  bool depthWrite = true;
  scene::Filter mag = scene::Filter::Nearest, min = scene::Filter::Nearest;
  bool mipmaps = false;
  scene::Wrap wrapS = scene::Wrap::Repeat, wrapT = scene::Wrap::Repeat;
  bool potW = true, potH = true; // each side of the texture a power of two
  bool operator==(const DrawState&) const = default;
  std::string name() const; // e.g. "sprite additive no-depth-write nearest/nearest clamp/clamp npot/pot"
};

class SceneRenderer {
public:
  // Needs a current OpenGL 3.3 core context; throws std::runtime_error when it cannot set up.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the scene through its camera into the framebuffer bound now, width x height pixels:
  // background, opaque meshes, then the sprites back to front. Uploads the textures whose
  // revision changed and rebuilds the level's buffers when the level group is new.
  void render(const scene::Scene& s, const ArtStore& art, int width, int height);

  // Draws the next state of the known list that no draw has used yet into the first pixel of the
  // framebuffer bound now (which needs a depth buffer); false when none is left. Call before
  // render, which clears that pixel again.
  bool warmNext();

  // The states drawn with that the known list does not hold, by name.
  std::vector<std::string> unlisted() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace gfx
