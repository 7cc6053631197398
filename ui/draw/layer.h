// What the interface painters hand to the window: their surfaces, each placed on a rectangle of
// the window, bottom to top, and the facts of the window they paint for. Knows nothing of GL.
#pragma once

#include <array>
#include <vector>

#include "ui/draw/surface.h"
#include "ui/hud.h"
#include "ui/input.h"
#include "ui/menu.h"

namespace ui {

class TextEngine;

struct CssRect {
  double x = 0, y = 0, w = 0, h = 0; // CSS px from the window's top left
  bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct InterfaceLayer {
  Surface* surface = nullptr; // nullptr: a solid colour
  CssRect place;              // where the surface's pixels go (stretched to fit)
  float opacity = 1;
  bool smooth = false;                     // bilinear stretch instead of nearest
  std::array<float, 4> colour{0, 0, 0, 0}; // premultiplied RGBA of a solid layer
};

// What the interface painters read of a frame: the rules' models as the frame's rules left them,
// never the world.
struct InterfaceFrame {
  const Hud& hud;
  const MenuState& menu;
  const InputState& input;
};

// The window a frame is painted for.
struct PaintContext {
  TextEngine& text;
  double windowW = 0, windowH = 0; // CSS px
  double scale = 1;                // device pixels per CSS px
  CssRect playArea;                // above the HUD bar
  bool touch = false;              // the device is touch-first
  double nowMs = 0;                // the platform clock, for the interface's own animations
};

} // namespace ui
