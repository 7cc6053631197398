// The OpenGL 3.3 renderer of the scene model: what the game's 3D view looks like.
// Reads the scene and the painted surfaces; never changes them.
#pragma once

#include <memory>

#include "gfx/art_store.h"
#include "gfx/scene/scene.h"

namespace gfx {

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

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace gfx
