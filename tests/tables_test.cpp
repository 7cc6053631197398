/*
 * Checks the game's data tables against the tests' own expectations: each level's map shape,
 * border, legend, letter counts, start cell, wall letters, height and fog; the weapons each
 * level's kit owns; and the enemy, weapon and pickup entries. letterCounts is the one shared
 * helper, tallying a level's map characters. The tests read the data only through data:: lookups
 * such as findEnemy, findPickup and isWallChar, and change nothing, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/tables.h"
#include "sim/art_ids.h"

namespace {

// Tallies every character of the level's rows, keyed by character. Callers read missing letters
// through operator[] on the returned copy, which inserts them with a count of 0.
std::map<char, int> letterCounts(int level) {
  std::map<char, int> n;
  for (std::string_view row : data::LEVELS[level].map)
    for (char c : row) ++n[c];
  return n;
}

TEST(Levels, MapsAreRectangularClosedAndInTheLegend) {
  // Every character a map may hold. A character outside this string fails the check at its own
  // cell, and the rest of the level is still checked.
  const std::string legend = "#MTSWF.PazbxcekBhHmnsgrdpf";
  for (int i = 0; i < data::kLevelCount; ++i) {
    const auto& map = data::LEVELS[i].map;
    // Row 0 sets the width. ASSERT_EQ ends the test at the first row of another width, before the
    // x loop indexes that row by w.
    const size_t w = map[0].size();
    for (size_t z = 0; z < map.size(); ++z) {
      ASSERT_EQ(map[z].size(), w) << "level " << i << " row " << z;
      for (size_t x = 0; x < w; ++x) {
        EXPECT_NE(legend.find(map[z][x]), std::string::npos) << "level " << i << " at " << x << "," << z;
        // The outer ring of cells is the first and last row and the first and last column. Each of
        // them must be a wall character, so the map is closed.
        if (z == 0 || z + 1 == map.size() || x == 0 || x + 1 == w) {
          EXPECT_TRUE(data::isWallChar(map[z][x])) << "level " << i << " border at " << x << "," << z;
        }
      }
    }
    // Exactly one 'P' per level. HoldWhatTheirHeadersSay then expects it at the row's start cell.
    EXPECT_EQ(letterCounts(i)['P'], 1) << "level " << i;
  }
}

TEST(Levels, HoldWhatTheirHeadersSay) {
  // monsters and pickups are pairs of a letter and a single digit, so each count is 0 to 9. For
  // example, "a7z5" means 7 of 'a' and 5 of 'z'.
  struct Row {
    int w, h;
    std::string monsters; // letter and count pairs
    std::string pickups;
    int startX, startZ;
  };
  // One row per level, in data::LEVELS order. The loop reads rows[i] for each of the kLevelCount
  // levels.
  const Row rows[] = {
      {24, 17, "a7z5", "h3m4s1", 1, 1},         {24, 17, "a5z4b3x3", "h3m2g1d1", 1, 1},
      {26, 18, "a4z2b3x2c3e3", "h3m3r1", 1, 1}, {26, 17, "a1b3x3c3e3k2", "h3m1n3p1", 1, 1},
      {25, 16, "B1a3k2", "h1H1m1n3f1", 12, 12},
  };
  for (int i = 0; i < data::kLevelCount; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(int(data::LEVELS[i].map[0].size()), r.w);
    EXPECT_EQ(int(data::LEVELS[i].map.size()), r.h);
    auto n = letterCounts(i);
    int monsters = 0, pickups = 0;
    // Totals over every map letter the enemy or pickup table knows. A letter left out of the
    // header row therefore makes these sums differ from the wanted ones.
    for (auto [c, k] : n) {
      if (data::findEnemy(c)) monsters += k;
      if (data::findPickup(c)) pickups += k;
    }
    int wantMonsters = 0, wantPickups = 0;
    // Steps by two over the pairs. For level 0, "a7z5" checks n['a'] == 7 and n['z'] == 5, giving
    // wantMonsters 12.
    for (size_t k = 0; k < r.monsters.size(); k += 2) {
      EXPECT_EQ(n[r.monsters[k]], r.monsters[k + 1] - '0') << "level " << i << " " << r.monsters[k];
      wantMonsters += r.monsters[k + 1] - '0';
    }
    for (size_t k = 0; k < r.pickups.size(); k += 2) {
      EXPECT_EQ(n[r.pickups[k]], r.pickups[k + 1] - '0') << "level " << i << " " << r.pickups[k];
      wantPickups += r.pickups[k + 1] - '0';
    }
    EXPECT_EQ(monsters, wantMonsters) << "level " << i;
    EXPECT_EQ(pickups, wantPickups) << "level " << i;
    // The map is indexed row first (z), then column (x).
    EXPECT_EQ(data::LEVELS[i].map[r.startZ][r.startX], 'P');
  }
}

// Level index 4 alone has walls 2.2 high and fog reaching 19; every other level has 1.2 and 13.
TEST(Levels, OnlyTheFortressIsTallAndFarFogged) {
  for (int i = 0; i < data::kLevelCount; ++i) {
    EXPECT_DOUBLE_EQ(data::wallHeightOf(data::LEVELS[i]), i == 4 ? 2.2 : 1.2);
    EXPECT_DOUBLE_EQ(data::fogFarOf(data::LEVELS[i]), i == 4 ? 19 : 13);
  }
}

TEST(Levels, WallLettersPerLevel) {
  const char* want[] = {"#MT", "M", "T", "#F", "SW"};
  for (int i = 0; i < data::kLevelCount; ++i) {
    std::set<char> walls;
    // A std::set keeps its letters in char order, so each wanted string is written sorted, as in
    // "#MT".
    for (auto [c, k] : letterCounts(i))
      if (data::isWallChar(c)) walls.insert(c);
    EXPECT_EQ(std::string(walls.begin(), walls.end()), std::string(want[i])) << "level " << i;
  }
}

TEST(Kits, OwnExactlyTheWeaponsOfTheLevelsBefore) {
  // Slot 0 is owned from the start. After kit i is checked, the slots of level i's weapon pickups
  // (slot >= 0) are marked, so kit i + 1 must own them too.
  std::array<bool, data::NW> found{true, false, false, false, false, false, false};
  for (int i = 0; i < data::kLevelCount; ++i) {
    EXPECT_EQ(data::KITS[i].owned, found) << "kit " << i;
    for (std::string_view row : data::LEVELS[i].map)
      for (char c : row)
        if (const data::PickupEffect* p = data::findPickup(c); p && p->slot >= 0) found[p->slot] = true;
  }
}

TEST(Enemy, DefaultsAndSpecialKinds) {
  EXPECT_DOUBLE_EQ(data::findEnemy('a')->pain, 0.7);
  EXPECT_DOUBLE_EQ(data::findEnemy('z')->pain, 0.7);
  EXPECT_DOUBLE_EQ(data::findEnemy('c')->pain, 0.7);
  EXPECT_DOUBLE_EQ(data::findEnemy('B')->pain, 0.06);
  EXPECT_DOUBLE_EQ(data::findEnemy('a')->psize, 0.38);
  EXPECT_DOUBLE_EQ(data::findEnemy('z')->psize, 0.16);
  EXPECT_EQ(data::findEnemy('z')->sfx, data::SoundId::zshot);
  EXPECT_EQ(data::findEnemy('k')->sfx, data::SoundId::fire);
  EXPECT_TRUE(data::findEnemy('k')->spread3);
  EXPECT_EQ(data::lookOf(*data::findEnemy('e')), 'b');
  EXPECT_TRUE(data::findEnemy('e')->ghost);
  EXPECT_TRUE(data::findEnemy('x')->float_ && data::findEnemy('c')->float_);
  EXPECT_TRUE(data::findEnemy('B')->boss);
  EXPECT_DOUBLE_EQ(data::findEnemy('B')->swordRange, 1.9);
  EXPECT_EQ(data::findEnemy('h'), nullptr);
  EXPECT_EQ(data::findEnemy('P'), nullptr);
  for (const data::EnemyConfig& c : data::ENEMY) {
    if (c.boss) continue;
    // a ranged kind has everything it shoots with; a melee kind has none of it
    EXPECT_EQ(!c.proj.has_value(), c.melee) << c.key;
    EXPECT_EQ(c.keep > 0, !c.melee) << c.key;
    EXPECT_EQ(c.pspeed > 0, !c.melee) << c.key;
    // Whatever letter lookOf gives must itself be a known enemy; for example, 'e' looks as 'b'.
    EXPECT_NE(data::findEnemy(data::lookOf(c)), nullptr);
  }
}

TEST(Weapons, AmmoKeysPerSlot) {
  // One ammunition key per slot, in slot order; slot 0 uses none.
  const data::AmmoKey want[data::NW] = {data::AmmoKey::none, data::AmmoKey::car, data::AmmoKey::bal, data::AmmoKey::coh,
                                        data::AmmoKey::car,  data::AmmoKey::cel, data::AmmoKey::cel};
  for (int s = 0; s < data::NW; ++s) {
    EXPECT_EQ(data::WEAPONS[s].ammo, want[s]) << s;
    // every weapon either casts rays or launches a projectile
    EXPECT_NE(data::WEAPONS[s].pellets > 0, data::WEAPONS[s].proj.has_value()) << s;
  }
  EXPECT_EQ(data::WEAPONS[4].cost, 2);
  EXPECT_EQ(data::WEAPONS[6].cost, 40);
  EXPECT_EQ(data::AMMO_LABEL(data::AmmoKey::car), "Cartuchos");
  EXPECT_EQ(data::AMMO_LABEL(data::AmmoKey::cel), "Celdas");
}

TEST(Pickups, LettersAreThePickupIconKeysAndWeaponsMatchTheirSlots) {
  // The two sets must be equal, and duplicates on either side collapse.
  std::set<char> effects, icons(sim::kPkKeys.begin(), sim::kPkKeys.end());
  for (const data::PickupEffect& p : data::PICKUPS) effects.insert(p.letter);
  EXPECT_EQ(effects, icons);
  // The letter at index i gives weapon slot i + 1, so 's' is slot 1 and 'f' is slot 6.
  const std::string weaponLetters = "sgrdpf";
  for (size_t i = 0; i < weaponLetters.size(); ++i) {
    const data::PickupEffect& p = *data::findPickup(weaponLetters[i]);
    EXPECT_EQ(p.slot, int(i) + 1);
    // what it gives is the ammunition of the weapon it gives
    EXPECT_GT(data::ammoOf(p.ammo, data::WEAPONS[p.slot].ammo), 0) << p.letter;
    // 's' alone makes the pickup sound; the other weapon letters make the weapon sound.
    EXPECT_EQ(p.sound, p.letter == 's' ? data::SoundId::pickup : data::SoundId::weapon);
  }
  EXPECT_EQ(data::findPickup('f')->message, "¡Has cogido el cañón infernal (7)!");
  EXPECT_EQ(data::findPickup('h')->hpCap, 100);
  EXPECT_EQ(data::findPickup('H')->hpCap, 200);
  // 'a' is an enemy letter, not a pickup, so the lookup gives null.
  EXPECT_EQ(data::findPickup('a'), nullptr);
}

} // namespace
