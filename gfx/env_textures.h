// The eight 64 x 64 environment textures: walls, floor and ceiling. Each painter fills the
// whole surface and takes a fixed number of draws from the seeded generator, so the order
// and count of draws must never change.
#pragma once

#include "gfx/pixel_art.h"

namespace gfx {

void drawBrick(Canvas& g, SeededRandom& srand);  // 775 draws
void drawMetal(Canvas& g, SeededRandom& srand);  // 1524 draws
void drawTech(Canvas& g, SeededRandom& srand);   // 1030 draws
void drawFloor(Canvas& g, SeededRandom& srand);  // 536 draws
void drawCeil(Canvas& g, SeededRandom& srand);   // 600 draws
void drawStone(Canvas& g, SeededRandom& srand);  // 692 draws
void drawBanner(Canvas& g, SeededRandom& srand); // 692 draws, all in its stone
void drawFlesh(Canvas& g, SeededRandom& srand);  // 1742 draws

} // namespace gfx
