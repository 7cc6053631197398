/*
 * Reads five environment variables and keeps the SDL drivers that show a window and, for wayland,
 * have a compositor to reach. The result becomes SDL's driver hint, or the one line that says why
 * no window opened. A non-empty SDL_VIDEODRIVER ends the choice at once: playerNamed is set and no
 * drivers are listed.
 */
#include "host/video_drivers.h"

#include <algorithm>
#include <cstdlib>

namespace host {

// Unset gives nullopt and empty gives an empty string; chooseVideoDrivers treats an empty
// SDL_VIDEODRIVER as unset.
static std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

VideoEnvironment VideoEnvironment::ofProcess() {
  return {variable("SDL_VIDEODRIVER"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("WAYLAND_SOCKET"),
          variable("XDG_RUNTIME_DIR")};
}

bool showsWindows(std::string_view driver) {
  constexpr std::string_view kUnseen[] = {"offscreen", "dummy", "evdev"};
  return std::find(std::begin(kUnseen), std::end(kUnseen), driver) == std::end(kUnseen);
}

// A relative WAYLAND_DISPLAY alone does not count: it names a socket under XDG_RUNTIME_DIR, which
// must then be absolute itself.
static bool absolute(const std::optional<std::string>& path) { return path && path->starts_with('/'); }

bool waylandReachable(const VideoEnvironment& env) {
  return env.waylandSocket || absolute(env.waylandDisplay) || absolute(env.runtimeDir);
}

std::string VideoChoice::hint() const {
  std::string h;
  for (const std::string& d : drivers) h += (h.empty() ? "" : ",") + d;
  return h;
}

// Given {"wayland","x11","offscreen"} with only XDG_RUNTIME_DIR=/run/user/1000 set, wayland and
// x11 are kept, in that order, and offscreen is dropped.
VideoChoice chooseVideoDrivers(std::span<const std::string> sdlDrivers, const VideoEnvironment& env) {
  VideoChoice c;
  if (env.named && !env.named->empty()) {
    c.playerNamed = true;
    return c;
  }
  for (const std::string& d : sdlDrivers)
    if (showsWindows(d) && (d != "wayland" || waylandReachable(env))) c.drivers.push_back(d);
  return c;
}

// ("DISPLAY", ":0") gives "DISPLAY=:0"; an unset value gives "DISPLAY unset".
static std::string shown(std::string_view name, const std::optional<std::string>& value) {
  return std::string(name) + (value ? "=" + *value : " unset");
}

std::string noDisplayReason(const VideoChoice& choice, const VideoEnvironment& env) {
  std::string tried;
  for (const std::string& d : choice.drivers) tried += (tried.empty() ? "" : ", ") + d;
  return "no display to open the window on (" +
         (tried.empty() ? "no video driver that shows windows" : "tried " + tried) + "; " +
         shown("DISPLAY", env.display) + ", " + shown("WAYLAND_DISPLAY", env.waylandDisplay) + ")";
}

} // namespace host
