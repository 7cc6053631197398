// The game's assets as the executable embeds them, unpacked once for the whole test program, and
// the fonts among them.
#pragma once

#include "host/asset_table.h"
#include "host/font_assets.h"
#include "ui/draw/text.h"

inline const host::AssetTable& assets() {
  static const host::AssetTable table = host::AssetTable::unpackEmbedded();
  return table;
}

inline ui::FontFiles embeddedFonts() { return host::fontFiles(assets()); }
