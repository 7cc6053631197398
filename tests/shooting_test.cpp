// Shooting: firing each weapon, running dry and changing weapons, the rays of the hitscan
// weapons, explosions, and the monsters a shot wakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "sim/combat.h"
#include "tests/combat_fixture.h"
#include "tests/play_fixture.h"
#include "ui/states.h"

namespace {

// ---- firing ---------------------------------------------------------------------------

TEST(Fire, SetsTheCooldownToTheRateSpendsAndShoots) {
  // Each slot is fired once on the same level and player, with the state reset before every shot,
  // so every expectation is about that one call.
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 1.5, 4.5); // the open row, a wall 22.5 ahead
  sim::Player& p = g.world.player;
  // Every slot is owned, and a pitch of 0.2 makes a projectile's upward speed non-zero:
  // tan(0.2)·0.55 ≈ 0.1115 of its speed, as checked below.
  p.owned.fill(true);
  p.pitch = 0.2;
  // Slots 0 to NW−1 in turn; SCOPED_TRACE tags each failure with the weapon's name.
  for (int slot = 0; slot < data::NW; ++slot) {
    SCOPED_TRACE(data::WEAPONS[slot].name);
    const data::WeaponConfig& w = data::WEAPONS[slot];
    p.weapon = slot;
    // Full counters on each pass, so the expected 100 − cost holds for each slot on its own,
    // whatever earlier slots spent.
    p.ammo = {100, 100, 100, 100};
    g.fx.fireCd = -2; // a long pause banks nothing
    g.fx.spinV = 0;
    g.fx.flash = 0;
    // The world's lists keep what earlier slots made, so counting here turns the checks into
    // per-shot differences.
    const size_t particles = g.world.particles.size(), shots = g.world.projectiles.size();
    sim::fire(g);
    // From −2 the cooldown becomes exactly the rate, not rate − 2, so the negative remainder is
    // dropped.
    EXPECT_DOUBLE_EQ(g.fx.fireCd, w.rate);
    EXPECT_DOUBLE_EQ(g.fx.recoil, w.recoil);
    EXPECT_DOUBLE_EQ(g.fx.flash, 1);
    // Only slot 2 sets the spin speed to 1; every other slot leaves it at 0.
    EXPECT_DOUBLE_EQ(g.fx.spinV, slot == 2 ? 1 : 0);
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.back().name, nameOf(w.sfx));
    EXPECT_DOUBLE_EQ(g.sounds.back().vol, 1);
    // A weapon whose ammo key is none leaves all four counters at 100.
    if (w.ammo != data::AmmoKey::none)
      EXPECT_EQ(data::ammoOf(p.ammo, w.ammo), 100 - w.cost);
    else
      EXPECT_EQ(p.ammo, (data::Ammo{100, 100, 100, 100}));

    // Hitscan weapons add no projectile but exactly one particle per pellet; continue skips the
    // projectile checks.
    if (!w.proj) {
      EXPECT_EQ(g.world.projectiles.size(), shots);
      EXPECT_EQ(g.world.particles.size() - particles, static_cast<size_t>(w.pellets)) << "one puff a pellet";
      continue;
    }
    // A projectile weapon adds exactly one projectile per shot.
    ASSERT_EQ(g.world.projectiles.size(), shots + 1);
    const sim::Projectile& pr = g.world.projectiles.back();
    EXPECT_EQ(pr.kind, w.proj.value());
    EXPECT_EQ(pr.owner, 'p');
    // It starts with life 4 at height 0.52, 0.3 from the player in the floor plane, moving at
    // pspeed horizontally with a vertical speed of tan(pitch)·pspeed·0.55.
    EXPECT_DOUBLE_EQ(pr.life, 4);
    EXPECT_DOUBLE_EQ(pr.y, 0.52);
    EXPECT_NEAR(std::hypot(pr.x - p.x, pr.z - p.z), 0.3, 1e-12);
    EXPECT_NEAR(std::hypot(pr.vx, pr.vz), w.pspeed, 1e-12);
    EXPECT_NEAR(pr.vy, std::tan(0.2) * w.pspeed * 0.55, 1e-12);
    // along the view, turned by at most the jitter
    EXPECT_NEAR(std::atan2(pr.vz, pr.vx), 0, w.jitter + 1e-12);
    // Its sprite uses the texture for the projectile kind, additive blending and the weapon's
    // psize as horizontal scale.
    const scene::Sprite& s = spriteOf(g, pr.sprite);
    EXPECT_EQ(s.material.map, g.art.TX(w.proj.value()));
    EXPECT_EQ(s.material.blending, scene::Blending::Additive);
    EXPECT_DOUBLE_EQ(s.scaleX, w.psize);
  }
}

// Together the cases fix the fallback order 5, 2, 4, 1, 3 and then 0: the first owned slot with
// enough ammo is taken, and slot 6 never is. Case 4 shows one counter of 1 is too few for slot 4,
// and case 9 shows 39 suffices for slot 5 but not for 6.
TEST(Fire, AnEmptyWeaponClicksAndSwitchesInItsFixedOrder) {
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
    // The sleeper is 2 away, inside the five-unit radius the WakeNearby cases show, so an
    // unchanged awake flag proves the click makes no noise.
    const size_t sleeper = put(g, 'a', 3.5, 4.5);
    sim::Player& p = g.world.player;
    p.owned = c.owned;
    p.weapon = c.weapon;
    p.ammo = c.ammo;
    // Zeroed so that the 0.3 checked below can only come from this click's switch.
    g.fx.switchT = 0;
    sim::fire(g);
    EXPECT_EQ(p.weapon, c.want);
    EXPECT_EQ(heard(g, "empty"), 1);
    // A click sets 0.3 of cooldown and a 0.3 switch and nothing else: no ammo spent, no flash,
    // particles or projectiles.
    EXPECT_DOUBLE_EQ(g.fx.fireCd, 0.3);
    EXPECT_DOUBLE_EQ(g.fx.switchT, 0.3);
    EXPECT_EQ(p.ammo, c.ammo) << "nothing is spent";
    EXPECT_DOUBLE_EQ(g.fx.flash, 0);
    EXPECT_TRUE(g.world.particles.empty());
    EXPECT_TRUE(g.world.projectiles.empty());
    EXPECT_FALSE(g.world.enemies[sleeper].awake) << "a click wakes nobody";
  }
}

// Slot 0 fires with every counter at zero; slot 4 needs two of the second counter; slot 6 needs 40
// of the fourth, so 39 fails; slot 5 fails on a zero fourth counter however full the others.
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
  // One game serves all cases, since only the counters change between them.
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
  // Cases run in sequence on one player: 4 is already in hand, so no switch time; 3 and 6 are not
  // owned and change nothing; 1 and 0 switch with 0.3.
  struct Case {
    int slot, want;
    double switchT;
  } cases[] = {{4, 4, 0}, {3, 4, 0}, {1, 1, 0.3}, {6, 1, 0}, {0, 0, 0.3}};
  for (const Case& c : cases) {
    // Reset before each call, so a 0.3 shows that this call switched.
    g.fx.switchT = 0;
    sim::selectWeapon(g, c.slot);
    EXPECT_EQ(p.weapon, c.want) << c.slot;
    EXPECT_DOUBLE_EQ(g.fx.switchT, c.switchT) << c.slot;
    // The HUD name follows the weapon in hand after every call, switched or not.
    EXPECT_EQ(g.hud.wname, data::WEAPONS[c.want].name);
  }
}

// With slots 0, 1 and 4 owned, going up from 1 skips 2 and 3 to reach 4, going up from 4 wraps to
// 0, and going down from 0 wraps to 4; a lone slot 0 stays put in both directions.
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
    // All counters zero, so the last case, 0 to 2, shows an owned but empty weapon is still taken.
    p.ammo = {0, 0, 0, 0};
    b.g.fx.switchT = 0;
    sim::cycleWeapon(b.g, c.dir);
    EXPECT_EQ(p.weapon, c.want) << c.from << " by " << c.dir;
    // Switch time is 0.3 only when the weapon changed.
    EXPECT_DOUBLE_EQ(b.g.fx.switchT, c.want == c.from ? 0 : 0.3);
  }
}

// ---- rays ------------------------------------------------------------------------------

TEST(Hitscan, StrikesTheNearestAlongTheRayAndTheFirstListedAmongEquals) {
  // Monsters stand ahead (+x) and aside (+z) of the player at (5.5, 4.5). A struck one falls from
  // 30 to 20 hp and the rest keep 30. Both equal-distance cases expect index 0, so a tie goes to
  // the earlier entry whichever side it stands on. An offset of 0.37 hits and 0.39 misses, so a
  // body's reach lies between them.
  struct At {
    double ahead, aside;
  };
  struct Case {
    const char* what;
    std::vector<At> monsters;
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
    for (const At& a : c.monsters) put(g, 'z', 5.5 + a.ahead, 4.5 + a.aside, true);
    // One ray leaves exactly one particle: blood 0.2 in front of the struck monster's centre, or a
    // puff 0.04 short of the wall face at x 24.
    sim::hitscan(g, 0, {10, 10});
    for (size_t i = 0; i < c.monsters.size(); ++i)
      EXPECT_DOUBLE_EQ(g.world.enemies[i].hp, i == size_t(c.struck) ? 20 : 30) << i;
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

// The wall face at x 3 is 1.5 from the player, so the puff sits at x 2.96 and at hitY for distance
// 1.5, while the monster beyond keeps 30 hp.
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
  EXPECT_DOUBLE_EQ(s.position.y, sim::hitY(g, 1.5));
}

TEST(Hitscan, LaterPelletsPassTheCorpseAndBloodOfAKillLiesLow) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 5.5, 4.5);
  const size_t front = put(g, 'c', 8.5, 4.5, true); // a floating eye at its highest
  const size_t back = put(g, 'b', 11.5, 4.5, true);
  // With 15 hp the eye survives one ray (down to 5) and dies to the second (down to −5).
  g.world.enemies[front].ph = std::numbers::pi / 2;
  g.world.enemies[front].hp = 15;

  sim::hitscan(g, 0, {10, 10});
  ASSERT_FALSE(g.world.enemies[front].dead);
  const double woundY = spriteOf(g, g.world.particles.back().sprite).position.y;
  // A wound on the living body sits at least 0.35 + 0.8·0.4 = 0.67 high.
  EXPECT_GE(woundY, 0.35 + 0.8 * 0.4);
  sim::hitscan(g, 0, {10, 10});
  // The killing ray's blood lies no higher than 0.8·0.7 = 0.56.
  ASSERT_TRUE(g.world.enemies[front].dead);
  const double killY = spriteOf(g, g.world.particles.back().sprite).position.y;
  EXPECT_LE(killY, 0.8 * 0.7) << "the body already lies on the floor";
  // A third ray passes the corpse: its hp stays −5 and the monster behind keeps 120.
  sim::hitscan(g, 0, {10, 10});
  EXPECT_DOUBLE_EQ(g.world.enemies[back].hp, 120);
  EXPECT_DOUBLE_EQ(g.world.enemies[front].hp, -5);
}

// The front monster, at 1 hp, dies to the first pellet. The back one must lose more than 28, so
// later pellets of the same blast go on past the fresh corpse. The counter goes from 2 to 0, so
// one blast spends two.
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
  g.world.enemies[front].hp = 1;
  g.world.enemies[back].hp = 1000; // survives all eighteen pellets
  sim::fire(g);
  EXPECT_TRUE(g.world.enemies[front].dead);
  EXPECT_EQ(g.world.kills, 1);
  EXPECT_LT(g.world.enemies[back].hp, 1000 - 2 * 14) << "several pellets went on past the corpse";
  EXPECT_EQ(p.ammo.car, 0);
}

TEST(HitY, FollowsThePitchWithinTheWalls) {
  struct Case {
    double pitch, dist, want;
  } cases[] = {{0, 5, 0.6}, {0.2, 1, 0.6 + std::tan(0.2)}, {0.6, 10, 1.1}, {-0.6, 10, 0.1}};
  BootedGame b; // level 0: walls 1.2 high
  // Pitch 0 gives 0.6 at any distance; otherwise 0.6 + dist·tan(pitch), held between 0.1 and 1.1.
  // For example, 0.6 + 10·tan(0.6) ≈ 7.44 is cut to 1.1.
  for (const Case& c : cases) {
    b.g.world.player.pitch = c.pitch;
    EXPECT_NEAR(sim::hitY(b.g, c.dist), c.want, 1e-12) << c.pitch << " at " << c.dist;
  }
}

// ---- explosions ----------------------------------------------------------------------

TEST(Explode, HurtsThePlayerByDistanceRounded) {
  // The cases fit 40·(1 − d/2.21), rounded: 1.105 gives 20, 2.0 gives 3.8 and so 4, and 2.2 gives
  // 0.18 and so 0 yet still hurts; past 2.21 nothing happens.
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
    // The pain tint is min(1, 0.6 + loss/40): a loss of 4 gives 0.7, while 20 or 40 saturate at 1.
    const int loss = std::max(c.want, 0);
    EXPECT_DOUBLE_EQ(g.world.player.hp, 100 - loss) << c.pd;
    EXPECT_EQ(heard(g, "hurt"), c.want < 0 ? 0 : 1) << "a blow of 0 still stings, at " << c.pd;
    EXPECT_DOUBLE_EQ(g.fx.hurtT, c.want < 0 ? 0 : std::min(1.0, 0.6 + loss / 40.0)) << c.pd;
  }
  BootedGame b;
  emptyLevel(b.g, 4);
  stand(b.g, 5.5, 4.5);
  // With self 0 the holder takes nothing and hears no hurt sound, unlike the blow rounded to 0
  // above.
  sim::explode(b.g, 5.5, 4.5, 0.5, {.r = 4.6, .dmg = 420, .self = 0, .tex = data::Tx::bfg, .size = 2.8, .big = true});
  EXPECT_DOUBLE_EQ(b.g.world.player.hp, 100) << "the infernal cannon spares its holder";
  EXPECT_EQ(heard(b.g, "hurt"), 0);
}

TEST(Explode, DamageFallsFromTheCentreToTheRim) {
  // Default options are the rocket. Within r a monster loses dmg·(1 − d/r) + 20, so the centre
  // gives 120 and 2.59 gives about 20.4; just past r it loses nothing. Zero r, dmg and size fall
  // back to the defaults, giving 120 again.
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
    // hp is raised to 1000 so no case kills and the full loss can be measured.
    const size_t i = put(g, 'k', 10.5 + c.d, 4.5, true);
    g.world.enemies[i].hp = 1000;
    sim::explode(g, 10.5, 4.5, 0.5, c.o);
    EXPECT_NEAR(1000 - g.world.enemies[i].hp, c.want, 1e-9);
  }
}

TEST(Explode, AWallShieldsMonstersButNotThePlayer) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 5.0, 2.5);
  put(g, 'k', 5.4, 2.5, true); // 2.5 from the blast, two wall cells between
  // The monster is 2.5 from the blast, inside the rocket's 2.6, yet keeps its 320. The player, 2.1
  // away, takes 40·(1 − 2.1/2.21) ≈ 1.99, rounded to 2.
  sim::explode(g, 2.9, 2.5, 0.5);
  EXPECT_DOUBLE_EQ(g.world.enemies[0].hp, 320);
  EXPECT_DOUBLE_EQ(g.world.player.hp, 100 - 2);
}

// A rocket raises the flash to 0.6 but never lowers it (0.9 stays), and a big blast sets 1. The
// sound plays at volAt of the blast centre.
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
    // Exactly two particles: first the flash, with the options' texture and size at height 0.5 and
    // growing by 2.2; then smoke at height 0.8 with scale 0.8.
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
  // The cases straddle two radii: through a wall 4.9 wakes and 5.1 does not; in sight 12.9 wakes
  // and 13.1 does not.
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
    EXPECT_EQ(heard(g, "wake"), 0) << "noise wakes silently";
  }
}

TEST(WakeNearby, AnyShotWakesAndAWokenWarlordShowsHisBar) {
  BootedGame b;
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  stand(g, 10.5, 4.5, 0); // facing the wall above, away from both
  put(g, 'a', 7.5, 4.5);
  put(g, 'B', 14.5, 4.5);
  // Both monsters lie within five (3 and 4 away), so the shot wakes them although the player faces
  // away, and waking 'B' turns on the boss bar.
  sim::fire(g);
  EXPECT_TRUE(g.world.enemies[0].awake);
  EXPECT_TRUE(g.world.enemies[1].awake);
  EXPECT_TRUE(g.hud.bossOn);
  EXPECT_DOUBLE_EQ(g.world.enemies[1].hp, 3200) << "the pistol struck nothing";
}

} // namespace
