// Helpers for rule tests that stage their own fights on a level in play.
#pragma once

#include <algorithm>
#include <numbers>
#include <string_view>
#include <vector>

#include "sim/build_level.h"
#include "tests/game_fixture.h"
#include "ui/states.h"

inline constexpr double kEast = -std::numbers::pi / 2; // the yaw that looks along +x

// Level i in play with its monsters taken away, so that each case places its own.
inline void emptyLevel(sim::Game& g, int i) {
  ui::startLevel(g, i);
  for (const sim::Enemy& e : g.world.enemies) sim::killSprite(g, e.sprite);
  g.world.enemies.clear();
  g.world.boss.reset();
  g.world.totalEnemies = 0;
  g.sounds.clear();
}

// How often a sound was asked for since the log was last cleared.
inline int heard(const sim::Game& g, std::string_view name) {
  return static_cast<int>(
      std::count_if(g.sounds.begin(), g.sounds.end(), [&](const audio::SoundRequest& s) { return s.name == name; }));
}

// The particles that show the effect texture tx.
inline std::vector<const sim::Particle*> particlesOf(const sim::Game& g, std::string_view tx) {
  std::vector<const sim::Particle*> out;
  for (const sim::Particle& p : g.world.particles) {
    const scene::Sprite* s = g.scene.sprites.get(p.sprite);
    if (s && s->material.map == g.art.TX(data::txNamed(tx).value())) out.push_back(&p);
  }
  return out;
}
