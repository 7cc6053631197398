// paint-assets: paints the pictures in assets/ (title logo, boss picture, window icons) with Cairo.
// Run by hand when the art changes; the game embeds what it writes and never links this.
//
//   paint-assets OUTDIR [FONT]
//
// Every run writes the same bytes: the only randomness is a fixed-seed generator.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/paint-assets/pictures.h"

#ifndef PAINT_ASSETS_FONT
#define PAINT_ASSETS_FONT "node_modules/@fontsource/bungee/files/bungee-latin-400-normal.woff2"
#endif

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: paint-assets OUTDIR [FONT]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string font = argc == 3 ? argv[2] : PAINT_ASSETS_FONT;
  std::error_code ec;
  std::filesystem::create_directories(dir / "icons", ec);
  if (ec) {
    std::fprintf(stderr, "paint-assets: cannot create %s: %s\n", (dir / "icons").string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  bool ok = true;
  auto step = [&ok](bool done, const std::filesystem::path& what) {
    if (!done) std::fprintf(stderr, "paint-assets: cannot write %s\n", what.string().c_str());
    ok = ok && done;
  };
  step(paint_assets::paintLogo(font, (dir / "logo.png").string()), dir / "logo.png");
  step(paint_assets::paintBoss((dir / "boss.webp").string(), (dir / "boss.png").string()), dir / "boss.*");
  step(paint_assets::paintIcons(dir / "icons"), dir / "icons");
  return ok ? 0 : 1;
}
