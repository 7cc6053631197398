// The weapon in the player's hands: boxes and strips projected in perspective on the
// overlay surface, redrawn every frame from the frame's WeaponFrame. Never reads the world.
#pragma once

#include "gfx/canvas.h"
#include "gfx/pixel_art.h"
#include "sim/frame_view.h"

namespace gfx {

// The projection of one frame: focal length and screen centre in overlay pixels, and the
// offsets of bob, switch dip and recoil that move the whole weapon, in model units.
struct WeaponView {
  double FOC = 150, OX = 0, OY = 0;
  double GX = 0, GY = 0, GZ = 0;
  // A model-space point (eye at the origin, y up, z forward) on the overlay.
  Point prj(double x, double y, double z) const;
};

// The projection drawWeapon uses for a frame.
WeaponView weaponView(const sim::WeaponFrame& w);

// Redraws the whole overlay, a surface of w.width x w.height.
void drawWeapon(Canvas& wg, const sim::WeaponFrame& w);

} // namespace gfx
