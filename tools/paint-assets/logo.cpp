// The title logo: the word in the game's display face, lit like metal, over a blaze rising from
// the letter tops, with embers above and the brass blade-bar under it.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "sim/random.h"
#include "tools/paint-assets/cairo_kit.h"
#include "tools/paint-assets/pictures.h"

namespace paint_assets {

namespace {

struct Box {
  double x, y, w, h;
};

// The word as one path, stretched to fill `box` exactly. Returns nullptr when the font cannot be read.
cairo_path_t* wordPath(const char* fontFile, const char* word, Box box) {
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&ft) != 0) return nullptr;
  if (FT_New_Face(ft, fontFile, 0, &face) != 0) {
    FT_Done_FreeType(ft);
    return nullptr;
  }
  cairo_path_t* result = nullptr;
  {
    gfx::Canvas scratch(4, 4);
    cairo_t* cr = scratch.cairo();
    cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, ff);
    cairo_set_font_size(cr, 100);
    std::vector<cairo_glyph_t> glyphs;
    double pen = 0;
    for (const char* c = word; *c; ++c) {
      cairo_glyph_t g{FT_Get_Char_Index(face, FT_ULong(*c)), pen, 0};
      cairo_text_extents_t ext;
      cairo_glyph_extents(cr, &g, 1, &ext);
      glyphs.push_back(g);
      pen += ext.x_advance;
    }
    cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_identity_matrix(cr);
    cairo_matrix_t fit;
    cairo_matrix_init_translate(&fit, box.x, box.y);
    cairo_matrix_scale(&fit, box.w / (x1 - x0), box.h / (y1 - y0));
    cairo_matrix_translate(&fit, -x0, -y0);
    cairo_path_t* raw = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_set_matrix(cr, &fit);
    cairo_append_path(cr, raw);
    cairo_path_destroy(raw);
    cairo_identity_matrix(cr);
    result = cairo_copy_path(cr);
    cairo_set_font_face(cr, nullptr);
    cairo_font_face_destroy(ff);
  }
  // Cairo may still cache the scaled font; the tool exits soon after, so the face stays open.
  return result;
}

// For each column, the first row that lies inside `path` (or -1): where flames take hold.
std::vector<double> topProfile(const cairo_path_t* path, int width, Box box) {
  gfx::Canvas scratch(4, 4);
  cairo_append_path(scratch.cairo(), path);
  std::vector<double> top(size_t(width), -1);
  for (int x = int(box.x); x < int(box.x + box.w) && x < width; ++x)
    for (double y = box.y; y < box.y + box.h * 0.6; y += 1)
      if (cairo_in_fill(scratch.cairo(), x + 0.5, y)) {
        top[size_t(x)] = y;
        break;
      }
  return top;
}

// Tongues along the tops of the letters: a few tall ones over a bed of short ones, heights following
// a slow swell so the fire reads as one blaze.
std::vector<Flame> flamesAlong(const std::vector<double>& top, Box box, sim::SplitMix& rng) {
  std::vector<Flame> flames;
  auto baseAt = [&](double x) { return x >= 0 && x < double(top.size()) ? top[size_t(x)] : -1.0; };
  for (double x = box.x + 30; x < box.x + box.w - 20; x += rng.range(34, 56)) {
    const double y = baseAt(x);
    if (y < 0) continue;
    const double h = rng.range(70, 125);
    flames.push_back({x, y + 14, rng.range(36, 50), h, rng.range(-0.28, 0.28) * h});
  }
  for (double x = box.x + 6; x < box.x + box.w - 6; x += rng.range(8, 13)) {
    const double y = baseAt(x);
    if (y < 0) continue;
    const double u = (x - box.x) / box.w;
    const double swell = 0.5 + 0.5 * std::sin(u * 23.0 + 1.3) * std::sin(u * 7.0 + 0.4);
    const double h = (22 + 46 * swell * rng.range(0.5, 1.0));
    flames.push_back({x, y + 12, rng.range(18, 28), h, rng.range(-0.35, 0.35) * h});
  }
  return flames;
}

} // namespace

bool paintLogo(const std::string& fontFile, const std::string& out) {
  constexpr int kW = 900, kH = 432;
  const Box face{44, 150, 812, 186};
  cairo_path_t* word = wordPath(fontFile.c_str(), "VOLKRANE", face);
  if (!word) {
    std::fprintf(stderr, "paint-assets: cannot read the font %s\n", fontFile.c_str());
    return false;
  }
  gfx::Canvas c(kW, kH);
  cairo_t* cr = c.cairo();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  sim::SplitMix rng(0x564f4c4b);
  constexpr double kDepth = 16; // extrusion below the face, px
  constexpr double kRim = 11;   // dark outline beyond the face, px

  // Fire behind the word, rising from the letter tops.
  const std::vector<double> top = topProfile(word, kW, face);
  const std::vector<Flame> flames = flamesAlong(top, face, rng);
  // Heat haze behind the blaze.
  for (const Flame& f : flames) {
    constexpr double kMargin = 14; // the haze fades out before the picture's edge
    const double cy = f.y - f.h * 0.35;
    const double r = std::min({f.h * 0.9, f.x - kMargin, kW - kMargin - f.x, cy - kMargin});
    radial(cr, f.x, cy, 0, f.x, cy, r, {{0, kFlame, 0.16}, {1, kFlame, 0}});
    cairo_arc(cr, f.x, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // A soot halo first so the flames keep an edge against any background.
  cairo_save(cr);
  cairo_set_line_width(cr, 8);
  for (const Flame& f : flames) {
    tongue(cr, f.x, f.y, f.w, f.h, f.sway);
    rgb(cr, kSoot, 0.55);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  paintFlames(cr, flames, 1.0, 1.0, {{0, kBlood}, {0.45, kFlame}, {0.8, kFlame, 0.8}, {1, kBlood, 0.5}});
  paintFlames(cr, flames, 0.72, 0.74, {{0, kFlame}, {0.4, kOrange}, {1, kOrange, 0.6}});
  paintFlames(cr, flames, 0.42, 0.48, {{0, kYellow}, {0.5, kYellow}, {1, kWhiteHot, 0.5}});

  // Dark outline around face and extrusion together.
  rgb(cr, kSoot);
  cairo_set_line_width(cr, 2 * kRim);
  for (double d = 0; d <= kDepth; d += 2) {
    cairo_new_path(cr);
    appendAt(cr, word, 0, d);
    cairo_stroke(cr);
  }
  // The extrusion: the word's sides, charred red at the lip going black below.
  for (double d = kDepth; d >= 1; d -= 1) {
    cairo_new_path(cr);
    appendAt(cr, word, 0, d);
    const double t = d / kDepth;
    const double r = 0.43 * (1 - t) + 0.10 * t, g = 0.09 * (1 - t) + 0.04 * t, b = 0.05 * (1 - t) + 0.03 * t;
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
  }
  // Brass rim just outside the face.
  cairo_new_path(cr);
  cairo_append_path(cr, word);
  linear(cr, 0, face.y, 0, face.y + face.h, {{0, kBone}, {0.35, kBrass}, {1, 0x7a4a18}});
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);

  // The face: white-hot at the top, molten below a hard horizon, like lit metal.
  cairo_new_path(cr);
  cairo_append_path(cr, word);
  linear(cr, 0, face.y, 0, face.y + face.h,
         {{0, kWhiteHot},
          {0.14, 0xffe98a},
          {0.46, kYellow},
          {0.5, kOrange},
          {0.515, kFlame},
          {0.86, kBlood},
          {1, 0xd8401a}});
  cairo_fill_preserve(cr);
  // Bevel: a thin lit upper rim and a scorched lower rim.
  bevel(cr, word, 3, 4);

  // Embers drifting above.
  for (int i = 0; i < 46; ++i) {
    const double x = rng.range(face.x + 10, face.x + face.w - 10);
    const double y = rng.range(14, face.y - 30);
    const double r = rng.range(0.9, 2.4) * (0.6 + 0.4 * (y - 14) / (face.y - 44));
    ember(cr, x, y, r, rng.range(0.6, 1.0));
  }

  // A brass blade-bar under the word, the game's rule line.
  const double barY = face.y + face.h + kDepth + kRim + 22;
  polygon(cr, {{150, barY},
               {420, barY - 7},
               {450, barY - 14},
               {480, barY - 7},
               {750, barY},
               {480, barY + 7},
               {450, barY + 14},
               {420, barY + 7}});
  rgb(cr, kSoot);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  linear(cr, 0, barY - 14, 0, barY + 14, {{0, kBone}, {0.45, kBrass}, {0.55, 0x9a6a24}, {1, 0x5a3812}});
  cairo_fill(cr);
  ellipse(cr, 450, barY, 6, 6);
  radial(cr, 448, barY - 2, 0, 450, barY, 6, {{0, kWhiteHot}, {0.4, kOrange}, {1, kBlood}});
  cairo_fill(cr);

  cairo_path_destroy(word);
  return c.writePng(out.c_str());
}

} // namespace paint_assets
