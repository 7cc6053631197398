/*
 * Runs the game's synthesiser against the probe's virtual clock. frames_ counts every output frame
 * covered so far, whether it was synthesised or kept as silence. open creates the synth lazily and
 * first renders and discards frames_ frames, so the synth's clock lines up with the run. renderTo
 * advances to floor(tMs·48000/1000) frames; at 1000 ms that is 48000. writeWav writes the kept
 * samples behind a little-endian RIFF header.
 */
#include "tools/probe/offline_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace probe {

audio::Synth* OfflineSound::open() {
  if (!synth_) {
    synth_ = std::make_unique<audio::Synth>(kRate, seed_);
    // The output's clock starts where the run is: render the silence before it first.
    block_.resize(4096);
    // This pre-roll goes only to block_. When keep_ is set, samples_ already holds zeros for these
    // frames.
    for (uint64_t left = frames_; left > 0;) {
      const int n = static_cast<int>(std::min<uint64_t>(left, block_.size()));
      synth_->render(block_.data(), n);
      left -= n;
    }
  }
  return synth_.get();
}

void OfflineSound::renderTo(double tMs) {
  const uint64_t target = static_cast<uint64_t>(std::floor(tMs * kRate / 1000.0));
  if (target <= frames_) return;
  const int n = static_cast<int>(target - frames_);
  frames_ = target;
  if (!synth_) {
    // Before the synth exists, zeros are kept so the WAV timeline still matches the clock.
    if (keep_) samples_.insert(samples_.end(), n, 0);
    return;
  }
  block_.resize(n);
  synth_->render(block_.data(), n);
  if (!keep_) return;
  // Each sample is clamped to [-1, 1] and scaled: 0.5 becomes 16384 after rounding.
  for (float v : block_) samples_.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
}

namespace {
void put32(std::FILE* f, uint32_t v) {
  const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, uint16_t v) {
  const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
} // namespace

bool OfflineSound::writeWav(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The data size is two bytes per mono 16-bit sample.
  const uint32_t data = static_cast<uint32_t>(samples_.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size is the 36 header bytes after this field plus the data.
  put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1); // PCM
  put16(f, 1); // mono
  put32(f, kRate);
  // Byte rate is rate × 2, the block alignment below is 2 bytes, and there are 16 bits per sample.
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, data);
  for (int16_t s : samples_) put16(f, static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}

} // namespace probe
