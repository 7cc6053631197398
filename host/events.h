// The executable's input: one SDL event translated into the game's own (key codes, window
// points, game-controller names), with the game controllers opened and closed as they come and go.
#pragma once

#include <SDL.h>

#include <optional>

#include "ui/input.h"

namespace sim {
struct Game;
}

namespace host {

class SdlPlatform;

// One SDL event, handed to the rules. The window gives touch points their size; the pointer lock
// is left to syncPointerLock, after.
void handleEvent(sim::Game& g, SdlPlatform& platform, SDL_Window* window, const SDL_Event& ev);

// A controller's button and axis as the game names them (SDL's own names), or none for one the
// game has no name for (the paddles, the touchpad).
std::optional<ui::PadButton> padButtonOf(Uint8 button);
std::optional<ui::PadAxis> padAxisOf(Uint8 axis);

} // namespace host
