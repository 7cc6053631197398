// The pictures paint-assets writes into assets/, each on its own canvas and from its own fixed
// seeds, so every run writes the same bytes. Never linked into the game.
#pragma once

#include <filesystem>
#include <string>

namespace paint_assets {

// The title logo as a PNG, its word set in the face `fontFile`; false when the font cannot be read
// or the file cannot be written.
bool paintLogo(const std::string& fontFile, const std::string& out);
// The boss picture as a lossless WebP (what the game embeds) and as a PNG of the same pixels.
bool paintBoss(const std::string& webpOut, const std::string& pngOut);
// Every size as PNG, plus one .ico holding those same PNGs (the form Windows Vista and later read).
bool paintIcons(const std::filesystem::path& dir);

} // namespace paint_assets
