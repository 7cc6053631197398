// Which of SDL's video drivers the executable may start on: only those that put a window on a
// screen, unless the player named one in SDL_VIDEODRIVER. Knows nothing of SDL itself: the caller
// lists SDL's drivers and hands the choice to SDL as its driver hint.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The environment variables the choice reads.
struct VideoEnvironment {
  std::optional<std::string> named{};          // SDL_VIDEODRIVER
  std::optional<std::string> display{};        // DISPLAY
  std::optional<std::string> waylandDisplay{}; // WAYLAND_DISPLAY
  std::optional<std::string> waylandSocket{};  // WAYLAND_SOCKET
  std::optional<std::string> runtimeDir{};     // XDG_RUNTIME_DIR
  static VideoEnvironment ofProcess();
};

// False for SDL's drivers that show nothing on a screen (offscreen draws into hidden buffers,
// dummy and evdev draw nowhere): a game started on one runs unseen.
bool showsWindows(std::string_view driver);

// Wayland's client library finds its compositor from WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY
// or a socket in XDG_RUNTIME_DIR; with none of them it has nothing to connect to (and says so on
// stderr when SDL tries it).
bool waylandReachable(const VideoEnvironment& env);

struct VideoChoice {
  bool playerNamed = false;         // SDL_VIDEODRIVER stands as the player set it
  std::vector<std::string> drivers; // otherwise these, in SDL's order of preference
  std::string hint() const;         // the drivers as SDL's comma-separated driver hint
};

// Of SDL's drivers (in its order), those that show windows and have something to connect to.
VideoChoice chooseVideoDrivers(std::span<const std::string> sdlDrivers, const VideoEnvironment& env);

// The one line that says why none of the chosen drivers could start.
std::string noDisplayReason(const VideoChoice& choice, const VideoEnvironment& env);

} // namespace host
