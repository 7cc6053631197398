// volkrane: the executable. Opens the window and GL context, boots the game and drives its
// frame function once per display frame until the window is closed.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"

#include "host/accessibility.h"
#include "host/asset_table.h"
#include "host/command_line.h"
#include "host/console.h"
#include "host/desktop.h"
#include "host/events.h"
#include "host/frontend.h"
#include "host/gl_window.h"
#include "host/memory.h"
#include "host/sdl_platform.h"
#include "sim/game.h"
#include "ui/accessible_menu.h"
#include "ui/input.h"

// The one line on stderr, a message box where the desktop can show one, and status 101.
[[noreturn]] static void fatalReport(const std::string& text) {
  std::fprintf(stderr, "volkrane: fatal: %s\n", text.c_str());
  if (host::canShowMessageBox()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VOLKRANE", text.c_str(), nullptr);
  std::exit(101);
}

[[noreturn]] static void fatal(const char* what) { fatalReport(std::string(what) + ": " + SDL_GetError()); }

// The window's own icon, from the embedded pictures; without it the desktop's default shows.
static void setWindowIcon(SDL_Window* window, const host::AssetTable& assets) {
  const auto png = assets.find("icons/64.png");
  const std::optional<gfx::Canvas> icon = png ? gfx::Canvas::fromPng(*png) : std::nullopt;
  if (!icon) return;
  std::vector<uint8_t> rgba = icon->rgba();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), icon->width(), icon->height(), 32, icon->width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

// Where the window stands and whether it has the keyboard, for a screen reader.
static host::WindowPlace placeOf(SDL_Window* window) {
  host::WindowPlace p;
  p.focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  SDL_GetWindowPosition(window, &p.x, &p.y);
  SDL_GetWindowSize(window, &p.w, &p.h);
  return p;
}

int main(int argc, char** argv) {
  host::returnLargeBlocksWhenFreed();
  host::reachStartingTerminal(); // the help, the version and every line of trouble are seen there
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  const host::Launch launch = host::readCommandLine(args);
  if (!launch.play) {
    std::fputs(launch.out.c_str(), stdout);
    std::fputs(launch.err.c_str(), stderr);
    return launch.status;
  }
  host::fillHeapAhead();
  host::nameForTheDesktop();
  host::GlWindow win; // outlives everything that draws into it
  if (const std::optional<std::string> why = host::startVideo(win)) fatalReport(*why);
  int status = 0;
  try {
    host::SdlPlatform platform;
    sim::Game game;
    sim::initGame(game, platform, std::random_device{}());
    // The embedded files are unpacked and the pictures and fonts made while the window opens and
    // the GL driver starts.
    std::optional<host::AssetTable> assets; // outlives what is made of it
    std::optional<host::Frontend> made;
    std::future<void> making =
        std::async(std::launch::async, [&] { made.emplace(game, assets.emplace(host::AssetTable::unpackEmbedded())); });
    const char* failed = nullptr;
    // Controllers plugged in already arrive as events, as those plugged in later.
    platform.startPads();
    const host::Box first = host::firstWindowBox();
    host::FrameFit fit(first);
    if (!win.open("VOLKRANE", first.x, first.y, first.w, first.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI))
      failed = "cannot open the window";
    else {
      SDL_SetWindowMinimumSize(win.window(), host::kMinWindowW, host::kMinWindowH);
      platform.attach(win.window());
      if (!win.createContext()) failed = "cannot create the OpenGL 3.3 context";
    }
    // Reaches the desktop's accessibility bus on a thread of its own while the pictures are made;
    // only once the window is up, so that a game that cannot show one says so alone and exits.
    std::optional<host::Accessibility> access;
    if (!failed) access.emplace(win.window());
    making.get();
    if (failed) fatal(failed);
    fit.settle(win.window()); // the desktop may have framed it by now: fitted before the renderer is built
    setWindowIcon(win.window(), *assets);
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    host::Frontend& front = *made;
    sim::boot(game);
    front.attachRenderer();

    for (bool running = true, first = true; running; first = false) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT)
          running = false;
        else
          host::handleEvent(game, platform, win.window(), ev);
        ui::syncPointerLock(game);
      }
      // What a screen reader asked for is input of this frame.
      for (const ui::ReaderRequest& r : access->takeRequests()) ui::onReaderRequest(game, r);
      fit.settle(win.window());
      platform.showCursor(ui::currentCursor(game));
      front.collectPictures();
      front.frame(platform.nowMs(), win.pixels());
      game.sounds.clear(); // the synthesiser hears them as they are asked for
      if (access->listening()) access->publish(ui::accessibleMenu(game), placeOf(win.window()));
      SDL_GL_SwapWindow(win.window());
      if (first) host::startUpDone();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "volkrane: fatal: running the game failed: %s\n", e.what());
    status = 1;
  }
  return status;
}
