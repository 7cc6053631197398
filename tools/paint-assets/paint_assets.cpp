// paint-assets: paints the pictures in assets/ (title logo, boss picture, window icons) with Cairo.
// Run by hand when the art changes; the game embeds what it writes and never links this.
//
//   paint-assets OUTDIR [FONT]
//
// Every run writes the same bytes: the only randomness is a fixed-seed generator.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "sim/random.h"

#ifndef PAINT_ASSETS_FONT
#define PAINT_ASSETS_FONT "node_modules/@fontsource/bungee/files/bungee-latin-400-normal.woff2"
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// The game's palette.
constexpr unsigned kUmber = 0x120a07, kBrown = 0x1a100c, kBone = 0xe8dcc0, kBrass = 0xe0a93f, kBlood = 0xb3261e;
constexpr unsigned kOrange = 0xff7a1a, kYellow = 0xffd23a, kFlame = 0xff4a10, kWhiteHot = 0xfff6d8;
constexpr unsigned kEmber = 0x6e1208, kSoot = 0x0a0604;
// The warlord's colours, shared with his banners.
constexpr unsigned kGreen = 0x26462a, kGreenDark = 0x142a16, kGreenLight = 0x3a6236, kGreenShine = 0x5c8a50;
constexpr unsigned kGold = 0xc9a24a, kGoldDark = 0x8a6a2a, kGoldShine = 0xf2d98a;
constexpr unsigned kSteel = 0xc4c8d0, kSteelDark = 0x5c616c, kLeather = 0x5a3a22;

struct Stop {
  double at;
  unsigned color;
  double alpha = 1;
};

double channel(unsigned c, int shift) { return ((c >> shift) & 255) / 255.0; }

void rgb(cairo_t* cr, unsigned c, double a = 1) {
  cairo_set_source_rgba(cr, channel(c, 16), channel(c, 8), channel(c, 0), a);
}

void setPattern(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, channel(s.color, 16), channel(s.color, 8), channel(s.color, 0), s.alpha);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  setPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
            std::initializer_list<Stop> stops) {
  setPattern(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Draws `path` (kept in device space) again at an offset.
void appendAt(cairo_t* cr, const cairo_path_t* path, double dx, double dy) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_append_path(cr, path);
  cairo_restore(cr);
}

// Fills the part of the current clip that `path` moved by (dx, dy) does not cover: the rim a light
// or a shadow catches on one side of a shape.
void fillOutsideShifted(cairo_t* cr, const cairo_path_t* path, double dx, double dy) {
  cairo_new_path(cr);
  cairo_rectangle(cr, -1000, -1000, 4000, 4000);
  appendAt(cr, path, dx, dy);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Zero outside the canvas.
unsigned alphaAt(const Canvas& c, int x, int y) { return c.pixel(x, y) & 255; }

// Lossless WebP of the canvas's straight-alpha pixels.
bool writeWebp(const Canvas& c, const std::string& out) {
  const int w = c.width(), h = c.height();
  const std::vector<uint8_t> rgba = c.rgba();
  // `exact` keeps the colour under transparent pixels, so the file decodes to the PNG's very pixels.
  WebPConfig config;
  WebPPicture picture;
  WebPMemoryWriter writer;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return false;
  config.lossless = 1;
  config.exact = 1;
  config.method = 6;
  config.quality = 100;
  picture.use_argb = 1;
  picture.width = w;
  picture.height = h;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool encoded = WebPPictureImportRGBA(&picture, rgba.data(), w * 4) && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  if (encoded) {
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(writer.mem), std::streamsize(writer.size));
    file.close();
    WebPMemoryWriterClear(&writer);
    return bool(file);
  }
  WebPMemoryWriterClear(&writer);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Title logo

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
    Canvas scratch(4, 4);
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
  Canvas scratch(4, 4);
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

// One tongue of fire, base centred on (x, y): the body bellies away from the lean and the tip
// whips towards it, which is what makes it read as flame rather than a spike.
void tongue(cairo_t* cr, double x, double y, double w, double h, double sway) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - w / 2, y);
  cairo_curve_to(cr, x - w * 0.62 - sway * 0.25, y - h * 0.4, x - w * 0.12 + sway * 0.55, y - h * 0.78, x + sway,
                 y - h);
  cairo_curve_to(cr, x + w * 0.12 + sway * 0.45, y - h * 0.7, x + w * 0.64 - sway * 0.25, y - h * 0.36, x + w / 2, y);
  cairo_close_path(cr);
}

struct Flame {
  double x, y, w, h, sway;
};

// Tongues along the tops of the letters: a few tall ones over a bed of short ones, heights following
// a slow swell so the fire reads as one blaze.
std::vector<Flame> flamesAlong(const std::vector<double>& top, Box box, SplitMix& rng) {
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

void paintFlames(cairo_t* cr, const std::vector<Flame>& flames, double shrinkW, double shrinkH,
                 std::initializer_list<Stop> stops) {
  for (const Flame& f : flames) {
    tongue(cr, f.x + f.sway * (1 - shrinkH) * 0.3, f.y, f.w * shrinkW, f.h * shrinkH, f.sway * shrinkH);
    linear(cr, 0, f.y, 0, f.y - f.h * shrinkH, stops);
    cairo_fill(cr);
  }
}

void ember(cairo_t* cr, double x, double y, double r, double a) {
  radial(cr, x, y, 0, x, y, r * 3, {{0, kWhiteHot, a}, {0.25, kYellow, a}, {0.55, kOrange, a * 0.45}, {1, kFlame, 0}});
  cairo_arc(cr, x, y, r * 3, 0, 2 * kPi);
  cairo_fill(cr);
}

bool paintLogo(const std::string& fontFile, const std::string& out) {
  constexpr int kW = 900, kH = 432;
  const Box face{44, 150, 812, 186};
  cairo_path_t* word = wordPath(fontFile.c_str(), "VOLKRANE", face);
  if (!word) {
    std::fprintf(stderr, "paint-assets: cannot read the font %s\n", fontFile.c_str());
    return false;
  }
  Canvas c(kW, kH);
  cairo_t* cr = c.cairo();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SplitMix rng(0x564f4c4b);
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
  cairo_save(cr);
  cairo_clip(cr);
  // Bevel: a thin lit upper rim and a scorched lower rim.
  rgb(cr, 0xffffff, 0.8);
  fillOutsideShifted(cr, word, 0, 3);
  rgb(cr, kEmber, 0.9);
  fillOutsideShifted(cr, word, 0, -4);
  cairo_restore(cr);

  // Embers drifting above.
  for (int i = 0; i < 46; ++i) {
    const double x = rng.range(face.x + 10, face.x + face.w - 10);
    const double y = rng.range(14, face.y - 30);
    const double r = rng.range(0.9, 2.4) * (0.6 + 0.4 * (y - 14) / (face.y - 44));
    ember(cr, x, y, r, rng.range(0.6, 1.0));
  }

  // A brass blade-bar under the word, the game's rule line.
  const double barY = face.y + face.h + kDepth + kRim + 22;
  cairo_new_path(cr);
  cairo_move_to(cr, 150, barY);
  cairo_line_to(cr, 420, barY - 7);
  cairo_line_to(cr, 450, barY - 14);
  cairo_line_to(cr, 480, barY - 7);
  cairo_line_to(cr, 750, barY);
  cairo_line_to(cr, 480, barY + 7);
  cairo_line_to(cr, 450, barY + 14);
  cairo_line_to(cr, 420, barY + 7);
  cairo_close_path(cr);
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

// ---------------------------------------------------------------------------------------------
// Boss picture: the warlord from the waist up. The game shows it at half size with its own legs,
// skirt and arms, so the shoulders sit at the lower corners and nothing below y ~268 is seen.

constexpr int kBossW = 232, kBossH = 286;
constexpr double kBossMid = 118; // halfway between the two shoulder joints

void outline(cairo_t* cr, double width = 2.2) {
  rgb(cr, kSoot, 0.9);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void rivet(cairo_t* cr, double x, double y, double r) {
  ellipse(cr, x, y + 0.6, r + 0.6, r + 0.6);
  rgb(cr, kSoot, 0.7);
  cairo_fill(cr);
  ellipse(cr, x, y, r, r);
  radial(cr, x - r * 0.4, y - r * 0.4, 0, x, y, r, {{0, 0xffffff}, {0.35, kSteel}, {1, kSteelDark}});
  cairo_fill(cr);
}

// Green enamelled plate with a gold edge: `shape` traces the plate; light comes from the upper left.
void enamelPlate(cairo_t* cr, const std::function<void()>& shape, double lx, double ly, double r, double trim) {
  shape();
  radial(cr, lx, ly, 0, lx, ly, r, {{0, kGreenShine}, {0.25, kGreenLight}, {0.65, kGreen}, {1, kGreenDark}});
  cairo_fill(cr);
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  // A dark line inside the gold band sets the band off the enamel.
  shape();
  rgb(cr, kSoot, 0.55);
  cairo_set_line_width(cr, 2 * trim + 2.4);
  cairo_stroke(cr);
  shape();
  linear(cr, lx - r * 0.5, ly - r * 0.5, lx + r, ly + r, {{0, kGoldShine}, {0.4, kGold}, {1, kGoldDark}});
  cairo_set_line_width(cr, 2 * trim);
  cairo_stroke(cr);
  cairo_restore(cr);
  shape();
  outline(cr);
}

// A horn as a tube tapering along a cubic from (x0, y0) to its tip at (x3, y3); ridges ring it.
void horn(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
          double width) {
  constexpr int kSteps = 40;
  auto bezier = [](double t, double a, double b, double c, double d) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
  };
  std::vector<double> cx, cy, nx, ny, ws;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps, t1 = std::max(0.0, t - 1e-3), t2 = std::min(1.0, t + 1e-3);
    const double dx = bezier(t2, x0, x1, x2, x3) - bezier(t1, x0, x1, x2, x3);
    const double dy = bezier(t2, y0, y1, y2, y3) - bezier(t1, y0, y1, y2, y3);
    const double len = std::hypot(dx, dy);
    cx.push_back(bezier(t, x0, x1, x2, x3));
    cy.push_back(bezier(t, y0, y1, y2, y3));
    nx.push_back(-dy / len);
    ny.push_back(dx / len);
    ws.push_back(width * 0.5 * std::pow(1 - t, 0.85) + 0.4);
  }
  cairo_new_path(cr);
  for (int i = 0; i <= kSteps; ++i) cairo_line_to(cr, cx[i] + nx[i] * ws[i], cy[i] + ny[i] * ws[i]);
  for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, cx[i] - nx[i] * ws[i], cy[i] - ny[i] * ws[i]);
  cairo_close_path(cr);
  cairo_path_t* body = cairo_copy_path(cr);
  linear(cr, x0, y0, x3, y3, {{0, kGoldDark}, {0.35, kGold}, {0.8, kGoldShine}, {1, kBone}});
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, body);
  cairo_clip(cr);
  // Shade the side away from the light, then ring the horn.
  cairo_new_path(cr);
  for (int i = 0; i <= kSteps; ++i) cairo_line_to(cr, cx[i] - nx[i] * ws[i] * 0.2, cy[i] - ny[i] * ws[i] * 0.2);
  for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, cx[i] - nx[i] * ws[i] * 1.2, cy[i] - ny[i] * ws[i] * 1.2);
  rgb(cr, kGoldDark, 0.55);
  cairo_fill(cr);
  for (int i = 3; i < kSteps - 8; i += 4) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx[i] + nx[i] * ws[i] * 1.1, cy[i] + ny[i] * ws[i] * 1.1);
    cairo_line_to(cr, cx[i] - nx[i] * ws[i] * 1.1, cy[i] - ny[i] * ws[i] * 1.1);
    rgb(cr, 0x5a4218, 0.6);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_append_path(cr, body);
  outline(cr, 2);
  cairo_path_destroy(body);
}

void breastplate(cairo_t* cr) {
  auto shape = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 72, 150);
    cairo_curve_to(cr, 50, 152, 34, 170, 30, 196);
    cairo_line_to(cr, 44, 290);
    cairo_line_to(cr, 192, 290);
    cairo_line_to(cr, 206, 196);
    cairo_curve_to(cr, 202, 170, 186, 152, 164, 150);
    cairo_close_path(cr);
  };
  enamelPlate(cr, shape, 92, 178, 150, 4);
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  // The keel down the middle: lit on the left, in shadow on the right.
  cairo_rectangle(cr, 60, 150, kBossMid - 60, 140);
  linear(cr, 60, 0, kBossMid, 0, {{0, 0xffffff, 0}, {1, 0xffffff, 0.10}});
  cairo_fill(cr);
  cairo_rectangle(cr, kBossMid, 150, 80, 140);
  linear(cr, kBossMid, 0, kBossMid + 80, 0, {{0, kSoot, 0.24}, {1, kSoot, 0}});
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, kBossMid - 0.8, 150);
  cairo_line_to(cr, kBossMid - 0.8, 290);
  linear(cr, 0, 150, 0, 290, {{0, 0xffffff, 0.45}, {1, 0xffffff, 0.1}});
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Plates of the belly, each lapping over the one below.
  for (double y : {246.0, 266.0}) {
    auto seam = [&](double dy) {
      cairo_new_path(cr);
      cairo_move_to(cr, 30, y - 8 + dy);
      cairo_curve_to(cr, 80, y + 6 + dy, 156, y + 6 + dy, 206, y - 8 + dy);
    };
    seam(0);
    rgb(cr, kSoot, 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    seam(2.2);
    rgb(cr, kGold, 0.7);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The golden lion of the banners, as a head within a sunburst mane.
void lion(cairo_t* cr, double x, double y, double r) {
  constexpr int kRays = 14;
  cairo_new_path(cr);
  for (int i = 0; i < 2 * kRays; ++i) {
    const double a = -kPi / 2 + i * kPi / kRays, rr = i % 2 == 0 ? r : r * 0.7;
    cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr * 1.08);
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  rgb(cr, kSoot, 0.85);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  radial(cr, x - r * 0.3, y - r * 0.4, 0, x, y, r, {{0, kGoldShine}, {0.5, kGold}, {1, kGoldDark}});
  cairo_fill(cr);
  // The face: brow, cheeks and muzzle as one rounded shield.
  const double f = r * 0.56;
  cairo_new_path(cr);
  cairo_move_to(cr, x - f, y - f * 0.55);
  cairo_curve_to(cr, x - f * 0.6, y - f * 1.05, x + f * 0.6, y - f * 1.05, x + f, y - f * 0.55);
  cairo_curve_to(cr, x + f * 1.05, y + f * 0.2, x + f * 0.55, y + f * 1.1, x, y + f * 1.2);
  cairo_curve_to(cr, x - f * 0.55, y + f * 1.1, x - f * 1.05, y + f * 0.2, x - f, y - f * 0.55);
  cairo_close_path(cr);
  radial(cr, x - f * 0.3, y - f * 0.5, 0, x, y, f * 1.3, {{0, kGoldShine}, {0.6, kGold}, {1, kGoldDark}});
  cairo_fill_preserve(cr);
  rgb(cr, 0x4a3410, 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Eyes, nose and mouth cut dark into the gold.
  rgb(cr, 0x3a2408);
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + side * f * 0.18, y - f * 0.18);
    cairo_line_to(cr, x + side * f * 0.72, y - f * 0.42);
    cairo_line_to(cr, x + side * f * 0.62, y - f * 0.14);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x - f * 0.3, y + f * 0.28);
  cairo_line_to(cr, x + f * 0.3, y + f * 0.28);
  cairo_line_to(cr, x, y + f * 0.6);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + f * 0.6);
  cairo_line_to(cr, x, y + f * 0.82);
  cairo_move_to(cr, x - f * 0.35, y + f * 0.9);
  cairo_curve_to(cr, x - f * 0.15, y + f * 0.75, x + f * 0.15, y + f * 0.75, x + f * 0.35, y + f * 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void gorget(cairo_t* cr) {
  for (int i = 2; i >= 0; --i) {
    const double y = 140 + i * 10, hw = 46 + i * 9;
    auto shape = [&] {
      cairo_new_path(cr);
      cairo_move_to(cr, kBossMid - hw, y);
      cairo_curve_to(cr, kBossMid - hw * 0.6, y - 8, kBossMid + hw * 0.6, y - 8, kBossMid + hw, y);
      cairo_line_to(cr, kBossMid + hw - 2, y + 14);
      cairo_curve_to(cr, kBossMid + hw * 0.6, y + 7, kBossMid - hw * 0.6, y + 7, kBossMid - hw + 2, y + 14);
      cairo_close_path(cr);
    };
    shape();
    linear(cr, kBossMid - hw, 0, kBossMid + hw, 0,
           {{0, kSteelDark}, {0.3, kSteel}, {0.42, 0xffffff}, {0.6, kSteel}, {1, 0x3a3e46}});
    cairo_fill(cr);
    shape();
    outline(cr, 1.8);
  }
}

void pauldron(cairo_t* cr) {
  // Lames from the lowest up, each lapping over the next; the dome caps the stack.
  struct Lame {
    double x, y, rx, ry;
  };
  constexpr Lame kLames[] = {{22, 254, 28, 18}, {29, 238, 37, 22}, {36, 221, 44, 25}};
  for (const Lame& l : kLames)
    enamelPlate(
        cr, [&] { ellipse(cr, l.x, l.y, l.rx, l.ry, -0.32); }, l.x - 14, l.y - 14, l.rx * 1.6, 2.6);
  // Spikes on the dome, drawn first so the dome sits over their roots.
  for (const auto& [bx, by, tx, ty] : {std::array<double, 4>{30, 178, 4, 150}, {48, 170, 34, 134}}) {
    cairo_new_path(cr);
    cairo_move_to(cr, bx - 8, by + 5);
    cairo_line_to(cr, tx, ty);
    cairo_line_to(cr, bx + 8, by - 3);
    cairo_close_path(cr);
    linear(cr, bx - 6, by, bx + 6, by, {{0, kGoldShine}, {0.5, kGold}, {1, kGoldDark}});
    cairo_fill_preserve(cr);
    outline(cr, 1.8);
  }
  enamelPlate(
      cr, [&] { ellipse(cr, 46, 200, 48, 34, -0.3); }, 30, 180, 72, 3.4);
  // A bright glint on the dome.
  ellipse(cr, 34, 186, 14, 6, -0.5);
  radial(cr, 34, 186, 0, 34, 186, 14, {{0, 0xffffff, 0.55}, {1, 0xffffff, 0}});
  cairo_fill(cr);
  rivet(cr, 70, 194, 2.4);
  rivet(cr, 58, 212, 2.4);
  rivet(cr, 24, 212, 2.4);
}

void helmet(cairo_t* cr) {
  // Horns first: the shell hides their roots.
  horn(cr, 80, 74, 40, 70, 20, 44, 26, 6, 24);
  horn(cr, 2 * kBossMid - 80, 74, 2 * kBossMid - 40, 70, 2 * kBossMid - 20, 44, 2 * kBossMid - 26, 6, 24);
  auto shell = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 88);
    cairo_curve_to(cr, 64, 44, 90, 22, kBossMid, 22);
    cairo_curve_to(cr, 146, 22, 172, 44, 170, 88);
    cairo_line_to(cr, 168, 124);
    cairo_curve_to(cr, 164, 142, 140, 156, kBossMid, 164);
    cairo_curve_to(cr, 96, 156, 72, 142, 68, 124);
    cairo_close_path(cr);
  };
  enamelPlate(cr, shell, 96, 46, 110, 3);
  // The crest fin along the crown.
  cairo_new_path(cr);
  cairo_move_to(cr, kBossMid - 6, 66);
  cairo_line_to(cr, kBossMid - 6, 26);
  cairo_curve_to(cr, kBossMid - 5, 16, kBossMid - 2, 8, kBossMid, 2);
  cairo_curve_to(cr, kBossMid + 2, 8, kBossMid + 5, 16, kBossMid + 6, 26);
  cairo_line_to(cr, kBossMid + 6, 66);
  cairo_close_path(cr);
  linear(cr, kBossMid - 6, 0, kBossMid + 6, 0, {{0, kGoldShine}, {0.45, kGold}, {1, kGoldDark}});
  cairo_fill_preserve(cr);
  outline(cr, 1.8);
  // The face guard: polished steel.
  auto guard = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 78, 74);
    cairo_curve_to(cr, 100, 68, 136, 68, 158, 74);
    cairo_line_to(cr, 156, 122);
    cairo_curve_to(cr, 152, 140, 136, 150, kBossMid, 156);
    cairo_curve_to(cr, 100, 150, 84, 140, 80, 122);
    cairo_close_path(cr);
  };
  guard();
  linear(cr, 78, 0, 158, 0,
         {{0, kSteelDark}, {0.22, kSteel}, {0.36, 0xf4f6fa}, {0.5, kSteel}, {0.75, 0x8a8f9a}, {1, 0x3a3e46}});
  cairo_fill(cr);
  cairo_save(cr);
  guard();
  cairo_clip(cr);
  cairo_rectangle(cr, 70, 60, 100, 100);
  linear(cr, 0, 70, 0, 156, {{0, 0xffffff, 0.15}, {0.5, 0xffffff, 0}, {1, kSoot, 0.35}});
  cairo_fill(cr);
  cairo_restore(cr);
  guard();
  outline(cr, 2);
  // The brow band over the guard, gold and riveted.
  cairo_new_path(cr);
  cairo_move_to(cr, 67, 70);
  cairo_curve_to(cr, 96, 58, 140, 58, 169, 70);
  cairo_line_to(cr, 169, 80);
  cairo_curve_to(cr, 140, 70, 96, 70, 67, 80);
  cairo_close_path(cr);
  linear(cr, 0, 60, 0, 80, {{0, kGoldShine}, {0.5, kGold}, {1, kGoldDark}});
  cairo_fill_preserve(cr);
  outline(cr, 1.8);
  for (double x : {80.0, 99.0, 137.0, 156.0}) rivet(cr, x, 70, 2);
  // The eye slit, angled into a scowl, and the breathing slot below it; its lower lip catches light.
  auto slit = [cr](double dy) {
    constexpr double kSlit[][2] = {{86, 86},  {112, 94},  {114, 100}, {122, 100}, {124, 94},  {150, 86},
                                   {150, 93}, {124, 103}, {121, 138}, {115, 138}, {112, 103}, {86, 93}};
    cairo_new_path(cr);
    for (const auto& p : kSlit) cairo_line_to(cr, p[0], p[1] + dy);
    cairo_close_path(cr);
  };
  slit(1.3);
  rgb(cr, 0xffffff, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  slit(0);
  rgb(cr, kSoot);
  cairo_fill(cr);
  // Eyes burning in the dark.
  for (double ex : {101.0, 135.0}) {
    const double tilt = ex < kBossMid ? 0.3 : -0.3;
    cairo_save(cr);
    cairo_translate(cr, ex, 91);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, 1, 0.5);
    radial(cr, 0, 0, 0, 0, 0, 11, {{0, kWhiteHot}, {0.2, kYellow}, {0.45, kFlame, 0.9}, {1, kBlood, 0}});
    cairo_arc(cr, 0, 0, 11, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Breathing holes on the cheeks.
  for (int side : {-1, 1})
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) {
        ellipse(cr, kBossMid + side * (18 + j * 6.5), 112 + i * 7, 1.6, 1.6);
        rgb(cr, kSoot);
        cairo_fill(cr);
      }
  // Glint on the crown.
  ellipse(cr, 92, 42, 13, 6, -0.6);
  radial(cr, 92, 42, 0, 92, 42, 13, {{0, 0xffffff, 0.5}, {1, 0xffffff, 0}});
  cairo_fill(cr);
}

bool paintBoss(const std::string& webpOut, const std::string& pngOut) {
  Canvas c(kBossW, kBossH);
  cairo_t* cr = c.cairo();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Fur mantle behind the armour, so no gap shows between plates.
  cairo_new_path(cr);
  SplitMix rng(0x4c454f4e);
  for (double x = 20; x <= 216; x += 8) {
    const double u = (x - kBossMid) / 98;
    const double y = 150 + 30 * u * u;
    cairo_line_to(cr, x - 4, y + 8);
    cairo_line_to(cr, x, y - rng.range(2, 7));
  }
  cairo_line_to(cr, 196, 286);
  cairo_line_to(cr, 40, 286);
  cairo_close_path(cr);
  radial(cr, kBossMid, 150, 10, kBossMid, 200, 120, {{0, 0x7a5232}, {0.5, kLeather}, {1, 0x2a1a0e}});
  cairo_fill_preserve(cr);
  outline(cr, 1.8);
  breastplate(cr);
  lion(cr, kBossMid, 214, 27);
  gorget(cr);
  pauldron(cr);
  cairo_save(cr);
  cairo_translate(cr, 2 * kBossMid, 3);
  cairo_scale(cr, -1, 1);
  pauldron(cr);
  cairo_restore(cr);
  helmet(cr);
  // Old blows: light nicks with a dark lip, scattered where plates face the viewer.
  SplitMix scars(0x53434152);
  constexpr double kScarAreas[][4] = {
      {60, 180, 110, 260}, {126, 180, 176, 260}, {10, 180, 70, 230}, {166, 180, 226, 230}, {84, 30, 152, 60}};
  for (const auto& a : kScarAreas)
    for (int i = 0; i < 3; ++i) {
      const double x = scars.range(a[0], a[2]), y = scars.range(a[1], a[3]);
      const double ang = scars.range(-0.9, 0.9), len = scars.range(4, 9);
      const double dx = std::cos(ang) * len, dy = std::sin(ang) * len;
      if (alphaAt(c, int(x), int(y)) < 255 || alphaAt(c, int(x + dx), int(y + dy)) < 255) continue;
      cairo_new_path(cr);
      cairo_move_to(cr, x, y + 0.9);
      cairo_line_to(cr, x + dx, y + dy + 0.9);
      rgb(cr, kSoot, 0.35);
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + dx, y + dy);
      rgb(cr, 0xffffff, 0.3);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  return c.writePng(pngOut.c_str()) && writeWebp(c, webpOut);
}

// ---------------------------------------------------------------------------------------------
// Window icons: a fiery V on a dark plate with a brass rim. The small sizes are drawn with fewer,
// pixel-placed shapes rather than shrunk, so they stay crisp in a task bar.

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
static_assert(std::size(kIconSizes) == 6);

void fireFill(cairo_t* cr, double top, double bottom) {
  linear(cr, 0, top, 0, bottom,
         {{0, kWhiteHot}, {0.2, kYellow}, {0.48, kOrange}, {0.5, kFlame}, {0.85, kBlood}, {1, 0xd8401a}});
}

void plate(cairo_t* cr, double size, double rim, double radius) {
  roundedRect(cr, 0, 0, size, size, radius);
  rgb(cr, kSoot);
  cairo_fill(cr);
  const double e = std::max(1.0, size / 64);
  roundedRect(cr, e, e, size - 2 * e, size - 2 * e, radius - e);
  linear(cr, 0, 0, size, size, {{0, kBone}, {0.3, kBrass}, {0.7, 0x9a6a24}, {1, 0x4a2e10}});
  cairo_fill(cr);
  const double in = e + rim;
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
  cairo_new_path(cr);
  cairo_move_to(cr, 46, kVTop);
  cairo_line_to(cr, 108, kVTop);
  cairo_line_to(cr, 128, kVTop + 70);
  cairo_line_to(cr, 148, kVTop);
  cairo_line_to(cr, 210, kVTop);
  cairo_line_to(cr, 162, kVFoot);
  cairo_line_to(cr, 94, kVFoot);
  cairo_close_path(cr);
}

void paintIconSmall(cairo_t* cr, int size) {
  if (size == 16) {
    plate(cr, 16, 1, 3.5);
    // Pixel-placed V: 4 px arms on a 4 px foot, the fork 6 px deep.
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 3);
    cairo_line_to(cr, 6, 3);
    cairo_line_to(cr, 8, 9);
    cairo_line_to(cr, 10, 3);
    cairo_line_to(cr, 14, 3);
    cairo_line_to(cr, 10, 13);
    cairo_line_to(cr, 6, 13);
    cairo_close_path(cr);
    linear(cr, 0, 3, 0, 13, {{0, kWhiteHot}, {0.25, kYellow}, {0.55, kOrange}, {1, kFlame}});
    cairo_fill(cr);
    return;
  }
  plate(cr, 32, 2, 6.5);
  cairo_new_path(cr);
  cairo_move_to(cr, 5, 6);
  cairo_line_to(cr, 12, 6);
  cairo_line_to(cr, 16, 18);
  cairo_line_to(cr, 20, 6);
  cairo_line_to(cr, 27, 6);
  cairo_line_to(cr, 20, 26);
  cairo_line_to(cr, 12, 26);
  cairo_close_path(cr);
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
  plate(cr, size, size * (fine ? 0.05 : 0.06), size * 0.19);
  cairo_restore(cr);
  cairo_scale(cr, size / 256.0, size / 256.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The plate's edge clips the fire so it stays inside the rim.
  cairo_save(cr);
  roundedRect(cr, 22, 22, 212, 212, 28);
  cairo_clip(cr);
  SplitMix rng(0x49434f4e);
  std::vector<Flame> flames;
  if (fine) {
    for (double x = 56; x <= 200; x += 12) {
      if (std::abs(x - 128) < 16) continue;
      const double tall = 1 - std::abs(std::abs(x - 128) - 50) / 50; // tallest over the middle of each arm
      flames.push_back({x, kVTop + 14, 30, 44 + 30 * tall + rng.range(0, 10), rng.range(-10, 10)});
    }
  } else {
    // Fewer, broader tongues: at 48 px each still spans several pixels.
    for (double x : {62.0, 94.0, 162.0, 194.0})
      flames.push_back({x, kVTop + 14, 44, std::abs(x - 128) < 50 ? 74.0 : 58.0, x < 128 ? -10.0 : 10.0});
  }
  flames.push_back({128, kVTop + 76, 40, 128, 4});
  for (const Flame& f : flames) {
    tongue(cr, f.x, f.y, f.w + 10, f.h + 8, f.sway);
    rgb(cr, kSoot, 0.6);
    cairo_fill(cr);
  }
  paintFlames(cr, flames, 1.0, 1.0, {{0, kBlood}, {0.45, kFlame}, {1, kOrange, 0.85}});
  paintFlames(cr, flames, 0.6, 0.66, {{0, kOrange}, {1, kYellow, 0.8}});
  if (fine) paintFlames(cr, flames, 0.3, 0.36, {{0, kYellow}, {1, kWhiteHot, 0.7}});
  cairo_restore(cr);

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
  cairo_fill_preserve(cr);
  if (fine) {
    cairo_save(cr);
    cairo_clip(cr);
    rgb(cr, 0xffffff, 0.8);
    fillOutsideShifted(cr, v, 0, 4);
    rgb(cr, kEmber, 0.9);
    fillOutsideShifted(cr, v, 0, -5);
    cairo_restore(cr);
    for (int i = 0; i < 9; ++i) ember(cr, rng.range(40, 216), rng.range(30, 70), rng.range(1.5, 2.8), 0.9);
    for (const auto& [x, y] : {std::array<double, 2>{21.5, 21.5}, {234.5, 21.5}, {21.5, 234.5}, {234.5, 234.5}})
      rivet(cr, x, y, 4);
  }
  cairo_new_path(cr);
  cairo_path_destroy(v);
}

Canvas paintIcon(int size) {
  Canvas c(size, size);
  if (size <= 32)
    paintIconSmall(c.cairo(), size);
  else
    paintIconLarge(c.cairo(), size);
  cairo_surface_flush(c.surface());
  return c;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void put16(std::vector<uint8_t>& out, unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(std::vector<uint8_t>& out, unsigned v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// Every size as PNG, plus one .ico holding those same PNGs (the form Windows Vista and later read).
bool paintIcons(const std::filesystem::path& dir) {
  std::vector<std::vector<uint8_t>> pngs;
  for (int size : kIconSizes) {
    const Canvas icon = paintIcon(size);
    std::vector<uint8_t> png;
    if (cairo_surface_write_to_png_stream(icon.surface(), appendBytes, &png) != CAIRO_STATUS_SUCCESS) return false;
    std::ofstream file(dir / (std::to_string(size) + ".png"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!file) return false;
    pngs.push_back(std::move(png));
  }
  std::vector<uint8_t> ico;
  put16(ico, 0); // reserved
  put16(ico, 1); // type: icon
  put16(ico, unsigned(pngs.size()));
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
  for (const auto& png : pngs) ico.insert(ico.end(), png.begin(), png.end());
  std::ofstream file(dir / "icon.ico", std::ios::binary);
  file.write(reinterpret_cast<const char*>(ico.data()), std::streamsize(ico.size()));
  return bool(file);
}

} // namespace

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
    std::fprintf(stderr, "paint-assets: cannot create %s: %s\n", (dir / "icons").c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = true;
  auto step = [&ok](bool done, const std::filesystem::path& what) {
    if (!done) std::fprintf(stderr, "paint-assets: cannot write %s\n", what.c_str());
    ok = ok && done;
  };
  step(paintLogo(font, (dir / "logo.png").string()), dir / "logo.png");
  step(paintBoss((dir / "boss.webp").string(), (dir / "boss.png").string()), dir / "boss.*");
  step(paintIcons(dir / "icons"), dir / "icons");
  return ok ? 0 : 1;
}
