// The executable's event translation, fed by SDL itself: virtual joysticks are plugged in, pressed
// and pulled out, SDL's game-controller layer maps them (its own mapping for a virtual pad, a
// gamecontrollerdb.txt in the per-user folder for a plain joystick), and the real handler hands
// the result to the rules. SDL's dummy video driver; the per-user folder is an empty one for
// the test (tests::UserFolder).
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/events.h"
#include "host/sdl_platform.h"
#include "sim/game.h"
#include "system.h"
#include "temp_dir.h"
#include "ui/input.h"
#include "ui/states.h"

namespace {

// SDL started before the platform is made and stopped after it is gone.
struct SdlStarted {
  TempDir home{"volkrane-events-test"};
  tests::UserFolder user{home.dir};
  SdlStarted() {
    user.useHere();                            // SDL's per-user folder, empty
    tests::setEnv("SDL_AUDIODRIVER", "dummy"); // a key opens the sound: SDL's silent device
    EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  ~SdlStarted() { SDL_Quit(); }
  const std::filesystem::path& prefDir() const { return user.dir(); }
};

// The game booted on the SDL platform, behind the title.
struct SdlGame : SdlStarted {
  host::SdlPlatform platform;
  sim::Game g;
  SdlGame() {
    sim::initGame(g, platform, 1);
    sim::boot(g);
  }
  // What the executable's loop does with the events SDL has.
  void pump() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      host::handleEvent(g, platform, nullptr, ev);
      ui::syncPointerLock(g);
    }
  }
};

// A virtual joystick: a game controller with every button the game names, or a plain stick.
int attach(SDL_JoystickType type, int buttons, int axes) {
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = static_cast<Uint16>(type);
  d.nbuttons = static_cast<Uint16>(buttons);
  d.naxes = static_cast<Uint16>(axes);
  d.name = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? "Volkrane test pad" : "Volkrane test stick";
  const int index = SDL_JoystickAttachVirtualEx(&d);
  EXPECT_GE(index, 0) << SDL_GetError();
  return index;
}

SDL_Joystick* joystickAt(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }

TEST(SdlEvents, SdlsControllerNamesAreTheGamesOwn) {
  const struct {
    SDL_GameControllerButton sdl;
    ui::PadButton game;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, ui::PadButton::a},
      {SDL_CONTROLLER_BUTTON_B, ui::PadButton::b},
      {SDL_CONTROLLER_BUTTON_X, ui::PadButton::x},
      {SDL_CONTROLLER_BUTTON_Y, ui::PadButton::y},
      {SDL_CONTROLLER_BUTTON_BACK, ui::PadButton::back},
      {SDL_CONTROLLER_BUTTON_GUIDE, ui::PadButton::guide},
      {SDL_CONTROLLER_BUTTON_START, ui::PadButton::start},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, ui::PadButton::leftstick},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ui::PadButton::rightstick},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ui::PadButton::leftshoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ui::PadButton::rightshoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, ui::PadButton::dpup},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ui::PadButton::dpdown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ui::PadButton::dpleft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ui::PadButton::dpright},
  };
  for (const auto& b : buttons)
    EXPECT_EQ(host::padButtonOf(b.sdl), b.game) << SDL_GameControllerGetStringForButton(b.sdl);
  for (const SDL_GameControllerButton other : {SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_BUTTON_PADDLE1,
                                               SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_CONTROLLER_BUTTON_INVALID})
    EXPECT_FALSE(host::padButtonOf(other)) << other;
  const struct {
    SDL_GameControllerAxis sdl;
    ui::PadAxis game;
  } axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, ui::PadAxis::leftx},
      {SDL_CONTROLLER_AXIS_LEFTY, ui::PadAxis::lefty},
      {SDL_CONTROLLER_AXIS_RIGHTX, ui::PadAxis::rightx},
      {SDL_CONTROLLER_AXIS_RIGHTY, ui::PadAxis::righty},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, ui::PadAxis::lefttrigger},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, ui::PadAxis::righttrigger},
  };
  for (const auto& a : axes) EXPECT_EQ(host::padAxisOf(a.sdl), a.game) << SDL_GameControllerGetStringForAxis(a.sdl);
  EXPECT_FALSE(host::padAxisOf(SDL_CONTROLLER_AXIS_INVALID));
}

TEST(SdlEvents, APadPluggedInDrivesPlayAndPullingItOutPauses) {
  SdlGame s;
  sim::Game& g = s.g;
  ASSERT_TRUE(s.platform.startPads()) << SDL_GetError();
  s.pump();
  const int before = g.input.pads; // a pad of the machine's own, if any
  const int index =
      attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, SDL_CONTROLLER_AXIS_MAX);
  s.pump();
  ASSERT_EQ(g.input.pads, before + 1) << "SDL_CONTROLLERDEVICEADDED opened it";
  EXPECT_EQ(s.platform.pads().count(), before + 1);
  SDL_Joystick* pad = joystickAt(index);
  ASSERT_NE(pad, nullptr);

  ui::startLevel(g, 0);
  g.world.player.owned[1] = true;
  const auto press = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad, b, 1);
    s.pump();
    SDL_JoystickSetVirtualButton(pad, b, 0);
    s.pump();
  };
  press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(g.world.player.weapon, 1);

  // Sticks reach −32768 … 32767, held to −1 … 1; a trigger at rest is SDL's lowest value.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  s.pump();
  EXPECT_EQ(g.controls.joyX, -1);
  EXPECT_EQ(g.controls.lookX, 1);
  EXPECT_FALSE(g.controls.firing);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  s.pump();
  EXPECT_TRUE(g.controls.firing);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  s.pump();
  EXPECT_FALSE(g.controls.firing);

  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(g.state, sim::State::Pause);
  ui::resume(g);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  s.pump();
  EXPECT_EQ(g.input.pads, before) << "SDL_CONTROLLERDEVICEREMOVED closed it";
  EXPECT_EQ(s.platform.pads().count(), before);
  EXPECT_EQ(g.state, sim::State::Pause) << "pulled out in play";
}

// The joystick's id as a line of the community's database starts: without the name's checksum.
std::string mappingId(int index) {
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  std::string id(guid);
  id.replace(4, 4, "0000");
  return id;
}

TEST(SdlEvents, AMappingFileInThePerUserFolderMakesAPlainJoystickAPad) {
  SdlGame s;
  sim::Game& g = s.g;
  const int index = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 2);
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  const std::string id = mappingId(index);
  ASSERT_FALSE(SDL_IsGameController(index)) << "SDL maps no plain joystick of its own";
  std::filesystem::create_directories(s.prefDir());
  // As the community's database writes them: SDL takes only the lines for its own platform.
  std::ofstream(s.prefDir() / "gamecontrollerdb.txt")
      << "# a stick of our own\n"
      << id << ",Volkrane test stick,a:b3,start:b0,leftx:a0,platform:" << SDL_GetPlatform() << ",\n";

  ASSERT_TRUE(s.platform.startPads()) << SDL_GetError();
  s.pump();
  ASSERT_EQ(s.platform.pads().count(), 1) << "announced when the controllers start";
  EXPECT_EQ(g.input.pads, 1);
  SDL_JoystickSetVirtualButton(stick, 3, 1); // the file's A: Enter on "Nueva partida"
  s.pump();
  EXPECT_EQ(g.state, sim::State::Play);
  SDL_JoystickSetVirtualButton(stick, 0, 1); // the file's Start
  s.pump();
  EXPECT_EQ(g.state, sim::State::Pause);
  SDL_JoystickClose(stick);
}

// An installed game reads a gamecontrollerdb.txt from its data folder too (beside the test
// executable's folder here, as the install places it beside the game's), and the per-user file,
// read later, wins for the same controller.
TEST(SdlEvents, TheInstalledDataFolderMapsAPadAndThePerUserFileWins) {
  const std::filesystem::path data = host::SdlPlatform::installedDataFolder();
  ASSERT_FALSE(data.empty()) << SDL_GetError();
  const struct {
    bool user;
    const char* name; // the mapping SDL takes
  } cases[] = {
      {false, "from the data folder"},
      {true, "from the per-user folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SdlGame s;
    const int index = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 2);
    const std::string id = mappingId(index);
    const auto write = [&](const std::filesystem::path& dir, const char* name) {
      std::filesystem::create_directories(dir);
      std::ofstream(dir / "gamecontrollerdb.txt")
          << id << ',' << name << ",a:b3,platform:" << SDL_GetPlatform() << ",\n";
    };
    write(data, "from the data folder");
    if (c.user) write(s.prefDir(), "from the per-user folder");
    const bool started = s.platform.startPads();
    std::filesystem::remove(data / "gamecontrollerdb.txt");
    ASSERT_TRUE(started) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    EXPECT_STREQ(SDL_GameControllerNameForIndex(index), c.name);
  }
}

// The events that were there before the controllers, through the same handler.
TEST(SdlEvents, KeysAndTheWheelReachTheRules) {
  SdlGame s;
  sim::Game& g = s.g;
  // The wheel turns over the window's play area. (A pointer lock would take it there from
  // anywhere, but the dummy driver grants one only where Linux's evdev serves it.)
  const std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
      SDL_CreateWindow("wheel", 0, 0, 640, 400, SDL_WINDOW_HIDDEN), SDL_DestroyWindow);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  s.platform.attach(window.get());
  ui::startLevel(g, 1); // the shotgun in hand
  g.world.player.owned = {true, true, false, true, false, false, false};
  const struct {
    const char* what;
    float dy;
    Uint32 direction;
    int weapon;
  } wheels[] = {
      {"turned towards the player: the next", -1, SDL_MOUSEWHEEL_NORMAL, 3},
      {"turned away: the one before", 1, SDL_MOUSEWHEEL_NORMAL, 1},
      {"flipped, turned away", -1, SDL_MOUSEWHEEL_FLIPPED, 0},
  };
  for (const auto& w : wheels) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.preciseY = w.dy;
    ev.wheel.y = static_cast<Sint32>(w.dy);
    ev.wheel.direction = w.direction;
    ev.wheel.mouseX = 320;
    ev.wheel.mouseY = 100;
    host::handleEvent(g, s.platform, nullptr, ev);
    EXPECT_EQ(g.world.player.weapon, w.weapon) << w.what;
  }
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_P;
  host::handleEvent(g, s.platform, nullptr, key);
  EXPECT_EQ(g.state, sim::State::Pause);
}

} // namespace
