// The game's window with its OpenGL 3.3 core context, as the executable and the probe open it.
#pragma once

#include <SDL.h>

#include "host/frontend.h"

namespace host {

class GlWindow {
public:
  GlWindow() = default;
  // The context goes first, then the window, then SDL.
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Starts SDL's video and events; false when it cannot (SDL_GetError() says why).
  bool start();
  // Opens the window (SDL_WINDOW_OPENGL added to flags), asking for a double-buffered OpenGL
  // 3.3 core context; false when it cannot.
  bool open(const char* title, int x, int y, int width, int height, Uint32 flags);
  // Makes the context on the open window; false when the driver cannot give one.
  bool createContext();

  SDL_Window* window() const { return window_; }
  bool hasContext() const { return gl_ != nullptr; }
  WindowPixels pixels() const;

private:
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
};

} // namespace host
