#include "sim/monsters.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <span>

#include "maths/maths.h"
#include "sim/build_level.h"
#include "sim/combat.h"
#include "sim/game.h"

namespace sim {

namespace {

constexpr double kSightRange = 16; // beyond this no line of sight is tested
constexpr double kWakeRange = 11;
constexpr double kReleaseShare = 0.45; // the blow or volley goes once less than this share is left
constexpr double kBlowReach = 0.35;    // added to range when a blow lands
constexpr double kMuzzleAhead = 0.35;
constexpr double kBobRate = 2.5; // radians of ph per second
constexpr double kVolleyJitter = 0.06;
constexpr double kFanOffset = 0.14;

// No body is wider than this against walls: the warlord's 0.5 spans two cells wherever it stands,
// so a one-cell doorway would stop it, while this passes one with 0.05 to spare on either side.
constexpr double kWidestWallBody = 0.45;

bool oddStep(double anim) { return static_cast<long long>(std::floor(anim)) % 2 != 0; }

struct Step {
  double dx, dz;
};

// One frame's walk towards the target: at most speed * dt, and never past it.
Step stepOf(const Enemy& e, CellCentre target, double speed, double dt) {
  const double mx = target.x - e.x, mz = target.z - e.z;
  double ml = maths::hypot(mx, mz);
  if (ml == 0) ml = 1;
  const double st = std::min(ml, speed * dt);
  return {mx / ml * st, mz / ml * st};
}

// Walks towards the target; the walk pose follows the whole part of anim.
void walk(Game& g, Enemy& e, std::optional<CellCentre> target, double dt) {
  if (!target) {
    setFrame(g, e, Frame::w0);
    return;
  }
  stepTowards(g, e, *target, e.cfg->speed, dt);
  e.anim += 1.4 * e.cfg->speed * dt;
  setFrame(g, e, oddStep(e.anim) ? Frame::w1 : Frame::w0);
}

void release(Game& g, Enemy& e, double dist) {
  const data::EnemyConfig& c = *e.cfg;
  if (c.melee) {
    if (dist < c.range + kBlowReach) {
      hurtPlayer(g, std::round(g.rr(c.dmg.min, c.dmg.max)));
      audio::sfx(g, data::SoundId::punch, 1);
    }
    return;
  }
  const double y = spriteBase(e) + c.size * 0.55;
  static constexpr double kSingle[] = {0};
  static constexpr double kFan[] = {-kFanOffset, 0, kFanOffset};
  for (double offset : c.spread3 ? std::span<const double>(kFan) : std::span<const double>(kSingle))
    enemyShot(g, e, c.proj.value_or(data::Tx::fire), c.pspeed, c.psize, c.dmg, 0, 0, y,
              offset + g.rr(-kVolleyJitter, kVolleyJitter));
  audio::sfx(g, c.sfx, audio::volAt(g, e.x, e.z));
}

} // namespace

double wallHalfSide(const data::EnemyConfig& c) { return std::min(c.radius, kWidestWallBody); }

void stepTowards(Game& g, Enemy& e, CellCentre target, double speed, double dt) {
  const Step s = stepOf(e, target, speed, dt);
  e.pressed = moveCircle(g.map, e, s.dx, s.dz, wallHalfSide(*e.cfg));
}

CellCentre chaseTarget(const Game& g, const Enemy& e, double speed, double dt) {
  const CellCentre player{g.world.player.x, g.world.player.z};
  const Step s = stepOf(e, player, speed, dt);
  struct {
    double x, z;
  } trial{e.x, e.z}; // the straight step tried on a copy of the body
  if (!moveCircle(g.map, trial, s.dx, s.dz, wallHalfSide(*e.cfg))) return player;
  const FlowField& f = g.world.flow;
  const std::optional<CellCentre> next = nextStep(f, g.map, e.x, e.z);
  if (next && flowAt(f, g.map, next->x, next->z) < flowAt(f, g.map, e.x, e.z)) return *next;
  return player;
}

double spriteBase(const Enemy& e) {
  // a dead floater lies on the floor, where damageEnemy put its sprite
  if (!e.cfg->float_ || e.dead) return 0;
  return 0.28 + 0.07 * maths::sin(e.ph);
}

void setFrame(Game& g, Enemy& e, Frame frame) {
  const TextureId tex = g.art.FR(e.fr)->get(frame);
  assert(tex.valid());
  scene::Sprite* s = g.scene.sprites.get(e.sprite);
  if (s && s->material.map != tex) s->material.map = tex;
}

bool flinchStep(Game& g, Enemy& e, double dt) {
  if (e.painT <= 0) return false;
  e.painT -= dt;
  setFrame(g, e, Frame::pain);
  return true;
}

void enemyShot(Game& g, const Enemy& e, data::Tx kind, double speed, double size, data::Range dmg, double ox, double oz,
               double y, double spread) {
  const Player& p = g.world.player;
  const double dist = maths::hypot(p.x - e.x, p.z - e.z);
  const double a = maths::atan2(p.z - e.z, p.x - e.x) + spread;
  const double ca = maths::cos(a), sa = maths::sin(a);

  const TextureId tex = g.art.TX(kind);

  Projectile pr;
  pr.x = e.x + kMuzzleAhead * ca + ox;
  pr.z = e.z + kMuzzleAhead * sa + oz;
  pr.y = y;
  pr.vx = speed * ca;
  pr.vz = speed * sa;
  // constant, so that the shot arrives at just under eye height about when it reaches the player
  pr.vy = (data::EYE - 0.12 - y) / (dist / speed + 0.01);
  pr.owner = 'e';
  pr.kind = kind;
  pr.dmg = dmg;
  pr.sprite = makeSprite(g, tex, size, true);
  pr.life = 6;
  g.world.projectiles.push_back(pr);
}

void updateEnemy(Game& g, size_t i, double dt) {
  // Nothing here appends to the monster list, so the reference holds for the whole frame.
  Enemy& e = g.world.enemies[i];
  if (e.dead) return;
  e.pressed = false;
  const data::EnemyConfig& c = *e.cfg;
  const Player& p = g.world.player;

  e.ph += kBobRate * dt;
  if (scene::Sprite* s = g.scene.sprites.get(e.sprite)) s->position = {e.x, spriteBase(e), e.z};

  const double dist = maths::hypot(p.x - e.x, p.z - e.z);
  const bool sees = dist < kSightRange && hasLOS(g.map, e.x, e.z, p.x, p.z);

  if (!e.awake) {
    setFrame(g, e, Frame::w0);
    if (sees && dist < kWakeRange) {
      e.awake = true;
      audio::sfx(g, data::SoundId::wake, audio::volAt(g, e.x, e.z));
    }
    return;
  }

  e.cd -= dt;

  if (flinchStep(g, e, dt)) return;

  if (e.atkT > 0) {
    e.atkT -= dt;
    setFrame(g, e, Frame::atk);
    if (!e.fired && e.atkT < kReleaseShare * c.atkTime) {
      e.fired = true;
      release(g, e, dist);
    }
    return;
  }

  // A ranged kind's start is a chance per frame; the draw is made only when all else holds.
  if (sees && e.cd <= 0 && dist < c.range && (c.melee || g.rr(0, 1) < 2.5 * dt)) {
    e.atkT = c.atkTime;
    e.fired = false;
    e.cd = c.cd * g.rr(0.7, 1.3);
    setFrame(g, e, Frame::atk);
    return;
  }

  std::optional<CellCentre> target;
  if (sees) {
    if (c.melee || dist > c.keep) target = chaseTarget(g, e, c.speed, dt);
  } else {
    target = nextStep(g.world.flow, g.map, e.x, e.z);
  }
  walk(g, e, target, dt);
}

} // namespace sim
