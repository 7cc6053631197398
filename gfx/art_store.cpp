/*
 * Paints the surface behind each texture id into the store and raises that texture's scene
 * revision so the renderer uploads it again. paintArt runs in a fixed order: environment textures,
 * the six monster looks, the warlord frames, effect pictures, pickup pictures and the two skull
 * frames. The environment painters all draw from the store's one seeded random stream. repaintBoss
 * paints over existing warlord surfaces and runs again once collectBossImage adopts the decoded
 * torso. writeTextures saves each surface the store holds as a PNG and stops at the first failed
 * write.
 */
#include "gfx/art_store.h"

#include <cassert>

#include "gfx/boss_figure.h"
#include "gfx/env_textures.h"
#include "gfx/sprites.h"

namespace gfx {

Canvas& ArtStore::make(scene::TextureId id, int size) {
  // Grows the table to fit the id; slots for ids never made stay null, and has() reports those as
  // absent.
  if (canvases_.size() <= id.index) canvases_.resize(id.index + 1);
  // The earlier surface for this id, if any, is destroyed here, so references to it must not
  // outlive this call.
  canvases_[id.index] = std::make_unique<Canvas>(size, size);
  return *canvases_[id.index];
}

// A fresh pixel-art surface for a texture, as every start-up painter gets one.
static Canvas& fresh(ArtStore& store, const scene::Scene& scene, scene::TextureId id) {
  Canvas& g = store.make(id, scene.texture(id).width);
  g.setImageSmoothingEnabled(false);
  return g;
}

static void painted(scene::Scene& scene, scene::TextureId id) { ++scene.texture(id).revision; }

// The five frames of a monster look: w0, w1, atk and dead as painted, then pain as the
// standing pose under a white veil.
static void frames(ArtStore& store, scene::Scene& scene, const sim::FrameSet& fs, MonsterPainter draw) {
  const std::pair<scene::TextureId, std::string_view> order[] = {
      {fs.w0, "w0"}, {fs.w1, "w1"}, {fs.atk, "atk"}, {fs.dead, "dead"}};
  for (auto [id, name] : order) {
    draw(fresh(store, scene, id), name);
    painted(scene, id);
  }
  Canvas& pain = fresh(store, scene, fs.pain);
  draw(pain, "w0");
  // The pain frame is the standing pose redrawn and then veiled, so it always matches w0.
  painify(pain);
  painted(scene, fs.pain);
}

void repaintBoss(ArtStore& store, const sim::Art& art, scene::Scene& scene) {
  const sim::FrameSet& fs = *art.FR('B');
  // Null until the worker's picture has been adopted; until then the frames are drawn without the
  // torso.
  const Canvas* img = store.bossImg ? &*store.bossImg : nullptr;
  for (sim::Frame f : sim::BOSS_FRAMES) {
    const scene::TextureId id = fs.get(f);
    // A surface painted at start-up is kept and painted over; one is made only when missing,
    // square at the texture's width.
    if (!store.has(id)) store.make(id, scene.texture(id).width);
    Canvas& g = store.canvas(id);
    paintBoss(g, nameOf(f), img);
    painted(scene, id);
  }
}

void paintArt(ArtStore& store, const sim::Art& art, scene::Scene& scene) {
  using EnvPainter = void (*)(Canvas&, SeededRandom&);
  const std::pair<scene::TextureId, EnvPainter> env[] = {
      {art.texBrick, drawBrick}, {art.texMetal, drawMetal}, {art.texTech, drawTech},     {art.texFloor, drawFloor},
      {art.texCeil, drawCeil},   {art.texStone, drawStone}, {art.texBanner, drawBanner}, {art.texFlesh, drawFlesh},
  };
  for (auto [id, draw] : env) {
    // Each of these painters consumes the same seeded stream, so reordering or adding one changes
    // the pixels of every texture painted after it.
    draw(fresh(store, scene, id), store.srand);
    painted(scene, id);
  }

  const MonsterPainter monsters[] = {drawImp, drawBrute, drawEye, drawZombie, drawLost, drawKnight};
  // The loop pairs look i with painter i, so the painters must stay in the looks' order; the one
  // look left over is not painted by this loop.
  static_assert(std::size(monsters) + 1 == sim::kLooks.size());
  for (size_t i = 0; i < std::size(monsters); ++i) frames(store, scene, art.looks[i], monsters[i]);

  repaintBoss(store, art, scene);

  for (size_t i = 0; i < std::size(data::kTxKeys); ++i) {
    paintEffect(fresh(store, scene, art.tx[i]), data::kTxKeys[i]);
    painted(scene, art.tx[i]);
  }
  for (size_t i = 0; i < sim::kPkKeys.size(); ++i) {
    paintPickup(fresh(store, scene, art.pk[i]), sim::kPkKeys[i]);
    painted(scene, art.pk[i]);
  }
  // The skull frames live outside the id table, so has() and canvas() never see them.
  for (int f = 0; f < 2; ++f) drawSkull(store.skull[f], f);
}

bool collectBossImage(BossImageLoader& loader, ArtStore& store, const sim::Art& art, scene::Scene& scene) {
  std::optional<Canvas> img = loader.take();
  if (!img) return false;
  store.bossImg = std::move(img);
  repaintBoss(store, art, scene);
  return true;
}

bool writeTextures(const ArtStore& store, const scene::Scene& scene, const std::string& dir) {
  for (size_t i = 0; i < scene.textures.size(); ++i) {
    const scene::TextureId id{static_cast<uint16_t>(i)};
    // Ids the store never made a surface for are skipped rather than treated as a failure.
    if (!store.has(id)) continue;
    if (!store.canvas(id).writePng((dir + "/" + scene.textures[i].name + ".png").c_str())) return false;
  }
  for (int f = 0; f < 2; ++f)
    if (!store.skull[f].writePng((dir + "/skull_" + std::to_string(f) + ".png").c_str())) return false;
  return true;
}

} // namespace gfx
