// The 32 x 32 pictures of monsters, effects and pickups, and the 16 x 16 menu skull.
// Fixed lists of shapes: none of these painters draws from any generator.
#pragma once

#include <string_view>

#include "gfx/pixel_art.h"

namespace gfx {

// A monster painter paints frame "w0", "w1", "atk" or "dead" on a fresh 32 x 32 surface.
using MonsterPainter = void (*)(Canvas& g, std::string_view frame);
void drawImp(Canvas& g, std::string_view frame);
void drawBrute(Canvas& g, std::string_view frame);
void drawEye(Canvas& g, std::string_view frame);
void drawZombie(Canvas& g, std::string_view frame);
void drawLost(Canvas& g, std::string_view frame);
void drawKnight(Canvas& g, std::string_view frame);

// The effect texture of a TX key ("fire", "plasma", ... "blood") on a fresh 32 x 32 surface.
void paintEffect(Canvas& g, std::string_view key);
// The pickup icon of a PK letter on a fresh 32 x 32 surface.
void paintPickup(Canvas& g, char letter);
// The menu cursor, frame 0 or 1 (the eye colour), on its 16 x 16 surface, cleared first.
void drawSkull(Canvas& g, int frame);

} // namespace gfx
