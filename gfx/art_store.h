// The art store: the painted surface behind every texture id, and start-up painting in its
// fixed order. The game keeps only the ids; the renderer reads the pixels from here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/boss_image.h"
#include "gfx/canvas.h"
#include "gfx/pixel_art.h"
#include "sim/art_ids.h"

namespace gfx {

class ArtStore {
public:
  SeededRandom srand;                                          // seed 1337 at start, never reset
  std::optional<Canvas> bossImg;                               // the torso picture once decoded
  std::array<Canvas, 2> skull{Canvas(16, 16), Canvas(16, 16)}; // the menu cursor's two frames

  // The surface of a texture; every registered texture has one after paintArt.
  Canvas& canvas(scene::TextureId id) { return *canvases_.at(id.index); }
  const Canvas& canvas(scene::TextureId id) const { return *canvases_.at(id.index); }
  bool has(scene::TextureId id) const { return id.index < canvases_.size() && canvases_[id.index]; }

  // A fresh surface for a texture of the given size, replacing any earlier one.
  Canvas& make(scene::TextureId id, int size);

private:
  std::vector<std::unique_ptr<Canvas>> canvases_;
};

// Paints every texture and frame once, in the start-up order; raises their revisions.
void paintArt(ArtStore& store, const sim::Art& art, scene::Scene& scene);

// Paints the seven warlord frames again (with the torso once it has loaded) and marks
// them for upload.
void repaintBoss(ArtStore& store, const sim::Art& art, scene::Scene& scene);

// Between frames: once the worker has decoded the warlord's picture, adopt it and repaint
// his frames. True when that happened on this call.
bool collectBossImage(BossImageLoader& loader, ArtStore& store, const sim::Art& art, scene::Scene& scene);

// Writes every painted texture as NAME.png (and the menu skull as skull_0.png, skull_1.png)
// into dir; false when a file cannot be written.
bool writeTextures(const ArtStore& store, const scene::Scene& scene, const std::string& dir);

} // namespace gfx
