// The per-user store on disk: one small text file per key in a folder.
// Only regular files are read, without ever blocking (a FIFO, a device or a folder in a value's
// place is reported, not opened for reading). Writes are atomic (temporary file in the same
// folder, flushed, renamed over the old one), so a crash or a full disk leaves the old value or
// the new one, never a truncated file; a write replaces only what a read could read.
// Paths are UTF-8 on every system.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "sim/platform.h"

namespace host {

// The largest value the store reads: its values are a few bytes, and anything far larger in a
// value's place is not one of them.
inline constexpr size_t kStoreValueLimit = 4096;

// A file read whole if it is a regular file of at most limit bytes: none when there is nothing
// at path, unreadable (with why) when something else is there or it cannot be read.
sim::StoreRead readRegularFile(const std::string& path, size_t limit);

// The text stored under key in folder dir.
sim::StoreRead readStoreFile(const std::string& dir, std::string_view key);
// Replaces the text under key; on failure nothing has changed. A value reached through a
// symbolic link is replaced where the link points; what a read reports as unreadable is never
// replaced (inTheWay, with the read's why).
sim::StoreWrite writeStoreFile(const std::string& dir, std::string_view key, std::string_view value);

// A UTF-8 path as std::filesystem holds it, and back: the narrow constructor and string() take
// the system's code page on Windows, not UTF-8, and SDL's folders come in UTF-8.
std::filesystem::path pathOfUtf8(std::string_view utf8);
std::string utf8OfPath(const std::filesystem::path& p);

// What each system does its own way (host/store_file_posix.cpp, host/store_file_windows.cpp).
namespace disk {
// dir and key joined with the system's folder separator (none added after one already there).
std::string joinPath(const std::string& dir, std::string_view key);
// The file a write to path replaces: where a symbolic link points (so that the link stays), or
// path itself.
std::string writeTarget(const std::string& path);
// target replaced by value whole or not at all, through a flushed temporary file beside it;
// on failure why says what went wrong and nothing has changed.
bool replaceWhole(const std::string& target, std::string_view value, std::string& why);

// A value being read, told the same way on every system: each system's readRegularFile opens the
// file, says what it found and hands over what it reads.
class ValueRead {
public:
  ValueRead(const std::string& path, size_t limit);
  sim::StoreRead nothing();                   // nothing at path (nor its folder)
  sim::StoreRead unreadable(std::string why); // something there that cannot be read as a value
  // False, keeping why, when a file this size cannot be a value.
  bool fits(unsigned long long size);
  // A piece read; false, keeping why, once the whole has grown past the limit.
  bool add(const char* bytes, size_t n);
  // The value read whole, or why it could not be.
  sim::StoreRead done();

private:
  sim::StoreRead read_;
  size_t limit_;
  std::string text_, why_;
};
} // namespace disk

} // namespace host
