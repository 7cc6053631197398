// The game's side of sound: when the output opens, what is heard, the volume setting and the
// big shotgun's delayed click.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/states.h"

namespace {

// Renders the synthesiser up to the platform clock, as the device would have by then.
void renderTo(BootedGame& b, std::vector<float>* keep = nullptr) {
  // The target is 48 frames per millisecond of clock. Only frames past s.frames() are rendered, so
  // a second call at the same clock adds nothing, and keep gathers each call's output in order.
  // The clock only moves forward in these tests.
  audio::Synth& s = *b.platform.synth;
  const auto target = static_cast<uint64_t>(std::llround(b.platform.clockMs * 48));
  std::vector<float> out(target - s.frames());
  if (!out.empty()) s.render(out.data(), static_cast<int>(out.size()));
  if (keep) keep->insert(keep->end(), out.begin(), out.end());
}

// Before any user action, sfx records the sound as unheard and opens no output. The first menu key
// opens it, and that key's own sound is heard.
TEST(Sound, NothingIsHeardBeforeTheFirstUserAction) {
  BootedGame b;
  sim::Game& g = b.g;
  audio::sfx(g, data::SoundId::pistol);
  EXPECT_FALSE(g.sounds.back().heard);
  EXPECT_EQ(g.actx, nullptr);
  EXPECT_EQ(b.platform.soundOpens, 0) << "rules never open the output themselves";

  ui::onKeyDown(g, "ArrowDown"); // a key in the title menu
  ASSERT_NE(g.actx, nullptr);
  EXPECT_TRUE(g.sounds.back().heard) << "the key's own mmove is heard";
  EXPECT_EQ(g.sounds.back().name, "mmove");
  EXPECT_EQ(g.actx->voices(), 2) << "mmove's two voices";
}

// Each action must leave an open output after exactly one open.
TEST(Sound, EveryUserActionThatAsksOpensOrWakesTheOutput) {
  struct Case {
    const char* what;
    void (*act)(BootedGame&);
  } cases[] = {
      {"the start of play", [](BootedGame& b) { ui::startLevel(b.g, 0); }},
      {"a key in a menu", [](BootedGame& b) { ui::onKeyDown(b.g, "KeyX"); }},
      {"the fire button",
       [](BootedGame& b) {
         b.platform.touch = true;
         ui::startLevel(b.g, 0);
         // Counters are reset after startLevel so that only the touch is counted.
         b.platform.soundOpens = 0;
         b.g.actx = nullptr;                                // as if the start of play had not opened it
         const sim::ViewportSize area = sim::playArea(b.g); // the fire button sits on its bottom right corner
         ui::onTouchStart(b.g, 1, area.width - 62, area.height - 68);
       }},
  };
  for (const Case& c : cases) {
    BootedGame b;
    c.act(b);
    EXPECT_NE(b.g.actx, nullptr) << c.what;
    EXPECT_EQ(b.platform.soundOpens, 1) << c.what;
  }
  // A key while playing is no user action for sound; one in a menu only wakes the output.
  BootedGame b;
  ui::startLevel(b.g, 0);
  ui::onKeyDown(b.g, "KeyW");
  ui::pause(b.g);
  ui::onKeyDown(b.g, "ArrowDown");
  // Only startLevel opened the output: KeyW in play and ArrowDown in the pause menu add no open.
  EXPECT_EQ(b.platform.soundOpens, 1);
}

TEST(Sound, AFailedOutputIsAskedForAgainAndTheGameGoesOnSilent) {
  BootedGame b;
  // With the platform refusing, the key still moves the menu and its sound stays unheard. The next
  // key asks again, and both attempts count as opens.
  b.platform.soundFails = true;
  ui::onKeyDown(b.g, "ArrowDown");
  EXPECT_EQ(b.g.actx, nullptr);
  EXPECT_EQ(b.g.menu.sel, 1) << "the menu answers all the same";
  EXPECT_FALSE(b.g.sounds.back().heard);
  b.platform.soundFails = false;
  ui::onKeyDown(b.g, "ArrowDown");
  EXPECT_NE(b.g.actx, nullptr);
  EXPECT_EQ(b.platform.soundOpens, 2);
}

TEST(Sound, TheVolumeIsTheMasterGainAtOnce) {
  BootedGame b;
  sim::Game& g = b.g;
  g.settings.vol = 0.3;
  ui::onKeyDown(g, "ArrowDown"); // opens at the setting
  EXPECT_DOUBLE_EQ(g.actx->master(), 0.3);
  ui::go(g, ui::Screen::options);
  // Each ArrowLeft in options lowers the master gain by 0.1 at once; three more from 0.2 stop at 0
  // instead of going below.
  ui::onKeyDown(g, "ArrowLeft");
  EXPECT_DOUBLE_EQ(g.actx->master(), 0.2);
  for (int i = 0; i < 3; ++i) ui::onKeyDown(g, "ArrowLeft");
  EXPECT_DOUBLE_EQ(g.actx->master(), 0) << "volume 0";
  audio::sfx(g, data::SoundId::shotgun);
  EXPECT_GT(g.actx->voices(), 0) << "voices are still made";
  std::vector<float> out;
  // 100 ms is 4800 frames, and every sample must be exactly zero.
  b.platform.clockMs = 100;
  renderTo(b, &out);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(Sound, TheBigShotgunsClickComes450MsLaterEvenAfterAPause) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 0);
  audio::sfx(g, data::SoundId::ssg);
  const int blast = g.actx->voices();
  EXPECT_EQ(blast, 2);
  ui::pause(g);
  // Largest absolute sample in [from, to), cut at the vector's end.
  auto peak = [](const std::vector<float>& v, size_t from, size_t to) {
    double m = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i) m = std::max(m, double(std::fabs(v[i])));
    return m;
  };
  std::vector<float> out; // from 430 ms
  // The clip starts at 430 ms, so 20·ms samples is the 450 ms mark, and 170–270 ms covers 600–700
  // ms after the blast.
  b.platform.clockMs = 430;
  renderTo(b);
  b.platform.clockMs = 449;
  renderTo(b, &out);
  // Timers run at 449 ms add no voice; at 450 ms the click arrives although the game is paused.
  sim::runTimers(g, b.platform.clockMs);
  const int before = g.actx->voices();
  b.platform.clockMs = 450;
  renderTo(b, &out);
  sim::runTimers(g, b.platform.clockMs);
  EXPECT_EQ(g.actx->voices(), before + 1) << "the click, paused or not";
  b.platform.clockMs = 700;
  renderTo(b, &out);
  const size_t ms = 48;
  EXPECT_LT(peak(out, 0, 20 * ms), 0.01) << "only the blast's tail before it";
  EXPECT_GT(peak(out, 20 * ms, 100 * ms), 0.04) << "80 ms of click";
  EXPECT_EQ(peak(out, 170 * ms, 270 * ms), 0) << "silence once the blast's 0.6 s are over";
}

TEST(Sound, LoudnessFallsWithDistanceToAFloor) {
  BootedGame b;
  sim::Player& p = b.g.world.player;
  // At distance 7 loudness is half; by 13.44 it has already reached the floor of 0.08, the same as
  // at 20.
  const struct { double dx, want; } cases[] = {{0, 1}, {7, 0.5}, {13.44, 0.08}, {20, 0.08}};
  for (const auto& c : cases) EXPECT_NEAR(audio::volAt(b.g, p.x + c.dx, p.z), c.want, 1e-12) << c.dx;
}

} // namespace
