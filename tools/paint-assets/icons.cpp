// The window icons: a fiery V on a dark plate with a brass rim. The small sizes are drawn with fewer,
// pixel-placed shapes rather than shrunk, so they stay crisp in a task bar.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "sim/random.h"
#include "tools/paint-assets/cairo_kit.h"
#include "tools/paint-assets/pictures.h"

namespace paint_assets {

namespace {

// Sizes up to 32 take the pixel-placed path; paintIcons lays out the ICO directory in this order.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
static_assert(std::size(kIconSizes) == 6);

// The jump from orange at 0.48 to flame at 0.5 makes a hard horizon across the V.
void fireFill(cairo_t* cr, double top, double bottom) {
  linear(cr, 0, top, 0, bottom,
         {{0, kWhiteHot}, {0.2, kYellow}, {0.48, kOrange}, {0.5, kFlame}, {0.85, kBlood}, {1, 0xd8401a}});
}

void plate(cairo_t* cr, double size, double rim, double radius) {
  roundedRect(cr, 0, 0, size, size, radius);
  rgb(cr, kSoot);
  cairo_fill(cr);
  // e is the edge band: one pixel up to size 64, then size/64, so 4 at 256.
  const double e = std::max(1.0, size / 64);
  roundedRect(cr, e, e, size - 2 * e, size - 2 * e, radius - e);
  linear(cr, 0, 0, size, size, {{0, kBone}, {0.3, kBrass}, {0.7, 0x9a6a24}, {1, 0x4a2e10}});
  cairo_fill(cr);
  const double in = e + rim;
  // From 48 px up, a soot ring e wide separates the brass rim from the interior: at 256 with rim
  // 12.8 it spans 12.8 to 16.8.
  if (size >= 48) {
    roundedRect(cr, in - e, in - e, size - 2 * (in - e), size - 2 * (in - e), radius - in + e);
    rgb(cr, kSoot);
    cairo_fill(cr);
  }
  roundedRect(cr, in, in, size - 2 * in, size - 2 * in, std::max(1.0, radius - in));
  radial(cr, size / 2, size * 0.62, 0, size / 2, size / 2, size * 0.62, {{0, 0x4a1a0c}, {0.55, kBrown}, {1, kUmber}});
  cairo_fill(cr);
}

// The V in a 256-unit box, set low to leave the fire room above it.
constexpr double kVTop = 92, kVFoot = 220;

void vPath(cairo_t* cr) {
  polygon(cr, {{46, kVTop}, {108, kVTop}, {128, kVTop + 70}, {148, kVTop}, {210, kVTop}, {162, kVFoot}, {94, kVFoot}});
}

void paintIconSmall(cairo_t* cr, int size) {
  if (size == 16) {
    plate(cr, 16, 1, 3.5);
    // Pixel-placed V: 4 px arms on a 4 px foot, the fork 6 px deep.
    polygon(cr, {{2, 3}, {6, 3}, {8, 9}, {10, 3}, {14, 3}, {10, 13}, {6, 13}});
    linear(cr, 0, 3, 0, 13, {{0, kWhiteHot}, {0.25, kYellow}, {0.55, kOrange}, {1, kFlame}});
    cairo_fill(cr);
    return;
  }
  plate(cr, 32, 2, 6.5);
  polygon(cr, {{5, 6}, {12, 6}, {16, 18}, {20, 6}, {27, 6}, {20, 26}, {12, 26}});
  // The stroke consumes the path, so the copy is appended again for the fill, which covers the
  // stroke's inner half and leaves a 1 px soot outline outside.
  cairo_path_t* v = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  rgb(cr, kSoot);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_append_path(cr, v);
  fireFill(cr, 6, 26);
  cairo_fill(cr);
  cairo_path_destroy(v);
}

void paintIconLarge(cairo_t* cr, int size) {
  const bool fine = size >= 128;
  cairo_save(cr);
  // The plate is drawn in pixels before the scale; everything after it is in 256-unit space.
  plate(cr, size, size * (fine ? 0.05 : 0.06), size * 0.19);
  cairo_restore(cr);
  cairo_scale(cr, size / 256.0, size / 256.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The plate's edge clips the fire so it stays inside the rim.
  cairo_save(cr);
  roundedRect(cr, 22, 22, 212, 212, 28);
  cairo_clip(cr);
  // A fixed seed makes every run paint the same flames and embers.
  sim::SplitMix rng(0x49434f4e);
  std::vector<Flame> flames;
  if (fine) {
    // This gives 13 positions from 56 to 200; the three within 16 of the centre (116, 128, 140)
    // are skipped, leaving 10 tongues.
    for (double x = 56; x <= 200; x += 12) {
      if (std::abs(x - 128) < 16) continue;
      const double tall = 1 - std::abs(std::abs(x - 128) - 50) / 50; // tallest over the middle of each arm
      // At x = 80, which is 48 from the centre, tall = 1 - 2/50 = 0.96, so the tongue is 72.8 plus
      // up to 10 high.
      flames.push_back({x, kVTop + 14, 30, 44 + 30 * tall + rng.range(0, 10), rng.range(-10, 10)});
    }
  } else {
    // Fewer, broader tongues: at 48 px each still spans several pixels.
    for (double x : {62.0, 94.0, 162.0, 194.0})
      flames.push_back({x, kVTop + 14, 44, std::abs(x - 128) < 50 ? 74.0 : 58.0, x < 128 ? -10.0 : 10.0});
  }
  // The centre tongue rises from 168, just under the fork at 162, up to 40.
  flames.push_back({128, kVTop + 76, 40, 128, 4});
  // A soot tongue 10 wider and 8 taller goes under each flame as its dark edge.
  for (const Flame& f : flames) {
    tongue(cr, f.x, f.y, f.w + 10, f.h + 8, f.sway);
    rgb(cr, kSoot, 0.6);
    cairo_fill(cr);
  }
  paintFlames(cr, flames, 1.0, 1.0, {{0, kBlood}, {0.45, kFlame}, {1, kOrange, 0.85}});
  paintFlames(cr, flames, 0.6, 0.66, {{0, kOrange}, {1, kYellow, 0.8}});
  if (fine) paintFlames(cr, flames, 0.3, 0.36, {{0, kYellow}, {1, kWhiteHot, 0.7}});
  // The restore drops the plate clip before the V is drawn.
  cairo_restore(cr);

  // Three passes share one path: a soot stroke, a brass stroke and the fire fill. Each pass covers
  // the inner half of the one before, so soot shows 11 (or 13) units and brass 4.5 (or 5) units
  // outside the V.
  vPath(cr);
  cairo_path_t* v = cairo_copy_path(cr);
  rgb(cr, kSoot);
  cairo_set_line_width(cr, fine ? 22 : 26);
  cairo_stroke(cr);
  cairo_append_path(cr, v);
  linear(cr, 0, kVTop, 0, kVFoot, {{0, kBone}, {0.35, kBrass}, {1, 0x7a4a18}});
  cairo_set_line_width(cr, fine ? 9 : 10);
  cairo_stroke(cr);
  cairo_append_path(cr, v);
  fireFill(cr, kVTop, kVFoot);
  // The fill keeps the path for bevel, which clips to it.
  cairo_fill_preserve(cr);
  if (fine) {
    bevel(cr, v, 4, 5);
    // Embers sit between y 30 and 70, above the V's top at 92.
    for (int i = 0; i < 9; ++i) ember(cr, rng.range(40, 216), rng.range(30, 70), rng.range(1.5, 2.8), 0.9);
    for (const auto& [x, y] : {std::array<double, 2>{21.5, 21.5}, {234.5, 21.5}, {21.5, 234.5}, {234.5, 234.5}})
      rivet(cr, x, y, 4);
  }
  // Below 128 px the preserved V path is still current, so it is cleared here.
  cairo_new_path(cr);
  cairo_path_destroy(v);
}

gfx::Canvas paintIcon(int size) {
  gfx::Canvas c(size, size);
  if (size <= 32)
    paintIconSmall(c.cairo(), size);
  else
    paintIconLarge(c.cairo(), size);
  cairo_surface_flush(c.surface());
  return c;
}

// This is Cairo's PNG stream callback: each chunk is appended to the vector passed as the closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Little-endian: 0x1234 goes out as 0x34, 0x12.
void put16(std::vector<uint8_t>& out, unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(std::vector<uint8_t>& out, unsigned v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

} // namespace

bool paintIcons(const std::filesystem::path& dir) {
  std::vector<std::vector<uint8_t>> pngs;
  for (int size : kIconSizes) {
    const gfx::Canvas icon = paintIcon(size);
    std::vector<uint8_t> png;
    // Any failure returns at once, leaving the PNGs already written.
    if (cairo_surface_write_to_png_stream(icon.surface(), appendBytes, &png) != CAIRO_STATUS_SUCCESS) return false;
    if (!writeBytes(dir / (std::to_string(size) + ".png"), png)) return false;
    pngs.push_back(std::move(png));
  }
  std::vector<uint8_t> ico;
  put16(ico, 0); // reserved
  put16(ico, 1); // type: icon
  put16(ico, unsigned(pngs.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image, which is 102 for
  // six sizes.
  unsigned offset = 6 + 16 * unsigned(pngs.size());
  for (size_t i = 0; i < pngs.size(); ++i) {
    const unsigned side = kIconSizes[i] >= 256 ? 0 : unsigned(kIconSizes[i]); // 0 stands for 256
    ico.insert(ico.end(), {uint8_t(side), uint8_t(side), 0, 0});              // no palette, reserved
    put16(ico, 1);                                                            // colour planes
    put16(ico, 32);                                                           // bits per pixel
    put32(ico, unsigned(pngs[i].size()));
    put32(ico, offset);
    offset += unsigned(pngs[i].size());
  }
  // The PNGs follow in directory order, so each lies at the offset its entry recorded.
  for (const auto& png : pngs) ico.insert(ico.end(), png.begin(), png.end());
  return writeBytes(dir / "icon.ico", ico);
}

} // namespace paint_assets
