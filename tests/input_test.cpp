/*
 * Drives the ui input handlers (keys, mouse, wheel, touch, pointer buttons and game pads) against
 * a booted game and checks their effect on g.controls, g.input, the player, the menu and the
 * platform's pointer lock. The fixtures build on BootedGame: Playing starts the first level with
 * the lock held, Pointing installs a fake menu layout through the g.ui hooks, and PadPlaying adds
 * a pad to Playing. Most tests call handlers in a set order and check the state after each call,
 * so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/game_fixture.h"
#include "ui/input.h"
#include "ui/states.h"

namespace {

struct Playing : BootedGame {
  Playing() {
    ui::startLevel(g, 0);
    ui::syncPointerLock(g); // the platform granted the lock asked for when play started
  }
  // A code that was never pressed has no map entry, so it counts as not held.
  bool key(const char* code) const {
    auto it = g.controls.keys.find(code);
    return it != g.controls.keys.end() && it->second;
  }
};

TEST(Input, DigitsChooseOnlyOwnedWeaponsAndTheOneInHandChangesNothing) {
  Playing p;
  ui::onKeyDown(p.g, "Digit4"); // the rocket launcher is not owned on the first level
  EXPECT_EQ(p.g.world.player.weapon, 0);
  // switchT stays 0 when a choice is refused; a granted switch sets it to 0.3 s, as checked below.
  EXPECT_EQ(p.g.fx.switchT, 0);
  ui::onKeyDown(p.g, "Digit1"); // already in hand
  EXPECT_EQ(p.g.fx.switchT, 0);
  p.g.world.player.owned[1] = true;
  ui::onKeyDown(p.g, "Digit2");
  EXPECT_EQ(p.g.world.player.weapon, 1);
  EXPECT_DOUBLE_EQ(p.g.fx.switchT, 0.3);
  // Neither Digit9 nor Digit0 changes the weapon in hand.
  ui::onKeyDown(p.g, "Digit9");
  ui::onKeyDown(p.g, "Digit0");
  EXPECT_EQ(p.g.world.player.weapon, 1);
}

TEST(Input, PauseKeysAndTheLockRule) {
  Playing p;
  ASSERT_TRUE(p.platform.locked);
  ui::onKeyDown(p.g, "KeyP");
  EXPECT_EQ(p.g.state, sim::State::Pause);
  EXPECT_TRUE(p.platform.locked) << "pausing with P keeps the lock";
  // Back to play with the lock still held from the fixture.
  ui::startPlay(p.g);
  ui::onKeyDown(p.g, "Escape"); // with the lock held, Escape is the platform's
  EXPECT_EQ(p.g.state, sim::State::Play);
  p.platform.locked = false; // the platform lets go of the pointer
  ui::syncPointerLock(p.g);
  EXPECT_EQ(p.g.state, sim::State::Pause) << "losing the lock in play pauses, once";
  // A second sync with the lock still lost must not pause again or change anything else.
  ui::syncPointerLock(p.g);
  EXPECT_EQ(p.g.state, sim::State::Pause);
  ui::startPlay(p.g);
  p.platform.locked = false; // a lock request the platform refused
  ui::onKeyDown(p.g, "Escape");
  EXPECT_EQ(p.g.state, sim::State::Pause) << "without the lock, Escape pauses";
}

TEST(Input, MouseLookWithSensitivityAndInversionAndNotAfterALostLock) {
  Playing p;
  sim::Player& pl = p.g.world.player;
  // At the default sensitivity one pixel turns 0.0024 rad: 100 px right takes yaw from -pi/2 down
  // by 0.24, and 50 px down tilts pitch by -0.12.
  ui::onMouseMove(p.g, 100, 50);
  EXPECT_NEAR(pl.yaw, -std::numbers::pi / 2 - 0.24, 1e-12);
  EXPECT_NEAR(pl.pitch, -0.12, 1e-12);
  p.g.settings.sens = 10;
  p.g.settings.inv = true;
  // Sensitivity 10 doubles the rate and inversion flips the sign, so 50 px down now adds 50 *
  // 0.0048 = 0.24 to pitch.
  ui::onMouseMove(p.g, 0, 50);
  EXPECT_NEAR(pl.pitch, -0.12 + 0.24, 1e-12);
  // With inversion on, a huge upward move tilts down until pitch stops at -0.6.
  ui::onMouseMove(p.g, 0, -10000);
  EXPECT_DOUBLE_EQ(pl.pitch, -0.6);
  p.platform.locked = false;
  ui::syncPointerLock(p.g); // pauses
  ui::startPlay(p.g);
  p.platform.locked = false; // the new request is not granted (yet)
  // The pause came from a lost lock and the new request is unanswered, so this move must leave yaw
  // alone.
  const double yaw = pl.yaw;
  ui::onMouseMove(p.g, 100, 0);
  EXPECT_EQ(pl.yaw, yaw) << "after a lost lock the mouse waits for the next one";
  ui::onMouseDown(p.g, 3);
  EXPECT_TRUE(p.platform.locked) << "any press asks for the lock";
  EXPECT_FALSE(p.g.controls.firing) << "only the primary button fires";

  BootedGame fresh;            // before the first lock the mouse turns the view anyway
  fresh.platform.touch = true; // (no lock is asked for on touch devices)
  ui::startLevel(fresh.g, 0);
  fresh.platform.touch = false;
  ui::onMouseMove(fresh.g, 10, 0);
  // Yaw starts at -pi/2 on the first level, so any change shows the move was applied.
  EXPECT_NE(fresh.g.world.player.yaw, -std::numbers::pi / 2);
}

TEST(Input, OneFireFlagForAllFireControlsAndFocusLossStopsEverything) {
  Playing p;
  // The mouse button and Space set one shared flag, so releasing either one clears it.
  ui::onMouseDown(p.g, 1);
  ui::onKeyDown(p.g, "Space");
  ui::onKeyUp(p.g, "Space");
  EXPECT_FALSE(p.g.controls.firing) << "releasing Space stops fire while the button is held";
  ui::onKeyDown(p.g, "KeyW");
  ui::onMouseDown(p.g, 1);
  // Losing focus clears every held key and the fire flag, so nothing stays pressed while the
  // window is away.
  ui::onFocusLost(p.g);
  EXPECT_FALSE(p.key("KeyW"));
  EXPECT_FALSE(p.g.controls.firing);
}

TEST(Input, WithTheMenuOpenKeysDoNotReachTheControlsButReleasesDo) {
  Playing p;
  ui::onKeyDown(p.g, "KeyD");
  // D is held when the menu opens: W pressed in the menu is dropped, but the release of D still
  // clears it, so it is not stuck on return.
  ui::pause(p.g);
  ui::onKeyDown(p.g, "KeyW");
  EXPECT_FALSE(p.key("KeyW"));
  ui::onKeyUp(p.g, "KeyD");
  EXPECT_FALSE(p.key("KeyD"));
}

TEST(Input, WheelStepsThroughOwnedWeapons) {
  Playing p;
  p.g.world.player.owned = {true, true, false, true, false, false, false};
  // With slots 0, 1 and 3 owned, a positive delta goes from 0 to 1 and a zero delta goes back to
  // 0.
  ui::onWheel(p.g, 1);
  EXPECT_EQ(p.g.world.player.weapon, 1);
  ui::onWheel(p.g, 0); // a zero delta steps backwards
  EXPECT_EQ(p.g.world.player.weapon, 0);
}

TEST(Input, TouchStickLookAndButtons) {
  BootedGame b;
  b.platform.touch = true;
  // The play area is 1000 by 600, so x below 500 is its left half.
  b.setPlayArea(1000, 600);
  ui::startLevel(b.g, 0);
  sim::Game& g = b.g;
  ui::onTouchStart(g, 1, 100, 400); // left half: the stick
  // A 100 px drag right gives joyX 1, but the knob is drawn only 35 px right.
  ui::onTouchMove(g, 1, 200, 400);
  EXPECT_DOUBLE_EQ(g.controls.joyX, 1);
  EXPECT_DOUBLE_EQ(g.controls.joyY, 0);
  EXPECT_DOUBLE_EQ(g.input.knobX, 35);
  // An offset of (30, 40) from the start, 50 px long, gives (0.6, 0.8), the same length 1 that the
  // 100 px drag gave.
  ui::onTouchMove(g, 1, 130, 440);
  EXPECT_DOUBLE_EQ(g.controls.joyX, 0.6);
  EXPECT_DOUBLE_EQ(g.controls.joyY, 0.8);
  ui::onTouchStart(g, 2, 200, 300); // left half with the stick taken: the look touch
  EXPECT_EQ(g.input.lookId, 2);
  const double yaw = g.world.player.yaw;
  ui::onTouchStart(g, 3, 700, 300); // a third finger does nothing
  ui::onTouchMove(g, 3, 800, 300);
  EXPECT_EQ(g.world.player.yaw, yaw);
  // The look touch turns 0.006 rad per pixel, so 10 px right lowers yaw by 0.06.
  ui::onTouchMove(g, 2, 210, 300);
  EXPECT_NEAR(g.world.player.yaw, yaw - 0.06, 1e-12);
  // Ending the stick touch zeroes its control and recentres the knob, wherever the finger ended.
  ui::onTouchEnd(g, 1, 0, 0);
  EXPECT_EQ(g.controls.joyX, 0);
  EXPECT_EQ(g.input.knobX, 0);
  // the fire button: 84 px round, 20 px from the right and 26 from the bottom
  ui::onTouchStart(g, 4, 1000 - 20 - 42, 600 - 26 - 42);
  // The touch lands on the button's centre, 42 px in from its right and bottom edges, and firing
  // starts at once.
  EXPECT_TRUE(g.controls.firing);
  EXPECT_FALSE(g.input.stickId) << "a touch on a button never becomes the stick";
  ui::onTouchEnd(g, 4, 10, 10); // cancelled, wherever it ends
  EXPECT_FALSE(g.controls.firing);
  g.world.player.owned[1] = true;
  // A touch on the swap button's centre steps to the next owned weapon, here the second.
  ui::onTouchStart(g, 5, 1000 - 34 - 28, 600 - 124 - 28); // the swap button
  EXPECT_EQ(g.world.player.weapon, 1);
}

// The HUD bar takes the window's last 100 px: what starts there belongs to no control of the
// play area, unless the pointer is held, which has no place of its own.
TEST(Input, TouchesPressesAndTheWheelOnTheHudBarDoNothing) {
  struct Touch {
    const char* what;
    double x, y;
    bool stick, look;
  };
  // With the bar starting at y = 500, a start at 499 still becomes the stick, while one at 550
  // neither moves nor turns anything.
  const Touch touches[] = {
      {"on the bar's left half", 100, 550, false, false},
      {"on the bar's right half", 800, 550, false, false},
      {"on the play area's left, just above the bar", 100, 499, true, false},
      {"on the play area's right", 800, 300, false, true},
  };
  for (const Touch& c : touches) {
    BootedGame b;
    b.platform.touch = true;
    b.setPlayArea(1000, 500); // the HUD bar from y = 500
    ui::startLevel(b.g, 0);
    const double yaw = b.g.world.player.yaw;
    ui::onTouchStart(b.g, 1, c.x, c.y);
    // A move of (+50, -20) is enough to move the stick or turn the view if the touch was taken.
    ui::onTouchMove(b.g, 1, c.x + 50, c.y - 20);
    EXPECT_EQ(b.g.controls.joyX != 0 || b.g.controls.joyY != 0, c.stick) << c.what;
    EXPECT_EQ(b.g.world.player.yaw != yaw, c.look) << c.what;
  }

  struct Press {
    const char* what;
    double x, y;
    bool held, reaches;
  };
  const Press presses[] = {
      {"on the bar", 500, 550, false, false},
      {"on the play area", 500, 300, false, true},
      {"on the bar with the pointer held", 500, 550, true, true},
  };
  for (const Press& c : presses) {
    Playing p;
    p.setPlayArea(1000, 500); // the HUD bar from y = 500
    p.g.world.player.owned[1] = true;
    // Setting locked directly decides whether the pointer counts as held; a press on the bar only
    // counts when it is held.
    p.platform.locked = c.held;
    ui::onPointerButton(p.g, 1, true, c.x, c.y);
    EXPECT_EQ(p.g.controls.firing, c.reaches) << c.what;
    EXPECT_EQ(p.platform.locked, c.reaches) << c.what << ": a press on the play area asks for the lock";
    // Every case releases on the bar, which shows a release is not filtered by where it happens.
    ui::onPointerButton(p.g, 1, false, 500, 550);
    EXPECT_FALSE(p.g.controls.firing) << c.what << ": released anywhere, fire stops";
    // The lock is reset because the press may have requested it, so the wheel sees the same
    // holding the press did.
    p.platform.locked = c.held;
    // With the second weapon owned, a wheel step that gets through moves the weapon from 0 to 1.
    ui::onPointerWheel(p.g, 1, c.x, c.y);
    EXPECT_EQ(p.g.world.player.weapon, c.reaches ? 1 : 0) << c.what;
  }
}

} // namespace

namespace {

// A menu laid out as a column of 40 px entries from y = 100, x 500 to 900, over a play area that
// the HUD bar ends at y = 750; its content overflows by 250 px.
struct Pointing : BootedGame {
  Pointing() {
    setPlayArea(1400, 750);
    // Maps a point to its entry from its 40 px row, or to none outside the column or below the
    // last entry; y = 200 gives floor(100 / 40) = 2.
    g.ui.entryAt = [](const sim::Game& g, double x, double y) -> std::optional<int> {
      const int i = static_cast<int>(std::floor((y - 100) / 40));
      if (x < 500 || x >= 900 || y < 100 || i >= static_cast<int>(g.menu.view.items.size())) return std::nullopt;
      return i;
    };
    // Reports 250 as the overflow that scrolling stops at, as the wheel and drag tests show, along
    // with each entry's top and bottom.
    g.ui.menuExtent = [](const sim::Game& g) {
      ui::MenuExtent e{0, 750, 250, {}};
      for (size_t i = 0; i < g.menu.view.items.size(); ++i) e.entries.emplace_back(100 + 40.0 * i, 140 + 40.0 * i);
      return e;
    };
  }
  // The middle of row i: row 0 spans 100 to 140, so 120.
  static double rowY(int i) { return 120 + 40 * i; }
  // Counts the queued sound requests with this name, to check how many a step played.
  int sounds(const char* name) const {
    int n = 0;
    for (const audio::SoundRequest& s : g.sounds) n += s.name == name;
    return n;
  }
};

TEST(MenuPointer, HoverSelectsOnceWithOneSound) {
  Pointing p;
  // Moving onto row 2 selects it and plays one mmove.
  ui::onPointerMove(p.g, 700, Pointing::rowY(2));
  EXPECT_EQ(p.g.menu.sel, 2);
  EXPECT_EQ(p.g.menu.view.sel, 2) << "the menu is shown afresh";
  EXPECT_EQ(p.sounds("mmove"), 1);
  ui::onPointerMove(p.g, 720, Pointing::rowY(2) + 5);
  ui::onPointerMove(p.g, 200, Pointing::rowY(2)); // off the entries
  EXPECT_EQ(p.sounds("mmove"), 1) << "staying on it, or leaving it, plays nothing more";
  EXPECT_EQ(p.g.menu.sel, 2);
  EXPECT_EQ(p.g.actx, nullptr) << "pointing is no user action for sound";
}

TEST(MenuPointer, AClickChoosesTheEntryUnderIt) {
  Pointing p;
  sim::Game& g = p.g;
  // "Opciones" on the first start's title: Nueva partida, Opciones, Controles.
  ui::onPointerButton(g, 1, true, 600, Pointing::rowY(1));
  EXPECT_EQ(g.menu.screen, ui::Screen::main) << "a press alone chooses nothing";
  ui::onPointerButton(g, 1, false, 600, Pointing::rowY(1));
  EXPECT_EQ(g.menu.screen, ui::Screen::options);
  EXPECT_NE(g.actx, nullptr) << "a click opens the sound output";
  EXPECT_EQ(p.sounds("msel"), 1);
  // "Volver" at once: clicks know no 300 ms guard.
  ui::onPointerButton(g, 1, true, 600, Pointing::rowY(3));
  ui::onPointerButton(g, 1, false, 600, Pointing::rowY(3));
  EXPECT_EQ(g.menu.screen, ui::Screen::main);

  // Each miss leaves the title shown: a click only counts when the primary button is pressed and
  // released on the same entry.
  const struct {
    const char* what;
    int button;
    double pressY, releaseY;
  } misses[] = {
      {"pressed on one entry, released on another", 1, Pointing::rowY(0), Pointing::rowY(1)},
      {"released off the entries", 1, Pointing::rowY(0), 20},
      {"the secondary button", 3, Pointing::rowY(0), Pointing::rowY(0)},
  };
  for (const auto& m : misses) {
    ui::onPointerButton(g, m.button, true, 600, m.pressY);
    ui::onPointerButton(g, m.button, false, 600, m.releaseY);
    EXPECT_EQ(g.state, sim::State::Menu) << m.what;
    EXPECT_EQ(g.menu.screen, ui::Screen::main) << m.what;
  }
}

TEST(MenuPointer, ATapChoosesACancelledTouchDoesNot) {
  Pointing p;
  sim::Game& g = p.g;
  p.platform.touch = true;
  // A cancelled touch never counts as a tap, even on an entry.
  ui::onTouchStart(g, 7, 600, Pointing::rowY(0));
  ui::onTouchCancel(g, 7);
  EXPECT_EQ(g.state, sim::State::Menu);
  ui::onTouchStart(g, 8, 600, Pointing::rowY(0));
  // The end is 10 px right of and 3 px below the start, within the slop, so it is a tap on entry
  // 0.
  ui::onTouchEnd(g, 8, 610, Pointing::rowY(0) + 3);
  EXPECT_EQ(g.state, sim::State::Play) << "\"Nueva partida\" tapped";
  EXPECT_NE(g.actx, nullptr);

  // Over a menu, the fire button's place is the menu's: a touch there fires nothing.
  ui::pause(g);
  // A touch here would fire in play, but with the pause menu open it goes to the menu.
  ui::onTouchStart(g, 9, 1400 - 62, 800 - 68);
  EXPECT_FALSE(g.controls.firing);
}

TEST(MenuPointer, TheWheelScrollsATallMenuAndStepsWeaponsInPlay) {
  Pointing p;
  struct Step {
    const char* what;
    double dy, y; // the pointer's height
    double scroll;
  };
  // One step down scrolls 100 px; three more would reach 400 but stop at the 250 px overflow; one
  // up gives 150; a step at y = 760, below 750, leaves the scroll alone.
  const Step steps[] = {
      {"a step down scrolls as far as a browser's", 1, 400, 100},
      {"three more, no further than the overflow", 3, 400, 250},
      {"one up", -1, 400, 150},
      {"over the HUD bar nothing scrolls", 1, 760, 150},
  };
  for (const Step& s : steps) {
    ui::onPointerWheel(p.g, s.dy, 700, s.y);
    EXPECT_DOUBLE_EQ(p.g.menu.scroll, s.scroll) << s.what;
  }
  // Level 1 is started so the wheel is tried outside a menu.
  ui::startLevel(p.g, 1);
  ui::onWheel(p.g, 1);
  EXPECT_EQ(p.g.menu.scroll, 0) << "in play the wheel scrolls nothing";
  EXPECT_EQ(p.g.world.player.weapon, 0) << "from the shotgun round to the pistol";
}

TEST(MenuPointer, ATouchTapsWithinItsSlopAndDragsTheMenuBeyondIt) {
  using Offsets = std::vector<std::pair<double, double>>;
  struct Case {
    const char* what;
    double x, y;  // where it goes down
    Offsets path; // where it moves to, from there; it ends at the last
    bool chooses;
    double scroll;
  };
  const double first = Pointing::rowY(0);
  // Wobbles of about 9 and 11 px still tap, but a 20 px move starts a drag. The scroll then
  // follows the whole distance from the start, so a drag to -90 scrolls 90, not 70. A drag that
  // starts off the entries still scrolls, while one that starts on the bar scrolls nothing.
  const Case cases[] = {
      {"a tap", 600, first, {{0, 0}}, true, 0},
      {"a tap that wobbles within the slop", 600, first, {{8, 5}, {-6, 9}}, true, 0},
      {"a drag up scrolls with the finger", 600, first, {{0, -20}, {0, -90}}, false, 90},
      {"a drag past the end stops there", 600, first, {{0, -200}, {0, -400}}, false, 250},
      {"a drag down at the top", 600, first, {{0, 30}}, false, 0},
      {"a sideways swipe", 600, first, {{40, 0}}, false, 0},
      {"a drag off the entries", 200, 400, {{0, -50}}, false, 50},
      {"a drag from the HUD bar", 600, 770, {{0, -300}}, false, 0},
  };
  for (const Case& c : cases) {
    Pointing p;
    sim::Game& g = p.g;
    p.platform.touch = true;
    ui::onTouchStart(g, 3, c.x, c.y);
    for (const auto& [dx, dy] : c.path) ui::onTouchMove(g, 3, c.x + dx, c.y + dy);
    // The end is reported at the path's last point, which for a plain tap is the start.
    ui::onTouchEnd(g, 3, c.x + c.path.back().first, c.y + c.path.back().second);
    EXPECT_EQ(g.state, c.chooses ? sim::State::Play : sim::State::Menu) << c.what;
    if (!c.chooses) {
      EXPECT_DOUBLE_EQ(g.menu.scroll, c.scroll) << c.what;
    }
    EXPECT_EQ(g.menu.sel, 0) << c.what << ": a drag selects nothing";
  }
  // A flick with no move between: it ends where it ends, and scrolls as far.
  Pointing flick;
  ui::onTouchStart(flick.g, 4, 600, first);
  ui::onTouchEnd(flick.g, 4, 600, first - 60);
  EXPECT_EQ(flick.g.state, sim::State::Menu);
  // An end 60 px above the start, with no move in between, scrolls the menu 60.
  EXPECT_DOUBLE_EQ(flick.g.menu.scroll, 60);
}

} // namespace

namespace {

// A game controller plugged in during play on the first level.
struct PadPlaying : Playing {
  // Adds a pad to the level already in play.
  PadPlaying() { ui::onPadAdded(g); }
  void axis(ui::PadAxis a, double v) { ui::onPadAxis(g, a, v); }
  // Sets the given x axis, then the axis right after it in the enum as the stick's y.
  void stick(ui::PadAxis x, double vx, double vy) {
    axis(x, vx);
    axis(ui::PadAxis(size_t(x) + 1), vy);
  }
  // A press and its release in one go.
  void press(ui::PadButton b) {
    ui::onPadButton(g, b, true);
    ui::onPadButton(g, b, false);
  }
};

TEST(Pad, TheLeftStickSetsTheTouchSticksControlPastItsDeadZone) {
  const struct {
    const char* what;
    double x, y, joyX, joyY;
  } cases[] = {
      {"at rest", 0, 0, 0, 0},
      {"inside the dead zone", 0.15, -0.1, 0, 0},
      {"full right", 1, 0, 1, 0},
      {"full forward", 0, -1, 0, -1},
      {"half way from the dead zone's edge", 0.36, -0.48, 0.3, -0.4},
      {"a square gate's corner, held to length 1", -1, 1, -std::sqrt(0.5), std::sqrt(0.5)},
  };
  // The dead zone is 0.2 and the output is rescaled from its edge: (0.15, -0.1) is 0.18 long and
  // gives nothing, while (0.36, -0.48) is 0.6 long and becomes 0.5 long, (0.3, -0.4). The corner
  // (-1, 1) is cut back to length 1.
  PadPlaying p;
  for (const auto& c : cases) {
    p.stick(ui::PadAxis::leftx, c.x, c.y);
    EXPECT_NEAR(p.g.controls.joyX, c.joyX, 1e-12) << c.what;
    EXPECT_NEAR(p.g.controls.joyY, c.joyY, 1e-12) << c.what;
  }
  ui::pause(p.g);
  p.stick(ui::PadAxis::leftx, 1, 0);
  EXPECT_EQ(p.g.controls.joyX, 0) << "a menu's stick walks nobody";
}

TEST(Pad, TheRightStickTurnsAtARatePerSecondScaledAsTheMouseIs) {
  const double dt = 0.1;
  const struct {
    const char* what;
    int sens;
    bool inv;
    double x, y, yaw, pitch; // the turn over dt
  } cases[] = {
      {"full right at sensitivity 5", 5, false, 1, 0, -ui::kPadTurnRate * dt, 0},
      {"full right at 10", 10, false, 1, 0, -2 * ui::kPadTurnRate * dt, 0},
      {"full left at 1", 1, false, -1, 0, ui::kPadTurnRate / 5 * dt, 0},
      {"up looks up", 5, false, 0, -1, 0, ui::kPadTurnRate * dt},
      {"up looks down, inverted", 5, true, 0, -1, 0, -ui::kPadTurnRate * dt},
      {"inside the dead zone", 10, false, 0.1, 0.05, 0, 0},
  };
  for (const auto& c : cases) {
    PadPlaying p;
    p.g.settings.sens = c.sens;
    p.g.settings.inv = c.inv;
    p.stick(ui::PadAxis::rightx, c.x, c.y);
    // The player is copied before the turn so that each case checks only the change over dt.
    const sim::Player before = p.g.world.player;
    ui::padLook(p.g, dt);
    EXPECT_NEAR(p.g.world.player.yaw - before.yaw, c.yaw, 1e-12) << c.what;
    EXPECT_NEAR(p.g.world.player.pitch - before.pitch, c.pitch, 1e-12) << c.what;
  }
  PadPlaying p;
  p.stick(ui::PadAxis::rightx, 0.7, 0.2);
  sim::Player& pl = p.g.world.player;
  // Two 0.05 s steps must turn as far as one 0.1 s step, so the turn is linear in dt.
  ui::padLook(p.g, 0.05);
  ui::padLook(p.g, 0.05);
  const double yawInTwo = pl.yaw, pitchInTwo = pl.pitch;
  // The first run started from -pi/2 but this one starts from 0, hence the shift in the yaw
  // comparison below.
  pl.yaw = pl.pitch = 0;
  p.stick(ui::PadAxis::rightx, 0.7, 0.2);
  ui::padLook(p.g, 0.1);
  EXPECT_NEAR(pl.yaw, yawInTwo - (-std::numbers::pi / 2), 1e-12) << "two short steps turn as far as one long one";
  EXPECT_NEAR(pl.pitch, pitchInTwo, 1e-12);
  p.stick(ui::PadAxis::rightx, 0, -1);
  // Full up for 10 s would turn far past the limit, so pitch stops at 0.6, the mirror of the
  // mouse's -0.6.
  ui::padLook(p.g, 10);
  EXPECT_DOUBLE_EQ(pl.pitch, 0.6) << "held within the view's tilt";
}

TEST(Pad, TheRightTriggerIsTheFireButtonWithHysteresis) {
  PadPlaying p;
  const struct {
    double value;
    bool firing;
  } pulls[] = {{0.4, false}, {0.6, true}, {0.4, true}, {0.2, false}, {0.55, true}, {1, true}};
  // Firing starts only above a threshold between 0.4 and 0.6, and stops only below one between 0.2
  // and 0.4, so 0.4 after 0.6 keeps firing.
  for (const auto& s : pulls) {
    p.axis(ui::PadAxis::righttrigger, s.value);
    EXPECT_EQ(p.g.controls.firing, s.firing) << s.value;
  }
  p.axis(ui::PadAxis::lefttrigger, 1);
  // Releasing Space clears the shared flag, and a trigger that is still pulled does not set it
  // again.
  ui::onKeyUp(p.g, "Space");
  p.axis(ui::PadAxis::righttrigger, 0.9);
  EXPECT_FALSE(p.g.controls.firing) << "one flag for every fire control: held on, the trigger fires no more";
  // The trigger is let go first, so the pull after the pause is a fresh one.
  p.axis(ui::PadAxis::righttrigger, 0);
  ui::pause(p.g);
  p.axis(ui::PadAxis::righttrigger, 1);
  EXPECT_FALSE(p.g.controls.firing) << "a menu's trigger fires nothing";
}

TEST(Pad, ShouldersStepThroughTheWeaponsAndStartPausesAndResumesAsP) {
  PadPlaying p;
  p.g.world.player.owned = {true, true, false, true, false, false, false};
  const struct {
    ui::PadButton button;
    int weapon;
  } steps[] = {{ui::PadButton::rightshoulder, 1},
               {ui::PadButton::rightshoulder, 3},
               {ui::PadButton::rightshoulder, 0},
               {ui::PadButton::leftshoulder, 3},
               {ui::PadButton::a, 3},
               {ui::PadButton::dpup, 3}};
  // With slots 0, 1 and 3 owned, the right shoulder goes 0, 1, 3 and wraps to 0, the left steps
  // back from 0 to 3, and A and the d-pad's up change no weapon in play.
  for (const auto& s : steps) {
    p.press(s.button);
    EXPECT_EQ(p.g.world.player.weapon, s.weapon) << ui::kPadButtonNames[size_t(s.button)];
  }
  p.press(ui::PadButton::start);
  EXPECT_EQ(p.g.state, sim::State::Pause);
  EXPECT_TRUE(p.platform.locked) << "pausing with Start keeps the lock, as P does";
  // clockMs is the platform clock: 299 ms after the pause the guard still drops Start, and at 300
  // ms Start gets through.
  p.platform.clockMs += 299;
  p.press(ui::PadButton::start);
  EXPECT_EQ(p.g.state, sim::State::Pause) << "the key guard holds Start too";
  p.platform.clockMs += 1;
  p.press(ui::PadButton::start);
  EXPECT_EQ(p.g.state, sim::State::Play);
}

TEST(Pad, InMenusTheDpadAndTheLeftStickAreTheArrowsAIsEnterAndBEscape) {
  BootedGame b; // the title: Nueva partida, Opciones, Controles
  sim::Game& g = b.g;
  ui::onPadAdded(g);
  b.platform.clockMs = 1000; // past the key guard
  const auto press = [&](ui::PadButton button) {
    ui::onPadButton(g, button, true);
    ui::onPadButton(g, button, false);
  };
  const auto lean = [&](double x, double y) {
    ui::onPadAxis(g, ui::PadAxis::leftx, x);
    ui::onPadAxis(g, ui::PadAxis::lefty, y);
  };
  // On the title, down moves the selection from 0 to 1, and two ups go to 0 and then wrap to 2,
  // Controles.
  press(ui::PadButton::dpdown);
  EXPECT_EQ(g.menu.sel, 1);
  press(ui::PadButton::dpup);
  press(ui::PadButton::dpup);
  EXPECT_EQ(g.menu.sel, 2) << "up from the first wraps to the last";
  press(ui::PadButton::a);
  EXPECT_EQ(g.menu.screen, ui::Screen::controls);
  press(ui::PadButton::b);
  EXPECT_EQ(g.menu.screen, ui::Screen::main);
  EXPECT_NE(g.actx, nullptr) << "a pad's press is a user action for sound";

  const struct {
    const char* what;
    double x, y;
    int sel;
  } pushes[] = {
      {"pushed down: one step", 0.1, 0.8, 1},       {"held there: no more", 0.2, 1, 1},
      {"half way back: still held", 0, 0.4, 1},     {"let back near the centre", 0, 0.2, 1},
      {"pushed up again: one step", -0.1, -0.7, 0}, {"back", 0, 0, 0},
      {"too little to step", 0.3, 0.4, 0},
  };
  // A push as far as (0.1, 0.8) steps once and then holds until the stick comes back under a lower
  // threshold; 0.4 is still held, 0.2 lets go, and (0.3, 0.4) is too little to step.
  for (const auto& s : pushes) {
    lean(s.x, s.y);
    EXPECT_EQ(g.menu.sel, s.sel) << s.what;
  }
  press(ui::PadButton::dpdown);
  press(ui::PadButton::a); // Opciones: Volumen 80%
  // A lean of -0.9 across with 0.2 down acts as the left arrow and lowers the volume by one 0.1
  // step.
  lean(-0.9, 0.2);
  EXPECT_EQ(g.settings.vol, 0.7) << "leaning left is the left arrow";
  // The stick is let back first, so the d-pad right that follows is the only step.
  lean(0, 0);
  press(ui::PadButton::dpright);
  EXPECT_EQ(g.settings.vol, 0.8);
  press(ui::PadButton::start);
  EXPECT_EQ(g.menu.screen, ui::Screen::main) << "Start leaves options as P does";

  ui::startLevel(g, 0);
  lean(0, 1); // held while the pause screen opens
  // 1000 ms later, clear of the guard, so Start pauses.
  b.platform.clockMs += 1000;
  press(ui::PadButton::start);
  ASSERT_EQ(g.state, sim::State::Pause);
  lean(0, 0.9);
  EXPECT_EQ(g.menu.sel, 0) << "a stick held from play steps nothing";
}

TEST(Pad, PluggingInChangesNothingAndPullingOutPausesPlay) {
  Playing p;
  sim::Game& g = p.g;
  // Adding a pad leaves play, the held keys and the view as they were, and counts one pad.
  ui::onKeyDown(g, "KeyW");
  const sim::Player before = g.world.player;
  ui::onPadAdded(g);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_TRUE(p.key("KeyW"));
  EXPECT_EQ(g.world.player.yaw, before.yaw);
  EXPECT_EQ(g.input.pads, 1);

  // The pad is removed while its trigger and right stick are held, so both must be cleared when it
  // goes.
  ui::onPadAxis(g, ui::PadAxis::righttrigger, 1);
  ui::onPadAxis(g, ui::PadAxis::rightx, 1);
  ui::onPadRemoved(g);
  EXPECT_EQ(g.state, sim::State::Pause) << "as a lost pointer lock does";
  EXPECT_FALSE(g.controls.firing);
  EXPECT_EQ(g.controls.lookX, 0);
  EXPECT_EQ(g.input.pads, 0);

  // A selection set in the pause menu shows whether the pad coming and going touches it.
  g.menu.sel = 2;
  ui::onPadAdded(g);
  ui::onPadRemoved(g);
  EXPECT_EQ(g.state, sim::State::Pause) << "in a menu, nothing but the pad's count changes";
  EXPECT_EQ(g.menu.screen, ui::Screen::pause);
  EXPECT_EQ(g.menu.sel, 2);
  ui::resume(g);
  ui::onPadRemoved(g);
  EXPECT_EQ(g.state, sim::State::Play) << "no pad was there to pull out";

  // The trigger was left at 1 when the pad was pulled, yet a pull on the new pad fires at once.
  ui::onPadAdded(g);
  ui::onPadAxis(g, ui::PadAxis::righttrigger, 1);
  EXPECT_TRUE(g.controls.firing) << "the trigger held when its pad went counts afresh";
}

} // namespace
