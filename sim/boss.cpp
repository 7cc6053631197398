#include "sim/boss.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "maths/maths.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "sim/monsters.h"

namespace sim {

namespace {

constexpr double kWakeRange = 9;
constexpr double kFury = 1.35;
constexpr double kSwordReachExtra = 0.45; // a blow lands within swordRange + this
constexpr data::Range kSwordDmg{22, 38};
constexpr double kKnockBack = 0.6;
constexpr double kSwordCd = 1.1;
constexpr double kGunMinDist = 2.4; // nearer than this the pistol stays down
constexpr double kHoldDist = 1.2;   // seeing the player it walks in no closer
constexpr double kMuzzleSide = 0.34;
constexpr double kShotGap = 0.2;
constexpr double kFirstShot = 0.35;
constexpr double kBurstCeiling = 5;
constexpr double kGuardClearance = 2; // a guard never appears this near the player

// clang-format off
// Guard cells around the boss's own, tried in this order; kinds alternate from a Diablillo.
constexpr int kGuardOffsets[][2] = {
    {-2,  0}, {+2,  0}, { 0, -2}, {-2, -2},
    {+2, -2}, { 0, +2}, {-2, +2}, {+2, +2},
};
// clang-format on
static_assert(std::size(kGuardOffsets) == 8);
constexpr int kMaxGuards = 4;

void callGuard(Game& g, size_t i) {
  const int cx = static_cast<int>(std::floor(g.world.enemies[i].x));
  const int cz = static_cast<int>(std::floor(g.world.enemies[i].z));
  int n = 0;
  for (const auto& o : kGuardOffsets) {
    if (n >= kMaxGuards) break;
    const int gx = cx + o[0], gz = cz + o[1];
    if (isWall(g.map, gx, gz)) continue;
    const double x = gx + 0.5, z = gz + 0.5;
    if (maths::hypot(x - g.world.player.x, z - g.world.player.z) <= kGuardClearance) continue;
    spawnEnemy(g, n % 2 == 0 ? 'a' : 'k', x, z, true);
    ++g.world.totalEnemies;
    ++n;
    spawnParticle(g, g.art.TX(data::Tx::boom), x, 0.6, z, 1, 0.4, 0.2, 1.5, true);
  }
}

// Releases the swing's blow once: a hit knocks the player straight away from the boss.
void swordBlow(Game& g, Enemy& e, double dist) {
  Player& p = g.world.player;
  if (dist >= e.cfg->swordRange + kSwordReachExtra) {
    audio::sfx(g, data::SoundId::swish, 1);
    return;
  }
  const double dx = p.x - e.x, dz = p.z - e.z;
  hurtPlayer(g, std::round(g.rr(kSwordDmg.min, kSwordDmg.max)));
  audio::sfx(g, data::SoundId::slash, 1);
  const double d = dist == 0 ? 1 : dist;
  moveCircle(g.map, p, dx / d * kKnockBack, dz / d * kKnockBack, kPlayerRadius);
}

void gunStep(Game& g, Enemy& e, double dt) {
  e.shotT -= dt;
  if (e.shots > 0 && e.shotT <= 0) {
    --e.shots;
    e.shotT = kShotGap;
    e.flashT = 0.08;
    // the pistol hand as the player sees it: to the player's right
    const double yaw = g.world.player.yaw;
    enemyShot(g, e, data::Tx::bullet, 17, 0.18, data::Range{8, 14}, kMuzzleSide * maths::cos(yaw),
              -kMuzzleSide * maths::sin(yaw), e.cfg->size * 0.58, g.rr(-0.05, 0.05));
    audio::sfx(g, data::SoundId::bossgun, audio::volAt(g, e.x, e.z));
  }
  setFrame(g, e, e.flashT > 0 ? Frame::atk2 : Frame::aim);
  if (e.shots <= 0 && e.shotT <= 0) e.atkT = 0;
}

void walk(Game& g, Enemy& e, std::optional<CellCentre> target, double fury, double dt) {
  if (!target) {
    setFrame(g, e, Frame::w0);
    return;
  }
  stepTowards(g, e, *target, e.cfg->speed * fury, dt);
  e.anim += e.cfg->speed * fury * 1.1 * dt;
  const long long pose = static_cast<long long>(std::floor(e.anim));
  setFrame(g, e, pose % 2 != 0 ? Frame::w1 : Frame::w0);
  // one footstep per change of pose; lastStep starts empty, so the first walking frame sounds one
  if (e.lastStep != pose) {
    e.lastStep = pose;
    audio::sfx(g, data::SoundId::step, audio::volAt(g, e.x, e.z));
  }
}

} // namespace

void wakeBoss(Game& g, Enemy& e) {
  e.awake = true;
  ui::showBossBar(g);
  audio::sfx(g, data::SoundId::roar, 1);
  ui::say(g, "El Señor de la Guerra desenvaina su espada");
}

void updateBoss(Game& g, size_t i, double dt) {
  if (g.world.enemies[i].dead) return;
  g.world.enemies[i].pressed = false;
  const Player& p = g.world.player;
  double dist;
  bool sees;
  {
    Enemy& e = g.world.enemies[i];
    if (scene::Sprite* s = g.scene.sprites.get(e.sprite)) s->position = {e.x, 0, e.z};
    dist = maths::hypot(p.x - e.x, p.z - e.z);
    sees = hasLOS(g.map, e.x, e.z, p.x, p.z);

    if (!e.awake) {
      setFrame(g, e, Frame::w0);
      if (sees && dist < kWakeRange) wakeBoss(g, e);
      return;
    }

    // before the flinch test, so a flinching boss enrages at once
    if (!e.enraged && e.hp < e.cfg->hp / 2) {
      e.enraged = true;
      audio::sfx(g, data::SoundId::roar, 1);
      ui::say(g, "¡El Señor de la Guerra llama a su guardia!");
      callGuard(g, i); // appends to the list: e is not used past this point
      ui::updateHUD(g);
    }
  }

  Enemy& e = g.world.enemies[i];
  const data::EnemyConfig& c = *e.cfg;
  const double fury = e.enraged ? kFury : 1;

  e.cd -= dt;
  e.gcd -= dt;
  e.flashT -= dt;

  // a flinch pauses the attack under way: atkT and shotT stand still
  if (flinchStep(g, e, dt)) return;

  if (e.atkT > 0) {
    e.atkT -= dt;
    if (e.mode == BossMode::sword) {
      setFrame(g, e, Frame::atk);
      if (!e.fired && e.atkT < c.swordTime * 0.5) {
        e.fired = true;
        swordBlow(g, e, dist);
      }
    } else {
      gunStep(g, e, dt);
    }
    return;
  }

  if (sees && dist < c.swordRange && e.cd <= 0) {
    e.mode = BossMode::sword;
    e.atkT = c.swordTime / fury;
    e.fired = false;
    e.cd = kSwordCd / fury;
    audio::sfx(g, data::SoundId::swish, 1);
    return;
  }

  if (sees && dist > kGunMinDist && e.gcd <= 0) {
    e.mode = BossMode::gun;
    e.shots = e.enraged ? 5 : 3;
    e.shotT = kFirstShot;
    e.atkT = kBurstCeiling;
    e.gcd = g.rr(2, 3.2) / fury;
    setFrame(g, e, Frame::aim);
    return;
  }

  std::optional<CellCentre> target;
  if (sees) {
    if (dist > kHoldDist) target = chaseTarget(g, e, c.speed * fury, dt);
  } else {
    target = nextStep(g.world.flow, g.map, e.x, e.z);
  }
  walk(g, e, target, fury, dt);
}

} // namespace sim
