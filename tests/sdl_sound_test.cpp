// The sound output on SDL: opened on demand, fed by the synthesiser from the device's own
// thread, reopened when the device goes away, silent when there is none.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/sdl_sound.h"

namespace {

// Waits (up to two seconds) for the device's thread to have pulled samples.
bool clockMoves(const Synth& s) {
  const uint64_t start = s.frames();
  for (int i = 0; i < 200 && s.frames() == start; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return s.frames() != start;
}

TEST(SdlSound, OpensOnDemandAndTheDeviceThreadPullsSamples) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlSound sound;
  EXPECT_EQ(sound.device(), 0u) << "nothing before it is asked for";
  Synth* s = sound.open();
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(sound.open(), s) << "one output for the run";
  s->setMaster(0.8);
  s->tone(Wave::Sine, 440, 440, 0.2, 0.5);
  EXPECT_TRUE(clockMoves(*s));

  // Unplugged: reopened at the same rate, the same synthesiser going on.
  const SDL_AudioDeviceID first = sound.device();
  sound.deviceRemoved(first + 1000);
  EXPECT_EQ(sound.device(), first) << "another device's removal is not ours";
  sound.deviceRemoved(first);
  EXPECT_NE(sound.device(), 0u);
  EXPECT_EQ(sound.open(), s);
  EXPECT_TRUE(clockMoves(*s));
}

TEST(SdlSound, WithoutADeviceTheGameStaysSilentAndAsksAgain) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlSound sound;
  EXPECT_EQ(sound.open(), nullptr);
  EXPECT_EQ(sound.open(), nullptr) << "asking again neither crashes nor waits";
  sound.resume();
  sound.deviceRemoved(1);
}

} // namespace
