/*
 * Checks what loading a level puts in the scene, how the art registry sets up textures, how the
 * sprite pool hands out and retires slots, and how a resize sizes the buffer and camera. Each test
 * boots a fresh game through the fixture and reads back the scene, art and view state that
 * `sim::loadLevel`, `sim::makeSprite`, `sim::killSprite` and `sim::resize` leave behind. Expected
 * mesh counts come from the level map itself, so they follow any change to the level data.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "sim/build_level.h"
#include "tests/game_fixture.h"

namespace {

// Wall cells that some floor cell touches along a side, counted from the floor's side.
int wallsFacingFloor(int level) {
  // Reads the same level table the loader uses, so the expected count tracks the map data rather
  // than a fixed number.
  const auto& map = data::LEVELS[level].map;
  // Takes the width from row 0, so every row is assumed to be as wide as the first and the map to
  // have at least one row.
  const int h = int(map.size()), w = int(map[0].size());
  std::set<std::pair<int, int>> faced;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      // Only floor cells look outward; a wall next to nothing but walls is never inserted.
      if (data::isWallChar(map[z][x])) continue;
      // Looks at the four side neighbours only, not diagonals. Out-of-range neighbours are skipped
      // by the bounds check below.
      const int nb[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
      for (auto& n : nb)
        if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h && data::isWallChar(map[n[1]][n[0]]))
          faced.insert({n[0], n[1]});
    }
  // The set keeps each wall once, even when it touches two or three floor cells. A wall between
  // two floors therefore counts as 1, not 2.
  return int(faced.size());
}

TEST(BuildLevel, MeshesOnlyTheWallsThatFaceAFloorPlusFloorAndCeiling) {
  BootedGame b;
  for (int i = 0; i < data::kLevelCount; ++i) {
    sim::loadLevel(b.g, i, sim::kitFor(i));
    const scene::Group& grp = *b.g.scene.levelGroup;
    // The two extra meshes are the single floor plane and the single ceiling plane.
    EXPECT_EQ(int(grp.meshes.size()), wallsFacingFloor(i) + 2) << "level " << i;
    EXPECT_EQ(grp.lights.size(), data::LEVELS[i].lights.size());
    for (const scene::Mesh& m : grp.meshes) {
      // the four corner cells are walled in on all sides
      EXPECT_FALSE(m.position.x == 0.5 && m.position.z == 0.5);
    }
  }
}

TEST(BuildLevel, WallsStandOnTheirCellsWithTheirLettersMaterial) {
  BootedGame b;
  sim::loadLevel(b.g, 4, sim::kitFor(4));
  const scene::Group& grp = *b.g.scene.levelGroup;
  int stone = 0, banner = 0;
  for (const scene::Mesh& m : grp.meshes) {
    const scene::Geometry& geo = grp.geometries[m.geometry];
    if (geo.kind != scene::Geometry::Kind::Box) continue;
    EXPECT_DOUBLE_EQ(geo.height, 2.2);
    EXPECT_DOUBLE_EQ(m.position.y, 1.1);
    // Truncating the mesh position back to a row and column only works because walls sit inside
    // their own cell, e.g. a centre of 3.5 reads cell 3.
    const char c = data::LEVELS[4].map[int(m.position.z)][int(m.position.x)];
    const scene::TextureId tex = b.g.scene.materials[m.material].map;
    EXPECT_EQ(tex, b.g.art.wallTexture(c));
    if (c == 'S') {
      ++stone;
      // 1.2 is the ceiling height checked further down, so the stone texture tiles about 1.83
      // times up a 2.2-high wall.
      EXPECT_NEAR(geo.vScale, 2.2 / 1.2, 1e-12) << "stone repeats up the tall wall";
    } else {
      ++banner;
      EXPECT_DOUBLE_EQ(geo.vScale, 1) << "a banner is stretched once";
    }
  }
  EXPECT_GT(stone, 0);
  // Every box that is not an 'S' counts as a banner, and level 4's map must hold exactly 8 of them
  // facing a floor.
  EXPECT_EQ(banner, 8);
}

TEST(BuildLevel, LightsFogAndAmbientFollowTheLevel) {
  BootedGame b;
  struct Case {
    int level;
    double intensity, distance, y, fogFar;
  } cases[] = {{0, 0.9, 6, 1.0, 13}, {3, 0.9, 6, 1.0, 13}, {4, 1.1, 9, 1.7, 19}};
  for (const Case& c : cases) {
    sim::loadLevel(b.g, c.level, sim::kitFor(c.level));
    const scene::Scene& s = b.g.scene;
    const data::LevelConfig& L = data::LEVELS[c.level];
    for (size_t k = 0; k < L.lights.size(); ++k) {
      const scene::PointLight& l = s.levelGroup->lights[k];
      EXPECT_EQ(l.color, L.lights[k].colour);
      EXPECT_DOUBLE_EQ(l.intensity, c.intensity);
      EXPECT_DOUBLE_EQ(l.distance, c.distance);
      EXPECT_DOUBLE_EQ(l.decay, 1.5);
      EXPECT_DOUBLE_EQ(l.position.x, L.lights[k].x);
      EXPECT_DOUBLE_EQ(l.position.y, c.y);
      EXPECT_DOUBLE_EQ(l.position.z, L.lights[k].z);
    }
    EXPECT_EQ(s.background, L.fog);
    EXPECT_EQ(s.fog.color, L.fog);
    EXPECT_DOUBLE_EQ(s.fog.near, 1.5);
    EXPECT_DOUBLE_EQ(s.fog.far, c.fogFar);
    EXPECT_EQ(s.ambient.color, L.amb.colour);
    EXPECT_DOUBLE_EQ(s.ambient.intensity, L.amb.intensity);
    // the player's lamp is not part of the level
    EXPECT_DOUBLE_EQ(s.playerLight.intensity, 1.1);
  }
}

TEST(BuildLevel, FloorAndCeilingAreOnePlaneEachTiledPerCell) {
  BootedGame b;
  sim::loadLevel(b.g, 2, sim::kitFor(2));
  const scene::Scene& s = b.g.scene;
  const scene::Group& grp = *s.levelGroup;
  // Floor and ceiling are expected as the last two meshes, after all the walls.
  const scene::Mesh& floor = grp.meshes[grp.meshes.size() - 2];
  const scene::Mesh& ceil = grp.meshes.back();
  EXPECT_EQ(grp.geometries[floor.geometry].kind, scene::Geometry::Kind::Plane);
  EXPECT_DOUBLE_EQ(grp.geometries[floor.geometry].width, 26);
  EXPECT_DOUBLE_EQ(grp.geometries[floor.geometry].height, 18);
  EXPECT_DOUBLE_EQ(floor.rotationX, -std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(ceil.rotationX, std::numbers::pi / 2);
  // The plane is centred on the 26 by 18 map, so x is 26 / 2 = 13 and z is 18 / 2 = 9.
  EXPECT_DOUBLE_EQ(floor.position.x, 13);
  EXPECT_DOUBLE_EQ(floor.position.y, 0);
  EXPECT_DOUBLE_EQ(floor.position.z, 9);
  EXPECT_DOUBLE_EQ(ceil.position.y, 1.2);
  EXPECT_EQ(s.materials[floor.material].map, b.g.art.texFloor);
  EXPECT_EQ(s.materials[ceil.material].map, b.g.art.texCeil);
  for (scene::TextureId t : {b.g.art.texFloor, b.g.art.texCeil}) {
    EXPECT_DOUBLE_EQ(s.texture(t).repeatU, 26);
    EXPECT_DOUBLE_EQ(s.texture(t).repeatV, 18);
    EXPECT_EQ(s.texture(t).wrapS, scene::Wrap::Repeat);
  }
  EXPECT_EQ(s.texture(b.g.art.texStone).wrapT, scene::Wrap::Repeat);
  EXPECT_EQ(s.texture(b.g.art.texBrick).wrapS, scene::Wrap::Clamp);
}

TEST(Art, RegistersEveryTextureWithItsSizeAndFilters) {
  BootedGame b;
  const scene::Scene& s = b.g.scene;
  // The total is the sum of the texture groups the registry adds, so adding one texture to any
  // group changes it.
  EXPECT_EQ(s.textures.size(), 8 + 6 * 5 + 7 + 11 + 10u);
  EXPECT_EQ(s.texture(b.g.art.texFlesh).width, 64);
  EXPECT_EQ(s.texture(b.g.art.TX(data::Tx::blood)).width, 32);
  EXPECT_EQ(s.texture(b.g.art.PK('H')).name, "PK_soul");
  const scene::Texture& boss = s.texture(b.g.art.FR('B')->atk2);
  EXPECT_EQ(boss.name, "FR_boss_atk2");
  EXPECT_EQ(boss.width, 256);
  EXPECT_EQ(boss.minFilter, scene::Filter::LinearMipmapLinear);
  EXPECT_TRUE(boss.generateMipmaps);
  const scene::Texture& imp = s.texture(b.g.art.FR('a')->pain);
  EXPECT_EQ(imp.magFilter, scene::Filter::Nearest);
  EXPECT_FALSE(imp.generateMipmaps);
  EXPECT_FALSE(b.g.art.FR('a')->aim.valid()) << "only the boss aims";
  EXPECT_EQ(b.g.art.FR('e'), nullptr) << "the spectre has no look of its own";
  EXPECT_FALSE(b.g.art.PK('a').valid());
}

TEST(Sprites, OwnTheirMaterialAndDieWithStaleHandles) {
  BootedGame b;
  const int before = b.g.scene.sprites.count();
  const scene::TextureId tex = b.g.art.TX(data::Tx::boom);
  scene::SpriteHandle glow = sim::makeSprite(b.g, tex, 0.8, true);
  scene::SpriteHandle puff = sim::makeSprite(b.g, tex, 0.3);
  const scene::Sprite& g = *b.g.scene.sprites.get(glow);
  EXPECT_EQ(g.material.blending, scene::Blending::Additive);
  EXPECT_FALSE(g.material.depthWrite);
  EXPECT_DOUBLE_EQ(g.material.alphaTest, 0);
  EXPECT_DOUBLE_EQ(g.scaleX, 0.8);
  EXPECT_DOUBLE_EQ(g.centerY, 0.5);
  b.g.scene.sprites.get(puff)->material.opacity = 0.3;
  EXPECT_DOUBLE_EQ(b.g.scene.sprites.get(glow)->material.opacity, 1) << "materials are not shared";
  sim::killSprite(b.g, glow);
  EXPECT_EQ(b.g.scene.sprites.get(glow), nullptr);
  scene::SpriteHandle reused = sim::makeSprite(b.g, tex, 1);
  EXPECT_EQ(reused.index, glow.index) << "the slot is reused";
  EXPECT_EQ(b.g.scene.sprites.get(glow), nullptr) << "but the old handle stays dead";
  sim::killSprite(b.g, glow); // a stale handle kills nothing
  EXPECT_NE(b.g.scene.sprites.get(reused), nullptr);
  // `glow` was killed and its slot refilled by `reused`, so only `puff` and `reused` remain: two
  // more than before.
  EXPECT_EQ(b.g.scene.sprites.count(), before + 2);
  EXPECT_EQ(b.g.scene.texture(tex).name, "TX_boom") << "the texture outlives its sprites";
}

TEST(Resize, ThirdOfTheViewportRoundedUpAndAZeroSizeIgnored) {
  BootedGame b;
  b.setPlayArea(1400, 800);
  // A third of the play area, rounded up: 1400 / 3 = 466.67 gives 467, and 800 / 3 = 266.67 gives
  // 267.
  EXPECT_EQ(b.g.view.bufferW, 467);
  EXPECT_EQ(b.g.view.bufferH, 267);
  EXPECT_NEAR(b.g.scene.camera.aspect, 1.75, 1e-12);
  b.setPlayArea(1400, 700);
  EXPECT_EQ(b.g.view.bufferW, 467);
  // 700 / 3 = 233.33 rounds up to 234. The width stays 467 because the width did not change.
  EXPECT_EQ(b.g.view.bufferH, 234);
  EXPECT_EQ(b.g.view.WW, 320);
  EXPECT_EQ(b.g.view.WH, 160);
  // With a zero width the resize is ignored: the buffer keeps 234 and the aspect stays 1400 / 700
  // = 2.
  b.platform.viewport = {0, 700};
  sim::resize(b.g);
  EXPECT_EQ(b.g.view.bufferH, 234);
  EXPECT_DOUBLE_EQ(b.g.scene.camera.aspect, 2);
  b.setPlayArea(1000, 333); // 320 * 333 / 1000 = 106.56
  EXPECT_EQ(b.g.view.WH, 107);
  // 320 * 1 / 640 = 0.5, which rounds up to 1.
  b.setPlayArea(640, 1); // exactly one half goes up
  EXPECT_EQ(b.g.view.WH, 1);
  EXPECT_DOUBLE_EQ(b.g.scene.camera.fov, 72);
}

} // namespace
