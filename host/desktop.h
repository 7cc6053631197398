// The executable's terms with the desktop: a video driver that shows its window (never one that
// runs it unseen).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "host/gl_window.h"

namespace host {

// Starts SDL's video on a driver that shows windows, or on the one the player named in
// SDL_VIDEODRIVER. The line that says why it could not, or nothing.
std::optional<std::string> startVideo(GlWindow& win);

// Fatal reports go in a message box too, where a desktop can show one.
bool canShowMessageBox();

} // namespace host
