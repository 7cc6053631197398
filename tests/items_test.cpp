/*
 * Checks how the simulation collects pickups, flies projectiles and ages particles, through
 * `sim::collect`, `updatePickups`, `updateProjectiles` and `updateParticles`. Most tests are
 * tables of cases, and each case boots its own `BootedGame`, so no health, ammo, sound or sprite
 * state carries from one case to the next. The helpers below place monsters, move the player and
 * inject projectiles directly, without going through firing. Results are read back from sprites in
 * the scene, from particles found by texture and exact position, and from sounds through `heard`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "sim/build_level.h"
#include "sim/combat.h"
#include "sim/items.h"
#include "tests/play_fixture.h"
#include "ui/states.h"

namespace {

using scene::Vec3;

// Spawns a monster of letter c at (x, z) and returns its index, which is the last slot of
// `enemies`. An hp of 0 or less keeps the kind's own health. `totalEnemies` is raised too, so the
// world's count matches the list.
size_t put(sim::Game& g, char c, double x, double z, double hp = 0) {
  sim::Enemy& e = sim::spawnEnemy(g, c, x, z, true);
  if (hp > 0) e.hp = hp;
  ++g.world.totalEnemies;
  return g.world.enemies.size() - 1;
}

// Only the player's position changes, and yaw and pitch stay as they were.
void stand(sim::Game& g, double x, double z) {
  g.world.player.x = x;
  g.world.player.z = z;
}

// A projectile in flight, of the effect picture named kind.
void launch(sim::Game& g, char owner, std::string_view kind, Vec3 at, Vec3 v, double life = 4,
            data::Range dmg = {10, 10}) {
  // `value()` requires `kind` to name a known effect picture. The sprite always uses the fire
  // texture, so the tests judge a shot by its `kind` and not by its sprite. With the default
  // damage range of {10, 10}, a hit on the player always takes 100 down to 90.
  sim::Projectile p;
  p.x = at.x;
  p.y = at.y;
  p.z = at.z;
  p.vx = v.x;
  p.vy = v.y;
  p.vz = v.z;
  p.owner = owner;
  p.kind = data::txNamed(kind).value();
  p.dmg = dmg;
  p.life = life;
  p.sprite = sim::makeSprite(g, g.art.TX(data::Tx::fire), 0.3, true);
  g.world.projectiles.push_back(p);
}

// `get` yields nullptr once a sprite has been removed, and the tests use that to confirm a
// removal.
const scene::Sprite* spriteOf(const sim::Game& g, scene::SpriteHandle h) { return g.scene.sprites.get(h); }

// Returns the first particle with texture tx whose sprite lies within 1e-9 of `at` on every axis,
// or nullptr if there is none. It dereferences each particle's sprite, so every listed particle
// must still have one.
const sim::Particle* particleAt(const sim::Game& g, std::string_view tx, Vec3 at) {
  for (const sim::Particle* p : particlesOf(g, tx)) {
    const Vec3 s = spriteOf(g, p->sprite)->position;
    if (std::abs(s.x - at.x) < 1e-9 && std::abs(s.y - at.y) < 1e-9 && std::abs(s.z - at.z) < 1e-9) return p;
  }
  return nullptr;
}

// ---- collecting -------------------------------------------------------------------------

TEST(Collect, AppliesEachPickupAndRefusesOnlyNeedlessHealth) {
  // Each row gives the starting health, an optionally pre-owned weapon slot and the expected state
  // after one `collect`. The rows show health kits refused at or above their cap ('h' at 100, 'H'
  // at 200) and otherwise capped: 50 + 30 = 80, but 99 + 30 gives only 100. Ammo crates add {25,
  // 6, 2, 20} to {1, 2, 3, 4}. A weapon already owned gives its ammo but no weapon switch, and its
  // sound stays the same as on a first pickup.
  struct Case {
    char letter;
    double hp;
    int owns; // a weapon slot owned beforehand, or -1
    bool taken;
    double hpAfter;
    data::Ammo ammoAfter;
    int weaponAfter;
    const char *msg, *sound;
  } cases[] = {
      {'h', 100, -1, false, 100, {1, 2, 3, 4}, 0, "", ""},
      {'h', 150, -1, false, 150, {1, 2, 3, 4}, 0, "", ""},
      {'h', 99, -1, true, 100, {1, 2, 3, 4}, 0, "Botiquín: +30 de salud", "pickup"},
      {'h', 50, -1, true, 80, {1, 2, 3, 4}, 0, "Botiquín: +30 de salud", "pickup"},
      {'H', 200, -1, false, 200, {1, 2, 3, 4}, 0, "", ""},
      {'H', 150, -1, true, 200, {1, 2, 3, 4}, 0, "Esfera de almas: +100 de salud", "pickup"},
      {'H', 60, -1, true, 160, {1, 2, 3, 4}, 0, "Esfera de almas: +100 de salud", "pickup"},
      {'m', 100, -1, true, 100, {26, 8, 5, 24}, 0, "Caja de munición", "pickup"},
      {'n', 100, -1, true, 100, {1, 2, 3, 44}, 0, "Celdas de energía", "pickup"},
      {'s', 100, -1, true, 100, {1, 12, 3, 4}, 1, "Has cogido la escopeta (2)", "pickup"},
      {'g', 100, -1, true, 100, {61, 2, 3, 4}, 2, "Has cogido la ametralladora (3)", "weapon"},
      {'r', 100, -1, true, 100, {1, 2, 9, 4}, 3, "Has cogido el lanzacohetes (4)", "weapon"},
      {'d', 100, -1, true, 100, {1, 14, 3, 4}, 4, "Has cogido la superescopeta (5)", "weapon"},
      {'p', 100, -1, true, 100, {1, 2, 3, 64}, 5, "Has cogido el rifle de plasma (6)", "weapon"},
      {'f', 100, -1, true, 100, {1, 2, 3, 84}, 6, "¡Has cogido el cañón infernal (7)!", "weapon"},
      {'s', 100, 1, true, 100, {1, 12, 3, 4}, 0, "Munición: escopeta", "pickup"},
      {'r', 100, 3, true, 100, {1, 2, 9, 4}, 0, "Munición: lanzacohetes", "weapon"},
      {'p', 100, 5, true, 100, {1, 2, 3, 64}, 0, "Munición: rifle de plasma", "weapon"},
      {'f', 100, 6, true, 100, {1, 2, 3, 84}, 0, "Munición: cañón infernal", "weapon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " at " + std::to_string(c.hp));
    BootedGame b;
    sim::Game& g = b.g;
    sim::Player& p = g.world.player;
    p.hp = c.hp;
    // Only slot 0 is owned, so any row expecting a weapon other than 0 proves that the pickup
    // switched weapons.
    p.owned = {true, false, false, false, false, false, false};
    if (c.owns >= 0) p.owned[c.owns] = true;
    p.weapon = 0;
    p.ammo = {1, 2, 3, 4};
    g.hud.msg = "before";
    // `switchT` is cleared so that the 0.3 expected below can only come from the pickup's own
    // weapon switch.
    g.fx.switchT = 0;
    g.sounds.clear();

    EXPECT_EQ(sim::collect(g, c.letter), c.taken);
    EXPECT_DOUBLE_EQ(p.hp, c.hpAfter);
    EXPECT_EQ(p.ammo, c.ammoAfter);
    EXPECT_EQ(p.weapon, c.weaponAfter);
    EXPECT_DOUBLE_EQ(g.fx.switchT, c.weaponAfter != 0 ? 0.3 : 0);
    // A refused pickup must leave the message, the pickup flash and the sound list all untouched.
    if (!c.taken) {
      EXPECT_EQ(g.hud.msg, "before");
      EXPECT_DOUBLE_EQ(g.fx.pickT, 0);
      EXPECT_TRUE(g.sounds.empty());
      continue;
    }
    EXPECT_EQ(g.hud.msg, c.msg);
    EXPECT_DOUBLE_EQ(g.fx.pickT, 1);
    ASSERT_EQ(g.sounds.size(), 1u);
    EXPECT_EQ(g.sounds[0].name, c.sound);
    // The HUD shows health as whole-number text, for example "80" for a health of 80.0.
    EXPECT_EQ(g.hud.hp, std::to_string(static_cast<int>(c.hpAfter)));
    EXPECT_EQ(g.hud.wname, data::WEAPONS[c.weaponAfter].name);
    // A negative slot marks a pickup with no weapon (health or ammo), so ownership is checked only
    // for weapon pickups.
    if (const int slot = data::findPickup(c.letter)->slot; slot >= 0) {
      EXPECT_TRUE(p.owned[slot]);
    }
  }
}

// Uses the health kit that level 0 places at (3.5, 3.5), with the player moved around it to find
// the edge of reach and the full-health rule.
TEST(UpdatePickups, BobsAndHandsOverWhatIsWithinReach) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 0);
  auto kit = std::find_if(g.world.pickups.begin(), g.world.pickups.end(),
                          [](const sim::Pickup& p) { return p.t == 'h' && p.x == 3.5 && p.z == 3.5; });
  ASSERT_NE(kit, g.world.pickups.end());
  const scene::SpriteHandle sprite = kit->sprite;
  const double ph = kit->ph;
  const size_t count = g.world.pickups.size();
  const int sprites = g.scene.sprites.count();
  sim::Player& p = g.world.player;

  // 0.61 is out of reach and 0.59 below is in reach, which puts the pickup radius between the two.
  stand(g, 3.5 + 0.61, 3.5);
  p.hp = 50;
  sim::updatePickups(g, 0.1);
  ASSERT_EQ(g.world.pickups.size(), count) << "0.61 away is out of reach";
  // After one 0.1 step, the bob's phase has moved from `ph` to `ph + 0.3` around a base height of
  // 0.07, with an amplitude of 0.04.
  EXPECT_NEAR(spriteOf(g, sprite)->position.y, 0.07 + 0.04 * std::sin(ph + 0.3), 1e-12);

  // The kit is within reach, but a player at full health refuses it, so it must stay and be
  // offered again on the next pass.
  stand(g, 3.5 + 0.59, 3.5);
  p.hp = 100;
  sim::updatePickups(g, 0.1);
  ASSERT_EQ(g.world.pickups.size(), count) << "refused at full health, it stays";
  p.hp = 99;
  sim::updatePickups(g, 0.1);
  EXPECT_EQ(g.world.pickups.size(), count - 1) << "taken once health falls";
  EXPECT_DOUBLE_EQ(p.hp, 100);
  // Taking the kit removes its sprite from the scene as well as the pickup from the list, so the
  // sprite count falls by one.
  EXPECT_EQ(spriteOf(g, sprite), nullptr);
  EXPECT_EQ(g.scene.sprites.count(), sprites - 1);
}

TEST(UpdatePickups, TakesEverythingWithinReachInOnePass) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 0); // five ammunition and weapon pickups, three health kits
  const sim::Player& p = g.world.player;
  std::vector<scene::SpriteHandle> taken;
  // Every pickup is stacked on the player. Only the non-health ones are expected to go, because
  // the health kits are refused at the player's health.
  for (sim::Pickup& k : g.world.pickups) {
    k.x = p.x;
    k.z = p.z;
    if (k.t != 'h') taken.push_back(k.sprite);
  }
  ASSERT_EQ(taken.size(), 5u);
  // A single pass must take all five, including neighbours in the list, so removing one while
  // iterating must not skip the next.
  sim::updatePickups(g, 0.01);
  ASSERT_EQ(g.world.pickups.size(), 3u);
  for (const sim::Pickup& k : g.world.pickups) EXPECT_EQ(k.t, 'h');
  for (scene::SpriteHandle s : taken) EXPECT_EQ(spriteOf(g, s), nullptr);
}

// ---- projectiles --------------------------------------------------------------------------

TEST(UpdateProjectiles, WallsFloorAndCeilingStopEveryShot) {
  // Each shot takes one 0.05 step into a wall, the floor or the ceiling. In these rows the impact
  // particle sits at the step's start for a wall (x stays 23.6) and at its end for the floor or
  // ceiling (0.05 − 0.05 = 0.0). Rocket and cannon flashes sit 0.3 lower: 0.0 − 0.3 = −0.3, and
  // 2.2 − 0.3 = 1.9.
  struct Case {
    const char* what;
    char owner;
    std::string_view kind;
    Vec3 at, v;
    const char* tex; // of the particle at the impact point
    Vec3 impact;     // where that particle is
    double size;
    const char* sound;
  } cases[] = {
      {"rocket into a wall", 'p', "rocket", {23.6, 0.52, 4.5}, {11, 0, 0}, "boom", {23.6, 0.22, 4.5}, 1.4, "boom"},
      {"rocket into the floor", 'p', "rocket", {10.5, 0.05, 4.5}, {0, -1, 0}, "boom", {10.5, -0.3, 4.5}, 1.4, "boom"},
      {"rocket into the ceiling", 'p', "rocket", {10.5, 2.15, 4.5}, {0, 1, 0}, "boom", {10.5, 1.9, 4.5}, 1.4, "boom"},
      {"cannon into a wall", 'p', "bfg", {23.6, 0.52, 4.5}, {10, 0, 0}, "bfg", {23.6, 0.22, 4.5}, 2.8, "bfgboom"},
      {"plasma into a wall", 'p', "pbolt", {23.6, 0.52, 4.5}, {16, 0, 0}, "pbolt", {23.6, 0.52, 4.5}, 0.4, nullptr},
      {"fireball into a wall", 'e', "fire", {1.3, 0.52, 4.5}, {-8, 0, 0}, "fire", {1.3, 0.52, 4.5}, 0.45, nullptr},
      {"bullet into the floor", 'e', "bullet", {9.5, 0.1, 4.5}, {0, -3, 0}, "bullet", {9.5, -0.05, 4.5}, 0.45, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5); // in the room below, far from every impact
    launch(g, c.owner, c.kind, c.at, c.v);
    const scene::SpriteHandle sprite = g.world.projectiles[0].sprite;
    sim::updateProjectiles(g, 0.05);
    EXPECT_TRUE(g.world.projectiles.empty());
    EXPECT_EQ(spriteOf(g, sprite), nullptr);
    const sim::Particle* p = particleAt(g, c.tex, c.impact);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->size, c.size);
    EXPECT_EQ(spriteOf(g, p->sprite)->material.blending, scene::Blending::Additive);
    EXPECT_EQ(heard(g, "boom") + heard(g, "bfgboom"), c.sound ? 1 : 0);
    if (c.sound) {
      EXPECT_EQ(heard(g, c.sound), 1);
    }
    // The player stands in another room, so no blast may reach them.
    EXPECT_DOUBLE_EQ(g.world.player.hp, 100);
  }
}

// A rocket and a fireball fly in open air for two 0.05 steps and then run out of life.
TEST(UpdateProjectiles, InOpenAirAShotFliesItsSpriteAlongUntilItsLifeRunsOut) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 11.0, 4.5); // the rocket passes right by its owner
  launch(g, 'p', "rocket", {10.5, 0.52, 4.5}, {11, 0, 0}, 0.1);
  launch(g, 'e', "fire", {14.5, 0.52, 5.5}, {0, 0, -1}, 0.1);
  sim::updateProjectiles(g, 0.05);
  ASSERT_EQ(g.world.projectiles.size(), 2u);
  const scene::Sprite* rocket = spriteOf(g, g.world.projectiles[0].sprite);
  const scene::Sprite* fire = spriteOf(g, g.world.projectiles[1].sprite);
  // Each sprite follows its shot. The rocket moves 10.5 + 11 × 0.05 = 11.05, and the fireball
  // moves 5.5 − 1 × 0.05 = 5.45 in z.
  EXPECT_NEAR(rocket->position.x, 11.05, 1e-12);
  EXPECT_DOUBLE_EQ(rocket->position.y, 0.52);
  EXPECT_DOUBLE_EQ(rocket->material.rotation, 0);
  EXPECT_NEAR(fire->position.z, 5.45, 1e-12);
  // The fireball spins 0.4 in 0.05 s. The rocket passes right by its owner without hurting them.
  EXPECT_NEAR(fire->material.rotation, 0.4, 1e-12) << "a monster's shot turns";
  EXPECT_DOUBLE_EQ(g.world.player.hp, 100);

  // The second step spends the last of the 0.1 life, and an expired shot leaves no flash or spark.
  sim::updateProjectiles(g, 0.05);
  EXPECT_TRUE(g.world.projectiles.empty());
  EXPECT_EQ(heard(g, "boom"), 0) << "a rocket that strikes nothing never explodes";
  EXPECT_TRUE(particlesOf(g, "boom").empty());
  EXPECT_TRUE(particlesOf(g, "fire").empty());

  // Here the life (0.05) runs out in the same step that reaches the wall, and the wall hit still
  // fires.
  launch(g, 'p', "rocket", {23.6, 0.52, 4.5}, {11, 0, 0}, 0.05);
  sim::updateProjectiles(g, 0.05);
  EXPECT_EQ(heard(g, "boom"), 1) << "a strike in its last step still counts";
}

// The player's shots hit a 1000-health monster, so it survives and the damage can be measured as
// 1000 minus its remaining health. In the rows, the blast falls off with distance from the step's
// start: a rocket deals 40 + 100 × (1 − 0.5/2.6) + 20 ≈ 140.8. A rocket passing 0.78 away misses
// the monster, while a cannon shot at the same offset still hits it.
TEST(UpdateProjectiles, PlayerShotsStrikeMonstersDirectlyThenByTheirBlast) {
  struct Case {
    const char* what;
    std::string_view kind;
    Vec3 at, v;
    double monsterZ;
    double lo, hi; // damage to the monster, [lo, hi]
    bool spent;
  } cases[] = {
      {"rocket: 40 then its blast",
       "rocket",
       {10, 0.52, 4.5},
       {11, 0, 0},
       4.5,
       40 + 100 * (1 - 0.5 / 2.6) + 20,
       40 + 100 * (1 - 0.5 / 2.6) + 20,
       true},
      {"cannon: 220 then its blast",
       "bfg",
       {10, 0.52, 4.5},
       {8, 0, 0},
       4.5,
       220 + 420 * (1 - 0.5 / 4.6) + 20,
       220 + 420 * (1 - 0.5 / 4.6) + 20,
       true},
      {"plasma: 18 to 28, no blast", "pbolt", {10, 0.52, 4.5}, {16, 0, 0}, 4.5, 18, 28, true},
      {"a rocket passing 0.78 away", "rocket", {10, 0.52, 4.5}, {8, 0, 0}, 5.2, 0, 0, false},
      {"the cannon's wider reach",
       "bfg",
       {10, 0.52, 4.5},
       {8, 0, 0},
       5.2,
       220 + 420 * (1 - std::hypot(0.5, 0.7) / 4.6) + 20,
       220 + 420 * (1 - std::hypot(0.5, 0.7) / 4.6) + 20,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5);
    const size_t i = put(g, 'b', 10.5, c.monsterZ, 1000);
    launch(g, 'p', c.kind, c.at, c.v);
    sim::updateProjectiles(g, 0.02);
    const double taken = 1000 - g.world.enemies[i].hp;
    EXPECT_GE(taken, c.lo - 1e-9);
    EXPECT_LE(taken, c.hi + 1e-9);
    EXPECT_EQ(g.world.projectiles.empty(), c.spent);
  }
}

// Two monsters of the same kind stand on the shot's line, and the one listed first is placed
// farther away. Heights 0.9 and 0.96 bracket a zombie's top, and 1.0 and 1.1 bracket a hovering
// eye's top.
TEST(UpdateProjectiles, TheFirstListedMonsterBelowItsTopIsStruck) {
  struct Case {
    const char* what;
    char kind;
    double y;
    bool struck;
  } cases[] = {
      {"below a zombie's top", 'z', 0.9, true},
      {"over a zombie", 'z', 0.96, false},
      {"below a hovering eye's top", 'c', 1.0, true},
      {"over a hovering eye", 'c', 1.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5);
    const size_t first = put(g, c.kind, 10.5, 4.5);
    const size_t nearer = put(g, c.kind, 10.2, 4.5);
    g.world.enemies[first].ph = g.world.enemies[nearer].ph = 0; // an eye hovers at 0.28, its top at 1.08
    const double hp = g.world.enemies[first].hp;
    launch(g, 'p', "pbolt", {9.9, c.y, 4.5}, {10, 0, 0});
    sim::updateProjectiles(g, 0.02); // now 0.4 from the first, 0.1 from the second
    EXPECT_EQ(g.world.enemies[first].hp < hp, c.struck);
    EXPECT_DOUBLE_EQ(g.world.enemies[nearer].hp, hp) << "the list decides, not the distance";
    EXPECT_EQ(g.world.projectiles.empty(), c.struck);
  }
}

// A monster's shot strikes the player when its step's path comes within 0.35, so that a fast shot
// in a long (20 fps) step cannot jump over the player; a wall met first stops it harmlessly.
TEST(UpdateProjectiles, MonsterShotsStrikeOnlyThePlayerAndNotThroughAWall) {
  // The damage range is 9.5 to 10.4, but every row expects health of exactly 90 after a hit, so
  // any value in that range must land as 10.
  struct Case {
    const char* what;
    Vec3 at, v;
    double px, pz;
    bool monsterInTheWay, hurts, spent;
  } cases[] = {
      {"within 0.35", {10, 0.5, 4.5}, {6, 0, 0}, 10.5, 4.5, false, true, true},
      {"at any height", {10, 2.0, 4.5}, {6, 0, 0}, 10.5, 4.5, false, true, true},
      {"0.36 away", {10, 0.5, 4.5}, {6, 0, 0}, 10.66, 4.5, false, false, false},
      {"through a monster", {10, 0.5, 4.5}, {6, 0, 0}, 14.5, 4.5, true, false, false},
      {"past the player into the wall behind", {23.3, 0.5, 4.5}, {15, 0, 0}, 23.74, 4.5, false, true, true},
      {"a zombie's bullet stepping over the player", {10, 0.5, 4.5}, {15, 0, 0}, 10.4, 4.5, false, true, true},
      {"the warlord's bullet grazing the player", {10, 0.5, 4.5}, {17, 0, 0}, 10.42, 4.7, false, true, true},
      {"a long step passing 0.36 beside the player", {10, 0.5, 4.5}, {15, 0, 0}, 10.4, 4.86, false, false, false},
      // it ends within 0.35 of the player, but inside the pillar it met before coming near
      {"into the wall just short of the player", {2.8, 0.5, 4.3}, {10, 0, -10}, 3.5, 4.05, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, c.px, c.pz);
    // A monster standing in the shot's path must neither stop it nor lose any of its 130 health.
    if (c.monsterInTheWay) put(g, 'b', 10.3, 4.5);
    launch(g, 'e', "green", c.at, c.v, 6, {9.5, 10.4});
    sim::updateProjectiles(g, 0.05);
    EXPECT_DOUBLE_EQ(g.world.player.hp, c.hurts ? 90 : 100);
    EXPECT_EQ(heard(g, "hurt"), c.hurts ? 1 : 0);
    EXPECT_EQ(g.world.projectiles.empty(), c.spent);
    if (c.monsterInTheWay) {
      EXPECT_DOUBLE_EQ(g.world.enemies[0].hp, 130);
    }
    if (c.hurts) {
      // the spark where the shot is, or where it met the player when the step carried it past
      const double endX = c.at.x + c.v.x * 0.05, off = c.pz - c.at.z;
      const double x = std::hypot(endX - c.px, off) < 0.35 ? endX : c.px - std::sqrt(0.35 * 0.35 - off * off);
      const sim::Particle* spark = nullptr;
      for (const sim::Particle* p : particlesOf(g, "green")) spark = p;
      ASSERT_TRUE(spark);
      EXPECT_NEAR(spriteOf(g, spark->sprite)->position.x, x, 1e-9);
      EXPECT_DOUBLE_EQ(spriteOf(g, spark->sprite)->position.z, 4.5);
    }
  }
}

// The player's projectiles are tested along their step's path too, and a monster the path reaches
// before the wall it ends in is struck.
TEST(UpdateProjectiles, PlayerShotsStrikeWhatTheirStepCrosses) {
  // A plasma bolt at speed 16 travels 0.8 in one step. The rows place the zombie's hit distance
  // between 0.3 and 0.46, and they put its top below a height of 1.0.
  struct Case {
    const char* what;
    Vec3 at;
    double mx, mz;
    bool struck;
  } cases[] = {
      {"plasma passing 0.3 beside a zombie", {10, 0.52, 4.5}, 10.4, 4.8, true},
      {"plasma passing 0.46 beside it", {10, 0.52, 4.5}, 10.4, 4.96, false},
      {"plasma over its head", {10, 1.0, 4.5}, 10.4, 4.8, false},
      {"plasma striking it before the wall", {23.25, 0.52, 4.5}, 23.6, 4.8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5);
    const size_t i = put(g, 'z', c.mx, c.mz, 100);
    launch(g, 'p', "pbolt", c.at, {16, 0, 0});
    sim::updateProjectiles(g, 0.05); // one step of 0.8, neither end within 0.45 of the zombie
    EXPECT_EQ(g.world.enemies[i].hp < 100, c.struck);
  }
}

// A motionless, long-lived shot stays at (10.5, 0.8) for 400 frames, so its trail particles can be
// counted and inspected. The share of frames that leave a particle estimates the per-frame chance,
// within 0.07.
TEST(UpdateProjectiles, RocketAndCannonTrailsAreDrawnPerFrame) {
  struct Case {
    std::string_view kind;
    const char* tex;
    double chance, size, life, vy, grow;
    bool additive;
  } cases[] = {
      {"rocket", "smoke", 0.7, 0.18, 0.5, 0.3, 0.5, false},
      {"bfg", "bfg", 0.5, 0.35, 0.3, 0, 0.8, true},
      {"pbolt", "pbolt", 0, 0, 0, 0, 0, true},
  };
  constexpr int kFrames = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    BootedGame b(3);
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5);
    // A zero velocity keeps the shot clear of walls, and a life of 100 outlasts the 4 seconds of
    // frames.
    launch(g, 'p', c.kind, {10.5, 0.8, 4.5}, {0, 0, 0}, 100);
    for (int i = 0; i < kFrames; ++i) sim::updateProjectiles(g, 0.01);
    const std::vector<const sim::Particle*> trail = particlesOf(g, c.tex);
    // Every particle in the world must belong to the trail, which shows the shot itself leaves
    // nothing else.
    EXPECT_EQ(g.world.particles.size(), trail.size());
    EXPECT_NEAR(static_cast<double>(trail.size()) / kFrames, c.chance, 0.07);
    if (trail.empty()) continue;
    const sim::Particle& p = *trail[0];
    const scene::Sprite* s = spriteOf(g, p.sprite);
    EXPECT_DOUBLE_EQ(p.size, c.size);
    EXPECT_DOUBLE_EQ(p.max, c.life);
    EXPECT_DOUBLE_EQ(p.vy, c.vy);
    EXPECT_DOUBLE_EQ(p.grow, c.grow);
    EXPECT_EQ(s->material.blending == scene::Blending::Additive, c.additive);
    EXPECT_DOUBLE_EQ(s->position.x, 10.5);
    EXPECT_DOUBLE_EQ(s->position.y, 0.8);
  }
}

// Fires a real rocket at pitch −0.6 from 2.5 eastward, to check that firing and flight together
// end in a floor hit close by.
TEST(UpdateProjectiles, ARocketFiredLookingDownExplodesOnTheFloor) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 2.5, 4.5);
  sim::Player& p = g.world.player;
  p.yaw = kEast;
  p.pitch = -0.6;
  p.weapon = 3;
  p.ammo.coh = 1;
  sim::fire(g);
  // The loop is capped at 50 steps (1 s), so a rocket that never lands fails the check below
  // instead of looping forever.
  for (int i = 0; i < 50 && !g.world.projectiles.empty(); ++i) sim::updateProjectiles(g, 0.02);
  ASSERT_TRUE(g.world.projectiles.empty());
  const std::vector<const sim::Particle*> flash = particlesOf(g, "boom");
  ASSERT_EQ(flash.size(), 1u);
  const Vec3 at = spriteOf(g, flash[0]->sprite)->position;
  // A floor flash sits 0.3 below the floor's height of 0, so `at.y + 0.3` close to 0 means it
  // struck the floor.
  EXPECT_LT(at.y + 0.3, 0.02) << "at the floor";
  EXPECT_GT(at.x, 3.5);
  EXPECT_LT(at.x, 5);
  EXPECT_LT(p.hp, 100) << "close enough to singe the player";
}

// ---- particles --------------------------------------------------------------------------

TEST(UpdateParticles, AgeRiseGrowFadeAndLeave) {
  BootedGame b;
  sim::Game& g = b.g;
  // One particle is spawned at a height of 0.5 with size 0.4 and a life of 1. The steps below
  // follow it through ages 0.25 and 0.75.
  sim::spawnParticle(g, g.art.TX(data::Tx::puff), 1, 0.5, 2, 0.4, 1, 0.5, 2);
  const scene::SpriteHandle h = g.world.particles[0].sprite;
  const int sprites = g.scene.sprites.count();
  struct Step {
    double dt, scale, opacity, y;
  } steps[] = {{0.25, 0.6, 0.75, 0.625}, {0.5, 1.0, 0.25, 0.875}};
  for (const Step& s : steps) {
    sim::updateParticles(g, s.dt);
    const scene::Sprite* sp = spriteOf(g, h);
    ASSERT_TRUE(sp);
    EXPECT_NEAR(sp->scaleX, s.scale, 1e-12);
    EXPECT_NEAR(sp->scaleY, s.scale, 1e-12);
    EXPECT_NEAR(sp->material.opacity, s.opacity, 1e-12);
    EXPECT_NEAR(sp->position.y, s.y, 1e-12);
  }
  // Its age reaches 1.0, the full life, so the particle and its sprite are both removed.
  sim::updateParticles(g, 0.25);
  EXPECT_TRUE(g.world.particles.empty());
  EXPECT_EQ(spriteOf(g, h), nullptr);
  EXPECT_EQ(g.scene.sprites.count(), sprites - 1);
}

TEST(UpdateParticles, NeighboursThatExpireTogetherAreAllRemoved) {
  BootedGame b;
  sim::Game& g = b.g;
  // Three short-lived particles sit around a long-lived one, two of them next to each other.
  // Removal while iterating must not skip the second of a pair.
  for (double life : {0.1, 0.1, 1.0, 0.1}) sim::spawnParticle(g, g.art.TX(data::Tx::smoke), 1, 0.5, 2, 0.4, life, -0.6);
  const scene::SpriteHandle survivor = g.world.particles[2].sprite;
  std::vector<scene::SpriteHandle> gone{g.world.particles[0].sprite, g.world.particles[1].sprite,
                                        g.world.particles[3].sprite};
  sim::updateParticles(g, 0.2);
  ASSERT_EQ(g.world.particles.size(), 1u);
  EXPECT_EQ(g.world.particles[0].sprite, survivor);
  // The survivor moves at a rise speed of −0.6, so it sinks 0.6 × 0.2 = 0.12 from 0.5.
  EXPECT_NEAR(spriteOf(g, survivor)->position.y, 0.5 - 0.12, 1e-12) << "it sinks";
  for (scene::SpriteHandle s : gone) EXPECT_EQ(spriteOf(g, s), nullptr);
}

} // namespace
