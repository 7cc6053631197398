

namespace sim {

// What the painters of a frame read of the world, filled once a frame by the world's half of the
// frame, after the rules have run: the weapon in the player's hands. Painting reads this and never
// the world, so no rule's outcome depends on what is drawn, or on whether it is.
#pragma once

struct Game;

struct WeaponFrame {
  bool shown = false;                                        // false while the player is dead
  int slot = 0;                                              // the weapon in hand
  int width = 0, height = 0;                                 // the overlay's pixels (the view's WW x WH)
  double bobPhase = 0, moveAmt = 0, switchT = 0, recoil = 0; // the frame's sway, dip and kick
  double flash = 0, spin = 0;                                // the muzzle flash's strength; the barrels' turn
  bool star = false;                                         // the muzzle star shows (a flash over 0.35)
  double starJitter = 0; // its sideways flicker, model units (0 for a steady weapon)
  double starTurn = 0;   // its turn, a share of six radians
};

// The weapon's frame. While the star shows, it draws the flicker (for a weapon that flickers) and
// then the turn from the world's random source: every frame the same draws, painted or not.
WeaponFrame weaponFrame(Game& g);

} // namespace sim
