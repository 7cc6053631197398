// The per-user store on disk: one small text file per key in a folder.
// Only regular files are read, without ever blocking (a FIFO, a device or a folder in a value's
// place is reported, not opened for reading). Writes are atomic (temporary file in the same
// folder, flushed, renamed over the old one), so a crash or a full disk leaves the old value or
// the new one, never a truncated file; a write replaces only what a read could read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "sim/platform.h"

namespace ui {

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

// Text without the blanks around it.
std::string_view trimmed(std::string_view s);
// The lines of a small text file (the options, the controller mappings) with their 1-based
// numbers, each trimmed; blank lines and "#" comments are passed over.
void forEachLine(std::string_view text, const std::function<void(int number, std::string_view line)>& each);

} // namespace ui
