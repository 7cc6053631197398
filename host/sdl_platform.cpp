/*
 * Puts the game's Platform on SDL. The constructor decides touch-first once and finds the per-user
 * folder, which every store call then checks. The window comes later through attach; until then
 * the size is 0 x 0 and the pixel ratio 1. Pointer lock sets a flag that the first locked motion
 * reads and clears. Cursors are made on first use and cached by kind, and going fullscreen saves
 * the windowed place for the way back.
 */
#include "host/sdl_platform.h"

#include <cstdio>
#include <filesystem>

#include "host/store_file.h"

namespace host {

// A touch screen makes the device touch-first, as a browser reports touch points for it even
// beside a mouse. Touch pads (indirect devices) move the pointer and do not count.
static bool hasTouchScreen() {
  // The device count is read once, in the constructor, so a screen plugged in later does not
  // change touchFirst_.
  for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i)
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  return false;
}

SdlPlatform::SdlPlatform() : touchFirst_(hasTouchScreen()) {
  // SDL's string must go back through SDL_free; on failure storeDir_ stays empty, which readStore
  // and writeStore check.
  if (char* p = SDL_GetPrefPath("quenby.project", "VOLKRANE")) {
    storeDir_ = p;
    SDL_free(p);
  } else {
    std::fprintf(stderr, "volkrane: no per-user folder (%s); progress will not be kept\n", SDL_GetError());
  }
}

// The executable's own folder; empty when SDL cannot tell.
static std::string basePath() {
  std::string base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  return base;
}

std::string SdlPlatform::installedDataFolder() {
  const std::string base = basePath();
  // Without a base path no data folder is guessed; SdlPads::start skips an empty folder.
  if (base.empty()) return {};
  return utf8OfPath((pathOfUtf8(base) / VOLKRANE_DATA_FROM_EXE).lexically_normal());
}

bool SdlPlatform::startPads() {
  // A later mapping for the same controller replaces an earlier one: the user's own file last.
  return pads_.start({installedDataFolder(), basePath(), storeDir_});
}

double SdlPlatform::nowMs() {
  // Ticks times 1000 over ticks a second: 25,000,000 ticks of a 10 MHz counter give 2500 ms. Done
  // in doubles, so a large count loses only low digits, never overflows.
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::requestPointerLock() {
  // Already locked: freshLock_ is left alone, so a repeated request does not drop a real motion.
  if (SDL_GetRelativeMouseMode() == SDL_TRUE) return;
  if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
    // Only the first refusal is told; later ones are silent.
    if (!lockWarned_) std::fprintf(stderr, "volkrane: pointer lock refused: %s\n", SDL_GetError());
    lockWarned_ = true;
    return;
  }
  freshLock_ = true;
}

bool SdlPlatform::takeFirstLockedMotion() {
  // Read and clear: true for one call after each new lock.
  const bool fresh = freshLock_;
  freshLock_ = false;
  return fresh;
}

void SdlPlatform::releasePointerLock() { SDL_SetRelativeMouseMode(SDL_FALSE); }

bool SdlPlatform::pointerLocked() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

bool SdlPlatform::touchFirst() const { return touchFirst_; }

// Without a per-user folder nothing is stored and nothing can be (the player was told at start).
sim::StoreRead SdlPlatform::readStore(std::string_view key) {
  if (storeDir_.empty()) return {sim::StoreRead::Kind::none, {}, std::string(key), {}};
  return host::readStoreFile(storeDir_, key);
}

sim::StoreWrite SdlPlatform::writeStore(std::string_view key, std::string_view value) {
  if (storeDir_.empty()) return {false, std::string(key), "there is no per-user folder"};
  return host::writeStoreFile(storeDir_, key, value);
}

void SdlPlatform::tell(std::string_view line) {
  std::fprintf(stderr, "volkrane: %.*s\n", static_cast<int>(line.size()), line.data());
}

sim::ViewportSize SdlPlatform::windowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

double SdlPlatform::pixelRatio() const {
  int w = 0, h = 0, drawableW = 0, drawableH = 0;
  if (window_) {
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
  }
  // Drawable width over window width: 2560 on a 1280 window gives 2.0; with no window or a zero
  // width, 1.
  return w > 0 && drawableW > 0 ? static_cast<double>(drawableW) / w : 1;
}

SdlPlatform::~SdlPlatform() {
  for (SDL_Cursor* c : cursors_)
    if (c) SDL_FreeCursor(c);
}

SDL_Cursor* SdlPlatform::cursorOf(ui::PointerCursor cursor) {
  // A reference into the cache, so the new cursor is stored in place; a failed create leaves
  // nullptr and is tried again next call.
  SDL_Cursor*& c = cursors_[size_t(cursor)];
  if (!c) {
    constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_CROSSHAIR,
                                            SDL_SYSTEM_CURSOR_HAND};
    // The table is indexed by the cursor's value, so it needs one entry per cursor name.
    static_assert(std::size(kSystem) == std::size(ui::kPointerCursorNames));
    c = SDL_CreateSystemCursor(kSystem[size_t(cursor)]);
  }
  return c;
}

void SdlPlatform::showCursor(ui::PointerCursor cursor) {
  // shownCursor_ starts empty, so the first call always sets a cursor.
  if (shownCursor_ == cursor) return;
  shownCursor_ = cursor;
  if (SDL_Cursor* c = cursorOf(cursor)) SDL_SetCursor(c);
}

bool SdlPlatform::toggleFullscreen() {
  if (!window_) return false;
  if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }
  if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
  // windowed_ starts zeroed; if the window was never made fullscreen here, no size was saved and
  // the desktop's own stays.
  if (windowed_.w > 0 && windowed_.h > 0) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  return true;
}

} // namespace host
