// text-sample: draws sample lines in every interface font into a PNG, to look at the text by eye.
// Usage: text-sample out.png [scale]. Never part of the game.
#include <cstdio>
#include <cstdlib>

#include "host/asset_table.h"
#include "host/font_assets.h"
#include "ui/draw/text.h"

namespace {

// One sample line: the font to shape it in and the UTF-8 text to draw.
struct Sample {
  ui::FontDesc font;
  const char* text;
};

// clang-format off
const Sample kSamples[] = {
  {{ui::FontFamily::Bungee,     400, 34}, "Nueva partida"},
  {{ui::FontFamily::Bungee,     400, 21}, "OPCIONES  ¿SALIR? AV AT"},
  {{ui::FontFamily::Silkscreen, 700, 30}, "100 ∞"},
  {{ui::FontFamily::Silkscreen, 400, 22}, "Salud 100 ∞"},
  {{ui::FontFamily::Silkscreen, 400, 15}, "Has encontrado la llave azul"},
  {{ui::FontFamily::Silkscreen, 400, 11}, "Salud  Armadura  Munición"},
  {{ui::FontFamily::Silkscreen, 400, 9},  "ENEMIGOS 3/12"},
  {{ui::FontFamily::VT323,      400, 18}, "↑ ↓ elegir   ← → cambiar"},
  {{ui::FontFamily::VT323,      400, 21}, "¡Acción! ¿Pausa? ñandú fi ff"},
};
// clang-format on

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: text-sample out.png [scale]\n");
    return 2;
  }
  // The optional scale multiplies the image size and the text shaping.
  const double scale = argc > 2 ? std::atof(argv[2]) : 1;
  const host::AssetTable assets = host::AssetTable::unpackEmbedded();
  ui::TextEngine text(host::fontFiles(assets));

  const double width = 460, pad = 8;
  double height = pad;
  // Shapes every sample once just to size the image, with one pad above each line and below the
  // last one.
  for (const Sample& s : kSamples) height += text.shape(s.font, s.text, scale).normalLineHeight + pad;
  // Leaves room for the gradient title drawn after the samples.
  height += 50;

  // The surface is in device pixels, so a 460-wide layout at scale 2 is 920 pixels wide.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width * scale), int(height * scale));
  cairo_t* cr = cairo_create(surface);
  // From here on, coordinates are layout units and cairo applies the scale.
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
  cairo_paint(cr);

  double top = pad;
  for (const Sample& s : kSamples) {
    const ui::ShapedLine line = text.shape(s.font, s.text, scale);
    const double baseline = top + line.normalBaseline;
    // The line box and the baseline, faint, to check the metrics against the ink.
    cairo_set_source_rgba(cr, 0.3, 0.5, 1, 0.25);
    cairo_rectangle(cr, pad, top, line.width, line.normalLineHeight);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0.3, 0.3, 0.6);
    // A height of 1/scale makes the baseline mark one device pixel thick at any scale.
    cairo_rectangle(cr, pad, baseline, line.width, 1 / scale);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.92, 0.8);
    text.fill(cr, line, pad, baseline);
    top += line.normalLineHeight + pad;
  }

  // A gradient clipped to the glyphs, as the menu titles are drawn.
  const ui::ShapedLine title = text.shape({ui::FontFamily::Bungee, 400, 38}, "VOLKRANE", scale);
  const double baseline = top + title.normalBaseline;
  // The gradient runs from the font's ascent above the baseline down to the baseline, so it spans
  // the capitals.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, baseline - title.metrics.ascent, 0, baseline);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0.85, 0.2);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.8, 0.1, 0.05);
  cairo_new_path(cr);
  // The glyph outlines become the path, and filling it with the gradient clips the gradient to the
  // letters.
  text.appendPath(cr, title, pad, baseline);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);

  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  // Write failures exit with 1, and usage errors exit with 2.
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "text-sample: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
