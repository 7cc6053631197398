// Monster, weapon, ammunition and pickup tables: the fixed numbers of combatants and items.
// Plain constexpr data; depends on nothing but data/levels.h.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "data/levels.h"
#include "data/sounds.h"
#include "data/tx.h"

namespace data {

struct Range {
  double min, max;
};

// One monster kind. Defaults are those a kind takes when its row lacks the field.
struct EnemyConfig {
  char key;
  std::string_view name;
  double hp;
  double speed;  // cells per second
  double radius; // half-side of the body square
  double size;   // sprite width and height
  bool melee = false;
  double range = 0;
  double atkTime = 0; // s
  double cd = 0;      // base cooldown, s
  Range dmg{0, 0};
  double pain = 0.7; // chance to flinch on a hit that does not kill
  // ranged kinds only
  std::optional<Tx> proj{};
  double pspeed = 0;
  double psize = 0.38;
  double keep = 0;
  SoundId sfx = SoundId::fire;
  bool spread3 = false;
  // look and behaviour
  bool float_ = false; // hovers and bobs
  char fr = 0;         // FrameSet key; 0 means its own letter
  bool ghost = false;
  bool boss = false;
  double swordRange = 0;
  double swordTime = 0;
};

// clang-format off
inline constexpr EnemyConfig ENEMY[] = {
    // key name                  hp    speed radius size  melee  range atkTime cd   dmg        pain
    {'a', "Diablillo",           40,   1.7,  0.3,   0.95, false, 11,   0.5,    1.8, {8, 14},   0.7,
     /*proj*/ Tx::fire,   /*pspeed*/ 6,   /*psize*/ 0.38, /*keep*/ 2.5, /*sfx*/ SoundId::fire},
    {'z', "Zombi",               30,   1.5,  0.3,   0.95, false, 12,   0.4,    1.6, {4, 9},    0.7,
     /*proj*/ Tx::bullet, /*pspeed*/ 15,  /*psize*/ 0.16, /*keep*/ 3,   /*sfx*/ SoundId::zshot},
    {'b', "Bruto",               130,  2.7,  0.4,   1.12, true,  1.15, 0.45,   0.8, {12, 22},  0.35},
    {'x', "Cráneo",              45,   3.2,  0.28,  0.62, true,  1.0,  0.35,   0.9, {5, 11},   0.5,
     {}, 0, 0.38, 0, SoundId::fire, false, /*float*/ true},
    {'c', "Ojo",                 80,   1.3,  0.35,  0.8,  false, 13,   0.6,    2.2, {12, 18},  0.7,
     /*proj*/ Tx::plasma, /*pspeed*/ 5,   /*psize*/ 0.38, /*keep*/ 3.5, /*sfx*/ SoundId::fire, false, /*float*/ true},
    {'e', "Espectro",            110,  3.0,  0.4,   1.12, true,  1.15, 0.45,   0.8, {10, 20},  0.4,
     {}, 0, 0.38, 0, SoundId::fire, false, false, /*fr*/ 'b', /*ghost*/ true},
    {'k', "Caballero infernal",  320,  1.5,  0.42,  1.18, false, 12,   0.6,    1.9, {14, 22},  0.2,
     /*proj*/ Tx::green,  /*pspeed*/ 6.5, /*psize*/ 0.38, /*keep*/ 2.5, /*sfx*/ SoundId::fire, /*spread3*/ true},
    {'B', "Señor de la Guerra",  3200, 1.9,  0.5,   1.85, false, 0,    0,      0,   {0, 0},    0.06,
     {}, 0, 0.38, 0, SoundId::fire, false, false, 0, false, /*boss*/ true, /*swordRange*/ 1.9, /*swordTime*/ 0.6},
};
// clang-format on
static_assert(std::size(ENEMY) == 8);

// The EnemyConfig of a map letter, or nullptr when the letter is not a monster.
const EnemyConfig* findEnemy(char letter);
// The FrameSet key a kind is drawn with.
constexpr char lookOf(const EnemyConfig& c) { return c.fr ? c.fr : c.key; }

enum class AmmoKey { none, bal, car, coh, cel };

// The counter of an ammunition key; never called with AmmoKey::none.
template <class A> auto& ammoOf(A& a, AmmoKey k) {
  switch (k) {
  case AmmoKey::bal: return a.bal;
  case AmmoKey::car: return a.car;
  case AmmoKey::coh: return a.coh;
  default: return a.cel;
  }
}

struct WeaponConfig {
  std::string_view name;
  AmmoKey ammo;
  int cost;
  double rate; // cooldown after a shot, s
  int pellets;
  double spread;
  Range dmg;
  std::optional<Tx> proj; // none: a hitscan weapon
  double pspeed;
  double psize;
  double jitter;
  SoundId sfx;
  double recoil;
};

// clang-format off
inline constexpr WeaponConfig WEAPONS[] = {
    // name              ammo           cost rate  pellets spread dmg       proj      pspeed psize jitter sfx        recoil
    {"Pistola",          AmmoKey::none, 1,   0.38, 1,      0.015, {12, 18}, {},       0,     0,    0,     SoundId::pistol,  0.6},
    {"Escopeta",         AmmoKey::car,  1,   0.95, 7,      0.11,  {8, 14},  {},       0,     0,    0,     SoundId::shotgun, 1},
    {"Ametralladora",    AmmoKey::bal,  1,   0.09, 1,      0.045, {9, 14},  {},       0,     0,    0,     SoundId::chain,   0.35},
    {"Lanzacohetes",     AmmoKey::coh,  1,   0.85, 0,      0,     {0, 0},   Tx::rocket, 11,    0.3,  0,     SoundId::rocket,  1.3},
    {"Superescopeta",    AmmoKey::car,  2,   1.25, 18,     0.16,  {8, 14},  {},       0,     0,    0,     SoundId::ssg,     1.5},
    {"Rifle de plasma",  AmmoKey::cel,  1,   0.1,  0,      0,     {0, 0},   Tx::pbolt,  16,    0.26, 0.02,  SoundId::plasma,  0.3},
    {"Cañón infernal",   AmmoKey::cel,  40,  1.6,  0,      0,     {0, 0},   Tx::bfg,    8,     0.9,  0,     SoundId::bfg,     1.8},
};
// clang-format on
static_assert(std::size(WEAPONS) == NW);

// HUD label of each ammunition key; the pistol's "Munición" is the HUD's own.
constexpr std::string_view AMMO_LABEL(AmmoKey k) {
  switch (k) {
  case AmmoKey::car: return "Cartuchos";
  case AmmoKey::bal: return "Balas";
  case AmmoKey::coh: return "Cohetes";
  case AmmoKey::cel: return "Celdas";
  default: return "";
  }
}

// What a pickup letter does when collected.
struct PickupEffect {
  char letter;
  int hp;                   // health added
  int hpCap;                // health is held at most here; at or above it the pickup is refused (0: never)
  Ammo ammo;                // ammunition added
  int slot;                 // weapon slot given, or -1
  std::string_view message; // shown (for a weapon slot: only when it was not owned)
  SoundId sound;
};

// clang-format off
inline constexpr PickupEffect PICKUPS[] = {
    // letter hp   cap  bal car coh cel   slot message                                  sound
    {'h',     30,  100, {0,  0,  0,  0},  -1, "Botiquín: +30 de salud",                 SoundId::pickup},
    {'H',     100, 200, {0,  0,  0,  0},  -1, "Esfera de almas: +100 de salud",         SoundId::pickup},
    {'m',     0,   0,   {25, 6,  2,  20}, -1, "Caja de munición",                       SoundId::pickup},
    {'n',     0,   0,   {0,  0,  0,  40}, -1, "Celdas de energía",                      SoundId::pickup},
    {'s',     0,   0,   {0,  10, 0,  0},  1,  "Has cogido la escopeta (2)",             SoundId::pickup},
    {'g',     0,   0,   {60, 0,  0,  0},  2,  "Has cogido la ametralladora (3)",        SoundId::weapon},
    {'r',     0,   0,   {0,  0,  6,  0},  3,  "Has cogido el lanzacohetes (4)",         SoundId::weapon},
    {'d',     0,   0,   {0,  12, 0,  0},  4,  "Has cogido la superescopeta (5)",        SoundId::weapon},
    {'p',     0,   0,   {0,  0,  0,  60}, 5,  "Has cogido el rifle de plasma (6)",      SoundId::weapon},
    {'f',     0,   0,   {0,  0,  0,  80}, 6,  "¡Has cogido el cañón infernal (7)!",     SoundId::weapon},
};
// clang-format on
static_assert(std::size(PICKUPS) == 10);

// The effect of a pickup letter, or nullptr when the letter is not a pickup.
const PickupEffect* findPickup(char letter);

} // namespace data
