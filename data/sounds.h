// The game's sounds, by id. Their names are the effect table's first column (audio/effects.cpp)
// and what the state dump shows of each request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace data {

// clang-format off
enum class SoundId : uint8_t {
  pistol, shotgun, chain, rocket, boom, ssg, plasma, bfg, bfgboom, zshot, bossgun, slash, swish, roar,
  bossdie, step, hurt, pain, die, wake, fire, punch, pickup, weapon, mmove, msel, empty,
};
inline constexpr std::string_view kSoundNames[] = {
  "pistol", "shotgun", "chain", "rocket", "boom", "ssg", "plasma", "bfg", "bfgboom", "zshot", "bossgun", "slash",
  "swish", "roar", "bossdie", "step", "hurt", "pain", "die", "wake", "fire", "punch", "pickup", "weapon", "mmove",
  "msel", "empty",
};
// clang-format on
inline constexpr size_t kSoundCount = std::size(kSoundNames);
static_assert(kSoundCount == size_t(SoundId::empty) + 1, "a name for every sound");

constexpr std::string_view nameOf(SoundId s) { return kSoundNames[size_t(s)]; }

} // namespace data
