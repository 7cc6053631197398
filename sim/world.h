// The live world: the player, the four lists of live things, the per-level counters,
// and the operations that fill them (kits, spawning, level loading).
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "gfx/scene/scene.h"
#include "sim/flow.h"

namespace sim {

struct Game;
using scene::SpriteHandle;

struct Player {
  double x = 0, z = 0;
  double yaw = 0;   // forward is (-sin yaw, -cos yaw)
  double pitch = 0; // held within +-0.6
  double hp = 100;
  int weapon = 0;
  std::array<bool, data::NW> owned{true, false, false, false, false, false, false};
  data::Ammo ammo{40, 0, 0, 0};
};
inline constexpr double kPlayerRadius = 0.25;

struct Kit {
  double hp = 100;
  int weapon = 0;
  std::array<bool, data::NW> owned{};
  data::Ammo ammo;
  bool operator==(const Kit&) const = default;
};

// The warlord's attack, and its name in the state dump.
enum class BossMode : uint8_t { none, sword, gun };
inline constexpr std::string_view kBossModeNames[] = {"", "sword", "gun"};
static_assert(std::size(kBossModeNames) == size_t(BossMode::gun) + 1);
constexpr std::string_view nameOf(BossMode m) { return kBossModeNames[size_t(m)]; }

struct Enemy {
  char t = 0;  // kind: its key in ENEMY
  char fr = 0; // FrameSet key
  const data::EnemyConfig* cfg = nullptr;
  double x = 0, z = 0;
  double hp = 0;
  SpriteHandle sprite;
  bool awake = false;
  bool dead = false;
  double cd = 0;    // attack cooldown, s
  double gcd = 1.5; // the boss's pistol cooldown
  double atkT = 0;
  double painT = 0;
  double anim = 0; // the parity of its whole part picks the walking frame
  bool fired = false;
  double ph = 0; // bobbing phase of floating kinds
  int shots = 0;
  double shotT = 0;
  double flashT = 0;
  BossMode mode = BossMode::none; // how the boss attacks, once it has begun
  bool enraged = false;
  std::optional<long long> lastStep;
  bool pressed = false; // a wall held back part of its walk this frame
};

struct Projectile {
  double x = 0, z = 0, y = 0;
  double vx = 0, vz = 0, vy = 0;
  char owner = 'p'; // 'p' player, 'e' monster
  data::Tx kind = data::Tx::fire;
  data::Range dmg{0, 0};
  SpriteHandle sprite;
  double life = 0;
};

struct Particle {
  SpriteHandle sprite;
  double life = 0, max = 0;
  double vy = 0;
  double grow = 0;
  double size = 0;
};

struct Pickup {
  char t = 0;
  double x = 0, z = 0;
  SpriteHandle sprite;
  double ph = 0;
};

struct World {
  Player player;
  std::vector<Enemy> enemies;
  std::vector<Projectile> projectiles;
  std::vector<Particle> particles;
  std::vector<Pickup> pickups;
  int kills = 0;
  int totalEnemies = 0;
  double elapsed = 0;
  std::optional<size_t> boss; // index of the boss in enemies
  Kit levelStart;
  double doneT = 0;
  FlowField flow;
};

// The kit for starting level i from scratch: health 100, the highest owned slot in hand.
Kit kitFor(int i);
// The player's present equipment carried into the next level (health at least 50).
Kit currentKit(const Player& p);

// Appends a monster of kind c at (x, z) and returns it. Its sprite is placed by its update.
Enemy& spawnEnemy(Game& g, char c, double x, double z, bool awake);

// Empties the four lists of live things, taking their sprites out of the scene.
void clearLiveThings(Game& g);

// Replaces the world with level index i, the player equipped with kit (which may be
// the levelStart snapshot itself).
void loadLevel(Game& g, int i, Kit kit);

// Refills the shared path field from the player's cell.
void computeFlow(Game& g);

} // namespace sim
