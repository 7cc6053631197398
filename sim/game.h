// The one aggregate of all live state. Every rule is a free function taking the Game it
// works on; two games can live side by side in one process.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/sfx.h"
#include "data/levels.h"
#include "gfx/scene/scene.h"
#include "sim/art_ids.h"
#include "sim/geometry.h"
#include "sim/platform.h"
#include "sim/random.h"
#include "sim/timers.h"
#include "sim/world.h"
#include "ui/hud.h"
#include "ui/input.h"
#include "ui/menu.h"

namespace sim {

// The key of the unlocked-level count in the per-user store.
inline constexpr std::string_view kProgressKey = "volkrane.nivel";

enum class State { Menu, Play, Pause, Dead, Next, Win };
std::string_view stateName(State s);

// Frame and view-effect variables; none is reset by a level load.
struct FrameFx {
  double fireCd = 0, recoil = 0, flash = 0, hurtT = 0, pickT = 0, switchT = 0;
  double spin = 0, spinV = 0, bobPhase = 0, moveAmt = 0, msgT = 0, flowT = 0;
  double last = 0; // time stamp of the previous frame, ms
};

struct ControlState {
  std::unordered_map<std::string, bool> keys; // physical key code -> held
  double joyX = 0, joyY = 0;                  // touch stick or left stick, y down
  double lookX = 0, lookY = 0;                // right stick past its dead zone, y down
  bool firing = false;
};

struct Settings {
  double vol = 0.8;
  int sens = 5;
  bool inv = false;
  bool operator==(const Settings&) const = default;
};

// The store's side of a run: what the player has been told of it (each line once).
struct SavedState {
  std::vector<std::string> said;
};

// What the rules need to know of the menu's layout, answered by the painter that lays it out
// (unset in tests without one: no entries to point at).
struct InterfaceHooks {
  std::function<std::optional<int>(const Game&, double x, double y)> entryAt; // menu entry at a window point
  std::function<ui::MenuExtent(const Game&)> menuExtent;                      // how far the menu scrolls
  std::function<std::vector<std::array<double, 4>>(const Game&)> entryBoxes;  // x, y, w, h of each entry
};

// What the view needs beyond the scene: materials and buffer sizes.
struct ViewState {
  std::array<scene::MaterialIndex, data::kWallLetters.size()> wallMats{};
  scene::MaterialIndex floorMat = 0, ceilMat = 0;
  int bufferW = 0, bufferH = 0; // the 3D view's pixel buffer
  int WW = 320, WH = 200;       // the weapon overlay's drawing size
};

struct Game {
  Platform* platform = nullptr;
  CurrentMap map;
  World world;
  FrameFx fx;
  ControlState controls;
  ui::InputState input;
  Settings settings;
  SavedState saved;
  State state = State::Menu;
  int unlocked = 1;
  ui::Hud hud;
  ui::MenuState menu;
  Random random;
  scene::Scene scene;
  Art art;
  ViewState view;
  InterfaceHooks ui;
  Timers timers;
  std::vector<audio::SoundRequest> sounds; // asked for since the log was last read
  audio::Synth* actx = nullptr;            // the sound output's synthesiser, once audio() made it
  long frame = 0;                          // the index of the frame running or next to run
  std::string lastStats;                   // the statistics line of the last end screen

  // Uniform in [a, b) from the unseeded source.
  double rr(double a, double b) { return a + random.next() * (b - a); }
};

// The play area: the window above the HUD bar, in whole layout pixels as the page reports it.
ViewportSize playArea(const Game& g);

// Makes a game on a platform; textures are registered and the scene objects made,
// but nothing is loaded until boot.
void initGame(Game& g, Platform& platform, uint64_t seed);

// The last act of start-up: level 0 behind the title, the view fitted to the window.
void boot(Game& g);

// The frame callback's world half, with the frame's time stamp in milliseconds: dt capped at
// 0.05 s, then the update in play or the slow turn behind the title. Rendering follows it.
void loop(Game& g, double tMs);

} // namespace sim
