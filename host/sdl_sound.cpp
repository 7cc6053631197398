#include "host/sdl_sound.h"

#include <cstdio>
#include <random>

#include "host/sound_system.h"

namespace host {

namespace {
constexpr int kWantedRate = 48000;
constexpr Uint16 kBlock = 512; // about 11 ms at 48 kHz: short enough that a shot is heard at once
} // namespace

SdlSound::~SdlSound() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::callback(void* self, Uint8* stream, int len) {
  // the synthesiser is made before the first device is unpaused and outlives every device
  static_cast<SdlSound*>(self)->synth_->render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlSound::warnOnce() {
  if (!warned_) std::fprintf(stderr, "volkrane: no sound output (%s); playing silent\n", SDL_GetError());
  warned_ = true;
}

bool SdlSound::openDevice(int rate, bool exactRate) {
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBlock;
  want.callback = callback;
  want.userdata = this;
  // SDL converts format and channels for us; only the rate may follow the device, and only
  // before the synthesiser exists (its clock and noise buffer are made for one rate).
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, exactRate ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    warnOnce();
    return false;
  }
  if (!synth_) synth_ = std::make_unique<audio::Synth>(have.freq, std::random_device{}());
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

audio::Synth* SdlSound::open() {
  if (synth_) return synth_.get();
  if (!subsystem_) {
    quietSystemSoundMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      warnOnce();
      return nullptr;
    }
    subsystem_ = true;
  }
  return openDevice(kWantedRate, false) ? synth_.get() : nullptr;
}

void SdlSound::resume() {
  if (!synth_) return;
  if (!device_)
    openDevice(synth_->sampleRate(), true);
  else if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED)
    SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::deviceRemoved(SDL_AudioDeviceID id) {
  if (!device_ || id != device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  warned_ = false;
  openDevice(synth_->sampleRate(), true);
}

} // namespace host
