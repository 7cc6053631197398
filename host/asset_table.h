// The in-memory asset table: every embedded file (fonts, pictures, icons) as a brotli
// stream, unpacked once at start. Knows nothing of what the files are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct EmbeddedAsset {
  const char* path;
  std::span<const unsigned char> packed;
  size_t plainSize;
};

// Written by tools/embed into the generated source.
extern const EmbeddedAsset kEmbeddedAssets[];
extern const size_t kEmbeddedAssetCount;

class AssetTable {
public:
  // Unpacks every embedded entry. An entry that fails to unpack is left out and reported.
  static AssetTable unpackEmbedded();
  // Unpacks one brotli stream; nothing when it is not one or not of the expected size.
  static std::optional<std::vector<uint8_t>> unpack(std::span<const unsigned char> packed, size_t plainSize);

  // The bytes stored under path, or nothing when the table has no such entry.
  std::optional<std::span<const uint8_t>> find(std::string_view path) const;
  // The same, empty when the table has no such entry (for readers that treat both alike).
  std::span<const uint8_t> bytes(std::string_view path) const {
    return find(path).value_or(std::span<const uint8_t>{});
  }
  size_t size() const { return files_.size(); }

private:
  std::map<std::string, std::vector<uint8_t>, std::less<>> files_;
};

} // namespace host
