// What the combat tests share: monsters put on a level in play, the player stood somewhere, the
// last sound of a name and the sprite behind a handle.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "audio/sfx.h"
#include "gfx/scene/scene.h"
#include "sim/game.h"
#include "sim/world.h"
#include "tests/play_fixture.h"

inline size_t put(sim::Game& g, char c, double x, double z, bool awake = false) {
  sim::spawnEnemy(g, c, x, z, awake);
  ++g.world.totalEnemies;
  return g.world.enemies.size() - 1;
}

inline void stand(sim::Game& g, double x, double z, double yaw = kEast) {
  g.world.player.x = x;
  g.world.player.z = z;
  g.world.player.yaw = yaw;
}

inline const audio::SoundRequest* lastSound(const sim::Game& g, std::string_view name) {
  for (auto it = g.sounds.rbegin(); it != g.sounds.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

inline const scene::Sprite& spriteOf(const sim::Game& g, scene::SpriteHandle h) {
  const scene::Sprite* s = g.scene.sprites.get(h);
  EXPECT_TRUE(s);
  static const scene::Sprite none;
  return s ? *s : none;
}
