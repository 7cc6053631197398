#include "host/events.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "host/keycodes.h"
#include "host/pointer_watch.h"
#include "host/sdl_platform.h"
#include "sim/build_level.h"
#include "sim/game.h"
#include "ui/input.h"

namespace host {

std::optional<ui::PadButton> padButtonOf(Uint8 b) {
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
  return name ? ui::padButtonNamed(name) : std::nullopt;
}

std::optional<ui::PadAxis> padAxisOf(Uint8 a) {
  const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
  return name ? ui::padAxisNamed(name) : std::nullopt;
}

// F11, or Alt with Enter: the window's keys between itself and the whole display.
static bool isFullscreenKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  const SDL_Scancode code = key.keysym.scancode;
  const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
  return code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT));
}

// Where the pointer stands on the desktop, from the video drivers whose windows know their place
// on it (under Wayland neither the window's place nor the pointer's outside it is known).
static std::optional<PointerPoint> desktopPointer() {
  constexpr std::string_view kPlaced[] = {"x11", "windows", "cocoa"};
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::find(std::begin(kPlaced), std::end(kPlaced), driver) == std::end(kPlaced)) return std::nullopt;
  PointerPoint p;
  SDL_GetGlobalMouseState(&p.x, &p.y);
  return p;
}

void handleEvent(sim::Game& g, SdlPlatform& platform, SDL_Window* window, const SDL_Event& ev) {
  switch (ev.type) {
  case SDL_WINDOWEVENT:
    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_MOVED)
      platform.pointerWatch().windowChanged(desktopPointer());
    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sim::resize(g);
    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ui::onWindowFocusLost(g);
    break;
  case SDL_KEYDOWN: {
    // The window's own keys never reach the game (Alt+Enter would choose a menu entry).
    if (isFullscreenKey(ev.key)) {
      if (platform.toggleFullscreen()) {
        platform.pointerWatch().windowChanged(desktopPointer());
        sim::resize(g); // the very next frame has the new size
      }
      break;
    }
    const std::string code = keyCodeName(ev.key.keysym.scancode);
    if (!code.empty()) ui::onWindowKeyDown(g, code);
    break;
  }
  case SDL_KEYUP: {
    const std::string code = keyCodeName(ev.key.keysym.scancode);
    if (!code.empty()) ui::onKeyUp(g, code);
    break;
  }
  case SDL_MOUSEMOTION:
    if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
    if (platform.pointerLocked()) {
      if (!platform.takeFirstLockedMotion()) ui::onMouseMove(g, ev.motion.xrel, ev.motion.yrel);
    } else if (platform.pointerWatch().moved({ev.motion.x, ev.motion.y}, desktopPointer())) {
      ui::onMouseMove(g, ev.motion.xrel, ev.motion.yrel);
      ui::onPointerMove(g, ev.motion.x, ev.motion.y);
    } else {
      ui::onPointerPlaced(g, ev.motion.x, ev.motion.y); // the window changed under a still pointer
    }
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    if (ev.button.which != SDL_TOUCH_MOUSEID)
      ui::onPointerButton(g, ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN, ev.button.x, ev.button.y);
    break;
  case SDL_MOUSEWHEEL: {
    // SDL counts away from the player as positive; the game counts turning down as positive.
    const double dy = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? ev.wheel.preciseY : -ev.wheel.preciseY;
    ui::onPointerWheel(g, dy, ev.wheel.mouseX, ev.wheel.mouseY);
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
      ui::onTouchStart(g, id, x, y);
    else if (ev.type == SDL_FINGERMOTION)
      ui::onTouchMove(g, id, x, y);
    else
      ui::onTouchEnd(g, id, x, y);
    break;
  }
  case SDL_CONTROLLERDEVICEADDED: // which: a device index
    if (platform.pads().open(ev.cdevice.which)) ui::onPadAdded(g);
    break;
  case SDL_CONTROLLERDEVICEREMOVED: // which: an instance id
    if (platform.pads().close(ev.cdevice.which)) ui::onPadRemoved(g);
    break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (const auto b = padButtonOf(ev.cbutton.button)) ui::onPadButton(g, *b, ev.type == SDL_CONTROLLERBUTTONDOWN);
    break;
  case SDL_CONTROLLERAXISMOTION:
    // Sticks run −32768 … 32767, triggers 0 … 32767.
    if (const auto a = padAxisOf(ev.caxis.axis)) ui::onPadAxis(g, *a, std::clamp(ev.caxis.value / 32767.0, -1.0, 1.0));
    break;
  default: break;
  }
}

} // namespace host
