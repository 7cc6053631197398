// The sound output on SDL: an audio device whose callback pulls samples from the synthesiser.
// Opened on the first user action that asks for it; a device that goes away is reopened, or
// the game goes silent. Nothing here ever waits on the game thread or makes it wait.
#pragma once

#include <SDL.h>

#include <memory>

#include "audio/synth.h"

namespace host {

class SdlSound {
public:
  SdlSound() = default;
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // The synthesiser feeding the device, opening both on first use; nullptr when no device can
  // be opened (asked again next time).
  audio::Synth* open();
  // Unpauses the device, or opens it again after it went away.
  void resume();
  // An audio device disappeared (unplugged): when it was ours, it is closed and reopened on the
  // default device at the synthesiser's rate, or the game stays silent until resume succeeds.
  void deviceRemoved(SDL_AudioDeviceID id);
  // The open device, 0 while there is none.
  SDL_AudioDeviceID device() const { return device_; }

private:
  bool openDevice(int rate, bool exactRate);
  static void callback(void* self, Uint8* stream, int len);
  // Says once, until a device is lost, that the game plays silent.
  void warnOnce();

  std::unique_ptr<audio::Synth> synth_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool warned_ = false;
};

} // namespace host
