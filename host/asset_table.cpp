/*
 * Holds the embedded assets in unpacked form. unpackEmbedded runs each generated entry through
 * unpack and keeps the good ones in a map keyed by path. find looks paths up by string_view
 * without building a string.
 */
#include "host/asset_table.h"

#include <brotli/decode.h>

#include <cstdio>

namespace host {

std::optional<std::vector<uint8_t>> AssetTable::unpack(std::span<const unsigned char> packed, size_t plainSize) {
  std::vector<uint8_t> plain(plainSize);
  size_t outSize = plain.size();
  // one byte of head-room tells a stream longer than announced from one that fits
  plain.resize(plainSize + 1);
  outSize = plain.size();
  // The decoder may write up to outSize bytes and reports how many it wrote, so a stream of the
  // announced size is the only one that succeeds. For example, with plainSize 100 the buffer holds
  // 101 bytes: a 99-byte stream reports 99, and a longer stream reports 101 or fails, so both are
  // refused.
  if (BrotliDecoderDecompress(packed.size(), packed.data(), &outSize, plain.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
      outSize != plainSize)
    return std::nullopt;
  plain.resize(plainSize);
  return plain;
}

AssetTable AssetTable::unpackEmbedded() {
  AssetTable t;
  for (size_t i = 0; i < kEmbeddedAssetCount; ++i) {
    const EmbeddedAsset& a = kEmbeddedAssets[i];
    if (auto plain = unpack(a.packed, a.plainSize))
      t.files_.emplace(a.path, std::move(*plain));
    else
      std::fprintf(stderr, "volkrane: embedded asset %s is damaged\n", a.path);
  }
  return t;
}

std::optional<std::span<const uint8_t>> AssetTable::find(std::string_view path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return std::span<const uint8_t>(it->second);
}

} // namespace host
