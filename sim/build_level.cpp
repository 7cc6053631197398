/*
 * Builds and updates the scene model the renderer draws: initScene sets fog, camera, lights and
 * the shared wall, floor and ceiling materials, and buildLevel later loads a level into g.map and
 * fills a fresh level group with lights, wall boxes and floor and ceiling planes that use those
 * materials, so initScene must run first. makeSprite and killSprite add and remove single sprites.
 * resize fits the camera and the view buffers to the play area, and placeView moves the camera,
 * the player's lamp and the hurt and pickup layers each frame.
 */
#include "sim/build_level.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "maths/maths.h"
#include "sim/game.h"

namespace sim {

static constexpr uint32_t FOG = 0x0d0806;

void initScene(Game& g) {
  scene::Scene& s = g.scene;
  s.background = FOG;
  s.fog = {FOG, 1.5, 13};
  s.camera = scene::Camera{72, 1, 0.05, 60, {}, {}};
  s.ambient = {0x6a4a3a, 0.55};
  s.playerLight = {0xffd9a8, 1.1, 9, 1.4, {}};
  // One material per wall letter, in data::kWallLetters order, so wallMaterial can find one by
  // data::wallIndex.
  for (size_t i = 0; i < data::kWallLetters.size(); ++i)
    g.view.wallMats[i] = s.addMaterial({g.art.wallTexture(data::kWallLetters[i])});
  g.view.floorMat = s.addMaterial({g.art.texFloor});
  g.view.ceilMat = s.addMaterial({g.art.texCeil});
}

static scene::MaterialIndex wallMaterial(const Game& g, char letter) {
  const size_t i = data::wallIndex(letter);
  // A letter whose index falls outside the list gets the first wall material instead of reading
  // past the array.
  return g.view.wallMats[i < data::kWallLetters.size() ? i : 0];
}

void buildLevel(Game& g, int i) {
  const data::LevelConfig& L = data::LEVELS[i];
  CurrentMap& m = g.map;
  m.curLevel = i;
  m.MAP = L.map;
  m.MH = static_cast<int>(L.map.size());
  m.MW = static_cast<int>(L.map[0].size());
  m.WALL_H = data::wallHeightOf(L);
  // Runs after MAP, MH and MW hold the new level, since it is given the updated map.
  resetFlow(g.world.flow, m);

  scene::Scene& s = g.scene;
  scene::Group& group = s.newLevelGroup(); // the old one goes with its geometry; materials stay

  s.background = L.fog;
  s.fog.color = L.fog;
  s.fog.far = data::fogFarOf(L);
  s.ambient = {L.amb.colour, L.amb.intensity};

  // Levels with walls over 1.3 get brighter lights that reach farther and hang at 1.7 instead of
  // 1.0.
  const bool tall = m.WALL_H > 1.3;
  for (const data::LevelLight& l : L.lights)
    group.lights.push_back({l.colour, tall ? 1.1 : 0.9, tall ? 9.0 : 6.0, 1.5, {l.x, tall ? 1.7 : 1.0, l.z}});

  using scene::Geometry;
  group.geometries.push_back({Geometry::Kind::Box, 1, m.WALL_H, 1, 1});
  group.geometries.push_back({Geometry::Kind::Box, 1, m.WALL_H, 1, m.WALL_H / 1.2});
  // These are the indices the two pushes above get, which holds only because the level group
  // starts with no geometries.
  constexpr scene::GeometryIndex plainBox = 0, repeatBox = 1;

  for (int z = 0; z < m.MH; ++z) {
    for (int x = 0; x < m.MW; ++x) {
      const char c = m.MAP[z][x];
      if (!data::isWallChar(c)) continue;
      // A cell walled on all four sides can never be seen, so it gets no mesh.
      if (isWall(m, x + 1, z) && isWall(m, x - 1, z) && isWall(m, x, z + 1) && isWall(m, x, z - 1)) continue;
      group.meshes.push_back(
          {c == 'S' ? repeatBox : plainBox, wallMaterial(g, c), {x + 0.5, m.WALL_H / 2, z + 0.5}, 0});
    }
  }

  for (scene::TextureId t : {g.art.texFloor, g.art.texCeil}) {
    // One texture repeat per map cell, since the plane spans MW by MH units.
    s.texture(t).repeatU = m.MW;
    s.texture(t).repeatV = m.MH;
  }
  group.geometries.push_back({Geometry::Kind::Plane, double(m.MW), double(m.MH), 0, 1});
  const auto plane = static_cast<scene::GeometryIndex>(group.geometries.size() - 1);
  group.meshes.push_back({plane, g.view.floorMat, {m.MW / 2.0, 0, m.MH / 2.0}, -std::numbers::pi / 2});
  group.meshes.push_back({plane, g.view.ceilMat, {m.MW / 2.0, m.WALL_H, m.MH / 2.0}, std::numbers::pi / 2});
}

scene::SpriteHandle makeSprite(Game& g, scene::TextureId tex, double size, bool additive) {
  scene::Sprite s;
  s.material.map = tex;
  s.material.transparent = true;
  if (additive) {
    s.material.alphaTest = 0;
    s.material.depthWrite = false;
    s.material.blending = scene::Blending::Additive;
  } else {
    s.material.alphaTest = 0.5;
    s.material.depthWrite = true;
    s.material.blending = scene::Blending::Normal;
  }
  s.scaleX = s.scaleY = size;
  return g.scene.sprites.add(s);
}

void killSprite(Game& g, scene::SpriteHandle s) { g.scene.sprites.remove(s); }

void resize(Game& g) {
  const ViewportSize v = playArea(g);
  if (v.width <= 0 || v.height <= 0) return;
  // One third of the viewport, rounded up: 1000 by 600 gives 334 by 200.
  g.view.bufferW = (v.width + 2) / 3;
  g.view.bufferH = (v.height + 2) / 3;
  g.scene.camera.aspect = static_cast<double>(v.width) / v.height;
  g.view.WW = 320;
  // Width fixed at 320; the height keeps the viewport's shape, so 1000 by 600 gives 192.
  g.view.WH = static_cast<int>(std::floor(320.0 * v.height / v.width + 0.5));
}

void placeView(Game& g) {
  const Player& p = g.world.player;
  scene::Camera& cam = g.scene.camera;
  // The eye height bobs by at most 0.03 times moveAmt.
  cam.position = {p.x, data::EYE + std::abs(maths::cos(g.fx.bobPhase)) * 0.03 * g.fx.moveAmt, p.z};
  cam.rotation = {p.pitch, p.yaw, 0};
  scene::PointLight& lamp = g.scene.playerLight;
  lamp.position = cam.position;
  lamp.intensity = 1.1 + g.fx.flash * 2.2;
  lamp.color = g.fx.flash > 0.1 ? 0xffc070 : 0xffd9a8;
  g.hud.hurtOpacity = std::min(1.0, g.fx.hurtT);
  g.hud.pickOpacity = g.fx.pickT;
}

} // namespace sim
