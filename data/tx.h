// The effects' pictures, by id: projectiles, sparks, smoke and blood. Their names key the
// painters, the textures' file names (TX_<name>.png) and the state dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "data/names.h"

namespace data {

enum class Tx : uint8_t { fire, plasma, rocket, boom, puff, smoke, bullet, green, pbolt, bfg, blood };

// By Tx, in painting order.
inline constexpr std::string_view kTxKeys[] = {"fire",   "plasma", "rocket", "boom", "puff", "smoke",
                                               "bullet", "green",  "pbolt",  "bfg",  "blood"};
inline constexpr size_t kTxCount = std::size(kTxKeys);
static_assert(kTxCount == size_t(Tx::blood) + 1, "a name for every effect picture");

constexpr std::string_view nameOf(Tx t) { return kTxKeys[size_t(t)]; }

// The effect of that name, if any.
constexpr std::optional<Tx> txNamed(std::string_view name) { return named<Tx>(kTxKeys, name); }

} // namespace data
