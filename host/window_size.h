// The window's first size and place on the desktop, and the smallest size it may take. Knows
// nothing of SDL: the caller asks the desktop for its usable area and its frame.
#pragma once

namespace host {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

// What the desktop draws around a window (its title bar on top), in window coordinates.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The size the game is laid out for, and its proportions (7:4).
constexpr int kWindowW = 1400, kWindowH = 800;
// Below this the interface stops making sense (measured on every screen with the probe). The
// width is the end screens' statistics line ("Tiempo 0:01    Salud 100    Demonios 12"), which
// runs off the right edge under 400; the HUD's labels ("Cartuchos" in its slot) and the widest
// menu entries ("Invertir ratón: no" beside the skull) keep apart down to 340. The height is the
// title's first entry below the logo, which must show before anything scrolls the menu: the HUD
// bar of a window wider than 520 (72 px) leaves room for it from 240 up.
constexpr int kMinWindowW = 400, kMinWindowH = 240;

// The window's inside (without the frame) where it first opens: 1400 x 800 where the usable area
// holds it with its frame, otherwise the largest 7:4 size that fits (never under the minimum),
// centred in the area with the frame on it.
Box fitWindow(Box usable, WindowFrame frame);

} // namespace host
