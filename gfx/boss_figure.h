// The warlord's seven 256 x 256 frames: hand-drawn legs, skirt, arms, sword and pistol
// around the embedded torso picture. Smooth, not pixel art; no generator.
#pragma once

#include <string_view>

#include "gfx/pixel_art.h"

namespace gfx {

// The torso-and-head picture once decoded (232 x 286), or nullptr while it has not loaded.
using BossPicture = const Canvas*;

// Frame k ("w0", "w1", "atk", "aim", "atk2", "pain", "dead") on surface g.
void paintBoss(Canvas& g, std::string_view k, BossPicture img);
// The standing figure in pose f; with noWeapons it stops after the skirt.
void drawBoss(Canvas& g, std::string_view f, bool noWeapons, BossPicture img);
void drawBossDead(Canvas& g, BossPicture img);

void bossLeg(Canvas& g, double cx, double lift);
void bossSword(Canvas& g, double hx, double hy, double ang, double len);
void bossPistolSide(Canvas& g, double hx, double hy);
void bossPistolFront(Canvas& g, double hx, double hy, bool flash);

} // namespace gfx
