// Physical key positions as the game names them ("KeyW", "Digit3", "ShiftLeft" ...), from
// SDL scancodes, so that the keyboard layout never matters (AZERTY's Z key is "KeyW").
#pragma once

#include <SDL.h>

#include <string>

namespace host {

// The code name of a scancode, or "" for a key the game has no name for.
std::string keyCodeName(SDL_Scancode sc);

} // namespace host
