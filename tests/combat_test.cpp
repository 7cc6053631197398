/*
 * Drives the combat simulation through its public calls (firing, weapon choice, hit rays, blasts,
 * waking and damage to both sides) and checks the world, HUD, effects, sounds and sprites each
 * call leaves behind. Most tests boot a game, lay the empty four-room level, place the player and
 * a few monsters with the helpers below, make one call and read the results. Table-driven tests
 * build a fresh game for each case so that no state leaks between them; SelectWeapon is the
 * exception, and its cases depend on their order. The warlord tests also advance queued timers by
 * a clock value to watch delayed blasts.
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
#include "sim/timers.h"
#include "tests/play_fixture.h"
#include "ui/states.h"

namespace {

// Spawns one monster of kind c and counts it in totalEnemies, so the level-done logic sees it as a
// monster it must wait for; the index returned is valid only until the next spawn changes the
// list.
size_t put(sim::Game& g, char c, double x, double z, bool awake = false) {
  sim::spawnEnemy(g, c, x, z, awake);
  ++g.world.totalEnemies;
  return g.world.enemies.size() - 1;
}

// Sets only the position and the view angle; pitch, health and weapons keep whatever the game
// already holds.
void stand(sim::Game& g, double x, double z, double yaw = kEast) {
  g.world.player.x = x;
  g.world.player.z = z;
  g.world.player.yaw = yaw;
}

// Searches from the newest request back to the oldest, so a name heard more than once gives its
// latest volume; nullptr means the name was never heard.
const audio::SoundRequest* lastSound(const sim::Game& g, std::string_view name) {
  for (auto it = g.sounds.rbegin(); it != g.sounds.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// An empty handle fails the test but still returns a blank static sprite, so later reads of the
// result do not crash.
const scene::Sprite& spriteOf(const sim::Game& g, scene::SpriteHandle h) {
  const scene::Sprite* s = g.scene.sprites.get(h);
  EXPECT_TRUE(s);
  static const scene::Sprite none;
  return s ? *s : none;
}

// ---- firing ---------------------------------------------------------------------------

TEST(Fire, SetsTheCooldownToTheRateSpendsAndShoots) {
  // Each weapon slot is fired once from a fresh cooldown and full stock, and the test checks the
  // timing, recoil, sound, ammo spent and either the hitscan puffs or the single projectile.
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 1.5, 4.5); // the open row, a wall 22.5 ahead
  sim::Player& p = g.world.player;
  p.owned.fill(true);
  p.pitch = 0.2;
  for (int slot = 0; slot < data::NW; ++slot) {
    SCOPED_TRACE(data::WEAPONS[slot].name);
    const data::WeaponConfig& w = data::WEAPONS[slot];
    p.weapon = slot;
    p.ammo = {100, 100, 100, 100};
    g.fx.fireCd = -2; // a long pause banks nothing
    g.fx.spinV = 0;
    g.fx.flash = 0;
    const size_t particles = g.world.particles.size(), shots = g.world.projectiles.size();
    sim::fire(g);
    // The cooldown equals the rate even though it started at -2, so time left over from a long
    // idle spell is not carried into the next shot.
    EXPECT_DOUBLE_EQ(g.fx.fireCd, w.rate);
    EXPECT_DOUBLE_EQ(g.fx.recoil, w.recoil);
    EXPECT_DOUBLE_EQ(g.fx.flash, 1);
    // Only slot 2 gives the spin effect a push.
    EXPECT_DOUBLE_EQ(g.fx.spinV, slot == 2 ? 1 : 0);
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.back().name, nameOf(w.sfx));
    EXPECT_DOUBLE_EQ(g.sounds.back().vol, 1);
    // A weapon with no ammo key leaves all four counts exactly as they were.
    if (w.ammo != data::AmmoKey::none)
      EXPECT_EQ(data::ammoOf(p.ammo, w.ammo), 100 - w.cost);
    else
      EXPECT_EQ(p.ammo, (data::Ammo{100, 100, 100, 100}));

    // Hitscan weapons make no projectile; with nothing in the open row to hit, every pellet ends
    // in one wall puff.
    if (!w.proj) {
      EXPECT_EQ(g.world.projectiles.size(), shots);
      EXPECT_EQ(g.world.particles.size() - particles, static_cast<size_t>(w.pellets)) << "one puff a pellet";
      continue;
    }
    ASSERT_EQ(g.world.projectiles.size(), shots + 1);
    const sim::Projectile& pr = g.world.projectiles.back();
    EXPECT_EQ(pr.kind, w.proj.value());
    EXPECT_EQ(pr.owner, 'p');
    EXPECT_DOUBLE_EQ(pr.life, 4);
    EXPECT_DOUBLE_EQ(pr.y, 0.52);
    // The projectile starts 0.3 ahead of the player at a fixed height of 0.52, with its flat speed
    // equal to the weapon's pspeed.
    EXPECT_NEAR(std::hypot(pr.x - p.x, pr.z - p.z), 0.3, 1e-12);
    EXPECT_NEAR(std::hypot(pr.vx, pr.vz), w.pspeed, 1e-12);
    // Its climb is the flat speed times tan(pitch) damped by 0.55; for pitch 0.2 that is about
    // 0.1123 times pspeed.
    EXPECT_NEAR(pr.vy, std::tan(0.2) * w.pspeed * 0.55, 1e-12);
    // along the view, turned by at most the jitter
    EXPECT_NEAR(std::atan2(pr.vz, pr.vx), 0, w.jitter + 1e-12);
    const scene::Sprite& s = spriteOf(g, pr.sprite);
    EXPECT_EQ(s.material.map, g.art.TX(w.proj.value()));
    EXPECT_EQ(s.material.blending, scene::Blending::Additive);
    EXPECT_DOUBLE_EQ(s.scaleX, w.psize);
  }
}

TEST(Fire, AnEmptyWeaponClicksAndSwitchesInItsFixedOrder) {
  // Each case pulls the trigger with too little ammo. The cases show the fallback order: slot 5,
  // then 2, 4, 1 and 3, each only if owned and able to pay a full shot. Otherwise the player drops
  // to slot 0, and slot 6 is never chosen.
  struct Case {
    const char* what;
    int weapon;
    std::array<bool, data::NW> owned;
    data::Ammo ammo;
    int want;
  } cases[] = {
      {"plasma rifle first", 2, {1, 0, 1, 0, 0, 1, 0}, {0, 0, 0, 5}, 5},
      {"then the chain gun", 5, {1, 1, 1, 1, 1, 1, 0}, {9, 9, 9, 0}, 2},
      {"then the super shotgun", 2, {1, 1, 0, 1, 1, 0, 0}, {0, 2, 1, 0}, 4},
      {"one shell is too few for it", 2, {1, 1, 0, 1, 1, 0, 0}, {0, 1, 1, 0}, 1},
      {"the shotgun before the rocket launcher", 4, {1, 1, 0, 1, 1, 0, 0}, {0, 1, 3, 0}, 1},
      {"the rocket launcher last", 4, {1, 1, 0, 1, 1, 0, 0}, {0, 0, 3, 0}, 3},
      {"weapons not owned are passed over", 2, {1, 0, 1, 0, 0, 0, 0}, {0, 50, 50, 50}, 0},
      {"never the infernal cannon", 2, {1, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 80}, 0},
      {"the cannon with 39 cells", 6, {1, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 39}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 1.5, 4.5);
    // A sleeper in plain view two cells away shows that the dry click makes no noise that wakes
    // it.
    const size_t sleeper = put(g, 'a', 3.5, 4.5);
    sim::Player& p = g.world.player;
    p.owned = c.owned;
    p.weapon = c.weapon;
    p.ammo = c.ammo;
    g.fx.switchT = 0;
    sim::fire(g);
    EXPECT_EQ(p.weapon, c.want);
    EXPECT_EQ(heard(g, "empty"), 1);
    // The click sets both the fire cooldown and the switch timer to 0.3, whichever weapon ends up
    // in hand.
    EXPECT_DOUBLE_EQ(g.fx.fireCd, 0.3);
    EXPECT_DOUBLE_EQ(g.fx.switchT, 0.3);
    EXPECT_EQ(p.ammo, c.ammo) << "nothing is spent";
    EXPECT_DOUBLE_EQ(g.fx.flash, 0);
    EXPECT_TRUE(g.world.particles.empty());
    EXPECT_TRUE(g.world.projectiles.empty());
    EXPECT_FALSE(g.world.enemies[sleeper].awake) << "a click wakes nobody";
  }
}

// Slot 0 needs nothing. The others need their whole cost: slot 4 needs 2 of the second count, and
// slot 6 needs 40 cells, so 39 fails.
TEST(HasAmmo, NeedsTheWholeCostOfOneShot) {
  struct Case {
    int slot;
    data::Ammo ammo;
    bool want;
  } cases[] = {
      {0, {0, 0, 0, 0}, true},   {1, {0, 0, 0, 0}, false}, {1, {0, 1, 0, 0}, true},
      {2, {1, 0, 0, 0}, true},   {4, {0, 1, 0, 0}, false}, {4, {0, 2, 0, 0}, true},
      {6, {0, 0, 0, 39}, false}, {6, {0, 0, 0, 40}, true}, {5, {9, 9, 9, 0}, false},
  };
  // One game serves every case, since hasAmmo only reads the ammo set just before it.
  BootedGame b;
  for (const Case& c : cases) {
    b.g.world.player.ammo = c.ammo;
    EXPECT_EQ(sim::hasAmmo(b.g, c.slot), c.want) << "slot " << c.slot;
  }
}

TEST(SelectWeapon, TakesOnlyAnotherOwnedSlot) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 2); // owns 0, 1, 2 and 4; the super shotgun in hand
  sim::Player& p = g.world.player;
  struct Case {
    int slot, want;
    double switchT;
  } cases[] = {{4, 4, 0}, {3, 4, 0}, {1, 1, 0.3}, {6, 1, 0}, {0, 0, 0.3}};
  // The cases run on one game in sequence, so each starts from the weapon the previous case left;
  // picking the held slot or an unowned one leaves the switch timer at 0.
  for (const Case& c : cases) {
    g.fx.switchT = 0;
    sim::selectWeapon(g, c.slot);
    EXPECT_EQ(p.weapon, c.want) << c.slot;
    EXPECT_DOUBLE_EQ(g.fx.switchT, c.switchT) << c.slot;
    EXPECT_EQ(g.hud.wname, data::WEAPONS[c.want].name);
  }
}

// cycleWeapon steps by dir modulo the slot count and stops on the first owned slot. Ammo is zeroed
// to show that empty weapons are still chosen; when only slot 0 is owned, the weapon and timer
// stay as they were.
TEST(CycleWeapon, WrapsAndSkipsWhatIsNotOwnedButNotWhatIsEmpty) {
  struct Case {
    std::array<bool, data::NW> owned;
    int from, dir, want;
  } cases[] = {
      {{1, 1, 0, 0, 1, 0, 0}, 1, +1, 4}, {{1, 1, 0, 0, 1, 0, 0}, 4, +1, 0}, {{1, 1, 0, 0, 1, 0, 0}, 0, -1, 4},
      {{1, 1, 0, 0, 1, 0, 0}, 1, -1, 0}, {{1, 0, 0, 0, 0, 0, 1}, 6, +1, 0}, {{1, 0, 0, 0, 0, 0, 0}, 0, +1, 0},
      {{1, 0, 0, 0, 0, 0, 0}, 0, -1, 0}, {{1, 0, 1, 0, 0, 0, 0}, 0, +1, 2},
  };
  for (const Case& c : cases) {
    BootedGame b;
    sim::Player& p = b.g.world.player;
    p.owned = c.owned;
    p.weapon = c.from;
    p.ammo = {0, 0, 0, 0};
    b.g.fx.switchT = 0;
    sim::cycleWeapon(b.g, c.dir);
    EXPECT_EQ(p.weapon, c.want) << c.from << " by " << c.dir;
    EXPECT_DOUBLE_EQ(b.g.fx.switchT, c.want == c.from ? 0 : 0.3);
  }
}

// ---- rays ------------------------------------------------------------------------------

TEST(Hitscan, StrikesTheNearestAlongTheRayAndTheFirstListedAmongEquals) {
  // Positions are relative to the player, who stands at (5.5, 4.5) facing east: ahead is along x,
  // aside along z.
  struct At {
    double ahead, aside;
  };
  struct Case {
    const char* what;
    std::vector<At> monsters;
    // Each blow from the {10, 10} range takes exactly 10, so a zombie struck drops from 30 to 20.
    // Between the 0.37 and 0.39 cases lies the sideways reach of a body.
    int struck; // -1: the ray reaches the wall
  } cases[] = {
      {"equal distance: the first listed", {{4, 0.2}, {4, -0.2}}, 0},
      {"equal distance, listed the other way", {{4, -0.2}, {4, 0.2}}, 0},
      {"the nearer one", {{6, 0}, {3, 0.1}}, 1},
      {"just outside a body's reach", {{4, 0.39}}, -1},
      {"just inside it", {{4, 0.37}}, 0},
      {"behind the player", {{-2, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 5.5, 4.5);
    // All monsters are awake, so no sleep state can affect which one the ray chooses.
    for (const At& a : c.monsters) put(g, 'z', 5.5 + a.ahead, 4.5 + a.aside, true);
    sim::hitscan(g, 0, {10, 10});
    for (size_t i = 0; i < c.monsters.size(); ++i)
      EXPECT_DOUBLE_EQ(g.world.enemies[i].hp, i == size_t(c.struck) ? 20 : 30) << i;
    // One ray leaves exactly one particle: blood 0.2 before the monster it struck, or a puff 0.04
    // before the wall.
    ASSERT_EQ(g.world.particles.size(), 1u);
    const scene::Sprite& s = spriteOf(g, g.world.particles[0].sprite);
    if (c.struck < 0) {
      EXPECT_EQ(s.material.map, g.art.TX(data::Tx::puff));
      EXPECT_NEAR(s.position.x, 24 - 0.04, 1e-9) << "just short of the wall";
    } else {
      EXPECT_EQ(s.material.map, g.art.TX(data::Tx::blood));
      EXPECT_NEAR(s.position.x, 5.5 + c.monsters[c.struck].ahead - 0.2, 1e-9);
    }
  }
}

// The zombie lies straight ahead but behind the wall block, so the puff stays on the near face at
// x 3 and the zombie keeps all 30.
TEST(Hitscan, NeverStrikesThroughAWall) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 1.5, 2.5); // a wall block starts at x 3
  put(g, 'z', 6.5, 2.5, true);
  sim::hitscan(g, 0, {10, 10});
  EXPECT_DOUBLE_EQ(g.world.enemies[0].hp, 30);
  ASSERT_EQ(g.world.particles.size(), 1u);
  const scene::Sprite& s = spriteOf(g, g.world.particles[0].sprite);
  EXPECT_EQ(s.material.map, g.art.TX(data::Tx::puff));
  EXPECT_NEAR(s.position.x, 3 - 0.04, 1e-9);
  // The puff's height is hitY for the 1.5 travelled from x 1.5 to the wall face at x 3.
  EXPECT_DOUBLE_EQ(s.position.y, sim::hitY(g, 1.5));
}

TEST(Hitscan, LaterPelletsPassTheCorpseAndBloodOfAKillLiesLow) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 5.5, 4.5);
  const size_t front = put(g, 'c', 8.5, 4.5, true); // a floating eye at its highest
  const size_t back = put(g, 'b', 11.5, 4.5, true);
  // Phase pi/2 holds the floating eye at the top of its bob, so the first wound shows high on its
  // body.
  g.world.enemies[front].ph = std::numbers::pi / 2;
  g.world.enemies[front].hp = 15;

  // With 15 hp the eye survives the first blow at 5; the second leaves it at -5 and dead.
  sim::hitscan(g, 0, {10, 10});
  ASSERT_FALSE(g.world.enemies[front].dead);
  const double woundY = spriteOf(g, g.world.particles.back().sprite).position.y;
  EXPECT_GE(woundY, 0.35 + 0.8 * 0.4);
  sim::hitscan(g, 0, {10, 10});
  ASSERT_TRUE(g.world.enemies[front].dead);
  const double killY = spriteOf(g, g.world.particles.back().sprite).position.y;
  // Once the eye is dead, the blood of the killing blow is placed at the height of the body on the
  // floor, not at the height it bobbed at.
  EXPECT_LE(killY, 0.8 * 0.7) << "the body already lies on the floor";
  // The third ray passes the corpse: the front hp stays at -5 and the ray ends on the monster
  // behind it.
  sim::hitscan(g, 0, {10, 10});
  EXPECT_DOUBLE_EQ(g.world.enemies[back].hp, 120);
  EXPECT_DOUBLE_EQ(g.world.enemies[front].hp, -5);
}

// One blast of slot 4 from a fixed random seed: the pellets that kill the front zombie at 1 hp
// must not stop the rest, which go on to the monster behind.
TEST(Hitscan, OneSuperShotgunBlastKillsTheFrontMonsterAndStrikesTheOneBehind) {
  BootedGame b(7);
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 5.5, 4.5);
  sim::Player& p = g.world.player;
  p.owned[4] = true;
  p.weapon = 4;
  p.ammo.car = 2;
  const size_t front = put(g, 'z', 7.5, 4.5, true); // every pellet passes its column
  const size_t back = put(g, 'b', 9.5, 4.5, true);
  // With 1 hp the first pellet kills the front zombie, so every later pellet must pass its corpse.
  g.world.enemies[front].hp = 1;
  g.world.enemies[back].hp = 1000; // survives all eighteen pellets
  sim::fire(g);
  EXPECT_TRUE(g.world.enemies[front].dead);
  EXPECT_EQ(g.world.kills, 1);
  // The back monster must lose more than 28, and one pellet cannot account for that.
  EXPECT_LT(g.world.enemies[back].hp, 1000 - 2 * 14) << "several pellets went on past the corpse";
  EXPECT_EQ(p.ammo.car, 0);
}

TEST(HitY, FollowsThePitchWithinTheWalls) {
  struct Case {
    double pitch, dist, want;
  } cases[] = {{0, 5, 0.6}, {0.2, 1, 0.6 + std::tan(0.2)}, {0.6, 10, 1.1}, {-0.6, 10, 0.1}};
  BootedGame b; // level 0: walls 1.2 high
  // Level 0 has walls 1.2 high. The aim height is 0.6 plus dist times tan(pitch), clamped to the
  // range 0.1 to 1.1; pitch 0.6 at distance 10 would reach about 7.4 and is held at 1.1.
  for (const Case& c : cases) {
    b.g.world.player.pitch = c.pitch;
    EXPECT_NEAR(sim::hitY(b.g, c.dist), c.want, 1e-12) << c.pitch << " at " << c.dist;
  }
}

// ---- explosions ----------------------------------------------------------------------

TEST(Explode, HurtsThePlayerByDistanceRounded) {
  // The default blast deals up to 40 to the player, falling linearly to 0 at 2.21 and rounded. At
  // 1.105 (half of 2.21) the blow is 20; at 2.0 it is about 3.8, which rounds to 4; at 2.2 it is
  // 0.18, which rounds to 0 but still hurts.
  struct Case {
    double pd;
    int want; // -1: not hurt at all
  } cases[] = {{0, 40}, {1.105, 20}, {2.0, 4}, {2.2, 0}, {2.211, -1}, {3, -1}};
  for (const Case& c : cases) {
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 5.5 + c.pd, 4.5);
    sim::explode(g, 5.5, 4.5, 0.5);
    // A case with want -1 means no loss and no hurt effect; the flash grows by 0.6 plus the loss
    // over 40, capped at 1.
    const int loss = std::max(c.want, 0);
    EXPECT_DOUBLE_EQ(g.world.player.hp, 100 - loss) << c.pd;
    EXPECT_EQ(heard(g, "hurt"), c.want < 0 ? 0 : 1) << "a blow of 0 still stings, at " << c.pd;
    EXPECT_DOUBLE_EQ(g.fx.hurtT, c.want < 0 ? 0 : std::min(1.0, 0.6 + loss / 40.0)) << c.pd;
  }
  BootedGame b;
  emptyLevel(b.g, 4);
  stand(b.g, 5.5, 4.5);
  // The cannon's options set self to 0, so even standing at the centre the player loses nothing
  // and hears no hurt sound.
  sim::explode(b.g, 5.5, 4.5, 0.5, {.r = 4.6, .dmg = 420, .self = 0, .tex = data::Tx::bfg, .size = 2.8, .big = true});
  EXPECT_DOUBLE_EQ(b.g.world.player.hp, 100) << "the infernal cannon spares its holder";
  EXPECT_EQ(heard(b.g, "hurt"), 0);
}

TEST(Explode, DamageFallsFromTheCentreToTheRim) {
  // Monsters take dmg scaled linearly to 0 at r, plus a flat 20, and nothing beyond r. A rocket (r
  // 2.6, dmg 100) at its centre deals 120. Options with zero r, dmg and size fall back to the
  // rocket's values.
  const sim::ExplosionOptions rocket, zeroes{.r = 0, .dmg = 0, .self = 40, .tex = data::Tx::boom, .size = 0};
  const sim::ExplosionOptions bfg{.r = 4.6, .dmg = 420, .self = 0, .tex = data::Tx::bfg, .size = 2.8, .big = true};
  struct Case {
    const char* what;
    sim::ExplosionOptions o;
    double d, want;
  } cases[] = {
      {"rocket centre", rocket, 0, 120},   {"rocket rim", rocket, 2.59, 100 * (1 - 2.59 / 2.6) + 20},
      {"rocket outside", rocket, 2.61, 0}, {"zero options are the defaults", zeroes, 0, 120},
      {"cannon centre", bfg, 0, 440},      {"cannon rim", bfg, 4.59, 420 * (1 - 4.59 / 4.6) + 20},
      {"cannon outside", bfg, 4.61, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5); // out of the way, in the room below
    const size_t i = put(g, 'k', 10.5 + c.d, 4.5, true);
    // 1000 hp keeps the monster alive at every expected loss, so the loss can be read straight
    // from its hp.
    g.world.enemies[i].hp = 1000;
    sim::explode(g, 10.5, 4.5, 0.5, c.o);
    EXPECT_NEAR(1000 - g.world.enemies[i].hp, c.want, 1e-9);
  }
}

// The monster 2.5 away is behind two wall cells and keeps its 320, while the player 2.1 away is
// hurt through the same wall: 40 times (1 - 2.1/2.21) is about 1.99, which rounds to 2.
TEST(Explode, AWallShieldsMonstersButNotThePlayer) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 5.0, 2.5);
  put(g, 'k', 5.4, 2.5, true); // 2.5 from the blast, two wall cells between
  sim::explode(g, 2.9, 2.5, 0.5);
  EXPECT_DOUBLE_EQ(g.world.enemies[0].hp, 320);
  EXPECT_DOUBLE_EQ(g.world.player.hp, 100 - 2);
}

TEST(Explode, FlashSoundAndParticles) {
  const sim::ExplosionOptions bfg{.r = 4.6, .dmg = 420, .self = 0, .tex = data::Tx::bfg, .size = 2.8, .big = true};
  struct Case {
    sim::ExplosionOptions o;
    double flashBefore, flashAfter;
    const char* sound;
    data::Tx tex;
    double size;
  } cases[] = {
      {{}, 0.2, 0.6, "boom", data::Tx::boom, 1.4},
      {{}, 0.9, 0.9, "boom", data::Tx::boom, 1.4},
      {bfg, 0.2, 1, "bfgboom", data::Tx::bfg, 2.8},
  };
  // The screen flash is raised to 0.6 for a rocket or 1 for the cannon but never lowered, as the
  // 0.9 case shows. The sound volume depends on distance from the blast.
  for (const Case& c : cases) {
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 4.5);
    g.fx.flash = c.flashBefore;
    sim::explode(g, 10.5, 4.5, 0.8, c.o);
    EXPECT_DOUBLE_EQ(g.fx.flash, c.flashAfter);
    const audio::SoundRequest* s = lastSound(g, c.sound);
    ASSERT_TRUE(s) << c.sound;
    EXPECT_DOUBLE_EQ(s->vol, audio::volAt(g, 10.5, 4.5));
    // A blast makes exactly two particles: first the additive flash at height 0.5, growing at 2.2,
    // then smoke at the height passed in with scale 0.8.
    ASSERT_EQ(g.world.particles.size(), 2u);
    const sim::Particle& flash = g.world.particles[0];
    const scene::Sprite& fs = spriteOf(g, flash.sprite);
    EXPECT_EQ(fs.material.map, g.art.TX(c.tex));
    EXPECT_DOUBLE_EQ(fs.scaleX, c.size);
    EXPECT_NEAR(fs.position.y, 0.5, 1e-12);
    EXPECT_EQ(fs.material.blending, scene::Blending::Additive);
    EXPECT_DOUBLE_EQ(flash.grow, 2.2);
    const scene::Sprite& smoke = spriteOf(g, g.world.particles[1].sprite);
    EXPECT_EQ(smoke.material.map, g.art.TX(data::Tx::smoke));
    EXPECT_DOUBLE_EQ(smoke.position.y, 0.8);
    EXPECT_DOUBLE_EQ(smoke.scaleX, 0.8);
  }
}

// ---- waking ------------------------------------------------------------------------------

TEST(WakeNearby, WithinFiveOrWithinThirteenInSight) {
  // A sleeper wakes within 5 of the player even through walls, and within 13 only in clear sight;
  // the pairs at 4.9/5.1 and 12.9/13.1 bracket each limit.
  struct Case {
    const char* what;
    double px, pz, mx, mz;
    bool wakes;
  } cases[] = {
      {"4.9 behind a wall", 3.5, 11.5, 3.5, 6.6, true},
      {"5.1 behind a wall", 3.5, 11.5, 3.5, 6.4, false},
      {"12.9 in sight", 1.5, 4.5, 14.4, 4.5, true},
      {"13.1 in sight", 1.5, 4.5, 14.6, 4.5, false},
  };
  for (const Case& c : cases) {
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, c.px, c.pz);
    put(g, 'a', c.mx, c.mz);
    sim::wakeNearby(g);
    EXPECT_EQ(g.world.enemies[0].awake, c.wakes) << c.what;
    // A monster woken by noise plays no wake sound.
    EXPECT_EQ(heard(g, "wake"), 0) << "noise wakes silently";
  }
}

// The player faces north at the wall, so the pistol hits neither monster, yet both wake; waking
// the 'B' also turns the boss bar on.
TEST(WakeNearby, AnyShotWakesAndAWokenWarlordShowsHisBar) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 10.5, 4.5, 0); // facing the wall above, away from both
  put(g, 'a', 7.5, 4.5);
  put(g, 'B', 14.5, 4.5);
  sim::fire(g);
  EXPECT_TRUE(g.world.enemies[0].awake);
  EXPECT_TRUE(g.world.enemies[1].awake);
  EXPECT_TRUE(g.hud.bossOn);
  EXPECT_DOUBLE_EQ(g.world.enemies[1].hp, 3200) << "the pistol struck nothing";
}

// ---- damage to monsters -----------------------------------------------------------

TEST(DamageEnemy, AFlinchCancelsAMonstersAttackButOnlyPausesTheWarlords) {
  struct Case {
    char kind;
    double pain, atkT, wantPainT, wantAtkT;
  } cases[] = {
      {'a', 1, 0.3, 0.18, 0}, {'a', 0, 0.3, 0, 0.3}, {'k', 1, 0.4, 0.18, 0}, {'B', 1, 3, 0.12, 3}, {'B', 0, 3, 0, 3},
  };
  // Each case takes 10 off a monster whose pain chance is forced to 1 or 0, so whether it flinches
  // is decided, not drawn.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " pain " + std::to_string(c.pain));
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 4.5);
    sim::Enemy& e = g.world.enemies[put(g, c.kind, 7.5, 4.5, true)];
    data::EnemyConfig sure = *e.cfg; // the flinch decided, not drawn
    sure.pain = c.pain;
    // The copied config lives only for this loop pass, and the enemy points at it only while the
    // checks run.
    e.cfg = &sure;
    e.atkT = c.atkT;
    sim::damageEnemy(g, e, 10);
    EXPECT_DOUBLE_EQ(e.hp, sure.hp - 10);
    EXPECT_DOUBLE_EQ(e.painT, c.wantPainT);
    // A flinch gives 'a' and 'k' 0.18 of pain and cancels their attack timer; for 'B' it gives
    // 0.12 and leaves the attack timer at 3.
    EXPECT_DOUBLE_EQ(e.atkT, c.wantAtkT);
    const audio::SoundRequest* s = lastSound(g, "pain");
    // The pain sound plays only when the monster flinches, at a volume set by its distance.
    EXPECT_EQ(s != nullptr, c.pain > 0);
    if (s) {
      EXPECT_DOUBLE_EQ(s->vol, audio::volAt(g, 7.5, 4.5));
    }
  }
}

// Both monsters are far from the player and out of sight, so only the damage itself can wake them,
// and it does so without a wake sound.
TEST(DamageEnemy, AHitWakesASleeperAndTheWarlordWithHisBar) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 3.5, 12.5);
  put(g, 'a', 20.5, 4.5);
  put(g, 'B', 12.5, 2.5);
  sim::damageEnemy(g, g.world.enemies[0], 1);
  sim::damageEnemy(g, g.world.enemies[1], 1);
  EXPECT_TRUE(g.world.enemies[0].awake);
  EXPECT_TRUE(g.world.enemies[1].awake);
  EXPECT_TRUE(g.hud.bossOn);
  EXPECT_EQ(heard(g, "wake"), 0);
}

TEST(DamageEnemy, DeathLaysTheBodyDownOnceAndIsCounted) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 3.5, 4.5);
  put(g, 'c', 9.5, 4.5, true);
  put(g, 'a', 12.5, 4.5, true);
  sim::Enemy& e = g.world.enemies[0];
  g.scene.sprites.get(e.sprite)->position = {9.5, 0.3, 4.5};
  // 80.5 leaves the eye at -0.5, so it must have started at 80.
  sim::damageEnemy(g, e, 80.5);
  EXPECT_TRUE(e.dead);
  const scene::Sprite& s = spriteOf(g, e.sprite);
  EXPECT_EQ(s.material.map, g.art.FR('c')->dead);
  // The dead sprite is dropped to y 0 from the 0.3 it was set to.
  EXPECT_DOUBLE_EQ(s.position.y, 0) << "a floating body drops";
  EXPECT_EQ(g.world.kills, 1);
  EXPECT_EQ(g.hud.kills, "1");
  const audio::SoundRequest* die = lastSound(g, "die");
  ASSERT_TRUE(die);
  EXPECT_DOUBLE_EQ(die->vol, audio::volAt(g, 9.5, 4.5));
  EXPECT_EQ(heard(g, "pain"), 0);
  EXPECT_DOUBLE_EQ(g.world.doneT, 0) << "one still stands";

  // A second hit on the corpse changes nothing: the hp stays at -0.5, and there is no new kill and
  // no second death sound.
  sim::damageEnemy(g, e, 50);
  EXPECT_DOUBLE_EQ(e.hp, -0.5) << "a corpse takes nothing";
  EXPECT_EQ(g.world.kills, 1);
  EXPECT_EQ(heard(g, "die"), 1);
}

// Each case kills the monsters in the given order with 5000 each. doneT stays 0 while any monster
// stands and becomes 1 after the last kill, or 2.6 when the last to fall is the 'B'.
TEST(DamageEnemy, TheLastKillStartsTheLevelDoneDelay) {
  struct Case {
    const char* what;
    std::string_view kinds;
    std::vector<int> order; // kill in this order
    std::vector<double> doneT;
  } cases[] = {
      {"ordinary monsters", "az", {1, 0}, {0, 1}},
      {"the warlord last", "Ba", {1, 0}, {0, 2.6}},
      {"the warlord before his guard", "Ba", {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame b;
    sim::Game& g = b.g;
    emptyLevel(g, 4);
    stand(g, 3.5, 12.5);
    // Monsters stand 4 apart along the row, starting at x 6.5.
    for (size_t i = 0; i < c.kinds.size(); ++i) put(g, c.kinds[i], 6.5 + 4 * i, 4.5, true);
    for (size_t k = 0; k < c.order.size(); ++k) {
      sim::damageEnemy(g, g.world.enemies[c.order[k]], 5000);
      EXPECT_DOUBLE_EQ(g.world.doneT, c.doneT[k]) << "after kill " << k;
    }
  }
}

TEST(DamageEnemy, TheWarlordsFallHidesHisBarAndAnnouncesIt) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 4);
  ASSERT_TRUE(g.world.boss);
  sim::Enemy& boss = g.world.enemies[*g.world.boss];
  sim::damageEnemy(g, boss, 10);
  EXPECT_TRUE(g.hud.bossOn);
  // 10 plus 3190 makes 3200, exactly the warlord's full health.
  sim::damageEnemy(g, boss, 3190);
  EXPECT_TRUE(boss.dead);
  EXPECT_FALSE(g.hud.bossOn);
  EXPECT_EQ(heard(g, "bossdie"), 1);
  EXPECT_EQ(g.hud.msg, "¡El Señor de la Guerra ha caído!");
  // His fall queues seven timers, the death blasts tested below.
  EXPECT_EQ(g.timers.pending.size(), 7u);
  EXPECT_DOUBLE_EQ(g.world.doneT, 0) << "his guards of the map still stand";
}

// ---- the warlord's death blasts ----------------------------------------------------

// Kills a warlord standing at (x, z) at the present clock; the level holds only him.
void killWarlordAt(sim::Game& g, double x, double z) {
  emptyLevel(g, 4);
  stand(g, 3.5, 12.5);
  sim::damageEnemy(g, g.world.enemies[put(g, 'B', x, z, true)], 5000);
  // Sounds are cleared so that later counts see only what the queued blasts make.
  g.sounds.clear();
}

TEST(WarlordBlasts, SevenRealTimeBlastsThatActOnlyInPlay) {
  BootedGame b;
  sim::Game& g = b.g;
  // The clock reads 1000 ms at the kill, so the blast times below are counted from 1000.
  b.platform.clockMs = 1000;
  killWarlordAt(g, 6.5, 4.5);
  ASSERT_EQ(g.timers.pending.size(), 7u);

  g.fx.flash = 0;
  // Running timers at the kill time fires the first blast, which raises the flash to 0.4.
  sim::runTimers(g, 1000);
  EXPECT_EQ(particlesOf(g, "boom").size(), 1u) << "the first at once";
  EXPECT_DOUBLE_EQ(g.fx.flash, 0.4);
  g.state = sim::State::Pause;
  // While paused, the timers due by 1460 are dropped without effect; from the final count of 5,
  // two of the seven were lost.
  sim::runTimers(g, 1460);
  EXPECT_EQ(particlesOf(g, "boom").size(), 1u) << "those due while paused are lost";
  g.state = sim::State::Play;
  g.fx.flash = 0.9;
  // By 2379 three more have fired (4 in all), and the last falls due at exactly 2380.
  sim::runTimers(g, 1000 + 1379);
  EXPECT_EQ(particlesOf(g, "boom").size(), 4u);
  EXPECT_DOUBLE_EQ(g.fx.flash, 0.9) << "raised, never lowered";
  sim::runTimers(g, 1000 + 1380);
  EXPECT_TRUE(g.timers.pending.empty());

  const std::vector<const sim::Particle*> blasts = particlesOf(g, "boom");
  // Each surviving blast plays "boom" at a fixed 0.7, lies within 0.6 of where he fell, at a
  // height from 0.3 up to 1.6 and a size from 1 up to 1.8, and grows at 2.
  ASSERT_EQ(blasts.size(), 5u);
  EXPECT_EQ(heard(g, "boom"), 5);
  for (const audio::SoundRequest& s : g.sounds)
    if (s.name == "boom") {
      EXPECT_DOUBLE_EQ(s.vol, 0.7);
    }
  for (const sim::Particle* p : blasts) {
    const scene::Sprite& s = spriteOf(g, p->sprite);
    EXPECT_LE(std::abs(s.position.x - 6.5), 0.6);
    EXPECT_LE(std::abs(s.position.z - 4.5), 0.6);
    EXPECT_GE(s.position.y, 0.3);
    EXPECT_LT(s.position.y, 1.6);
    EXPECT_GE(p->size, 1);
    EXPECT_LT(p->size, 1.8);
    EXPECT_DOUBLE_EQ(p->max, 0.5);
    EXPECT_DOUBLE_EQ(p->grow, 2);
    EXPECT_EQ(s.material.blending, scene::Blending::Additive);
  }
}

TEST(WarlordBlasts, OutliveALevelLoadAndLeaveTheNewLevelsRecordsAlone) {
  BootedGame b;
  sim::Game& g = b.g;
  killWarlordAt(g, 6.5, 4.5);
  ui::startLevel(g, 4); // a new warlord stands at (12.5, 2.5), list index 0
  const std::vector<sim::Enemy> before = g.world.enemies;
  // A new level has been loaded before the queued blasts run at 2000, and all seven fire because
  // the state is play.
  sim::runTimers(g, 2000);
  ASSERT_EQ(g.world.enemies.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(g.world.enemies[i].hp, before[i].hp) << i;
    EXPECT_EQ(g.world.enemies[i].dead, before[i].dead) << i;
    EXPECT_EQ(g.world.enemies[i].awake, before[i].awake) << i;
  }
  EXPECT_EQ(g.world.kills, 0);
  EXPECT_DOUBLE_EQ(g.world.doneT, 0);
  EXPECT_FALSE(g.hud.bossOn);
  const std::vector<const sim::Particle*> blasts = particlesOf(g, "boom");
  // The blasts land where the old warlord fell, and none of them touches the new level's enemies,
  // kill count, doneT or boss bar.
  ASSERT_EQ(blasts.size(), 7u) << "the state was play when they fell due";
  for (const sim::Particle* p : blasts)
    EXPECT_LE(std::abs(spriteOf(g, p->sprite).position.x - 6.5), 0.6) << "where he fell, not where the new one is";
}

// ---- damage to the player ---------------------------------------------------------

TEST(HurtPlayer, RoundsHalvesUpAndFlashesEvenForNothing) {
  struct Case {
    double dmg;
    int loss;
  } cases[] = {{7.5, 8}, {7.49, 7}, {0.5, 1}, {0.49, 0}, {0, 0}, {12, 12}, {30, 30}};
  // Damage is rounded half up, so 7.5 costs 8 and 0.49 costs 0. The hurt flash adds 0.6 plus the
  // loss over 40 to its current value, capped at 1, so even a blow of 0 plays the sound and
  // flashes.
  for (const Case& c : cases) {
    BootedGame b;
    sim::Game& g = b.g;
    ui::startLevel(g, 0);
    g.fx.hurtT = 0.2;
    sim::hurtPlayer(g, c.dmg);
    EXPECT_DOUBLE_EQ(g.world.player.hp, 100 - c.loss) << c.dmg;
    EXPECT_DOUBLE_EQ(g.fx.hurtT, std::min(1.0, 0.2 + 0.6 + c.loss / 40.0)) << c.dmg;
    EXPECT_EQ(heard(g, "hurt"), 1);
    EXPECT_EQ(g.hud.hp, std::to_string(100 - c.loss));
  }
}

TEST(HurtPlayer, AtZeroPlayEndsAndLaterBlowsAreIgnored) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 4);
  g.world.player.hp = 10;
  ui::showBossBar(g);
  // 9.6 rounds to 10, exactly the health left, so play ends: the state becomes Dead, the boss bar
  // hides and the level stats are recorded.
  sim::hurtPlayer(g, 9.6);
  EXPECT_EQ(g.state, sim::State::Dead);
  EXPECT_DOUBLE_EQ(g.world.player.hp, 0);
  EXPECT_FALSE(g.hud.bossOn);
  EXPECT_FALSE(g.lastStats.empty());
  // Once the player is dead a further blow changes nothing and plays no second hurt sound.
  sim::hurtPlayer(g, 5);
  EXPECT_DOUBLE_EQ(g.world.player.hp, 0);
  EXPECT_EQ(heard(g, "hurt"), 1);

  // A paused game ignores damage entirely: hp and hurtT stay untouched.
  BootedGame paused;
  ui::startLevel(paused.g, 0);
  paused.g.state = sim::State::Pause;
  sim::hurtPlayer(paused.g, 20);
  EXPECT_DOUBLE_EQ(paused.g.world.player.hp, 100);
  EXPECT_DOUBLE_EQ(paused.g.fx.hurtT, 0);
}

} // namespace
