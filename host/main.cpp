// volkrane: the executable. Opens the window and GL context, boots the game and drives its
// frame function once per display frame until the window is closed.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gfx/canvas.h"

#include "host/asset_table.h"
#include "host/frontend.h"
#include "host/gl_window.h"
#include "host/keycodes.h"
#include "host/sdl_platform.h"
#include "sim/build_level.h"
#include "sim/game.h"
#include "ui/input.h"

[[noreturn]] static void fatal(const char* what) {
  char text[512];
  std::snprintf(text, sizeof text, "%s: %s", what, SDL_GetError());
  std::fprintf(stderr, "volkrane: fatal: %s\n", text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VOLKRANE", text, nullptr);
  std::exit(101);
}

// The window's own icon, from the embedded pictures; without it the desktop's default shows.
static void setWindowIcon(SDL_Window* window, const AssetTable& assets) {
  const auto png = assets.find("icons/64.png");
  const std::optional<Canvas> icon = png ? Canvas::fromPng(*png) : std::nullopt;
  if (!icon) return;
  std::vector<uint8_t> rgba = icon->rgba();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), icon->width(), icon->height(), 32, icon->width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

// One SDL event, translated into the game's own input.
static void handleEvent(Game& g, SdlPlatform& platform, SDL_Window* window, const SDL_Event& ev) {
  switch (ev.type) {
  case SDL_WINDOWEVENT:
    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize(g);
    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) onWindowFocusLost(g);
    break;
  case SDL_KEYDOWN: {
    const std::string code = keyCodeName(ev.key.keysym.scancode);
    if (!code.empty()) onWindowKeyDown(g, code);
    break;
  }
  case SDL_KEYUP: {
    const std::string code = keyCodeName(ev.key.keysym.scancode);
    if (!code.empty()) onKeyUp(g, code);
    break;
  }
  case SDL_MOUSEMOTION:
    if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
    if (platform.pointerLocked() && platform.takeFirstLockedMotion()) break;
    onMouseMove(g, ev.motion.xrel, ev.motion.yrel);
    if (!platform.pointerLocked()) onPointerMove(g, ev.motion.x, ev.motion.y);
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    if (ev.button.which != SDL_TOUCH_MOUSEID)
      onPointerButton(g, ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN, ev.button.x, ev.button.y);
    break;
  case SDL_MOUSEWHEEL: {
    // SDL counts away from the player as positive; the game counts turning down as positive.
    const double dy = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? ev.wheel.preciseY : -ev.wheel.preciseY;
    onPointerWheel(g, dy, ev.wheel.mouseX, ev.wheel.mouseY);
    break;
  }
  case SDL_AUDIODEVICEREMOVED:
    if (!ev.adevice.iscapture) platform.sound().deviceRemoved(ev.adevice.which);
    break;
  case SDL_FINGERDOWN:
  case SDL_FINGERMOTION:
  case SDL_FINGERUP: {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const long id = static_cast<long>(ev.tfinger.fingerId);
    const double x = ev.tfinger.x * w, y = ev.tfinger.y * h;
    if (ev.type == SDL_FINGERDOWN)
      onTouchStart(g, id, x, y);
    else if (ev.type == SDL_FINGERMOTION)
      onTouchMove(g, id, x, y);
    else
      onTouchEnd(g, id, x, y);
    break;
  }
  default: break;
  }
}

int main(int, char**) {
  // Lets the desktop match the window to its .desktop entry (and so its icon).
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "quenby.project");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "quenby.project");
  GlWindow win; // outlives everything that draws into it
  if (!win.start()) fatal("cannot start SDL");
  int status = 0;
  try {
    const AssetTable assets = AssetTable::unpackEmbedded();
    SdlPlatform platform;
    Game game;
    initGame(game, platform, std::random_device{}());
    // The pictures and fonts are made while the window opens and the GL driver starts.
    std::optional<Frontend> made;
    std::future<void> making = std::async(std::launch::async, [&] { made.emplace(game, assets); });
    const char* failed = nullptr;
    if (!win.open("VOLKRANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1400, 800,
                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI))
      failed = "cannot open the window";
    else {
      setWindowIcon(win.window(), assets);
      platform.attach(win.window());
      if (!win.createContext()) failed = "cannot create the OpenGL 3.3 context";
    }
    making.get();
    if (failed) fatal(failed);
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    Frontend& front = *made;
    front.attachRenderer();
    boot(game);

    for (bool running = true; running;) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT)
          running = false;
        else
          handleEvent(game, platform, win.window(), ev);
        syncPointerLock(game);
      }
      front.collectPictures();
      front.frame(platform.nowMs(), win.pixels());
      game.sounds.clear(); // the synthesiser hears them as they are asked for
      SDL_GL_SwapWindow(win.window());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "volkrane: fatal: running the game failed: %s\n", e.what());
    status = 1;
  }
  return status;
}
