// Statistics of the chase: one awake monster of each kind hunts a player who stands still, from
// every floor cell of every level, for 30 s of play at 60 frames per second. Every monster that
// can reach the player must strike it (melee) or shoot at it (ranged); the warlord must keep
// threatening the player from every floor cell of the fortress, never standing frozen in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/build_level.h"
#include "sim/update.h"
#include "tests/play_fixture.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kFrames = 30 * 60;
constexpr char kKinds[] = {'a', 'z', 'b', 'x', 'c', 'e', 'k'};

struct Cell {
  int x, z;
};

// Open cells, row by row.
std::vector<Cell> floorCells(const sim::CurrentMap& m) {
  std::vector<Cell> out;
  for (int z = 0; z < m.MH; ++z)
    for (int x = 0; x < m.MW; ++x)
      if (!sim::isWall(m, x, z)) out.push_back({x, z});
  return out;
}

// The cells the level's ordinary monsters stand in when it is loaded, in list order.
std::vector<Cell> monsterSpots(const sim::Game& g) {
  std::vector<Cell> out;
  for (const sim::Enemy& e : g.world.enemies)
    if (!e.cfg->boss) out.push_back({static_cast<int>(std::floor(e.x)), static_cast<int>(std::floor(e.z))});
  return out;
}

// One case: the level as loaded, its pickups and monsters gone, the player at a cell centre who
// cannot die, and one awake monster of the kind at the start spot.
void stage(sim::Game& g, Cell player, char kind, double x, double z) {
  sim::clearLiveThings(g);
  sim::World& w = g.world;
  g.fx = sim::FrameFx{};
  g.state = sim::State::Play;
  w.kills = 0;
  w.doneT = 0;
  w.player.x = player.x + 0.5;
  w.player.z = player.z + 0.5;
  w.player.hp = 1e9;
  sim::spawnEnemy(g, kind, x, z, true);
  w.totalEnemies = 1;
  sim::computeFlow(g);
  g.sounds.clear();
}

struct Tally {
  int cases = 0, reachable = 0, struck = 0;
  std::vector<std::string> misses; // a few of them, for the message
};

void note(Tally& t, std::string what) {
  if (t.misses.size() < 12) t.misses.push_back(std::move(what));
}

// The first frame at which the monster struck (melee: a blow landed) or shot (ranged: a volley
// released), or -1 when it never did in the 30 s.
int firstAttack(sim::Game& g) {
  const sim::Enemy& e = g.world.enemies[0];
  for (int f = 0; f < kFrames; ++f) {
    const bool melee = e.cfg->melee;
    const bool firedBefore = e.fired;
    const double hp = g.world.player.hp;
    sim::update(g, kDt);
    if (melee ? g.world.player.hp < hp : e.fired && !firedBefore) return f;
    g.sounds.clear();
  }
  return -1;
}

std::string where(int level, char kind, Cell from, Cell player) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "level %d %c from (%d,%d) at player (%d,%d)", level, kind, from.x, from.z, player.x,
                player.z);
  return buf;
}

TEST(ChaseStats, EveryMonsterThatCanReachThePlayerStrikesOrShootsIt) {
  BootedGame b(5);
  sim::Game& g = b.g;
  Tally all;
  for (int level = 0; level < data::kLevelCount; ++level) {
    ui::startLevel(g, level);
    const std::vector<Cell> cells = floorCells(g.map);
    const std::vector<Cell> spots = monsterSpots(g);
    Tally t;
    for (size_t ci = 0; ci < cells.size(); ++ci) {
      for (size_t k = 0; k < std::size(kKinds); ++k) {
        // every kind starts from each of the level's monster spots in turn across the cells
        const Cell from = spots[(ci * std::size(kKinds) + k) % spots.size()];
        stage(g, cells[ci], kKinds[k], from.x + 0.5, from.z + 0.5);
        ++t.cases;
        if (g.world.flow.flow[from.x + from.z * g.map.MW] < 0) continue; // walled off from the player
        ++t.reachable;
        if (firstAttack(g) >= 0)
          ++t.struck;
        else
          note(t, where(level, kKinds[k], from, cells[ci]));
      }
    }
    std::printf("level %d: %d cases, %d reachable, %d struck or shot, %d never\n", level, t.cases, t.reachable,
                t.struck, t.reachable - t.struck);
    all.cases += t.cases;
    all.reachable += t.reachable;
    all.struck += t.struck;
    for (std::string& m : t.misses) note(all, std::move(m));
  }
  std::printf("all levels: %d cases, %d reachable, %d struck or shot, %d never\n", all.cases, all.reachable, all.struck,
              all.reachable - all.struck);
  std::string list;
  for (const std::string& m : all.misses) list += "\n  " + m;
  EXPECT_EQ(all.struck, all.reachable) << "some monsters never attacked, among them:" << list;
}

// The warlord's threats are its sword's blows and its pistol's shots. From every floor cell it
// must deliver one within 20 s of waking (the walk from its hall to the farthest room), then
// never go 6 s without one, and never stand still
// for a whole second, free to act, out of reach and in sight of the player.
TEST(ChaseStats, TheWarlordKeepsThreateningThePlayerFromEveryFortressCell) {
  BootedGame b(5);
  sim::Game& g = b.g;
  constexpr int kFortress = 4;
  ui::startLevel(g, kFortress);
  double bx = 0, bz = 0;
  for (const sim::Enemy& e : g.world.enemies)
    if (e.cfg->boss) bx = e.x, bz = e.z;
  const std::vector<Cell> cells = floorCells(g.map);
  int threatened = 0, frozen = 0;
  std::vector<std::string> misses;
  for (const Cell c : cells) {
    stage(g, c, 'B', bx, bz);
    const sim::Enemy& e = g.world.enemies[0];
    int first = -1, last = 0, longestGap = 0, still = 0, longestStill = 0;
    for (int f = 0; f < kFrames; ++f) {
      const double x = e.x, z = e.z;
      sim::update(g, kDt);
      if (heard(g, "slash") + heard(g, "bossgun") > 0) {
        if (first < 0)
          first = f;
        else
          longestGap = std::max(longestGap, f - last);
        last = f;
      }
      g.sounds.clear();
      const sim::Player& p = g.world.player;
      const bool free = e.atkT <= 0 && e.painT <= 0;
      const bool inSight = sim::hasLOS(g.map, e.x, e.z, p.x, p.z);
      const bool out = std::hypot(p.x - e.x, p.z - e.z) > 1.2;
      still = free && inSight && out && x == e.x && z == e.z ? still + 1 : 0;
      longestStill = std::max(longestStill, still);
    }
    if (first >= 0) longestGap = std::max(longestGap, kFrames - last);
    const bool keeps = first >= 0 && first <= 20 * 60 && longestGap <= 6 * 60;
    threatened += keeps;
    frozen += longestStill >= 60;
    if ((!keeps || longestStill >= 60) && misses.size() < 12) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "player (%d,%d): first threat %.1f s, longest gap %.1f s, stood %.1f s in sight",
                    c.x, c.z, first / 60.0, longestGap / 60.0, longestStill / 60.0);
      misses.push_back(buf);
    }
  }
  std::printf("fortress: %zu cells, warlord keeps threatening from %d, stands frozen in sight at %d\n", cells.size(),
              threatened, frozen);
  std::string list;
  for (const std::string& m : misses) list += "\n  " + m;
  EXPECT_EQ(threatened, static_cast<int>(cells.size())) << list;
  EXPECT_EQ(frozen, 0) << list;
}

// With every monster of a level awake, a player who stands at the start, turns to the nearest
// monster in sight and holds the chain gun's trigger clears every level: each monster comes into
// sight, the warlord and his guard included.
TEST(ChaseStats, EveryLevelIsClearedByAPlayerWhoStandsAndShoots) {
  BootedGame b(5);
  sim::Game& g = b.g;
  for (int level = 0; level < data::kLevelCount; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    ui::startLevel(g, level);
    sim::Player& p = g.world.player;
    p.owned[2] = true;
    p.weapon = 2;
    p.ammo.bal = 100000;
    for (sim::Enemy& e : g.world.enemies) e.awake = true;
    int f = 0;
    for (; f < 5 * 60 * 60 && g.state == sim::State::Play; ++f) {
      p.hp = 1e9;
      const sim::Enemy* aim = nullptr;
      double best = 1e9;
      for (const sim::Enemy& e : g.world.enemies) {
        const double d = std::hypot(e.x - p.x, e.z - p.z);
        if (!e.dead && d < best && sim::hasLOS(g.map, p.x, p.z, e.x, e.z)) best = d, aim = &e;
      }
      if (aim) p.yaw = std::atan2(-(aim->x - p.x), -(aim->z - p.z));
      g.controls.firing = aim != nullptr;
      sim::update(g, kDt);
    }
    EXPECT_EQ(g.state, level + 1 < data::kLevelCount ? sim::State::Next : sim::State::Win)
        << g.world.kills << " of " << g.world.totalEnemies << " down after " << f / 60 << " s";
    std::printf("level %d cleared in %.0f s of play\n", level, f / 60.0);
  }
}

} // namespace
