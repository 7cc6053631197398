// The named handles of every painted texture: the environment textures, the monster
// FrameSets (FR), the effect textures (TX) and the pickup icons (PK).
// Only ids and sampling flags live here; the painters own the pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "data/names.h"
#include "data/tx.h"
#include "gfx/scene/scene.h"

namespace sim {

using scene::TextureId;

// The named frames of one monster look; the boss adds aim and atk2.
// A look's frames, and their names (the painters', the textures' files' and the dump's).
enum class Frame : uint8_t { w0, w1, atk, dead, pain, aim, atk2 };
inline constexpr std::string_view kFrameNames[] = {"w0", "w1", "atk", "dead", "pain", "aim", "atk2"};
static_assert(std::size(kFrameNames) == size_t(Frame::atk2) + 1, "a name for every frame");
constexpr std::string_view nameOf(Frame f) { return kFrameNames[size_t(f)]; }

struct FrameSet {
  TextureId w0, w1, atk, dead, pain, aim, atk2;
  // The frame, or an invalid id for one the look lacks (only the warlord aims).
  TextureId get(Frame f) const;
};

// The frame of that name, if any.
constexpr std::optional<Frame> frameNamed(std::string_view name) { return data::named<Frame>(kFrameNames, name); }

// Frame names in the order the painters make them.
inline constexpr Frame kMonsterFrames[] = {Frame::w0, Frame::w1, Frame::atk, Frame::dead, Frame::pain};
inline constexpr Frame BOSS_FRAMES[] = {Frame::w0,   Frame::w1,   Frame::atk, Frame::aim,
                                        Frame::atk2, Frame::pain, Frame::dead};

// Looks in painting order; the boss's comes last.
inline constexpr std::string_view kLooks = "abczxkB";
// Pickup icon letters in painting order.
inline constexpr std::string_view kPkKeys = "hmsgdpfnHr";
// Environment textures in painting order.
inline constexpr std::string_view kEnvNames[] = {"texBrick", "texMetal", "texTech",   "texFloor",
                                                 "texCeil",  "texStone", "texBanner", "texFlesh"};

struct Art {
  TextureId texBrick, texMetal, texTech, texFloor, texCeil, texStone, texBanner, texFlesh;
  std::array<FrameSet, kLooks.size()> looks;
  std::array<TextureId, data::kTxCount> tx; // by Tx
  std::array<TextureId, kPkKeys.size()> pk;

  const FrameSet* FR(char look) const; // nullptr for a letter that is no look
  TextureId TX(data::Tx t) const { return tx[size_t(t)]; }
  TextureId PK(char letter) const; // invalid for a letter that is no pickup
  // The wall material's texture of a wall letter.
  TextureId wallTexture(char letter) const;
};

// Enters every texture into the scene's table, blank, with its size and sampling flags.
Art registerArt(scene::Scene& s);

} // namespace sim
