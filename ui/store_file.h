// The per-user store on disk: one small text file per key in a folder.
// Writes are atomic (temporary file in the same folder, flushed, renamed over the old one),
// so a crash or a full disk leaves the old value or the new one, never a truncated file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The text stored under key in folder dir, or nothing when it cannot be read.
std::optional<std::string> readStoreFile(const std::string& dir, std::string_view key);
// Replaces the text under key; false (with nothing changed) when it cannot be written.
bool writeStoreFile(const std::string& dir, std::string_view key, std::string_view value);

} // namespace ui
