// Input: turns the platform's events (already in the game's own key codes, window points and
// game-controller names) into the control state, mouse, touch and stick look, weapon choice and
// pausing. Platform-free: the host and the probe translate their events and call these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/accessible_menu.h"

namespace sim {
struct Game;
}

namespace ui {

// A touch button of a touch-first device: a circle placed from the play area's bottom right
// corner, its size taking in its border, as a button's box does (CSS px). Input hit-tests these
// and ui/draw paints them.
struct TouchButton {
  std::string_view label;
  double size, right, bottom;
};
inline constexpr TouchButton kFireButton{"Fuego", 84, 20, 26};
inline constexpr TouchButton kSwapButton{"Arma", 56, 34, 124};

// A game controller's buttons and axes, in the order and with the names SDL's game-controller
// mappings give them (the names are the probe's too).
// clang-format off
enum class PadButton : uint8_t {
  a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder,
  dpup, dpdown, dpleft, dpright
};
inline constexpr std::string_view kPadButtonNames[] = {
  "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
  "dpup", "dpdown", "dpleft", "dpright"};
// clang-format on
static_assert(std::size(kPadButtonNames) == size_t(PadButton::dpright) + 1);

// Sticks −1 … 1 (x to the right, y down), triggers 0 … 1.
enum class PadAxis : uint8_t { leftx, lefty, rightx, righty, lefttrigger, righttrigger };
inline constexpr std::string_view kPadAxisNames[] = {"leftx",  "lefty",       "rightx",
                                                     "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(kPadAxisNames) == size_t(PadAxis::righttrigger) + 1);

std::optional<PadButton> padButtonNamed(std::string_view name);
std::optional<PadAxis> padAxisNamed(std::string_view name);

// The right stick's turn at full deflection, rad/s at sensitivity 5; it scales with the
// sensitivity as the mouse does (1 … 10: 0.56 … 5.6 rad/s).
inline constexpr double kPadTurnRate = 2.8;

// A touch on the menu: a tap on the entry it went down on, or, once it has moved further than a
// tap may, a drag that scrolls the menu and chooses nothing.
struct MenuTouch {
  long id;
  std::optional<int> entry; // the entry it went down on, if any
  double startX = 0, startY = 0;
  double lastY = 0; // where the drag last scrolled from
  bool dragging = false;
};

// What this module remembers between events.
struct InputState {
  bool wasLocked = false; // the pointer lock has been held at least once
  bool lockSeen = false;  // the lock as last reported to the lock rule
  std::optional<long> stickId, lookId;
  double stickOx = 0, stickOy = 0;    // where the stick touch went down
  double lookPx = 0, lookPy = 0;      // the look touch's last point
  double knobX = 0, knobY = 0;        // the stick knob's translation, px
  std::vector<long> fireTouches;      // touches that went down on the fire button
  std::optional<int> pressedEntry;    // the menu entry the primary button went down on
  std::optional<MenuTouch> menuTouch; // a touch that went down on a menu entry
  // Game controllers: every one drives the same controls.
  int pads = 0;                      // connected
  std::array<double, 6> padAxes{};   // each axis as last reported, by PadAxis
  bool triggerHeld = false;          // the right trigger is past its threshold
  bool padNavHeld = false;           // the left stick is pushed past its menu step, not yet let back
  bool pointerSeen = false;          // the pointer has been at a window point
  double pointerX = 0, pointerY = 0; // where it was last, window px
};

// The mouse cursor the window shows while the pointer is free: the crosshair over the play area
// (the menu over it included), the hand over a menu entry, the arrow elsewhere (the HUD bar).
enum class PointerCursor : uint8_t { Arrow, Crosshair, Hand };
inline constexpr std::string_view kPointerCursorNames[] = {"arrow", "crosshair", "hand"};
static_assert(std::size(kPointerCursorNames) == size_t(PointerCursor::Hand) + 1);
PointerCursor cursorAt(const sim::Game& g, double x, double y);
// The cursor for where the pointer was last (the arrow before it has been anywhere).
PointerCursor currentCursor(const sim::Game& g);

void onKeyDown(sim::Game& g, std::string_view code);
// A key press as the window delivers it. With the pointer held, Escape only gives the pointer
// back and never reaches the game, as a browser does; the lock rule then sees the loss.
void onWindowKeyDown(sim::Game& g, std::string_view code);
void onKeyUp(sim::Game& g, std::string_view code);
void onFocusLost(sim::Game& g);
// The window lost focus: held controls drop and the desktop takes the pointer back.
void onWindowFocusLost(sim::Game& g);
// Relative motion in pixels.
void onMouseMove(sim::Game& g, double dx, double dy);
// button 1 primary, 2 middle, 3 secondary; pressed on the play area.
void onMouseDown(sim::Game& g, int button);
void onMouseUp(sim::Game& g, int button);
// One wheel step on the play area (dy > 0 turned down): in play it steps through the weapons,
// over a tall menu it scrolls it.
void onWheel(sim::Game& g, double dy);
// The wheel with the pointer at window point (x, y), as the window reports it: only over the
// play area (or with the pointer held, which has no place of its own) is it onWheel.
void onPointerWheel(sim::Game& g, double dy, double x, double y);
// The pointer, not held by the lock, is at window point (x, y): over a menu entry that is not
// selected, it selects it with a sound.
void onPointerMove(sim::Game& g, double x, double y);
// The pointer stands at window point (x, y) without having moved: the window moved or changed size
// under it. Its place counts for the cursor; it hovers no entry.
void onPointerPlaced(sim::Game& g, double x, double y);
// A mouse button at window point (x, y), as the window reports it. In play it is the fire
// control (onMouseDown/Up), pressed only on the play area or with the pointer held; over a menu
// a primary press and release on one entry chooses it.
void onPointerButton(sim::Game& g, int button, bool down, double x, double y);
// Touches at window points (logical pixels). A touch belongs to the play area it went down on:
// one that starts on the HUD bar moves nothing, looks nowhere and taps no entry.
void onTouchStart(sim::Game& g, long id, double x, double y);
void onTouchMove(sim::Game& g, long id, double x, double y);
void onTouchEnd(sim::Game& g, long id, double x, double y);
// The platform took a touch back: it lets go of what it held and taps nothing.
void onTouchCancel(sim::Game& g, long id);
// A screen reader's request, applied at the start of a frame: selecting an entry moves the
// selection there as the pointer does, choosing one is a click on it. A request made on a screen
// that has gone since, or for an entry it does not have, does nothing.
void onReaderRequest(sim::Game& g, const ReaderRequest& r);
// Applies the lock rule when the platform's pointer lock differs from what was last seen.
void syncPointerLock(sim::Game& g);

// A game controller was connected. Nothing changes but the controls screen, which lists it.
void onPadAdded(sim::Game& g);
// A game controller went away: what it held lets go and, as a lost pointer lock does, play pauses.
void onPadRemoved(sim::Game& g);
// In play the shoulders step through the weapons as the wheel does and Start pauses; with the
// menu open the D-pad, A, B and Start are its arrow keys, Enter, Escape and P.
void onPadButton(sim::Game& g, PadButton b, bool down);
// The left stick walks as the touch stick does, the right stick turns the view (padLook), the
// right trigger fires; with the menu open the left stick steps through it, one step a push.
void onPadAxis(sim::Game& g, PadAxis a, double value);
// The frame step's turn by the right stick over dt seconds, in play.
void padLook(sim::Game& g, double dt);

} // namespace ui
