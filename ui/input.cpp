#include "ui/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/combat.h"
#include "sim/game.h"
#include "ui/menu.h"
#include "ui/states.h"

static bool inPlay(const Game& g) { return g.state == State::Play; }

static constexpr double kWheelStepCss = 100; // how far one wheel step scrolls a tall menu, as a browser's does
static constexpr double kTapSlop = 15;       // px a tap may wander and still be a tap, as a browser allows

// Whether a window point is on the play area, above the HUD bar.
static bool onPlayArea(const Game& g, double x, double y) {
  const ViewportSize area = playArea(g);
  return x >= 0 && y >= 0 && x < area.width && y < area.height;
}

// A held pointer has no place: whatever it does goes to the play area it is held by.
static bool reachesPlayArea(const Game& g, double x, double y) {
  return g.platform->pointerLocked() || onPlayArea(g, x, y);
}

void onKeyDown(Game& g, std::string_view code) {
  if (g.menu.open) {
    audio(g);
    menuKey(g, code); // the host has no default actions to suppress
    return;
  }
  if (!inPlay(g)) return;
  g.controls.keys[std::string(code)] = true;
  if (code.size() == 6 && code.starts_with("Digit")) {
    const int n = code[5] - '0' - 1;
    if (n >= 0 && n < NW) selectWeapon(g, n);
  }
  if (code == "KeyP" || (code == "Escape" && !g.platform->pointerLocked())) pause(g);
  if (code == "Space" && inPlay(g)) g.controls.firing = true;
}

void onWindowKeyDown(Game& g, std::string_view code) {
  if (code == "Escape" && g.platform->pointerLocked())
    g.platform->releasePointerLock();
  else
    onKeyDown(g, code);
}

void onKeyUp(Game& g, std::string_view code) {
  g.controls.keys[std::string(code)] = false;
  if (code == "Space") g.controls.firing = false;
}

void onFocusLost(Game& g) {
  for (auto& [code, down] : g.controls.keys) down = false;
  g.controls.firing = false;
}

void onWindowFocusLost(Game& g) {
  onFocusLost(g);
  g.platform->releasePointerLock();
}

void onMouseMove(Game& g, double dx, double dy) {
  if (!inPlay(g) || g.platform->touchFirst()) return;
  if (!g.platform->pointerLocked() && g.input.wasLocked) return;
  const double k = 0.0024 * g.settings.sens / 5;
  Player& p = g.world.player;
  p.yaw -= dx * k;
  p.pitch = std::clamp(p.pitch - dy * k * (g.settings.inv ? -1 : 1), -0.6, 0.6);
}

void onMouseDown(Game& g, int button) {
  if (!inPlay(g) || g.platform->touchFirst()) return;
  if (button == 1) g.controls.firing = true;
  if (!g.platform->pointerLocked()) g.platform->requestPointerLock();
}

void onMouseUp(Game& g, int button) {
  if (button == 1) g.controls.firing = false;
}

void onWheel(Game& g, double dy) {
  if (inPlay(g))
    cycleWeapon(g, dy > 0 ? 1 : -1);
  else if (g.menu.open)
    scrollMenu(g, dy * kWheelStepCss);
}

void onPointerWheel(Game& g, double dy, double x, double y) {
  if (reachesPlayArea(g, x, y)) onWheel(g, dy);
}

static std::optional<int> entryAt(const Game& g, double x, double y) {
  if (!g.menu.open || !g.ui.entryAt) return std::nullopt;
  return g.ui.entryAt(g, x, y);
}

// A click or a tap on entry i: clicks are user actions, and no guard holds them back.
static void chooseEntry(Game& g, int i) {
  audio(g);
  g.menu.sel = i;
  activate(g);
}

void onPointerMove(Game& g, double x, double y) {
  const std::optional<int> i = entryAt(g, x, y);
  if (i && *i != g.menu.sel) selectEntry(g, *i);
}

void onPointerButton(Game& g, int button, bool down, double x, double y) {
  if (!g.menu.open) {
    g.input.pressedEntry.reset();
    if (!down)
      onMouseUp(g, button); // a release anywhere lets go of the fire control
    else if (reachesPlayArea(g, x, y))
      onMouseDown(g, button);
    return;
  }
  if (!down) onMouseUp(g, button); // a release still lets go of the fire control
  if (button != 1) return;
  const std::optional<int> i = entryAt(g, x, y);
  if (down) {
    g.input.pressedEntry = i;
  } else {
    const bool click = i && g.input.pressedEntry == i;
    g.input.pressedEntry.reset();
    if (click) chooseEntry(g, *i);
  }
}

enum class TouchTarget { PlayArea, Fire, Swap };

static TouchTarget touchTarget(const Game& g, const ViewportSize& v, double x, double y) {
  if (!g.platform->touchFirst()) return TouchTarget::PlayArea;
  auto within = [&](const TouchButton& b) {
    const double r = b.size / 2, cx = v.width - b.right - r, cy = v.height - b.bottom - r;
    return std::hypot(x - cx, y - cy) <= r;
  };
  if (within(kFireButton)) return TouchTarget::Fire;
  if (within(kSwapButton)) return TouchTarget::Swap;
  return TouchTarget::PlayArea;
}

void onTouchStart(Game& g, long id, double x, double y) {
  if (!onPlayArea(g, x, y)) return;
  // The menu covers the play area and its controls: a touch there taps an entry or drags.
  if (g.menu.open) {
    if (!g.input.menuTouch) g.input.menuTouch = MenuTouch{id, entryAt(g, x, y), x, y, y};
    return;
  }
  const ViewportSize area = playArea(g);
  switch (touchTarget(g, area, x, y)) {
  case TouchTarget::Fire:
    audio(g);
    g.input.fireTouches.push_back(id);
    g.controls.firing = true;
    return;
  case TouchTarget::Swap: cycleWeapon(g, 1); return;
  case TouchTarget::PlayArea: break;
  }
  if (!inPlay(g)) return;
  InputState& in = g.input;
  if (x < area.width / 2.0 && !in.stickId) {
    in.stickId = id;
    in.stickOx = x;
    in.stickOy = y;
  } else if (!in.lookId) {
    in.lookId = id;
    in.lookPx = x;
    in.lookPy = y;
  }
}

// A touch on the menu that wanders past a tap's slop scrolls it along with the finger.
static void dragMenu(Game& g, MenuTouch& t, double x, double y) {
  if (!t.dragging && std::hypot(x - t.startX, y - t.startY) <= kTapSlop) return;
  t.dragging = true;
  scrollMenu(g, t.lastY - y);
  t.lastY = y;
}

void onTouchMove(Game& g, long id, double x, double y) {
  InputState& in = g.input;
  if (in.menuTouch && in.menuTouch->id == id) {
    if (g.menu.open) dragMenu(g, *in.menuTouch, x, y);
    return;
  }
  if (!inPlay(g)) return;
  if (in.stickId == id) {
    double dx = (x - in.stickOx) / 50, dy = (y - in.stickOy) / 50;
    const double len = std::hypot(dx, dy);
    if (len > 1) {
      dx /= len;
      dy /= len;
    }
    g.controls.joyX = dx;
    g.controls.joyY = dy;
    in.knobX = dx * 35;
    in.knobY = dy * 35;
  } else if (in.lookId == id) {
    Player& p = g.world.player;
    p.yaw -= (x - in.lookPx) * 0.006;
    p.pitch = std::clamp(p.pitch - (y - in.lookPy) * 0.004, -0.6, 0.6);
    in.lookPx = x;
    in.lookPy = y;
  }
}

void onTouchEnd(Game& g, long id, double x, double y) {
  InputState& in = g.input;
  if (in.menuTouch && in.menuTouch->id == id) {
    MenuTouch t = *in.menuTouch;
    in.menuTouch.reset();
    if (g.menu.open) dragMenu(g, t, x, y);
    // A tap chooses the entry it went down on; a drag chooses nothing.
    if (g.menu.open && !t.dragging && t.entry) chooseEntry(g, *t.entry);
    return;
  }
  // A touch belongs to the control it went down on, wherever it ends.
  if (auto it = std::find(in.fireTouches.begin(), in.fireTouches.end(), id); it != in.fireTouches.end()) {
    in.fireTouches.erase(it);
    g.controls.firing = false;
    return;
  }
  if (in.stickId == id) {
    in.stickId.reset();
    g.controls.joyX = g.controls.joyY = 0;
    in.knobX = in.knobY = 0;
  } else if (in.lookId == id) {
    in.lookId.reset();
  }
}

void onTouchCancel(Game& g, long id) {
  if (g.input.menuTouch && g.input.menuTouch->id == id) {
    g.input.menuTouch.reset();
    return;
  }
  onTouchEnd(g, id, 0, 0);
}

void syncPointerLock(Game& g) {
  const bool locked = g.platform->pointerLocked();
  if (locked == g.input.lockSeen) return;
  g.input.lockSeen = locked;
  if (locked)
    g.input.wasLocked = true;
  else if (g.input.wasLocked && inPlay(g))
    pause(g);
}
