// The sound output on SDL: opened on demand, fed by the synthesiser from the device's own
// thread, reopened when the device goes away, silent when there is none.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "host/sdl_sound.h"
#include "system.h"

namespace {

// Waits (up to two seconds) for the device's thread to have pulled samples.
bool clockMoves(const audio::Synth& s) {
  const uint64_t start = s.frames();
  for (int i = 0; i < 200 && s.frames() == start; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return s.frames() != start;
}

TEST(SdlSound, OpensOnDemandAndTheDeviceThreadPullsSamples) {
  tests::setEnv("SDL_AUDIODRIVER", "dummy");
  host::SdlSound sound;
  EXPECT_EQ(sound.device(), 0u) << "nothing before it is asked for";
  audio::Synth* s = sound.open();
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(sound.open(), s) << "one output for the run";
  s->setMaster(0.8);
  s->tone(audio::Wave::Sine, 440, 440, 0.2, 0.5);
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

// Without a device the game stays silent, asks again when asked, and says so in one line of its
// own: neither SDL nor the sound library under it writes to the terminal.
TEST(SdlSound, WithoutADeviceTheGameStaysSilentAsksAgainAndSaysSoOnce) {
  struct Case {
    const char* driver;
    const char* device; // SDL's AUDIODEV, one no machine has; nullptr: the driver's default
  };
  for (const Case& c : {Case{"no-such-driver", nullptr}, Case{"alsa", "volkrane-no-such-device"}}) {
    SCOPED_TRACE(c.driver);
    tests::setEnv("SDL_AUDIODRIVER", c.driver);
    if (c.device)
      tests::setEnv("AUDIODEV", c.device);
    else
      tests::unsetEnv("AUDIODEV");
    testing::internal::CaptureStderr();
    {
      host::SdlSound sound;
      EXPECT_EQ(sound.open(), nullptr);
      EXPECT_EQ(sound.open(), nullptr) << "asking again neither crashes nor waits";
      sound.resume();
      sound.deviceRemoved(1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("volkrane: no sound output (", 0), 0u) << err;
    EXPECT_NE(err.find("); playing silent\n"), std::string::npos) << err;
  }
  tests::unsetEnv("AUDIODEV");
}

} // namespace
