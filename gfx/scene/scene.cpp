/*
 * Sprite slots are reused from a free list, the last one freed going first. Each release bumps the
 * slot's generation, so older handles stop resolving.
 */
#include "gfx/scene/scene.h"

#include <cassert>

namespace scene {

SpriteHandle SpritePool::add(const Sprite& s) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.sprite = s;
  slot.sprite.serial = nextSerial_++;
  slot.live = true;
  ++live_;
  return {index, slot.generation};
}

void SpritePool::remove(SpriteHandle h) {
  // Going through get makes a stale or repeated remove do nothing, so live_ and the free list
  // never count a slot twice.
  if (!get(h)) return;
  Slot& slot = slots_[h.index];
  slot.live = false;
  // A sprite later placed in this slot gets the new generation, so a handle to the old sprite no
  // longer matches it.
  ++slot.generation;
  free_.push_back(h.index);
  --live_;
}

Sprite* SpritePool::get(SpriteHandle h) {
  if (h.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[h.index];
  return slot.live && slot.generation == h.generation ? &slot.sprite : nullptr;
}

const Sprite* SpritePool::get(SpriteHandle h) const { return const_cast<SpritePool*>(this)->get(h); }

TextureId Scene::addTexture(Texture t) {
  // 0xffff marks an invalid TextureId, so the last index this can hand out is 0xfffe.
  assert(textures.size() < 0xffff);
  textures.push_back(std::move(t));
  return {static_cast<uint16_t>(textures.size() - 1)};
}

MaterialIndex Scene::addMaterial(LambertMaterial m) {
  materials.push_back(m);
  return static_cast<MaterialIndex>(materials.size() - 1);
}

Group& Scene::newLevelGroup() {
  levelGroup.reset();
  Group& g = levelGroup.emplace();
  g.id = nextGroupId_++;
  return g;
}

} // namespace scene
