#include "host/desktop.h"

#include <vector>

#include "host/video_drivers.h"

namespace host {

std::optional<std::string> startVideo(GlWindow& win) {
  const VideoEnvironment env = VideoEnvironment::ofProcess();
  std::vector<std::string> sdlDrivers;
  for (int i = 0, n = SDL_GetNumVideoDrivers(); i < n; ++i) sdlDrivers.emplace_back(SDL_GetVideoDriver(i));
  const VideoChoice choice = chooseVideoDrivers(sdlDrivers, env);
  if (choice.playerNamed) {
    if (win.start()) return std::nullopt;
    return "cannot start the video driver named in SDL_VIDEODRIVER (" + *env.named + "): " + SDL_GetError();
  }
  // Over the environment's empty SDL_VIDEODRIVER too, which SDL would take as no choice at all.
  if (!choice.drivers.empty() &&
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.hint().c_str(), SDL_HINT_OVERRIDE) && win.start())
    return std::nullopt;
  return noDisplayReason(choice, env);
}

bool canShowMessageBox() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && showsWindows(driver);
}

} // namespace host
