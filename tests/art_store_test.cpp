/*
 * Checks the start-up art painting: how many random draws it takes, that each texture is painted
 * at its declared size and the same way on every run, that pain frames keep the standing pose's
 * alpha, that the boss picture repaints the boss frames once it arrives, and that textures can be
 * written out as files. PaintedGame builds a game on an in-memory platform and paints all art into
 * an ArtStore. The boss picture goes through a separate loader whose result is handed over with
 * collectBossImage once wait() has returned.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "gfx/art_store.h"
#include "host/asset_table.h"
#include "sim/game.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct PaintedGame {
  sim::MemoryPlatform platform;
  sim::Game g;
  gfx::ArtStore art;
  PaintedGame() {
    sim::initGame(g, platform, 1);
    gfx::paintArt(art, g.art, g.scene);
  }
};

std::vector<uint8_t> bossWebp() {
  // The table is unpacked once and kept in a static; a missing path gives an empty vector, which
  // the loader then fails to decode.
  static const host::AssetTable assets = host::AssetTable::unpackEmbedded();
  auto bytes = assets.find("pictures/boss.webp");
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

TEST(PaintArt, TheStartUpPaintersTakeExactly7591Draws) {
  PaintedGame p;
  EXPECT_EQ(p.art.srand.draws(), 7591);
  // The expected seed is rebuilt by applying the same multiply-and-modulo step 7591 times from
  // 1337, so both the draw count and the generator's state must match.
  int64_t seed = 1337;
  for (int i = 0; i < 7591; ++i) seed = seed * 16807 % 2147483647;
  EXPECT_EQ(p.art.srand.seed(), seed);
}

TEST(PaintArt, EveryTextureIsPaintedOnceAtItsSizeAndIdenticallyEveryTime) {
  PaintedGame a, b;
  ASSERT_EQ(a.g.scene.textures.size(), b.g.scene.textures.size());
  for (size_t i = 0; i < a.g.scene.textures.size(); ++i) {
    // Texture ids are taken as the indices 0..size-1 of the scene's texture list.
    const scene::TextureId id{uint16_t(i)};
    const scene::Texture& t = a.g.scene.texture(id);
    ASSERT_TRUE(a.art.has(id)) << t.name;
    EXPECT_EQ(a.art.canvas(id).width(), t.width) << t.name;
    EXPECT_EQ(a.art.canvas(id).height(), t.height) << t.name;
    EXPECT_EQ(t.revision, 1u) << t.name << " is marked for upload once";
    EXPECT_TRUE(a.art.canvas(id).rgba() == b.art.canvas(id).rgba()) << t.name << " differs between two paintings";
  }
  EXPECT_TRUE(a.art.skull[0].rgba() == b.art.skull[0].rgba());
  EXPECT_FALSE(a.art.skull[0].rgba() == a.art.skull[1].rgba()) << "the eyes glow in one frame";
}

TEST(PaintArt, PainFramesHaveTheAlphaOfTheirStandingPose) {
  PaintedGame p;
  // For each look char's frame set, every pixel's alpha in pain must equal w0's, and at least one
  // visible pixel must have a larger red byte than in w0, meaning it is painted lighter.
  for (char look : std::string_view("abczxkB")) {
    const sim::FrameSet& fs = *p.g.art.FR(look);
    const std::vector<uint8_t> w0 = p.art.canvas(fs.w0).rgba(), pain = p.art.canvas(fs.pain).rgba();
    ASSERT_EQ(w0.size(), pain.size());
    bool lighter = false;
    for (size_t i = 0; i < w0.size(); i += 4) {
      ASSERT_EQ(w0[i + 3], pain[i + 3]) << look << " pixel " << i / 4;
      lighter |= pain[i + 3] > 0 && pain[i] > w0[i];
    }
    EXPECT_TRUE(lighter) << look;
  }
}

TEST(BossImage, TheWarlordGetsHisTorsoWhenThePictureArrives) {
  PaintedGame p;
  const sim::FrameSet& fs = *p.g.art.FR('B');
  std::vector<std::vector<uint8_t>> before;
  // Snapshot of every boss frame before the picture, to prove each one changes afterwards.
  for (sim::Frame f : sim::BOSS_FRAMES) before.push_back(p.art.canvas(fs.get(f)).rgba());

  gfx::BossImageLoader loader(bossWebp());
  // wait() is needed first so that collectBossImage finds the finished result on this call.
  loader.wait();
  ASSERT_TRUE(gfx::collectBossImage(loader, p.art, p.g.art, p.g.scene));
  ASSERT_TRUE(p.art.bossImg);
  EXPECT_EQ(p.art.bossImg->width(), 232);
  EXPECT_EQ(p.art.bossImg->height(), 286);
  EXPECT_FALSE(gfx::collectBossImage(loader, p.art, p.g.art, p.g.scene)) << "handed over once";
  for (size_t i = 0; i < std::size(sim::BOSS_FRAMES); ++i) {
    const scene::TextureId id = fs.get(sim::BOSS_FRAMES[i]);
    EXPECT_EQ(p.g.scene.texture(id).revision, 2u) << nameOf(sim::BOSS_FRAMES[i]) << " is marked for upload again";
    EXPECT_FALSE(p.art.canvas(id).rgba() == before[i])
        << nameOf(sim::BOSS_FRAMES[i]) << " was not repainted with the torso";
  }
  // the torso sits on the upper middle of the standing frames
  EXPECT_EQ(p.art.canvas(fs.w0).pixel(128, 60) & 255, 255u);
  // Index (60 * 256 + 128) * 4 + 3 is the alpha byte of pixel (128, 60) in the 256-wide w0 canvas
  // as painted before loading; the check above reads the same pixel's low byte afterwards.
  EXPECT_EQ(before[0][(60 * 256 + 128) * 4 + 3], 0) << "no torso before the picture";
}

TEST(BossImage, APictureThatDoesNotDecodeLeavesTheFirstPainting) {
  // Both an empty buffer and a cut-off RIFF header fail to decode: the loader still reports
  // finished, nothing is handed over, and the boss frame keeps revision 1.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 1, 2}}) {
    PaintedGame p;
    gfx::BossImageLoader loader(bytes);
    loader.wait();
    EXPECT_TRUE(loader.finished());
    EXPECT_FALSE(gfx::collectBossImage(loader, p.art, p.g.art, p.g.scene));
    EXPECT_EQ(p.g.scene.texture(p.g.art.FR('B')->w0).revision, 1u);
  }
}

TEST(WriteTextures, OneFilePerTextureAndTheSkull) {
  PaintedGame p;
  const TempDir textures{"volkrane-textures"};
  const fs::path& dir = textures.dir;
  ASSERT_TRUE(gfx::writeTextures(p.art, p.g.scene, dir.string()));
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  // One file for each scene texture plus the two skull frames, skull_0 and skull_1.
  EXPECT_EQ(names.size(), p.g.scene.textures.size() + 2);
  // NTFS and macOS fold case: no two files may differ in case alone.
  std::set<std::string> folded;
  for (std::string n : names) {
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folded.insert(n).second) << n << " differs from another name only in case";
  }
  for (const char* want : {"texBrick.png", "texFlesh.png", "FR_a_w0.png", "FR_boss_atk2.png", "FR_k_pain.png",
                           "TX_blood.png", "PK_soul.png", "skull_0.png", "skull_1.png"})
    EXPECT_TRUE(names.count(want)) << want;
  // With the directory removed, writing into a subfolder of it must fail rather than create the
  // path.
  fs::remove_all(dir);
  EXPECT_FALSE(gfx::writeTextures(p.art, p.g.scene, (dir / "missing").string()));
}

} // namespace
