/*
 * Checks the embedded asset table against the files it was built from, and the Brotli unpacking
 * step it depends on. unpackEmbedded builds a table whose find returns the bytes for an exact path
 * or nothing. unpack takes a packed stream and the announced plain size and refuses any stream
 * that does not decode to exactly that size.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <fstream>
#include <iterator>

#include "host/asset_table.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
  // A file that cannot be opened yields an empty vector, which the caller treats as a failure.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AssetTable, EveryEmbeddedFileUnpacksToTheBytesItWasMadeFrom) {
  const host::AssetTable t = host::AssetTable::unpackEmbedded();
  EXPECT_EQ(t.size(), host::kEmbeddedAssetCount);
  // FONT_DIR and ASSET_DIR are preprocessor string macros joined to the literal paths; each key's
  // bytes must equal its source file byte for byte.
  const std::pair<const char*, std::string> sources[] = {
      {"fonts/Bungee-400.woff2", FONT_DIR "/bungee/files/bungee-latin-400-normal.woff2"},
      {"fonts/Silkscreen-400.woff2", FONT_DIR "/silkscreen/files/silkscreen-latin-400-normal.woff2"},
      {"fonts/Silkscreen-700.woff2", FONT_DIR "/silkscreen/files/silkscreen-latin-700-normal.woff2"},
      {"fonts/VT323-400.woff2", FONT_DIR "/vt323/files/vt323-latin-400-normal.woff2"},
      {"fonts/DejaVuSansMono.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
      {"pictures/logo.png", ASSET_DIR "/logo.png"},
      {"pictures/boss.webp", ASSET_DIR "/boss.webp"},
      {"icons/16.png", ASSET_DIR "/icons/16.png"},
      {"icons/256.png", ASSET_DIR "/icons/256.png"},
  };
  for (const auto& [key, file] : sources) {
    auto bytes = t.find(key);
    ASSERT_TRUE(bytes) << key;
    const std::vector<uint8_t> want = readFile(file);
    ASSERT_FALSE(want.empty()) << file;
    EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), want.begin(), want.end())) << key;
  }
  // Each packed entry may be at most 63 bytes longer than its plain size, so packing never grows a
  // file by more than that.
  for (size_t i = 0; i < host::kEmbeddedAssetCount; ++i)
    EXPECT_LT(host::kEmbeddedAssets[i].packed.size(), host::kEmbeddedAssets[i].plainSize + 64)
        << host::kEmbeddedAssets[i].path;
}

TEST(AssetTable, APathThatIsNotInTheTableFindsNothing) {
  const host::AssetTable t = host::AssetTable::unpackEmbedded();
  // Lookup is by exact key: a leading slash, a shortened extension or an empty key all miss.
  EXPECT_FALSE(t.find("/index.html"));
  EXPECT_FALSE(t.find("fonts/Bungee-400.woff"));
  EXPECT_FALSE(t.find(""));
}

TEST(AssetTable, UnpackRefusesDamagedOrMisSizedStreams) {
  const std::string text = "VOLKRANE VOLKRANE VOLKRANE";
  // Packs a short repeating text with Brotli at quality 9, then trims the buffer to the size
  // actually written.
  std::vector<uint8_t> packed(BrotliEncoderMaxCompressedSize(text.size()));
  size_t n = packed.size();
  ASSERT_TRUE(BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const uint8_t*>(text.data()), &n, packed.data()));
  packed.resize(n);
  auto ok = host::AssetTable::unpack(packed, text.size());
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(ok->begin(), ok->end()), text);
  // Unpack must produce exactly the announced size: one byte fewer or more, half the stream, or
  // bytes that are no valid stream each yield nothing.
  EXPECT_FALSE(host::AssetTable::unpack(packed, text.size() - 1)) << "longer than announced";
  EXPECT_FALSE(host::AssetTable::unpack(packed, text.size() + 1)) << "shorter than announced";
  std::vector<uint8_t> cut(packed.begin(), packed.begin() + n / 2);
  EXPECT_FALSE(host::AssetTable::unpack(cut, text.size()));
  const std::vector<uint8_t> garbage{0xff, 0x00, 0x12, 0x34};
  EXPECT_FALSE(host::AssetTable::unpack(garbage, 4));
}

} // namespace
