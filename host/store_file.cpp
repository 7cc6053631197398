/*
 * Converts UTF-8 paths to and from std::filesystem, holds the bookkeeping each system's
 * readRegularFile reports through, and builds the store's reads and writes on it. ValueRead starts
 * with a StoreRead of kind none. fits and add keep a why and return false once past the limit.
 * done then turns the gathered text, or that why, into the result. writeStoreFile reads the write
 * target first and replaces nothing that read calls unreadable.
 */
#include "host/store_file.h"

namespace host {

std::filesystem::path pathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8OfPath(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// read_ already carries the path and kind none, so nothing() returns it unchanged.
disk::ValueRead::ValueRead(const std::string& path, size_t limit)
    : read_{sim::StoreRead::Kind::none, {}, path, {}}, limit_(limit) {}

sim::StoreRead disk::ValueRead::nothing() { return read_; }

sim::StoreRead disk::ValueRead::unreadable(std::string why) {
  read_.kind = sim::StoreRead::Kind::unreadable;
  read_.why = std::move(why);
  return read_;
}

bool disk::ValueRead::fits(unsigned long long size) {
  if (size <= limit_) return true;
  why_ = "it is " + std::to_string(size) + " bytes, too large for a saved value";
  return false;
}

// Checked on what was actually read, not the size fits saw: with limit 4096, pieces of 4096 and
// then 1 byte reach 4097 and stop the read.
bool disk::ValueRead::add(const char* bytes, size_t n) {
  text_.append(bytes, n);
  if (text_.size() <= limit_) return true;
  why_ = "it grew past " + std::to_string(limit_) + " bytes while being read";
  return false;
}

// A why kept by fits or add wins, and any text read is dropped.
sim::StoreRead disk::ValueRead::done() {
  if (!why_.empty()) return unreadable(std::move(why_));
  read_.kind = sim::StoreRead::Kind::text;
  read_.text = std::move(text_);
  return read_;
}

sim::StoreRead readStoreFile(const std::string& dir, std::string_view key) {
  return readRegularFile(disk::joinPath(dir, key), kStoreValueLimit);
}

sim::StoreWrite writeStoreFile(const std::string& dir, std::string_view key, std::string_view value) {
  const std::string path = disk::joinPath(dir, key);
  sim::StoreWrite w{false, path, {}};
  // The target is checked, not path, so a link's destination is what must be readable; kind none
  // is a new file and may be written.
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
