#include "host/store_file.h"

namespace host {

std::filesystem::path pathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8OfPath(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

sim::StoreRead readStoreFile(const std::string& dir, std::string_view key) {
  return readRegularFile(disk::joinPath(dir, key), kStoreValueLimit);
}

sim::StoreWrite writeStoreFile(const std::string& dir, std::string_view key, std::string_view value) {
  const std::string path = disk::joinPath(dir, key);
  sim::StoreWrite w{false, path, {}};
  const std::string target = disk::writeTarget(path);
  // Only what could be read as a value is replaced: never a folder, a pipe, a device, a file
  // far too large to be one, or one that cannot be read.
  if (sim::StoreRead now = readRegularFile(target, kStoreValueLimit); now.kind == sim::StoreRead::Kind::unreadable) {
    w.inTheWay = true;
    w.why = std::move(now.why);
    return w;
  }
  w.ok = disk::replaceWhole(target, value, w.why);
  return w;
}

} // namespace host
