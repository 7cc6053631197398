// The weapon in the player's hands: boxes and strips projected in perspective on the
// overlay surface, redrawn every frame from the game's state. Reads the game, changes
// nothing in it but the draws of its random source (the muzzle flash).
#pragma once

#include "gfx/canvas.h"
#include "gfx/pixel_art.h"

struct Game;

// The projection of one frame: focal length and screen centre in overlay pixels, and the
// offsets of bob, switch dip and recoil that move the whole weapon, in model units.
struct WeaponView {
  double FOC = 150, OX = 0, OY = 0;
  double GX = 0, GY = 0, GZ = 0;
  // A model-space point (eye at the origin, y up, z forward) on the overlay.
  Point prj(double x, double y, double z) const;
};

// The projection drawWeapon uses for the game's present state; draws nothing.
WeaponView weaponView(const Game& g);

// Redraws the whole overlay. The surface is WW x WH as the view last set it (g.view).
void drawWeapon(Canvas& wg, Game& g);
