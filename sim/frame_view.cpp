#include "sim/frame_view.h"

#include <array>
#include <cassert>

#include "sim/game.h"

namespace sim {

namespace {

// The weapons whose muzzle star flickers sideways from shot to shot.
constexpr std::array<bool, data::NW> kStarFlickers = {false, false, true, false, false, true, false};

} // namespace

WeaponFrame weaponFrame(Game& g) {
  WeaponFrame w;
  w.shown = g.state != State::Dead;
  w.slot = g.world.player.weapon;
  assert(w.slot >= 0 && w.slot < data::NW);
  w.width = g.view.WW;
  w.height = g.view.WH;
  const FrameFx& fx = g.fx;
  w.bobPhase = fx.bobPhase;
  w.moveAmt = fx.moveAmt;
  w.switchT = fx.switchT;
  w.recoil = fx.recoil;
  w.flash = fx.flash;
  w.spin = fx.spin;
  // Any flash this strong shows, an explosion's as much as a shot's.
  w.star = w.shown && fx.flash > 0.35;
  if (w.star) {
    if (kStarFlickers[size_t(w.slot)]) w.starJitter = g.rr(-0.03, 0.03);
    w.starTurn = g.random.next();
  }
  return w;
}

} // namespace sim
