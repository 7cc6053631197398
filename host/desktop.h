// The executable's terms with the desktop: the name it goes by, a video driver that shows its
// window (never one that runs it unseen), and a window that opens on screen, frame and all.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "host/gl_window.h"
#include "host/window_size.h"

namespace host {

// The application id the desktop matches the window to its entry (quenby.project.desktop) and
// icon by: SDL reads it from the environment as it starts. A value the player set stays.
void nameForTheDesktop();

// Starts SDL's video on a driver that shows windows, or on the one the player named in
// SDL_VIDEODRIVER. The line that says why it could not, or nothing.
std::optional<std::string> startVideo(GlWindow& win);

// Where the window opens: display 0's usable area holding the window, before its frame is known.
Box firstWindowBox();

// Once the desktop tells the size of its frame (after the window is shown), fits the window
// again so that the frame and the title bar are on the usable area too. Gives up when the
// desktop draws no frame, cannot tell, or the window was resized or made fullscreen first.
class FrameFit {
public:
  explicit FrameFit(Box first) : first_(first) {}
  // Each frame; a check of a flag once done.
  void settle(SDL_Window* window);

private:
  Box first_;
  Uint32 since_ = 0; // the first frame's time
  bool done_ = false;
};

// Fatal reports go in a message box too, where a desktop can show one, unless
// VOLKRANE_NO_MESSAGE_BOX is set (to anything but 0), as tests of the fatal path set it.
bool canShowMessageBox();

} // namespace host
