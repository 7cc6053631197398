// The interface's fonts as the asset table holds them, one file per face.
#pragma once

#include "host/asset_table.h"
#include "ui/draw/text.h"

namespace host {

// The embedded path of each face's file.
inline const char* fontAssetPath(ui::FaceId face) {
  switch (face) {
  case ui::FaceId::Bungee400: return "fonts/Bungee-400.woff2";
  case ui::FaceId::Silkscreen400: return "fonts/Silkscreen-400.woff2";
  case ui::FaceId::Silkscreen700: return "fonts/Silkscreen-700.woff2";
  case ui::FaceId::VT323_400: return "fonts/VT323-400.woff2";
  case ui::FaceId::Fallback: return "fonts/DejaVuSansMono.ttf";
  }
  return "";
}

// The five files from the table; a missing one is empty (its face then draws with the fallback).
inline ui::FontFiles fontFiles(const AssetTable& assets) {
  auto bytes = [&](ui::FaceId f) { return assets.bytes(fontAssetPath(f)); };
  return {bytes(ui::FaceId::Bungee400), bytes(ui::FaceId::Silkscreen400), bytes(ui::FaceId::Silkscreen700),
          bytes(ui::FaceId::VT323_400), bytes(ui::FaceId::Fallback)};
}

} // namespace host
