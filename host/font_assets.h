// The interface's fonts as the asset table holds them, one file per face.
#pragma once

#include "host/asset_table.h"
#include "ui/draw/text.h"

// The embedded path of each face's file.
inline const char* fontAssetPath(FaceId face) {
  switch (face) {
  case FaceId::Bungee400: return "fonts/Bungee-400.woff2";
  case FaceId::Silkscreen400: return "fonts/Silkscreen-400.woff2";
  case FaceId::Silkscreen700: return "fonts/Silkscreen-700.woff2";
  case FaceId::VT323_400: return "fonts/VT323-400.woff2";
  case FaceId::Fallback: return "fonts/DejaVuSansMono.ttf";
  }
  return "";
}

// The five files from the table; a missing one is empty (its face then draws with the fallback).
inline FontFiles fontFiles(const AssetTable& assets) {
  auto bytes = [&](FaceId f) { return assets.bytes(fontAssetPath(f)); };
  return {bytes(FaceId::Bungee400), bytes(FaceId::Silkscreen400), bytes(FaceId::Silkscreen700),
          bytes(FaceId::VT323_400), bytes(FaceId::Fallback)};
}
