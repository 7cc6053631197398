// The HUD model: the values the HUD bar, the message line and the boss bar show.
// Nothing here decides a rule; it only mirrors the world. Drawing lives in ui/draw/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace sim {
struct Game;
}

namespace ui {

// A cell of the arsenal row: a weapon not owned, owned, or owned and in hand. Its name is the
// cell's class list, as the state dump shows it.
enum class ArsenalCell : uint8_t { empty, own, cur };
inline constexpr std::string_view kArsenalCellNames[] = {"", "own", "own cur"};
static_assert(std::size(kArsenalCellNames) == size_t(ArsenalCell::cur) + 1);
constexpr std::string_view nameOf(ArsenalCell c) { return kArsenalCellNames[size_t(c)]; }

struct Hud {
  std::string hp = "100";
  bool hpLow = false;
  std::string ammo = "∞";
  std::string ammoLab = "Munición";
  bool ammoLow = false;
  std::array<ArsenalCell, 7> arsenal{};
  std::string wname = "Pistola";
  std::string kills = "0";
  std::string msg; // the message line
  bool bossOn = false;
  double bossFill = 100;  // per cent of the track
  double hurtOpacity = 0; // the red vignette, set on every rendered frame
  double pickOpacity = 0; // the gold pickup flash
};

// Refreshes every HUD value from the player and the counters.
void updateHUD(sim::Game& g);
// Shows t in the message line for 2.2 s of play, cutting short any message before it.
void say(sim::Game& g, std::string_view t);
void showBossBar(sim::Game& g);
void hideBossBar(sim::Game& g);

} // namespace ui
