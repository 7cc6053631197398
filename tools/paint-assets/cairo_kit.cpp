/*
 * Cairo helpers the pictures build on: packed 0xRRGGBB colours become Cairo sources, gradients are
 * handed to the context, shapes are added as paths, and a rim-lighting trick fills the clip
 * outside a shifted copy of a path. Most shape helpers only build a path, and the caller then sets
 * a source and fills or strokes it. The writers return false on any failure.
 */
#include "tools/paint-assets/cairo_kit.h"

#include <webp/encode.h>

#include <fstream>

#include "gfx/canvas.h"

namespace paint_assets {

namespace {

// Scales one byte of 0xRRGGBB to 0–1: shift 8 of 0xff7a1a gives 0x7a, so 122/255 ≈ 0.478.
double channel(unsigned c, int shift) { return ((c >> shift) & 255) / 255.0; }

void setPattern(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, channel(s.color, 16), channel(s.color, 8), channel(s.color, 0), s.alpha);
  cairo_set_source(cr, p);
  // cairo_set_source keeps its own reference, so the gradient stays the source after this destroy.
  cairo_pattern_destroy(p);
}

} // namespace

void rgb(cairo_t* cr, unsigned c, double a) {
  cairo_set_source_rgba(cr, channel(c, 16), channel(c, 8), channel(c, 0), a);
}

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  setPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
            std::initializer_list<Stop> stops) {
  setPattern(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Rotating before scaling lays rx along the angle; the restore undoes the scale for later
  // strokes while the arc already added keeps its shape.
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// Each cairo_arc joins the previous corner's end to its own start with a straight line, which
// makes the four sides.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<Point> points) {
  cairo_new_path(cr);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// The translation moves only the appended copy; the current path is not part of the saved state,
// so it keeps the new points after the restore.
void appendAt(cairo_t* cr, const cairo_path_t* path, double dx, double dy) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_append_path(cr, path);
  cairo_restore(cr);
}

void fillOutsideShifted(cairo_t* cr, const cairo_path_t* path, double dx, double dy) {
  cairo_new_path(cr);
  // Even-odd over this rectangle plus the shifted path fills the rectangle minus the path, which
  // the clip then confines.
  cairo_rectangle(cr, -1000, -1000, 4000, 4000);
  appendAt(cr, path, dx, dy);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Shifting the copy down by `lit` uncovers the top edges, painted white; shifting it up by
// `scorched` uncovers the bottom edges, painted ember second so it wins where the two meet.
void bevel(cairo_t* cr, const cairo_path_t* path, double lit, double scorched) {
  cairo_save(cr);
  cairo_clip(cr);
  rgb(cr, 0xffffff, 0.8);
  fillOutsideShifted(cr, path, 0, lit);
  rgb(cr, kEmber, 0.9);
  fillOutsideShifted(cr, path, 0, -scorched);
  cairo_restore(cr);
}

unsigned alphaAt(const gfx::Canvas& c, int x, int y) { return c.pixel(x, y) & 255; }

bool writeBytes(const std::filesystem::path& out, std::span<const uint8_t> bytes) {
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  // After close, the stream state reflects a failed open, write or close.
  return bool(file);
}

bool writeWebp(const gfx::Canvas& c, const std::string& out) {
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
  // Stride w*4 matches tightly packed RGBA; a failed import skips the encode.
  const bool encoded = WebPPictureImportRGBA(&picture, rgba.data(), w * 4) && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  const bool written = encoded && writeBytes(out, {writer.mem, writer.size});
  WebPMemoryWriterClear(&writer);
  return written;
}

// Outer control points move against the sway and inner ones with it: with w 40 and sway 10 the
// left belly pulls to x - 27.3, while the tip's first control sits at x + 0.7.
void tongue(cairo_t* cr, double x, double y, double w, double h, double sway) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - w / 2, y);
  cairo_curve_to(cr, x - w * 0.62 - sway * 0.25, y - h * 0.4, x - w * 0.12 + sway * 0.55, y - h * 0.78, x + sway,
                 y - h);
  cairo_curve_to(cr, x + w * 0.12 + sway * 0.45, y - h * 0.7, x + w * 0.64 - sway * 0.25, y - h * 0.36, x + w / 2, y);
  cairo_close_path(cr);
}

void paintFlames(cairo_t* cr, const std::vector<Flame>& flames, double shrinkW, double shrinkH,
                 std::initializer_list<Stop> stops) {
  for (const Flame& f : flames) {
    // With sway 10 and shrinkH 0.6 the base moves 1.2 right and the sway becomes 6; the gradient
    // runs from each base to its own shrunken tip.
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

void rivet(cairo_t* cr, double x, double y, double r) {
  ellipse(cr, x, y + 0.6, r + 0.6, r + 0.6);
  rgb(cr, kSoot, 0.7);
  cairo_fill(cr);
  ellipse(cr, x, y, r, r);
  radial(cr, x - r * 0.4, y - r * 0.4, 0, x, y, r, {{0, 0xffffff}, {0.35, kSteel}, {1, kSteelDark}});
  cairo_fill(cr);
}

} // namespace paint_assets
