#include "sim/art_ids.h"

#include <iterator>
#include <string>

#include "data/levels.h"

namespace sim {

TextureId FrameSet::get(Frame f) const {
  switch (f) {
  case Frame::w0: return w0;
  case Frame::w1: return w1;
  case Frame::atk: return atk;
  case Frame::dead: return dead;
  case Frame::pain: return pain;
  case Frame::aim: return aim;
  case Frame::atk2: return atk2;
  }
  return {};
}

const FrameSet* Art::FR(char look) const {
  const size_t i = kLooks.find(look);
  return i == std::string_view::npos ? nullptr : &looks[i];
}

TextureId Art::PK(char letter) const {
  const size_t i = kPkKeys.find(letter);
  return i == std::string_view::npos ? TextureId{} : pk[i];
}

// The look of each wall letter, in the order of kWallLetters.
static constexpr TextureId Art::*kWallLooks[] = {&Art::texBrick, &Art::texMetal,  &Art::texTech,
                                                 &Art::texStone, &Art::texBanner, &Art::texFlesh};
static_assert(std::size(kWallLooks) == data::kWallLetters.size());

TextureId Art::wallTexture(char letter) const {
  const size_t i = data::wallIndex(letter);
  return i < std::size(kWallLooks) ? this->*kWallLooks[i] : TextureId{};
}

// A texture's name is also its file's name (the probe writes them out), so names must differ in
// more than case, as NTFS and macOS fold it: the warlord's look 'B' beside 'b', and the soul
// sphere 'H' beside the medkit 'h', are spelled out.
static std::string nameKey(char letter) {
  switch (letter) {
  case 'B': return "boss";
  case 'H': return "soul";
  default: return std::string(1, letter);
  }
}

static TextureId pixelArt(scene::Scene& s, std::string name, int size) {
  scene::Texture t;
  t.name = std::move(name);
  t.width = t.height = size;
  return s.addTexture(std::move(t));
}

Art registerArt(scene::Scene& s) {
  Art a;
  TextureId* env[] = {&a.texBrick, &a.texMetal, &a.texTech,   &a.texFloor,
                      &a.texCeil,  &a.texStone, &a.texBanner, &a.texFlesh};
  for (size_t i = 0; i < std::size(kEnvNames); ++i) *env[i] = pixelArt(s, std::string(kEnvNames[i]), 64);
  for (TextureId id : {a.texFloor, a.texCeil, a.texStone})
    s.texture(id).wrapS = s.texture(id).wrapT = scene::Wrap::Repeat;

  for (size_t i = 0; i < kLooks.size(); ++i) {
    const char look = kLooks[i];
    FrameSet& fs = a.looks[i];
    const std::string prefix = "FR_" + nameKey(look) + "_";
    if (look != 'B') {
      TextureId* ids[] = {&fs.w0, &fs.w1, &fs.atk, &fs.dead, &fs.pain};
      for (size_t k = 0; k < std::size(kMonsterFrames); ++k)
        *ids[k] = pixelArt(s, prefix + std::string(nameOf(kMonsterFrames[k])), 32);
      continue;
    }
    // The warlord is painted smooth at 256 pixels, filtered and mipmapped.
    TextureId* ids[] = {&fs.w0, &fs.w1, &fs.atk, &fs.aim, &fs.atk2, &fs.pain, &fs.dead};
    for (size_t k = 0; k < std::size(BOSS_FRAMES); ++k) {
      *ids[k] = pixelArt(s, prefix + std::string(nameOf(BOSS_FRAMES[k])), 256);
      scene::Texture& t = s.texture(*ids[k]);
      t.magFilter = scene::Filter::Linear;
      t.minFilter = scene::Filter::LinearMipmapLinear;
      t.generateMipmaps = true;
    }
  }
  for (size_t i = 0; i < std::size(data::kTxKeys); ++i)
    a.tx[i] = pixelArt(s, "TX_" + std::string(data::kTxKeys[i]), 32);
  for (size_t i = 0; i < kPkKeys.size(); ++i) a.pk[i] = pixelArt(s, "PK_" + nameKey(kPkKeys[i]), 32);
  return a;
}

} // namespace sim
