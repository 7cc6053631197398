// The interface's text: the game's fonts shaped with HarfBuzz and drawn through Cairo, laid out
// the way a browser lays out one line of CSS text. Never reads a file and knows nothing of the game.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/line_box.h"

namespace ui {

enum class FontFamily : uint8_t { Bungee, Silkscreen, VT323 };

// One font file each. The fallback face draws only what the face a text asks for lacks.
enum class FaceId : uint8_t { Bungee400, Silkscreen400, Silkscreen700, VT323_400, Fallback };
inline constexpr int kFaceCount = 5;
static_assert(int(FaceId::Fallback) + 1 == kFaceCount);

// The font files as embedded (WOFF2 or TrueType). The engine copies them.
struct FontFiles {
  std::span<const uint8_t> bungee400;
  std::span<const uint8_t> silkscreen400;
  std::span<const uint8_t> silkscreen700;
  std::span<const uint8_t> vt323_400;
  std::span<const uint8_t> fallback; // DejaVu Sans Mono
};

// A CSS font: family, font-weight and font-size in CSS px. A weight the family has no file for
// picks the nearest file as CSS font matching does; bold is never synthesised.
struct FontDesc {
  FontFamily family = FontFamily::VT323;
  int weight = 400;
  double size = 16; // CSS px
};

struct PlacedGlyph {
  uint32_t glyph = 0; // glyph index in face
  FaceId face = FaceId::Fallback;
  double x = 0, y = 0;  // CSS px from the line's origin on the baseline; y grows downwards
  double advance = 0;   // CSS px
  uint32_t cluster = 0; // byte offset of the first character it draws
};

// One shaped line of text: where each glyph goes, how wide the line is, and the metrics its
// line box is made from.
struct ShapedLine {
  std::vector<PlacedGlyph> glyphs;
  FontDesc font;
  double scale = 1;    // device pixels per CSS px the line was shaped for
  double width = 0;    // the sum of the advances, CSS px
  LineMetrics metrics; // the face the font asks for

  // line-height: normal. The face's line spacing, grown to fit every fallback face the line
  // uses, each with its own line gap, as Chromium grows the line box for them.
  double normalLineHeight = 0;
  double normalBaseline = 0; // the baseline below the top of that box

  // The baseline below the top of a line box lineHeight CSS px tall: half the leading above the
  // ascent, rounded down to a device pixel. Only the asked-for face counts, as in Chromium.
  double baselineIn(double lineHeight) const;
};

// Safe to use from several threads: one text is shaped or drawn at a time.
class TextEngine {
public:
  // Opens every face. A face that fails to open is reported once on stderr and its texts are
  // drawn with the fallback face; when that fails too, they draw nothing.
  explicit TextEngine(const FontFiles& files);
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  bool opened(FaceId face) const;
  // The face a font description draws with before any fallback.
  FaceId faceFor(const FontDesc& font) const;
  LineMetrics metrics(const FontDesc& font, double scale) const;

  // Lays out UTF-8 text on one line with the font's default kerning and ligatures; characters
  // the face lacks are shaped with the fallback face on the same baseline. Shapes are cached by
  // text, so a line redrawn every frame is shaped once.
  ShapedLine shape(const FontDesc& font, std::string_view utf8, double scale);

  // Fills the line's glyphs with the current source, the baseline's origin at (x, y) in user
  // space (CSS px under the caller's cairo_scale). Leaves the current path as it was.
  void fill(cairo_t* cr, const ShapedLine& line, double x, double y) const;
  // Adds the glyph outlines at (x, y) to the current path, for clipping to the glyphs or filling
  // them with something else. Fill or clip with the nonzero winding rule.
  void appendPath(cairo_t* cr, const ShapedLine& line, double x, double y) const;

private:
  void appendPathHeld(cairo_t* cr, const ShapedLine& line, double x, double y) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Breaks a text at its blanks into lines no wider than maxWidth CSS px, as white-space: normal
// does: greedily, a blank at a break hanging (it takes no room), a word wider than the line alone
// on its own line. The blanks at the breaks are dropped; the lines view the text. With `gap` the
// text breaks only there, each piece between two gaps kept whole as a word is.
std::vector<std::string_view> breakLines(TextEngine& text, const FontDesc& font, std::string_view s, double maxWidth,
                                         double scale, std::string_view gap = " ");

} // namespace ui
