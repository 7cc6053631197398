#include "host/desktop.h"

#include <vector>

#include "host/video_drivers.h"

namespace host {

void nameForTheDesktop() {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "quenby.project", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "quenby.project", 0);
}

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

Box firstWindowBox() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) r = {0, 0, kWindowW, kWindowH};
  return fitWindow({r.x, r.y, r.w, r.h}, {});
}

void FrameFit::settle(SDL_Window* window) {
  if (done_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) || w != first_.w || h != first_.h) {
    done_ = true; // the player's choice stands
    return;
  }
  WindowFrame f;
  if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) {
    done_ = true; // a desktop that places its windows itself (Wayland)
    return;
  }
  if (f.top == 0 && f.left == 0 && f.bottom == 0 && f.right == 0) {
    // Not told yet, or no frame at all: the desktop tells within a few frames when it draws one.
    if (since_ == 0) since_ = SDL_GetTicks();
    done_ = SDL_GetTicks() - since_ > 2000;
    return;
  }
  done_ = true;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const SDL_Rect framed{x - f.left, y - f.top, w + f.left + f.right, h + f.top + f.bottom};
  SDL_Rect inside{};
  if (SDL_IntersectRect(&framed, &usable, &inside) && SDL_RectEquals(&inside, &framed)) return; // all on screen
  const Box b = fitWindow({usable.x, usable.y, usable.w, usable.h}, f);
  if (b.w != w || b.h != h) SDL_SetWindowSize(window, b.w, b.h);
  if (b.x != x || b.y != y) SDL_SetWindowPosition(window, b.x, b.y);
}

bool canShowMessageBox() {
  // On Windows a desktop is always there, and the box would hold a test up until clicked.
  if (const char* off = SDL_getenv("VOLKRANE_NO_MESSAGE_BOX"); off && *off && *off != '0') return false;
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && showsWindows(driver);
}

} // namespace host
