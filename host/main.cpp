// volkrane: the executable. Opens the window and GL context, boots the game and drives its
// frame function once per display frame until the window is closed.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <exception>
#include <random>

#include "host/asset_table.h"
#include "host/sdl_platform.h"
#include "sim/game.h"

[[noreturn]] static void fatal(const char* what) {
  char text[512];
  std::snprintf(text, sizeof text, "%s: %s", what, SDL_GetError());
  std::fprintf(stderr, "volkrane: fatal: %s\n", text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VOLKRANE", text, nullptr);
  std::exit(101);
}

static void presentBackground(const Game& g, SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  glViewport(0, 0, w, h);
  const uint32_t c = g.scene.background;
  glClearColor(((c >> 16) & 255) / 255.f, ((c >> 8) & 255) / 255.f, (c & 255) / 255.f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
}

int main(int, char**) {
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "quenby.project");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "quenby.project");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fatal("cannot start SDL");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("VOLKRANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1400, 800,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) fatal("cannot open the window");
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) fatal("cannot create the OpenGL 3.3 context");
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

  try {
    const AssetTable assets = AssetTable::unpackEmbedded();
    SdlPlatform platform(window);
    Game game;
    initGame(game, platform, std::random_device{}());
    boot(game);

    for (bool running = true; running;) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT) running = false;
      loop(game, platform.nowMs());
      presentBackground(game, window);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "volkrane: fatal: running the game failed: %s\n", e.what());
    return 1;
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
