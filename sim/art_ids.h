// The named handles of every painted texture: the environment textures, the monster
// FrameSets (FR), the effect textures (TX) and the pickup icons (PK).
// Only ids and sampling flags live here; the painters own the pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "data/tx.h"
#include "gfx/scene/scene.h"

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
  // The same by name, for the painters and the tests; invalid for a name that is no frame.
  TextureId get(std::string_view name) const;
};

// Frame names in the order the painters make them.
inline constexpr std::string_view kMonsterFrames[] = {"w0", "w1", "atk", "dead", "pain"};
inline constexpr std::string_view BOSS_FRAMES[] = {"w0", "w1", "atk", "aim", "atk2", "pain", "dead"};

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
  std::array<TextureId, kTxCount> tx; // by Tx
  std::array<TextureId, kPkKeys.size()> pk;

  const FrameSet* FR(char look) const; // nullptr for a letter that is no look
  TextureId TX(Tx t) const { return tx[size_t(t)]; }
  TextureId PK(char letter) const; // invalid for a letter that is no pickup
  // The wall material's texture of a wall letter.
  TextureId wallTexture(char letter) const;
};

// Enters every texture into the scene's table, blank, with its size and sampling flags.
Art registerArt(scene::Scene& s);
