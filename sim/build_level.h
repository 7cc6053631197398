// The scene-model side of the 3D view: the start-up objects, each level's walls, floor,
// ceiling and lights, and the camera-facing sprites of live things. Plain data only;
// the renderer reads what these write.
#pragma once

#include "gfx/scene/scene.h"

namespace sim {

struct Game;

// Fog, camera, ambient light, the player's lamp and the wall, floor and ceiling materials.
void initScene(Game& g);

// Sets the current map and path field for level index i and builds its scene group.
void buildLevel(Game& g, int i);

// A new sprite of its own material showing tex, size x size world units, at the origin.
// Additive: no cut-off, no depth writing, additive blending; otherwise cut-off 0.5.
scene::SpriteHandle makeSprite(Game& g, scene::TextureId tex, double size, bool additive = false);

// Takes the sprite out of the scene with its material; the texture stays.
void killSprite(Game& g, scene::SpriteHandle s);

// Fits the camera and the view buffers to the viewport; a zero-sized one changes nothing.
void resize(Game& g);

// The scene-model half of rendering a frame: the camera at the player's eye (with the
// walking bob), the lamp with the muzzle flash, the strengths of the hurt and pickup layers.
void placeView(Game& g);

} // namespace sim
