/*
 * Runs randomized play against the real frame function and tests the world after every frame. soak
 * draws input from its own seeded Dice: in play it sends keys, mouse and wheel, rare pauses, focus
 * loss and level starts. Outside play it periodically presses menu keys, moves and clicks the
 * pointer, or forces the next screen. After each frame it compares the game state, level and kills
 * with the previous frame's values to tally deaths, completions, pauses, kills and level starts.
 * It then calls checkWorld and stops at its first complaint. checkWorld only reads the world,
 * except that it briefly recomputes the HUD and then puts the old one back.
 */
#include "tools/probe/soak.h"

#include <cmath>
#include <string>

#include "sim/combat.h"
#include "sim/game.h"
#include "ui/input.h"
#include "ui/states.h"

namespace probe {

static bool isFiniteValue(double v) { return std::isfinite(v); }

std::string checkWorld(sim::Game& g) {
  const sim::World& w = g.world;
  const sim::Player& p = w.player;
  if (!isFiniteValue(p.x) || !isFiniteValue(p.z) || !isFiniteValue(p.yaw) || !isFiniteValue(p.pitch) ||
      !isFiniteValue(p.hp))
    return "player not finite";
  // floor, not truncation, picks the cell, so x = -0.5 tests cell -1 rather than 0.
  if (sim::isWall(g.map, int(std::floor(p.x)), int(std::floor(p.z)))) return "player inside a wall";
  // The small tolerance admits a pitch clamped to exactly 0.6 that rounding left a hair above it.
  if (std::abs(p.pitch) > 0.6 + 1e-12) return "pitch beyond 0.6";
  int sprites = 0;
  for (const sim::Enemy& e : w.enemies) {
    if (!isFiniteValue(e.x) || !isFiniteValue(e.z) || !isFiniteValue(e.hp) || !isFiniteValue(e.cd) ||
        !isFiniteValue(e.atkT))
      return std::string("monster not finite: ") + e.t;
    // Only living monsters must stay out of walls; a dead one's position is not tested.
    if (!e.dead && sim::isWall(g.map, int(std::floor(e.x)), int(std::floor(e.z))))
      return std::string("monster in a wall: ") + e.t;
    // Counts records whose sprite handle still resolves in the scene.
    sprites += g.scene.sprites.get(e.sprite) != nullptr;
  }
  for (const sim::Projectile& q : w.projectiles) {
    if (!isFiniteValue(q.x) || !isFiniteValue(q.y) || !isFiniteValue(q.z) || !isFiniteValue(q.life))
      return "projectile not finite";
    sprites += g.scene.sprites.get(q.sprite) != nullptr;
  }
  for (const sim::Particle& q : w.particles) sprites += g.scene.sprites.get(q.sprite) != nullptr;
  for (const sim::Pickup& q : w.pickups) sprites += g.scene.sprites.get(q.sprite) != nullptr;
  const size_t records = w.enemies.size() + w.projectiles.size() + w.particles.size() + w.pickups.size();
  // Each record must own a live sprite and the scene must hold no others. For example, 3 enemies
  // and 2 pickups need exactly 5 resolving sprites and a scene count of 5.
  if (sprites != int(records) || g.scene.sprites.count() != int(records))
    return "sprites " + std::to_string(g.scene.sprites.count()) + " for " + std::to_string(records) + " records";
  for (double v : {g.fx.fireCd, g.fx.recoil, g.fx.flash, g.fx.hurtT, g.fx.pickT, g.fx.switchT, g.fx.spin, g.fx.spinV,
                   g.fx.bobPhase, g.fx.moveAmt, g.fx.msgT, g.fx.flowT, w.elapsed, w.doneT})
    if (!isFiniteValue(v)) return "a frame variable is not finite";
  for (int a : {p.ammo.bal, p.ammo.car, p.ammo.coh, p.ammo.cel})
    if (a < 0) return "ammunition below zero";
  if (!p.owned[p.weapon]) return "the weapon in hand is not owned";
  // Keeps the HUD as drawn, lets updateHUD recompute g.hud from the world, compares the two, and
  // restores the drawn copy so the check leaves the game unchanged.
  const ui::Hud shown = g.hud;
  ui::updateHUD(g);
  const ui::Hud& truth = g.hud;
  const bool same = shown.hp == truth.hp && shown.hpLow == truth.hpLow && shown.ammo == truth.ammo &&
                    shown.ammoLab == truth.ammoLab && shown.ammoLow == truth.ammoLow &&
                    shown.arsenal == truth.arsenal && shown.wname == truth.wname && shown.kills == truth.kills;
  g.hud = shown;
  if (!same) return "the HUD does not show the world";
  return {};
}

namespace {

// The soak's own draws, apart from the game's, so its input does not shift with the rules.
struct Dice {
  // Generator state; each draw depends only on the seed and the number of draws taken so far.
  uint64_t s;
  double next() {
    // 64-bit unsigned arithmetic wraps modulo 2^64.
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits are scaled by 2^-53, giving a double in [0, 1).
    return double(s >> 11) * 0x1.0p-53;
  }
  bool chance(double p) { return next() < p; }
  // Gives 0 to n-1 for n > 0, because next() stays below 1.
  int below(int n) { return int(next() * n); }
};

const char* const kKeys[] = {"KeyW",  "KeyA",   "KeyS",   "KeyD",   "ArrowLeft", "ArrowRight", "ArrowUp", "ShiftLeft",
                             "Space", "Digit1", "Digit2", "Digit3", "Digit4",    "Digit5",     "Digit6",  "Digit7"};

const char* const kMenuKeys[] = {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "KeyW", "KeyS",
                                 "Space",   "Escape",    "Backspace", "KeyP",       "KeyX"};

} // namespace

SoakReport soak(sim::Game& g, long frames, double fps, uint64_t seed, const std::function<void(double)>& frame,
                const std::function<void(int, int)>& resizeTo, const std::function<void()>& releaseLock) {
  SoakReport r;
  // The +1 means seed 0 starts from state 1, not 0.
  Dice dice{seed * 2654435761u + 1};
  // Time continues from the game's last frame time, so the first step is one frame period later.
  double t = g.fx.last;
  int idle = 0;
  sim::State state = g.state;
  int kills = g.world.kills, level = g.map.curLevel;
  for (long k = 0; k < frames; ++k) {
    // Input between frames, as the platform would deliver it.
    if (g.state == sim::State::Play) {
      // Each play frame has an 8% chance of one key event, 60% of them presses and the rest
      // releases.
      if (dice.chance(0.08)) {
        const char* code = kKeys[dice.below(int(std::size(kKeys)))];
        if (dice.chance(0.6))
          ui::onWindowKeyDown(g, code);
        else
          ui::onKeyUp(g, code);
      }
      if (dice.chance(0.3)) ui::onMouseMove(g, dice.next() * 40 - 20, dice.next() * 20 - 10);
      if (dice.chance(0.02)) ui::onMouseDown(g, 1);
      if (dice.chance(0.02)) ui::onMouseUp(g, 1);
      if (dice.chance(0.005)) ui::onWheel(g, dice.next() - 0.5);
      // Pause and escape keys are rare, so play runs long between menus.
      if (dice.chance(0.0005)) ui::onWindowKeyDown(g, dice.chance(0.5) ? "KeyP" : "Escape");
      if (dice.chance(0.0005)) ui::onWindowFocusLost(g);
      if (dice.chance(0.0003)) releaseLock();
      if (dice.chance(0.0003)) {
        // Counted here directly: the state stays Play, so the transition count below would not see
        // it.
        ui::startLevel(g, dice.below(data::kLevelCount));
        ++r.levelsStarted;
      }
    } else if (++idle > 12) {
      // The menus as a player meets them: keys, the pointer over the entries, clicks. Mostly
      // Enter, so that play comes round again; now and then straight back to play, as the
      // screens' first entries would.
      idle = 0;
      // Floors of 1 keep pointer positions in a valid range after a resize to zero.
      const int w = std::max(1, g.platform->windowSize().width), h = std::max(1, g.platform->windowSize().height);
      // The roll splits into bands: 45% Enter, 30% a menu key, 10% a pointer move, 10% a click, 2%
      // wheel, and 3% a direct call to the screen's forward action.
      const double roll = dice.next();
      if (roll < 0.45)
        ui::onWindowKeyDown(g, "Enter");
      else if (roll < 0.75)
        ui::onWindowKeyDown(g, kMenuKeys[dice.below(int(std::size(kMenuKeys)))]);
      else if (roll < 0.85)
        ui::onPointerMove(g, dice.next() * w, dice.next() * h);
      else if (roll < 0.95) {
        const double x = dice.next() * w, y = dice.next() * h;
        ui::onPointerMove(g, x, y);
        ui::onPointerButton(g, 1, true, x, y);
        ui::onPointerButton(g, 1, false, x, y);
      } else if (roll < 0.97)
        ui::onWheel(g, dice.next() * 6 - 3);
      else if (g.state == sim::State::Menu || g.state == sim::State::Win)
        ui::newGame(g);
      else if (g.state == sim::State::Dead)
        ui::retry(g);
      else if (g.state == sim::State::Next)
        ui::nextLevel(g);
      else
        ui::resume(g);
    }
    if (dice.chance(0.0004)) {
      // Each side is zero 10% of the time, otherwise 200 to 1799 wide and 150 to 1149 high.
      const int w = dice.chance(0.1) ? 0 : 200 + dice.below(1600), h = dice.chance(0.1) ? 0 : 150 + dice.below(1000);
      resizeTo(w, h);
      ++r.resizes;
    }
    // Runs after this frame's input and resize, so the lock follows whatever they changed.
    ui::syncPointerLock(g);

    // Mostly display-rate frames, now and then a long stall.
    t = dice.chance(0.001) ? t + 2000 : t + 1000.0 / fps;
    frame(t);
    // Set before the check, so a report failing at frame k still counts k+1 frames.
    r.frames = k + 1;
    // Random aim rarely clears a level: now and then a monster falls to an unseen blow, through
    // the same rule as any hit, so that completions and the warlord's death come round too.
    if (g.state == sim::State::Play && dice.chance(0.004)) {
      // Walks enemies in order, giving each living one a 50% chance, and kills at most one,
      // possibly none.
      for (size_t i = 0; i < g.world.enemies.size(); ++i)
        if (!g.world.enemies[i].dead && dice.chance(0.5)) {
          sim::damageEnemy(g, g.world.enemies[i], 1e6);
          break;
        }
    }
    // What changed since the last frame, whatever caused it.
    if (g.map.curLevel == level && g.world.kills > kills) r.kills += g.world.kills - kills;
    if (state == sim::State::Play && g.state == sim::State::Dead) ++r.deaths;
    if (state == sim::State::Play && (g.state == sim::State::Next || g.state == sim::State::Win)) ++r.completions;
    if (state == sim::State::Play && g.state == sim::State::Pause) ++r.pauses;
    // Counts play resumed on a different level, as after newGame, retry or nextLevel.
    if (state != sim::State::Play && g.state == sim::State::Play && g.map.curLevel != level) ++r.levelsStarted;
    state = g.state;
    kills = g.world.kills;
    level = g.map.curLevel;
    if (std::string why = checkWorld(g); !why.empty()) {
      // k is 0-based, so a failure on the first frame reads "frame 0" with frames set to 1.
      r.failure = "frame " + std::to_string(k) + ": " + why;
      return r;
    }
  }
  return r;
}

} // namespace probe
