// The Platform on SDL: the clock, relative mouse mode as the pointer lock, the per-user
// folder as the store, and the window's size as the viewport; it holds the sound output and
// the game controllers.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "host/pointer_watch.h"
#include "host/sdl_pads.h"
#include "host/sdl_sound.h"
#include "sim/platform.h"
#include "ui/input.h"

namespace host {

class SdlPlatform : public sim::Platform {
public:
  // Needs SDL's video started; the window comes later (attach), while the game is built.
  SdlPlatform();
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  void attach(SDL_Window* window) { window_ = window; }

  double nowMs() override;
  void requestPointerLock() override;
  void releasePointerLock() override;
  bool pointerLocked() const override;
  bool touchFirst() const override;
  sim::StoreRead readStore(std::string_view key) override;
  sim::StoreWrite writeStore(std::string_view key, std::string_view value) override;
  void tell(std::string_view line) override;
  sim::ViewportSize windowSize() const override;
  double pixelRatio() const override;
  audio::Synth* openSound() override { return sound_.open(); }
  void resumeSound() override { sound_.resume(); }
  SdlSound& sound() { return sound_; }
  // Starts the game controllers, taking the mappings of a gamecontrollerdb.txt in the installed
  // data folder, beside the executable and in the per-user folder, in that order, so the user's
  // mapping of a controller wins; false when there are none to be had.
  bool startPads();
  // The installed game's data folder, found from the executable's folder as the install placed
  // one beside the other (/usr/share/games/volkrane for /usr/games/volkrane); empty when SDL
  // cannot tell where the executable is.
  static std::string installedDataFolder();
  SdlPads& pads() { return pads_; }
  // True once after the lock was taken: relative mode's first motion can jump, so it is dropped.
  bool takeFirstLockedMotion();
  // Between a borderless window over the whole of its current display and the window at its
  // last size and place (given back here: not every desktop restores them); false when the
  // desktop refuses.
  bool toggleFullscreen();
  // Whether a motion of the free pointer is the player's or the window's (events.cpp).
  PointerWatch& pointerWatch() { return pointerWatch_; }
  // Shows that cursor while the pointer is free: each made once, set only when it changes. A
  // desktop without cursors keeps its own.
  void showCursor(ui::PointerCursor cursor);
  // The system cursor behind one of the game's, made on first use; nullptr where there is none.
  SDL_Cursor* cursorOf(ui::PointerCursor cursor);

private:
  SDL_Window* window_ = nullptr; // none yet: the viewport is 0 x 0
  bool touchFirst_;              // decided once, at start
  std::string storeDir_;         // empty when SDL could not give us a per-user folder
  bool freshLock_ = false;
  bool lockWarned_ = false;
  SdlSound sound_;
  std::array<SDL_Cursor*, std::size(ui::kPointerCursorNames)> cursors_{};
  std::optional<ui::PointerCursor> shownCursor_;
  SDL_Rect windowed_{}; // the window's place and size before it went fullscreen
  PointerWatch pointerWatch_;
  SdlPads pads_;
};

} // namespace host
