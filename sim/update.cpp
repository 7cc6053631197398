#include "sim/update.h"

#include <algorithm>
#include <climits>

#include "maths/maths.h"
#include "sim/boss.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "sim/items.h"
#include "sim/monsters.h"
#include "ui/input.h"
#include "ui/states.h"

namespace sim {

static bool held(const Game& g, const char* code) {
  auto it = g.controls.keys.find(code);
  return it != g.controls.keys.end() && it->second;
}

// Steps 2 to 9: walking, turning, the push out of monsters, the bob.
static void movePlayer(Game& g, double dt) {
  Player& p = g.world.player;
  double f = 0, s = 0;
  if (held(g, "KeyW") || held(g, "ArrowUp")) f += 1;
  if (held(g, "KeyS") || held(g, "ArrowDown")) f -= 1;
  if (held(g, "KeyD")) s += 1;
  if (held(g, "KeyA")) s -= 1;
  if (held(g, "ArrowLeft")) p.yaw += 2.4 * dt;
  if (held(g, "ArrowRight")) p.yaw -= 2.4 * dt;
  ui::padLook(g, dt);
  f += -g.controls.joyY;
  s += g.controls.joyX;
  const double len = maths::hypot(f, s);
  if (len > 1) {
    f /= len;
    s /= len;
  }
  const bool running = held(g, "ShiftLeft") || held(g, "ShiftRight");
  const double sp = (running ? 5.2 : 3.4) * dt;
  const double sy = maths::sin(p.yaw), cy = maths::cos(p.yaw);
  moveCircle(g.map, p, (-sy * f + cy * s) * sp, (-cy * f - sy * s) * sp, kPlayerRadius);

  for (const Enemy& e : g.world.enemies) {
    if (e.dead) continue;
    const double dx = p.x - e.x, dz = p.z - e.z;
    const double d = maths::hypot(dx, dz), m = e.cfg->radius + kPlayerRadius;
    if (d < m && d > 0.001) moveCircle(g.map, p, dx / d * (m - d), dz / d * (m - d), kPlayerRadius);
  }

  g.fx.moveAmt += (std::min(1.0, maths::hypot(f, s)) - g.fx.moveAmt) * std::min(1.0, 8 * dt);
  g.fx.bobPhase += dt * (running ? 11 : 8) * g.fx.moveAmt;
}

// Of two monsters, the one that should go first: nearer the player by the path field, or else
// the earlier in the list (a).
static bool goesFirst(const Game& g, const Enemy& a, const Enemy& b) {
  const auto steps = [&](const Enemy& e) {
    const int v = flowAt(g.world.flow, g.map, e.x, e.z);
    return v < 0 ? INT_MAX : v;
  };
  return steps(a) <= steps(b);
}

// Step 14: one pass pushing overlapping monsters apart, half each way. Two monsters walking into
// one doorway side by side would push each other back against its frame as fast as they walk in,
// for good; so a monster that a wall holds back and that should go first stands its ground, and
// the other takes the whole push.
static void separateMonsters(Game& g) {
  std::vector<Enemy>& es = g.world.enemies;
  for (size_t i = 0; i < es.size(); ++i) {
    for (size_t j = i + 1; j < es.size(); ++j) {
      Enemy &a = es[i], &b = es[j];
      if (a.dead || b.dead) continue;
      const double dx = b.x - a.x, dz = b.z - a.z;
      const double d = maths::hypot(dx, dz), m = a.cfg->radius + b.cfg->radius;
      if (d < m && d > 0.001) {
        double pushA = (m - d) / 2, pushB = pushA;
        if (a.pressed || b.pressed) {
          const bool aFirst = goesFirst(g, a, b);
          if (aFirst ? a.pressed : b.pressed) {
            pushA = aFirst ? 0 : m - d;
            pushB = aFirst ? m - d : 0;
          }
        }
        if (pushA > 0) moveCircle(g.map, a, -dx / d * pushA, -dz / d * pushA, wallHalfSide(*a.cfg));
        if (pushB > 0) moveCircle(g.map, b, dx / d * pushB, dz / d * pushB, wallHalfSide(*b.cfg));
      }
    }
  }
}

void update(Game& g, double dt) {
  World& w = g.world;
  FrameFx& fx = g.fx;
  w.elapsed += dt;
  movePlayer(g, dt);

  fx.flowT -= dt;
  if (fx.flowT <= 0) {
    computeFlow(g);
    fx.flowT = 0.25;
  }

  // The cooldown and the weapon change run out after their times rounded up to whole frames. Frame
  // times summed in floating point leave a time that is a whole number of frames a hair above zero
  // at its last frame, so what is left below a microsecond counts as run out.
  constexpr double kRunOut = 1e-6;
  fx.fireCd -= dt;
  if (fx.switchT > 0) fx.switchT -= dt;
  if (g.controls.firing && fx.fireCd <= kRunOut && fx.switchT <= kRunOut) fire(g);

  fx.recoil = std::max(0.0, fx.recoil - 6 * dt);
  fx.flash = std::max(0.0, fx.flash - 12 * dt);
  fx.spinV = std::max(0.0, fx.spinV - 1.5 * dt);
  fx.spin += fx.spinV * dt * 18;

  // The list may grow during the pass (the warlord's guard): those are updated too.
  for (size_t i = 0; i < w.enemies.size(); ++i) {
    if (w.enemies[i].cfg->boss)
      updateBoss(g, i, dt);
    else
      updateEnemy(g, i, dt);
  }
  separateMonsters(g);

  if (w.boss) {
    const Enemy& b = w.enemies[*w.boss];
    if (!b.dead && b.awake) g.hud.bossFill = std::max(0.0, b.hp / b.cfg->hp * 100);
  }

  updateProjectiles(g, dt);
  updateParticles(g, dt);
  updatePickups(g, dt);

  if (fx.msgT > 0) {
    fx.msgT -= dt;
    if (fx.msgT <= 0) g.hud.msg.clear();
  }
  fx.hurtT = std::max(0.0, fx.hurtT - 1.6 * dt);
  fx.pickT = std::max(0.0, fx.pickT - 3 * dt);

  if (w.doneT > 0) {
    w.doneT -= dt;
    if (w.doneT <= 0 && g.state == State::Play) ui::levelComplete(g);
  }
}

} // namespace sim
