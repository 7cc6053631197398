// The probe's sound output: the game's synthesiser rendered in lockstep with the virtual clock,
// kept as 16-bit samples for a WAV file when one is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/synth.h"

namespace probe {

class OfflineSound {
public:
  static constexpr int kRate = 48000;

  explicit OfflineSound(uint64_t seed, bool keep) : seed_(seed), keep_(keep) {}

  // The output, made on first use.
  audio::Synth* open();
  // Renders up to the clock time tMs (nothing before the output exists: silence is kept instead).
  void renderTo(double tMs);
  // A mono 16-bit WAV of everything rendered; false when the file cannot be written.
  bool writeWav(const std::string& path) const;

private:
  uint64_t seed_;
  bool keep_;
  std::unique_ptr<audio::Synth> synth_;
  uint64_t frames_ = 0; // rendered or kept silent
  std::vector<int16_t> samples_;
  std::vector<float> block_;
};

} // namespace probe
