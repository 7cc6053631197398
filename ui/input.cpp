#include "ui/input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "data/names.h"
#include "maths/maths.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "ui/menu.h"
#include "ui/states.h"

namespace ui {

static bool inPlay(const sim::Game& g) { return g.state == sim::State::Play; }

// A control the player was holding went away (the pointer lock, a game controller): play pauses.
static void pauseOnLostControl(sim::Game& g) {
  if (inPlay(g)) pause(g);
}

// Turns the view by (dx, dy) radians: right turns right, down looks down unless inverted.
static void turnView(sim::Game& g, double dx, double dy) {
  sim::Player& p = g.world.player;
  p.yaw -= dx;
  p.pitch = std::clamp(p.pitch - dy * (g.settings.inv ? -1 : 1), -0.6, 0.6);
}

// A stick's deflection held within length 1.
static std::pair<double, double> withinOne(double x, double y) {
  const double len = maths::hypot(x, y);
  if (len > 1) return {x / len, y / len};
  return {x, y};
}

// The virtual stick, as the touch stick and the left stick set it.
static void setJoy(sim::Game& g, double dx, double dy) {
  std::tie(g.controls.joyX, g.controls.joyY) = withinOne(dx, dy);
}

static constexpr double kWheelStepCss = 100; // how far one wheel step scrolls a tall menu, as a browser's does
static constexpr double kTapSlop = 15;       // px a tap may wander and still be a tap, as a browser allows

// Whether a window point is on the play area, above the HUD bar.
static bool onPlayArea(const sim::Game& g, double x, double y) {
  const sim::ViewportSize area = sim::playArea(g);
  return x >= 0 && y >= 0 && x < area.width && y < area.height;
}

// A held pointer has no place: whatever it does goes to the play area it is held by.
static bool reachesPlayArea(const sim::Game& g, double x, double y) {
  return g.platform->pointerLocked() || onPlayArea(g, x, y);
}

void onKeyDown(sim::Game& g, std::string_view code) {
  if (g.menu.open) {
    audio::audio(g);
    menuKey(g, code); // the host has no default actions to suppress
    return;
  }
  if (!inPlay(g)) return;
  g.controls.keys[std::string(code)] = true;
  if (code.size() == 6 && code.starts_with("Digit")) {
    const int n = code[5] - '0' - 1;
    if (n >= 0 && n < data::NW) sim::selectWeapon(g, n);
  }
  if (code == "KeyP" || (code == "Escape" && !g.platform->pointerLocked())) pause(g);
  if (code == "Space" && inPlay(g)) g.controls.firing = true;
}

void onWindowKeyDown(sim::Game& g, std::string_view code) {
  if (code == "Escape" && g.platform->pointerLocked())
    g.platform->releasePointerLock();
  else
    onKeyDown(g, code);
}

void onKeyUp(sim::Game& g, std::string_view code) {
  g.controls.keys[std::string(code)] = false;
  if (code == "Space") g.controls.firing = false;
}

void onFocusLost(sim::Game& g) {
  for (auto& [code, down] : g.controls.keys) down = false;
  g.controls.firing = false;
}

void onWindowFocusLost(sim::Game& g) {
  onFocusLost(g);
  g.platform->releasePointerLock();
}

void onMouseMove(sim::Game& g, double dx, double dy) {
  if (!inPlay(g) || g.platform->touchFirst()) return;
  if (!g.platform->pointerLocked() && g.input.wasLocked) return;
  const double k = 0.0024 * g.settings.sens / 5;
  turnView(g, dx * k, dy * k);
}

void onMouseDown(sim::Game& g, int button) {
  if (!inPlay(g) || g.platform->touchFirst()) return;
  if (button == 1) g.controls.firing = true;
  if (!g.platform->pointerLocked()) g.platform->requestPointerLock();
}

void onMouseUp(sim::Game& g, int button) {
  if (button == 1) g.controls.firing = false;
}

void onWheel(sim::Game& g, double dy) {
  if (inPlay(g))
    sim::cycleWeapon(g, dy > 0 ? 1 : -1);
  else if (g.menu.open)
    scrollMenu(g, dy * kWheelStepCss);
}

void onPointerWheel(sim::Game& g, double dy, double x, double y) {
  if (reachesPlayArea(g, x, y)) onWheel(g, dy);
}

static std::optional<int> entryAt(const sim::Game& g, double x, double y) {
  if (!g.menu.open || !g.ui.entryAt) return std::nullopt;
  return g.ui.entryAt(g, x, y);
}

// A click or a tap on entry i: clicks are user actions, and no guard holds them back.
static void chooseEntry(sim::Game& g, int i) {
  audio::audio(g);
  g.menu.sel = i;
  activate(g);
}

void onReaderRequest(sim::Game& g, const ReaderRequest& r) {
  const MenuState& m = g.menu;
  if (!m.open || m.screen != r.screen || r.entry < 0 || r.entry >= static_cast<int>(m.cur.items.size())) return;
  if (r.ask == ReaderAsk::choose)
    chooseEntry(g, r.entry);
  else if (r.entry != m.sel)
    selectEntry(g, r.entry);
}

PointerCursor cursorAt(const sim::Game& g, double x, double y) {
  if (!onPlayArea(g, x, y)) return PointerCursor::Arrow;
  return entryAt(g, x, y) ? PointerCursor::Hand : PointerCursor::Crosshair;
}

PointerCursor currentCursor(const sim::Game& g) {
  return g.input.pointerSeen ? cursorAt(g, g.input.pointerX, g.input.pointerY) : PointerCursor::Arrow;
}

void onPointerPlaced(sim::Game& g, double x, double y) {
  g.input.pointerSeen = true;
  g.input.pointerX = x;
  g.input.pointerY = y;
}

void onPointerMove(sim::Game& g, double x, double y) {
  onPointerPlaced(g, x, y);
  const std::optional<int> i = entryAt(g, x, y);
  if (i && *i != g.menu.sel) selectEntry(g, *i);
}

void onPointerButton(sim::Game& g, int button, bool down, double x, double y) {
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

static TouchTarget touchTarget(const sim::Game& g, const sim::ViewportSize& v, double x, double y) {
  if (!g.platform->touchFirst()) return TouchTarget::PlayArea;
  auto within = [&](const TouchButton& b) {
    const double r = b.size / 2, cx = v.width - b.right - r, cy = v.height - b.bottom - r;
    return maths::hypot(x - cx, y - cy) <= r;
  };
  if (within(kFireButton)) return TouchTarget::Fire;
  if (within(kSwapButton)) return TouchTarget::Swap;
  return TouchTarget::PlayArea;
}

void onTouchStart(sim::Game& g, long id, double x, double y) {
  if (!onPlayArea(g, x, y)) return;
  // The menu covers the play area and its controls: a touch there taps an entry or drags.
  if (g.menu.open) {
    if (!g.input.menuTouch) g.input.menuTouch = MenuTouch{id, entryAt(g, x, y), x, y, y};
    return;
  }
  const sim::ViewportSize area = sim::playArea(g);
  switch (touchTarget(g, area, x, y)) {
  case TouchTarget::Fire:
    audio::audio(g);
    g.input.fireTouches.push_back(id);
    g.controls.firing = true;
    return;
  case TouchTarget::Swap: sim::cycleWeapon(g, 1); return;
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
static void dragMenu(sim::Game& g, MenuTouch& t, double x, double y) {
  if (!t.dragging && maths::hypot(x - t.startX, y - t.startY) <= kTapSlop) return;
  t.dragging = true;
  scrollMenu(g, t.lastY - y);
  t.lastY = y;
}

void onTouchMove(sim::Game& g, long id, double x, double y) {
  InputState& in = g.input;
  if (in.menuTouch && in.menuTouch->id == id) {
    if (g.menu.open) dragMenu(g, *in.menuTouch, x, y);
    return;
  }
  if (!inPlay(g)) return;
  if (in.stickId == id) {
    setJoy(g, (x - in.stickOx) / 50, (y - in.stickOy) / 50);
    in.knobX = g.controls.joyX * 35;
    in.knobY = g.controls.joyY * 35;
  } else if (in.lookId == id) {
    sim::Player& p = g.world.player;
    p.yaw -= (x - in.lookPx) * 0.006;
    p.pitch = std::clamp(p.pitch - (y - in.lookPy) * 0.004, -0.6, 0.6);
    in.lookPx = x;
    in.lookPy = y;
  }
}

void onTouchEnd(sim::Game& g, long id, double x, double y) {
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

void onTouchCancel(sim::Game& g, long id) {
  if (g.input.menuTouch && g.input.menuTouch->id == id) {
    g.input.menuTouch.reset();
    return;
  }
  onTouchEnd(g, id, 0, 0);
}

void syncPointerLock(sim::Game& g) {
  const bool locked = g.platform->pointerLocked();
  if (locked == g.input.lockSeen) return;
  g.input.lockSeen = locked;
  if (locked)
    g.input.wasLocked = true;
  else if (g.input.wasLocked)
    pauseOnLostControl(g);
}

// ---- game controllers ---------------------------------------------------------------------

// How far a stick or trigger must go (and come back) before it counts, as a share of its travel.
static constexpr double kLeftDeadZone = 0.2;   // a worn stick at rest must not walk
static constexpr double kRightDeadZone = 0.12; // small: aiming wants the slightest push
static constexpr double kTriggerOn = 0.5, kTriggerOff = 0.3;
static constexpr double kMenuStepOn = 0.6, kMenuStepOff = 0.3; // the left stick in a menu

std::optional<PadButton> padButtonNamed(std::string_view name) { return data::named<PadButton>(kPadButtonNames, name); }
std::optional<PadAxis> padAxisNamed(std::string_view name) { return data::named<PadAxis>(kPadAxisNames, name); }

// A stick's deflection with its dead zone cut away: nothing within dz of the centre, then from
// 0 at the dead zone's edge to the full length at the stick's.
static std::pair<double, double> pastDeadZone(double x, double y, double dz) {
  const double len = maths::hypot(x, y);
  if (len <= dz) return {0, 0};
  const double k = (len - dz) / (1 - dz) / len;
  return {x * k, y * k};
}

static double axis(const sim::Game& g, PadAxis a) { return g.input.padAxes[size_t(a)]; }

// The menu key a pad button stands for, when the menu is open.
static std::string_view menuKeyOf(PadButton b) {
  switch (b) {
  case PadButton::dpup: return "ArrowUp";
  case PadButton::dpdown: return "ArrowDown";
  case PadButton::dpleft: return "ArrowLeft";
  case PadButton::dpright: return "ArrowRight";
  case PadButton::a: return "Enter";
  case PadButton::b: return "Escape";
  case PadButton::start: return "KeyP";
  default: return {};
  }
}

void onPadAdded(sim::Game& g) {
  ++g.input.pads;
  if (g.menu.open) renderMenu(g); // the controls screen lists the pad's buttons
}

void onPadRemoved(sim::Game& g) {
  InputState& in = g.input;
  if (in.pads == 0) return;
  --in.pads;
  // Every pad drives the same controls, so whatever a pad held lets go: the controls themselves
  // are dropped by the pause, or were when the menu opened.
  in.padAxes = {};
  in.padNavHeld = in.triggerHeld = false;
  pauseOnLostControl(g);
  if (g.menu.open) renderMenu(g);
}

void onPadButton(sim::Game& g, PadButton b, bool down) {
  if (!down) return;
  if (g.menu.open) {
    if (const std::string_view code = menuKeyOf(b); !code.empty()) onKeyDown(g, code);
    return;
  }
  if (!inPlay(g)) return;
  if (b == PadButton::leftshoulder) sim::cycleWeapon(g, -1);
  if (b == PadButton::rightshoulder) sim::cycleWeapon(g, 1);
  if (b == PadButton::start) pause(g);
}

// In a menu one push of the left stick is one arrow key, by the way it leans most; it must come
// back near the centre before the next. The stick is followed in play too, so one held while a
// menu opens steps nothing.
static void leftStick(sim::Game& g) {
  InputState& in = g.input;
  const double x = axis(g, PadAxis::leftx), y = axis(g, PadAxis::lefty);
  const bool pushed = maths::hypot(x, y) > (in.padNavHeld ? kMenuStepOff : kMenuStepOn);
  const bool step = pushed && !in.padNavHeld;
  in.padNavHeld = pushed;
  if (g.menu.open) {
    if (step)
      onKeyDown(g,
                std::abs(x) > std::abs(y) ? (x < 0 ? "ArrowLeft" : "ArrowRight") : (y < 0 ? "ArrowUp" : "ArrowDown"));
  } else if (inPlay(g)) {
    const auto [dx, dy] = pastDeadZone(x, y, kLeftDeadZone);
    setJoy(g, dx, dy);
  }
}

static void rightStick(sim::Game& g) {
  if (!inPlay(g)) return;
  const auto [dx, dy] = pastDeadZone(axis(g, PadAxis::rightx), axis(g, PadAxis::righty), kRightDeadZone);
  std::tie(g.controls.lookX, g.controls.lookY) = withinOne(dx, dy);
}

// The right trigger is the primary button: pulled in play it fires, let go anywhere it stops.
static void rightTrigger(sim::Game& g) {
  InputState& in = g.input;
  const bool held = axis(g, PadAxis::righttrigger) > (in.triggerHeld ? kTriggerOff : kTriggerOn);
  if (held == in.triggerHeld) return;
  in.triggerHeld = held;
  if (!held)
    g.controls.firing = false;
  else if (inPlay(g))
    g.controls.firing = true;
}

void onPadAxis(sim::Game& g, PadAxis a, double value) {
  g.input.padAxes[size_t(a)] = value;
  switch (a) {
  case PadAxis::leftx:
  case PadAxis::lefty: leftStick(g); break;
  case PadAxis::rightx:
  case PadAxis::righty: rightStick(g); break;
  case PadAxis::righttrigger: rightTrigger(g); break;
  case PadAxis::lefttrigger: break;
  }
}

void padLook(sim::Game& g, double dt) {
  const sim::ControlState& c = g.controls;
  if (c.lookX == 0 && c.lookY == 0) return;
  const double k = kPadTurnRate * g.settings.sens / 5 * dt;
  turnView(g, c.lookX * k, c.lookY * k);
}

} // namespace ui
