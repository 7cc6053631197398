/*
 * Owns SDL's start, the window and its GL context as three steps taken in order (start, open,
 * createContext), each returning whether it took; the destructor undoes only those that did.
 */
#include "host/gl_window.h"

namespace host {

GlWindow::~GlWindow() {
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (started_) SDL_Quit();
}

bool GlWindow::start() {
  started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  return started_;
}

bool GlWindow::open(const char* title, int x, int y, int width, int height, Uint32 flags) {
  // Set before the window and its context are made, which is when SDL reads them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
  return window_ != nullptr;
}

bool GlWindow::createContext() {
  // A second call keeps the first context; with no window none is made and it returns false.
  if (window_ && !gl_) gl_ = SDL_GL_CreateContext(window_);
  return gl_ != nullptr;
}

WindowPixels GlWindow::pixels() const {
  WindowPixels p;
  SDL_GetWindowSize(window_, &p.logicalW, &p.logicalH);
  SDL_GL_GetDrawableSize(window_, &p.drawableW, &p.drawableH);
  return p;
}

} // namespace host
