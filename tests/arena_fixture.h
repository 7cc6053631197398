// A game in play on a hand-drawn map, emptied of the level's monsters, for behaviour tests.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "sim/build_level.h"
#include "tests/game_fixture.h"
#include "tests/test_map.h"
#include "ui/states.h"

struct Arena {
  TestMap tm;
  BootedGame b;
  sim::Game& g = b.g;

  // Starts level 0 so the game is fully set up, then kills every level monster's sprite before
  // clearing the list and zeroing the total, and swaps in the test map; the flow field is then
  // reset so it matches the new map rather than the level's.
  explicit Arena(std::vector<std::string> rows, uint64_t seed = 1) : tm(std::move(rows)), b(seed) {
    ui::startLevel(g, 0);
    for (const sim::Enemy& e : g.world.enemies) sim::killSprite(g, e.sprite);
    g.world.enemies.clear();
    g.world.totalEnemies = 0;
    g.map = tm.map;
    sim::resetFlow(g.world.flow, g.map);
  }
  // Moves the player and recomputes the flow field from the new spot, then drops queued sounds so
  // a test counts only what its own updates play.
  void player(double x, double z) {
    g.world.player.x = x;
    g.world.player.z = z;
    sim::computeFlow(g);
    g.sounds.clear();
  }
  size_t spawn(char c, double x, double z, bool awake = true) {
    // Returns the index of the last enemy, which is where the new one lands.
    sim::spawnEnemy(g, c, x, z, awake);
    return g.world.enemies.size() - 1;
  }
  // A boss that will not start an attack until told to.
  size_t boss(double x, double z, bool awake = true) {
    sim::Enemy& e = sim::spawnEnemy(g, 'B', x, z, awake);
    // Unlike spawn, this adds the boss to totalEnemies; cd and gcd of 100 hold off the sword and
    // the pistol until a test lowers them.
    ++g.world.totalEnemies;
    e.cd = e.gcd = 100;
    return g.world.enemies.size() - 1;
  }
  sim::Enemy& at(size_t i) { return g.world.enemies[i]; }
  int heard(std::string_view name) const {
    return static_cast<int>(std::count_if(g.sounds.begin(), g.sounds.end(), [&](auto& s) { return s.name == name; }));
  }
  // True when enemy i's sprite currently shows the named frame of the frame set picked by its fr.
  bool shows(size_t i, std::string_view frame) {
    return g.scene.sprites.get(at(i).sprite)->material.map == g.art.FR(at(i).fr)->get(sim::frameNamed(frame).value());
  }
  const scene::Sprite& sprite(size_t i) { return *g.scene.sprites.get(at(i).sprite); }
};
