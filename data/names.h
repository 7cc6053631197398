// Ids found by their names: every fixed set of ids keeps its names in a table indexed by the id,
// and the scripts, the dump and the painters look them up here. Plain data; depends on nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace data {

// The id whose entry in `names` (indexed by id) is `name`, if any.
template <class E, size_t N>
constexpr std::optional<E> named(const std::string_view (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return E(i);
  return std::nullopt;
}

} // namespace data
