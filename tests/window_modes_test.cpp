// The window's own modes on a real X display (ctest runs these inside Xvfb): F11 and Alt+Enter
// through the executable's event handler, the frame drawn at the new size, a menu entry that the
// switch brings under a still pointer, and the mouse cursor the window shows over the play area,
// a menu entry and the HUD bar.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/gl/presenter.h"
#include "host/asset_table.h"
#include "host/events.h"
#include "host/frontend.h"
#include "host/gl_window.h"
#include "host/sdl_platform.h"
#include "sim/game.h"
#include "temp_dir.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/states.h"

// LeakSanitizer asks for this in the sanitizer build: D-Bus, which SDL's X11 video opens, keeps a
// buffer of its own to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr int kW = 800, kH = 450;

// The executable's start: the window, the SDL platform, the game behind the title and its
// frame function on a GL context.
struct Desk {
  TempDir home{"volkrane-window-test"};
  host::GlWindow win;
  std::optional<host::SdlPlatform> platform;
  host::AssetTable assets = host::AssetTable::unpackEmbedded();
  sim::Game g;
  std::optional<host::Frontend> front;
  double clock = 0;

  Desk() {
    setenv("XDG_DATA_HOME", home.dir.c_str(), 1);
    if (!std::getenv("DISPLAY") || !win.start()) return;
    platform.emplace();
    sim::initGame(g, *platform, 1);
    if (!win.open("VOLKRANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, SDL_WINDOW_RESIZABLE) ||
        !win.createContext())
      return;
    platform->attach(win.window());
    front.emplace(g, assets);
    sim::boot(g);
    front->attachRenderer();
    front->waitForPictures();
  }
  bool ready() const { return front.has_value(); }

  void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
  void key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.windowID = SDL_GetWindowID(win.window());
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.scancode = code;
    ev.key.keysym.sym = SDL_GetKeyFromScancode(code);
    ev.key.keysym.mod = mod;
    push(ev);
  }
  void motion(int x, int y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = SDL_GetWindowID(win.window());
    ev.motion.x = x;
    ev.motion.y = y;
    push(ev);
  }
  // One turn of the executable's loop: the last frame shown, the events through the real
  // handler, then a frame (left in the back buffer, where shot reads it).
  void loop() {
    SDL_GL_SwapWindow(win.window());
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      host::handleEvent(g, *platform, win.window(), ev);
      ui::syncPointerLock(g);
    }
    platform->showCursor(ui::currentCursor(g));
    front->collectPictures();
    front->frame(clock += 1000.0 / 60, win.pixels());
  }
  // Turns of the loop until the window is that size (the desktop answers in its own time), then
  // one more: the driver's buffer takes the window's new size at the swap after it changed.
  bool loopUntilSize(int w, int h) {
    for (int i = 0; i < 200; ++i) {
      loop();
      int ww = 0, wh = 0;
      SDL_GetWindowSize(win.window(), &ww, &wh);
      if (ww == w && wh == h) {
        // The rules had the new size in the frame that saw it first.
        EXPECT_EQ(g.view.bufferW, (w + 2) / 3) << "the 3D view is a third of the new size";
        loop();
        return true;
      }
      SDL_Delay(10);
    }
    return false;
  }
  // A few turns of the loop with time between them, for what the desktop sends to arrive.
  void settle() {
    for (int i = 0; i < 10; ++i) {
      SDL_Delay(20);
      loop();
    }
  }
  bool fullscreen() const { return SDL_GetWindowFlags(win.window()) & SDL_WINDOW_FULLSCREEN; }

  // The window as drawn, and where it was written when TEST_SHOTS names a folder (to look at).
  gfx::Canvas shot(const char* name) {
    const host::WindowPixels px = win.pixels();
    gfx::Canvas c =
        gfx::Canvas::fromRgba(px.drawableW, px.drawableH, gfx::Presenter::readWindow(px.drawableW, px.drawableH));
    if (const char* dir = std::getenv("TEST_SHOTS")) c.writePng((std::string(dir) + "/" + name).c_str());
    return c;
  }
};

// The HUD bar's top border (#4a3326) runs along the play area's bottom edge, the whole width.
void expectBarUnderPlayArea(Desk& d, const gfx::Canvas& c) {
  const sim::ViewportSize area = sim::playArea(d.g);
  ASSERT_EQ(c.width(), area.width);
  for (int x : {2, area.width / 2, area.width - 3}) EXPECT_EQ(c.pixel(x, area.height + 1), 0x4a3326ffu) << x;
  EXPECT_NE(c.pixel(area.width / 2, area.height - 3), 0x4a3326ffu) << "the play area ends there";
}

TEST(WindowModes, F11AndAltEnterSwitchToTheWholeDisplayAndBackAndTheFrameFollows) {
  Desk d;
  if (!d.ready()) GTEST_SKIP() << "no X display: " << SDL_GetError();
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(d.win.window()), &display), 0) << SDL_GetError();
  ASSERT_TRUE(display.w != kW || display.h != kH) << "the display must differ from the window";
  ASSERT_TRUE(d.loopUntilSize(kW, kH));
  expectBarUnderPlayArea(d, d.shot("window.png"));

  d.key(SDL_SCANCODE_F11);
  ASSERT_TRUE(d.loopUntilSize(display.w, display.h)) << "F11 fills the display";
  EXPECT_TRUE(d.fullscreen());
  expectBarUnderPlayArea(d, d.shot("fullscreen.png"));

  const ui::Screen screen = d.g.menu.screen;
  const int sel = d.g.menu.sel;
  d.key(SDL_SCANCODE_RETURN, KMOD_LALT);
  ASSERT_TRUE(d.loopUntilSize(kW, kH)) << "Alt+Enter gives the window back at its last size";
  EXPECT_FALSE(d.fullscreen());
  EXPECT_EQ(d.g.menu.screen, screen) << "Enter with Alt chose no entry";
  EXPECT_EQ(d.g.menu.sel, sel);
  expectBarUnderPlayArea(d, d.shot("window-again.png"));

  d.key(SDL_SCANCODE_RETURN); // Enter alone is the game's
  d.loop();
  EXPECT_FALSE(d.fullscreen());
  EXPECT_TRUE(d.g.menu.screen != screen || !d.g.menu.open) << "Enter chose the selected entry";
}

// After a switch to or from fullscreen SDL puts the pointer back at its place in the window, where
// the new layout may have another entry. The pointer rests where, once the window fills the
// display, "Reiniciar nivel" will be, while "Controles" is selected: F11 must leave the selection
// where it was, so that Enter opens the controls instead of restarting the level.
TEST(WindowModes, ASwitchThatBringsAnEntryUnderAStillPointerSelectsNothing) {
  Desk d;
  if (!d.ready()) GTEST_SKIP() << "no X display: " << SDL_GetError();
  SDL_WarpMouseGlobal(0, 0); // off the window, and on no entry once it fills the display
  ui::startLevel(d.g, 0);
  d.settle();
  d.platform->releasePointerLock(); // the pointer is free over the pause menu
  ui::pause(d.g);
  d.settle();
  ASSERT_TRUE(d.g.menu.open && d.g.menu.screen == ui::Screen::pause);
  constexpr int kRestart = 1, kControls = 3;
  ASSERT_EQ(d.g.menu.cur.items[kRestart].label, "Reiniciar nivel");
  ASSERT_EQ(d.g.menu.cur.items[kControls].label, "Controles");

  // Where "Reiniciar nivel" is in the window that fills the display.
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(d.win.window()), &display), 0) << SDL_GetError();
  d.key(SDL_SCANCODE_F11);
  ASSERT_TRUE(d.loopUntilSize(display.w, display.h));
  const std::array<double, 4> restart = d.g.ui.entryBoxes(d.g).at(kRestart);
  const SDL_Point over{int(restart[0] + restart[2] / 2), int(restart[1] + restart[3] / 2)};
  ASSERT_TRUE(over.x < kW && over.y < kH) << "a point of the smaller window too";
  d.key(SDL_SCANCODE_RETURN, KMOD_LALT);
  ASSERT_TRUE(d.loopUntilSize(kW, kH));

  SDL_WarpMouseInWindow(d.win.window(), over.x, over.y);
  d.settle();
  ASSERT_NE(d.g.ui.entryAt(d.g, over.x, over.y), std::optional(kRestart)) << "the window shows something else there";
  for (int i = 0; i < 5 && d.g.menu.sel != kControls; ++i) {
    d.key(SDL_SCANCODE_DOWN);
    d.loop();
  }
  ASSERT_EQ(d.g.menu.sel, kControls);

  d.key(SDL_SCANCODE_F11);
  ASSERT_TRUE(d.loopUntilSize(display.w, display.h));
  d.settle();
  SDL_Point now{};
  SDL_GetMouseState(&now.x, &now.y);
  ASSERT_EQ(d.g.ui.entryAt(d.g, now.x, now.y), std::optional(kRestart)) << "the pointer rests on it after the switch";
  EXPECT_EQ(d.g.menu.sel, kControls) << "the pointer stayed where it was";
  EXPECT_EQ(ui::currentCursor(d.g), ui::PointerCursor::Hand) << "the cursor shows what is under it all the same";

  d.key(SDL_SCANCODE_RETURN);
  d.loop();
  EXPECT_EQ(d.g.menu.screen, ui::Screen::controls) << "Enter chose the selected entry";
  EXPECT_EQ(d.g.state, sim::State::Pause) << "the level was not restarted";

  // Back on the pause menu, a real move of the pointer hovers again.
  d.key(SDL_SCANCODE_ESCAPE);
  d.settle();
  ASSERT_EQ(d.g.menu.screen, ui::Screen::pause);
  SDL_WarpMouseInWindow(d.win.window(), now.x + 3, now.y + 1);
  d.settle();
  EXPECT_EQ(d.g.menu.sel, kRestart);
}

TEST(WindowModes, TheCursorIsTheCrosshairOverPlayTheHandOverAnEntryAndTheArrowOverTheBar) {
  Desk d;
  if (!d.ready()) GTEST_SKIP() << "no X display: " << SDL_GetError();
  d.loop();
  const std::vector<std::array<double, 4>> entries = d.g.ui.entryBoxes(d.g);
  ASSERT_FALSE(entries.empty());
  const std::array<double, 4> first = entries.front();
  const sim::ViewportSize area = sim::playArea(d.g);
  const struct {
    int x, y;
    ui::PointerCursor cursor;
  } cases[] = {
      {int(first[0] + first[2] / 2), int(first[1] + first[3] / 2), ui::PointerCursor::Hand},
      {5, 5, ui::PointerCursor::Crosshair},
      {area.width / 2, area.height + 10, ui::PointerCursor::Arrow},
      {int(first[0] + first[2] / 2), int(first[1] + first[3] / 2), ui::PointerCursor::Hand},
  };
  for (const auto& c : cases) {
    d.motion(c.x, c.y);
    d.loop();
    EXPECT_EQ(ui::currentCursor(d.g), c.cursor) << c.x << "," << c.y;
    SDL_Cursor* want = d.platform->cursorOf(c.cursor);
    ASSERT_NE(want, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_GetCursor(), want) << c.x << "," << c.y;
  }
}

} // namespace
