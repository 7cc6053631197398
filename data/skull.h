// The menu cursor's picture: a 16 x 16 skull of five colours, each a set of pixel rectangles,
// later colours covering earlier ones. The sprite painter and the menu both draw it from here.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <span>

namespace data {

struct SkullRect {
  int x, y, w, h;
};

struct SkullColour {
  uint32_t rgb;
  std::span<const SkullRect> rects;
};

inline constexpr int kSkullPixels = 16;

// clang-format off
inline constexpr SkullRect kSkullBone[]      = {{4,1,8,1}, {3,2,10,1}, {2,3,12,5}, {3,8,10,2}, {4,10,8,1}, {4,11,8,2}, {5,13,6,1}};
inline constexpr SkullRect kSkullShade[]     = {{12,3,2,5}, {11,8,2,2}, {10,11,2,3}};
inline constexpr SkullRect kSkullHighlight[] = {{4,2,3,1}, {3,3,2,2}};
inline constexpr SkullRect kSkullDark[]      = {{4,5,3,3}, {9,5,3,3}, {7,8,2,2}, {5,11,1,2}, {7,11,1,2}, {9,11,1,2}, {4,10,8,1}};
inline constexpr SkullRect kSkullEyes[]      = {{5,6,1,1}, {10,6,1,1}};
// clang-format on
static_assert(std::size(kSkullBone) == 7 && std::size(kSkullShade) == 3 && std::size(kSkullHighlight) == 2);
static_assert(std::size(kSkullDark) == 7 && std::size(kSkullEyes) == 2);

// The colours of blink frame 0 or 1, bottom to top: the eyes glow on the second beat.
constexpr std::array<SkullColour, 5> skullColours(int frame) {
  return {{{0xdccb9f, kSkullBone},
           {0x9a8662, kSkullShade},
           {0xf2e6c4, kSkullHighlight},
           {0x1a0806, kSkullDark},
           {frame % 2 == 0 ? 0x7a1206u : 0xffb070u, kSkullEyes}}};
}

} // namespace data
