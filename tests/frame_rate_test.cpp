// What a player meets must not depend on the display's frame rate: the weapons fire at their
// rates rounded up to whole frames, and monster shots strike a still player as often at 20
// frames per second as at 144.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sim/combat.h"
#include "sim/game.h"
#include "tests/play_fixture.h"

namespace {

// Frames stamped as the display would: frame k at k * 1000 / fps milliseconds.
struct Clock {
  sim::Game& g;
  double fps;
  long k = 0;
  void frame() {
    ++k;
    sim::loop(g, static_cast<double>(k) * 1000.0 / fps);
  }
};

TEST(FrameRate, EveryWeaponFiresAtItsRateRoundedUpToWholeFrames) {
  std::printf("weapon            fps  rate frames  shots in 10 s\n");
  for (int slot = 0; slot < data::NW; ++slot) {
    for (double fps : {30.0, 60.0, 144.0}) {
      SCOPED_TRACE(testing::Message() << data::WEAPONS[slot].name << " at " << fps << " fps");
      BootedGame b;
      sim::Game& g = b.g;
      emptyLevel(g, 4);
      sim::Player& p = g.world.player;
      p.hp = 1e9; // the rockets' blasts at the hall's far wall
      p.owned.fill(true);
      p.ammo = data::Ammo{100000, 100000, 100000, 100000};
      p.weapon = (slot + 1) % data::NW; // taken in hand with the trigger held: the first shot after the dip
      sim::selectWeapon(g, slot);
      Clock c{g, fps};
      g.fx.last = 0;
      g.controls.firing = true;
      const long frames = std::lround(10 * fps);
      std::vector<long> shots;
      double cd = g.fx.fireCd;
      for (long f = 0; f < frames; ++f) {
        c.frame();
        if (g.fx.fireCd > cd) shots.push_back(f); // fire sets the cooldown afresh
        cd = g.fx.fireCd;
      }
      const auto wholeFrames = [&](double s) { return static_cast<long>(std::ceil(s * fps - 1e-9)); };
      const long whole = wholeFrames(data::WEAPONS[slot].rate), first = wholeFrames(0.3) - 1;
      ASSERT_FALSE(shots.empty());
      EXPECT_EQ(shots.front(), first) << "in the frame the 0.3 s dip runs out";
      for (size_t i = 1; i < shots.size(); ++i) ASSERT_EQ(shots[i] - shots[i - 1], whole) << "after shot " << i;
      EXPECT_EQ(static_cast<long>(shots.size()), (frames - 1 - first) / whole + 1);
      std::printf("%-17s %3.0f  %4.2f %6ld  %5zu\n", std::string(data::WEAPONS[slot].name).c_str(), fps,
                  data::WEAPONS[slot].rate, whole, shots.size());
    }
  }
}

// One ranged monster, three units from a player who stands still facing it; it is held to its
// spot, so that only the shots' flight differs between frame rates.
struct Duel {
  int shots = 0, hits = 0;
  double rate() const { return shots ? static_cast<double>(hits) / shots : 0; }
};

Duel duel(char kind, double fps, int wanted) {
  BootedGame b(9);
  sim::Game& g = b.g;
  emptyLevel(g, 4);
  sim::Player& p = g.world.player;
  p.x = 9.5;
  p.z = 8.5;
  p.yaw = kEast;
  p.hp = 1e9;
  constexpr double kX = 12.5, kZ = 8.5;
  sim::Enemy& spawned = sim::spawnEnemy(g, kind, kX, kZ, true);
  const size_t i = static_cast<size_t>(&spawned - g.world.enemies.data());
  Clock c{g, fps};
  g.fx.last = 0;
  Duel d;
  const int perVolley = g.world.enemies[i].cfg->spread3 ? 3 : 1;
  while (d.shots < wanted) {
    sim::Enemy& e = g.world.enemies[i];
    const bool fired = e.fired;
    e.cd = std::min(e.cd, 0.0);
    e.gcd = std::min(e.gcd, 0.0);
    g.sounds.clear();
    c.frame();
    sim::Enemy& after = g.world.enemies[i];
    after.x = kX;
    after.z = kZ;
    d.hits += heard(g, "hurt");
    d.shots += heard(g, "bossgun");
    if (!after.cfg->boss && after.fired && !fired) d.shots += perVolley;
  }
  // the last shots still in flight
  for (int f = 0; f < 10 * fps && !g.world.projectiles.empty(); ++f) {
    g.sounds.clear();
    c.frame();
    d.hits += heard(g, "hurt");
  }
  return d;
}

TEST(FrameRate, MonsterShotsStrikeAStillPlayerAlikeAtEveryFrameRate) {
  constexpr double kRates[] = {20, 30, 60, 144};
  std::printf("kind                  20 fps  30 fps  60 fps  144 fps\n");
  for (char kind : {'a', 'z', 'c', 'k', 'B'}) {
    double lo = 1, hi = 0;
    std::string row;
    for (double fps : kRates) {
      const Duel d = duel(kind, fps, 2000);
      lo = std::min(lo, d.rate());
      hi = std::max(hi, d.rate());
      char cell[16];
      std::snprintf(cell, sizeof cell, "  %5.1f%%", 100 * d.rate());
      row += cell;
    }
    std::printf("%-20s%s\n", std::string(data::findEnemy(kind)->name).c_str(), row.c_str());
    EXPECT_LE(hi - lo, 0.04) << data::findEnemy(kind)->name;
  }
}

} // namespace
