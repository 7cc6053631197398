#include "gfx/weapon_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "game_fixture.h"
#include "sim/build_level.h"

namespace {

constexpr double kPi = std::numbers::pi;

uint32_t opaque(std::string_view colour) {
  const gfx::Rgba c = gfx::parseColor(colour).value();
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | 255u;
}

// A booted game with the weapon in hand at rest, and an overlay of the view's size.
struct Overlay {
  BootedGame b;
  gfx::Canvas wg;
  explicit Overlay(int slot) : wg(1, 1) {
    b.setPlayArea(1400, 800);
    wg.resize(b.g.view.WW, b.g.view.WH);
    b.g.state = sim::State::Play;
    b.g.world.player.weapon = slot;
    b.g.fx = sim::FrameFx{};
  }
  sim::FrameFx& fx() { return b.g.fx; }
  const gfx::Canvas& draw() {
    gfx::drawWeapon(wg, sim::weaponFrame(b.g));
    return wg;
  }
};

int countColour(const gfx::Canvas& c, uint32_t colour) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == colour;
  return n;
}

int countPainted(const gfx::Canvas& c) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += (c.pixel(x, y) & 255) != 0;
  return n;
}

// The first row holding a painted pixel; the height when there is none.
int topRow(const gfx::Canvas& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if ((c.pixel(x, y) & 255) != 0) return y;
  return c.height();
}

// Each slot's flash point in model space, its radius and its spike colour.
struct FlashPoint {
  double x, y, z, r;
  std::string_view fire;
};
constexpr FlashPoint kFlashes[] = {
    {0, -0.68, 2.65, 20, "#ff8a1a"}, {0, -0.66, 3.9, 28, "#ff8a1a"},  {0, -0.72, 3.6, 24, "#ff8a1a"},
    {0, -0.85, 3.45, 34, "#ff8a1a"}, {0, -0.68, 3.25, 36, "#ff8a1a"}, {0, -0.7, 3.45, 20, "#5a9aff"},
    {0, -0.8, 3.2, 44, "#3adf2a"},
};

} // namespace

TEST(WeaponView, ScreenCentreFollowsTheViewport) {
  struct Case {
    int w, h;
    int WH;
    double OY; // the middle row, or 100 rows above the bottom on tall viewports
  };
  const Case cases[] = {{1400, 800, 183, 91.5}, {1400, 700, 160, 80}, {1000, 625, 200, 100}, {800, 1400, 560, 460}};
  for (const Case& c : cases) {
    BootedGame b;
    b.setPlayArea(c.w, c.h);
    SCOPED_TRACE(c.w);
    ASSERT_EQ(b.g.view.WW, 320);
    ASSERT_EQ(b.g.view.WH, c.WH);
    const gfx::WeaponView v = gfx::weaponView(sim::weaponFrame(b.g));
    EXPECT_EQ(v.FOC, 150);
    EXPECT_EQ(v.OX, 160);
    EXPECT_EQ(v.OY, c.OY);
  }
}

TEST(WeaponView, BobDipAndRecoilMoveTheWholeWeapon) {
  struct Case {
    double bobPhase, moveAmt, switchT, recoil;
    double GX, GY, GZ;
  };
  // clang-format off
  const Case cases[] = {
    // bob           move  switch recoil   GX     GY      GZ
    {0,              0,    0,     0,       0,     0,      0},
    {kPi / 2,        1,    0,     0,       0.07,  0,      0},     // sways right, no dip
    {kPi,            1,    0,     0,       0,    -0.05,   0},     // dips twice a cycle
    {0,              0.5,  0,     0,       0,    -0.025,  0},
    {0,              0,    0.15,  0,       0,    -0.9,    0},     // lowest mid-change
    {0,              0,    0.3,   0,       0,     0,      0},     // none at its start
    {0,              0,    0.075, 0,       0,    -0.9 * std::sqrt(0.5), 0},
    {0,              0,    0,     1.8,     0,     0.072, -0.27},  // kick: up and nearer
  };
  // clang-format on
  for (const Case& c : cases) {
    BootedGame b;
    b.g.fx.bobPhase = c.bobPhase;
    b.g.fx.moveAmt = c.moveAmt;
    b.g.fx.switchT = c.switchT;
    b.g.fx.recoil = c.recoil;
    const gfx::WeaponView v = gfx::weaponView(sim::weaponFrame(b.g));
    SCOPED_TRACE(testing::Message() << c.bobPhase << " " << c.moveAmt << " " << c.switchT << " " << c.recoil);
    EXPECT_NEAR(v.GX, c.GX, 1e-12);
    EXPECT_NEAR(v.GY, c.GY, 1e-12);
    EXPECT_NEAR(v.GZ, c.GZ, 1e-12);
  }
}

TEST(WeaponView, PistolTopEdgesProjectWhereExpected) {
  BootedGame b;
  b.setPlayArea(1400, 800);
  const gfx::WeaponView v = gfx::weaponView(sim::weaponFrame(b.g));
  EXPECT_DOUBLE_EQ(v.prj(0.12, -0.6, 1.0).y, 181.5);
  EXPECT_NEAR(v.prj(0.12, -0.6, 2.45).y, 128.2, 0.05);
  EXPECT_DOUBLE_EQ(v.prj(0.12, -0.6, 1.0).x, 178);
}

TEST(WeaponOverlay, DeadLeavesTheOverlayTransparent) {
  Overlay o(0);
  o.fx().flash = 1;
  o.draw();
  EXPECT_GT(countPainted(o.wg), 0);
  o.b.g.state = sim::State::Dead;
  EXPECT_EQ(countPainted(o.draw()), 0);
}

TEST(WeaponOverlay, EverySlotSitsAtTheBottomCentreAtRest) {
  for (int slot = 0; slot < data::NW; ++slot) {
    Overlay o(slot);
    const gfx::Canvas& c = o.draw();
    SCOPED_TRACE(slot);
    int bottom = 0;
    for (int x = 150; x < 170; ++x) bottom += (c.pixel(x, c.height() - 1) & 255) == 255;
    EXPECT_GT(bottom, 10); // the shotguns' barrels leave a slit between them
    EXPECT_GT(topRow(c), c.height() / 2);
  }
}

TEST(WeaponOverlay, OtherStatesDrawTheWeapon) {
  for (sim::State s : {sim::State::Menu, sim::State::Pause, sim::State::Next, sim::State::Win}) {
    Overlay o(0);
    o.b.g.state = s;
    EXPECT_GT(countPainted(o.draw()), 0) << sim::stateName(s);
  }
}

// Pixels well inside one face, found by projecting the box's corners by hand at rest
// (FOC 150, OX 160, OY 91.5): e.g. the shotgun's left hand faces the eye at z 1.95,
// x 126.2..144.6, y 142.3..172.3.
TEST(WeaponOverlay, FacesHaveTheirColours) {
  struct Case {
    int slot;
    int x, y;
    std::string_view colour;
  };
  // clang-format off
  const Case cases[] = {
    {0, 160, 182, "#3c3c44"},       // pistol body, near face from y 181.5
    {0, 166, 150, "rgb(90,90,98)"}, // its top, seen from above: shade +30
    {0, 174, 180, "rgb(28,44,12)"}, // right hand, wholly right of the eye: its left face, shade -30
    {1, 135, 160, "#3a4a2a"},       // shotgun's left hand, over the barrels
    {2, 160, 133, "#2a2a30"},       // chain gun's front ring
    {3, 150, 182, "#4a5a2a"},       // launcher tube
    {3, 129, 150, "rgb(28,28,34)"}, // sight box wholly left of the eye: its right face, shade -30
    {4, 160, 126, "#141418"},       // super shotgun muzzle block
    {5, 160, 126, "#20242e"},       // plasma muzzle
    {6, 160, 135, "#141814"},       // infernal muzzle
  };
  // clang-format on
  for (const Case& c : cases) {
    Overlay o(c.slot);
    SCOPED_TRACE(testing::Message() << c.slot << " at " << c.x << "," << c.y);
    EXPECT_EQ(o.draw().pixel(c.x, c.y), opaque(c.colour));
  }
}

TEST(WeaponOverlay, MuzzleFlashShowsAboveItsThreshold) {
  for (int slot = 0; slot < data::NW; ++slot) {
    const FlashPoint& f = kFlashes[slot];
    const uint32_t fire = opaque(f.fire);
    SCOPED_TRACE(slot);
    for (double flash : {0.0, 0.35}) {
      Overlay o(slot);
      o.fx().flash = flash;
      EXPECT_EQ(countColour(o.draw(), fire), 0) << flash;
    }
    Overlay o(slot);
    o.fx().flash = 0.6; // an explosion's, without a shot
    const gfx::Canvas& c = o.draw();
    const gfx::Point at = gfx::weaponView(sim::weaponFrame(o.b.g)).prj(f.x, f.y, f.z);
    int near = 0;
    const double reach = 1.2 * f.r + 2; // the long spikes, and the jitter of slots 2 and 5
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        if (c.pixel(x, y) != fire) continue;
        const bool inside = std::hypot(x + 0.5 - at.x, y + 0.5 - at.y) <= reach;
        EXPECT_TRUE(inside) << x << "," << y;
        near += inside;
      }
    EXPECT_GT(near, 10);
  }
}

TEST(WeaponOverlay, FlashCoreIsWhiteAndBehindTheWeapon) {
  Overlay o(4);
  o.fx().flash = 1;
  const gfx::Canvas& c = o.draw();
  // The white core around (160, 122.9) shows above the muzzle block, which covers its lower half.
  EXPECT_EQ(c.pixel(160, 117), 0xffffffffu);
  EXPECT_EQ(c.pixel(160, 126), opaque("#141418"));
}

TEST(WeaponOverlay, PlasmaCoilGlowsWhileTheFlashLasts) {
  struct Case {
    double flash;
    std::string_view colour;
  };
  const Case cases[] = {{0, "#9bd14a"}, {0.2, "#9bd14a"}, {0.21, "#e8ffc8"}, {0.35, "#e8ffc8"}};
  for (const Case& c : cases) {
    Overlay o(5);
    o.fx().flash = c.flash;
    EXPECT_EQ(o.draw().pixel(160, 150), opaque(c.colour)) << c.flash;
  }
}

TEST(WeaponOverlay, SwitchDipLowersTheWeapon) {
  for (int slot = 0; slot < data::NW; ++slot) {
    Overlay o(slot);
    const int rest = topRow(o.draw());
    o.fx().switchT = 0.15;
    const int dipped = topRow(o.draw());
    o.fx().switchT = 0.3;
    const int end = topRow(o.draw());
    SCOPED_TRACE(slot);
    EXPECT_GT(dipped, rest + 10);
    EXPECT_EQ(end, rest);
  }
}

// The weapon grows as it comes nearer: measured on a part far down the barrel, since the
// parts near the eye leave the bottom edge.
TEST(WeaponOverlay, RecoilPullsTheWeaponNearerAndUp) {
  struct Case {
    int slot;
    std::string_view farPart;
  };
  const Case cases[] = {{0, "#9a9aa2"}, {1, "#3a4a2a"}, {2, "#2a2a30"}, {3, "#2a3a1a"},
                        {4, "#141418"}, {5, "#20242e"}, {6, "#141814"}};
  for (const Case& c : cases) {
    Overlay o(c.slot);
    const uint32_t part = opaque(c.farPart);
    o.draw();
    const int restTop = topRow(o.wg), restArea = countColour(o.wg, part);
    o.fx().recoil = 1.8;
    o.draw();
    SCOPED_TRACE(c.slot);
    EXPECT_LT(topRow(o.wg), restTop);
    EXPECT_GT(countColour(o.wg, part), restArea) << restArea;
  }
}

TEST(WeaponOverlay, WalkingSwaysTheWeaponSideways) {
  // The pistol's front sight faces the eye at z 2.28, x 158..162, y 127.7..131; swayed by
  // 0.07 units it moves 4.6 pixels right.
  const uint32_t sight = opaque("#9a9aa2");
  Overlay o(0);
  EXPECT_EQ(o.draw().pixel(160, 129), sight);
  o.fx().moveAmt = 1;
  o.fx().bobPhase = kPi / 2; // right, at full height
  const gfx::Canvas& c = o.draw();
  EXPECT_EQ(c.pixel(164, 129), sight);
  EXPECT_NE(c.pixel(160, 129), sight);
}

// At (160, 163) the top barrel faces the eye when one stands straight up; at an eighth of a
// turn the two upper barrels part there and the core's top shows through.
TEST(WeaponOverlay, ChainGunBarrelsTurnWithSpin) {
  struct Case {
    double spin;
    std::string_view colour;
  };
  const Case cases[] = {{0, "#6e6e78"}, {0.25, "#6e6e78"}, {0.5, "#6e6e78"}, {0.125, "rgb(50,50,54)"}};
  for (const Case& c : cases) {
    Overlay o(2);
    o.fx().spin = c.spin;
    EXPECT_EQ(o.draw().pixel(160, 163), opaque(c.colour)) << c.spin;
  }
}
