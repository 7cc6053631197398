#include "ui/draw/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ui {

namespace {

// By FaceId.
constexpr const char* kFaceNames[] = {"Bungee 400", "Silkscreen 400", "Silkscreen 700", "VT323 400",
                                      "DejaVu Sans Mono"};
static_assert(std::size(kFaceNames) == kFaceCount);

// Enough for every text the menus and the HUD show at once; a full cache is simply emptied.
constexpr size_t kCachedTexts = 512;

// What a Cairo font face keeps alive: cairo may hold its faces in its own caches after the
// engine is gone, so the FreeType face, its library and its bytes go when cairo lets go.
struct FaceFile {
  std::vector<uint8_t> bytes;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

void releaseFaceFile(void* data) {
  auto* file = static_cast<FaceFile*>(data);
  if (file->face) FT_Done_Face(file->face);
  if (file->library) FT_Done_FreeType(file->library);
  delete file;
}

const cairo_user_data_key_t kFaceFileKey{};

struct Face {
  FT_Face ft = nullptr; // owned through cairo's face
  cairo_font_face_t* cairo = nullptr;
  hb_font_t* hb = nullptr;
  FaceMetrics metrics;

  bool opened() const { return hb != nullptr; }
};

// Chromium's metrics (Skia's FreeType scaler): the OS/2 typo metrics when the font sets
// USE_TYPO_METRICS, the hhea metrics otherwise. On Windows DirectWrite reads the win metrics
// instead of hhea when the bit is clear; the game's own faces all set it and DejaVu's hhea and
// win metrics agree, so either reading gives the same boxes here.
void readMetrics(Face& f) {
  constexpr uint16_t kUseTypoMetrics = 1 << 7;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.ft, FT_SFNT_OS2));
  FaceMetrics& m = f.metrics;
  m.upem = f.ft->units_per_EM;
  if (os2 && os2->version != 0xFFFF && (os2->fsSelection & kUseTypoMetrics)) {
    m.ascent = os2->sTypoAscender;
    m.descent = -os2->sTypoDescender;
    m.lineGap = os2->sTypoLineGap;
  } else {
    m.ascent = f.ft->ascender;
    m.descent = -f.ft->descender;
    m.lineGap = f.ft->height - f.ft->ascender + f.ft->descender;
  }
}

// ClearType's way with TrueType instructions, which DirectWrite follows: hinted vertically
// only. Set on each library so that no FREETYPE_PROPERTIES in the environment changes the look.
bool openLibrary(FT_Library& library) {
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
  FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
  return true;
}

Face openFace(std::span<const uint8_t> bytes, const char* name) {
  Face f;
  auto* file = new FaceFile{{bytes.begin(), bytes.end()}};
  if (bytes.empty() || !openLibrary(file->library) ||
      FT_New_Memory_Face(file->library, file->bytes.data(), FT_Long(file->bytes.size()), 0, &file->face) != 0 ||
      !FT_IS_SCALABLE(file->face)) {
    std::fprintf(stderr, "text: the %s face does not open\n", name);
    releaseFaceFile(file);
    return f;
  }
  f.ft = file->face;
  // DirectWrite never auto-hints: a face without instructions is drawn as it is.
  f.cairo = cairo_ft_font_face_create_for_ft_face(f.ft, FT_LOAD_NO_AUTOHINT);
  if (cairo_font_face_set_user_data(f.cairo, &kFaceFileKey, file, releaseFaceFile) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(f.cairo);
    releaseFaceFile(file);
    std::fprintf(stderr, "text: the %s face does not open in cairo\n", name);
    return Face{};
  }
  cairo_ft_font_face_unset_synthesize(f.cairo, CAIRO_FT_SYNTHESIZE_BOLD | CAIRO_FT_SYNTHESIZE_OBLIQUE);
  // HarfBuzz reads the tables through FreeType, which is what unpacks WOFF2. It shapes in font
  // units (its default scale), so one shape serves every size.
  hb_face_t* hbFace = hb_ft_face_create_referenced(f.ft);
  f.hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  readMetrics(f);
  return f;
}

// A shaped text in each glyph's own font units, before a size is applied.
struct UnitGlyph {
  uint32_t glyph;
  FaceId face;
  int32_t xOffset, yOffset, advance;
  uint32_t cluster;
};
using UnitRun = std::vector<UnitGlyph>;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using RunCache = std::unordered_map<std::string, UnitRun, TextHash, std::equal_to<>>;

} // namespace

struct TextEngine::Impl {
  std::array<Face, kFaceCount> faces;
  std::array<RunCache, kFaceCount> cache; // by the face asked for
  hb_buffer_t* buffer = hb_buffer_create();
  hb_language_t spanish = hb_language_from_string("es", -1);
  cairo_font_options_t* options = cairo_font_options_create();
  // One text at a time: HarfBuzz reads the font tables through the same FreeType faces Cairo
  // draws the outlines from, and the shapes cache is shared. A menu painted ahead on a worker
  // shapes and draws while the game thread paints the HUD.
  mutable std::mutex lock;

  const Face& face(FaceId id) const { return faces[size_t(id)]; }

  ~Impl() {
    // HarfBuzz holds references on the FreeType faces; they go before cairo's last reference.
    for (Face& f : faces) {
      if (f.hb) hb_font_destroy(f.hb);
      if (f.cairo) cairo_font_face_destroy(f.cairo);
    }
    hb_buffer_destroy(buffer);
    cairo_font_options_destroy(options);
  }

  // The face that draws for a text asked of `wanted`: itself, or the fallback when it did not open.
  FaceId drawingFace(FaceId wanted) const { return face(wanted).opened() ? wanted : FaceId::Fallback; }

  // Shapes bytes [start, start + length) of text with one face, the rest of the text as context.
  void shapeRange(FaceId id, std::string_view text, size_t start, size_t length, UnitRun& out) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, text.data(), int(text.size()), unsigned(start), int(length));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, spanish);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face(id).hb, buffer, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    for (unsigned i = 0; i < n; ++i)
      out.push_back({info[i].codepoint, id, pos[i].x_offset, pos[i].y_offset, pos[i].x_advance, info[i].cluster});
  }

  // The whole text in the primary face, then every run of clusters it has no glyph for reshaped
  // with the fallback face, as a browser walks its font fallback list.
  UnitRun shapeText(FaceId primary, std::string_view text) {
    UnitRun first;
    if (!face(primary).opened()) return first;
    shapeRange(primary, text, 0, text.size(), first);
    if (primary == FaceId::Fallback || !face(FaceId::Fallback).opened()) return first;
    auto clusterEnd = [&](size_t i) {
      size_t end = i;
      while (end < first.size() && first[end].cluster == first[i].cluster) ++end;
      return end;
    };
    auto lacksGlyph = [&](size_t i, size_t end) {
      return std::any_of(first.begin() + long(i), first.begin() + long(end),
                         [](const UnitGlyph& g) { return g.glyph == 0; });
    };
    UnitRun run;
    for (size_t i = 0; i < first.size();) {
      size_t end = clusterEnd(i);
      if (!lacksGlyph(i, end)) {
        run.insert(run.end(), first.begin() + long(i), first.begin() + long(end));
        i = end;
        continue;
      }
      // Neighbouring clusters the face lacks go to the fallback face together, as one run.
      while (end < first.size()) {
        const size_t next = clusterEnd(end);
        if (!lacksGlyph(end, next)) break;
        end = next;
      }
      const size_t from = first[i].cluster, to = end < first.size() ? first[end].cluster : text.size();
      shapeRange(FaceId::Fallback, text, from, to - from, run);
      i = end;
    }
    return run;
  }

  const UnitRun& cachedRun(FaceId primary, std::string_view text) {
    RunCache& c = cache[size_t(primary)];
    if (auto it = c.find(text); it != c.end()) return it->second;
    if (c.size() >= kCachedTexts) c.clear();
    return c.emplace(std::string(text), shapeText(primary, text)).first->second;
  }
};

double ShapedLine::baselineIn(double lineHeight) const {
  return leadingAbove(metrics, lineHeight, scale) + metrics.ascent;
}

TextEngine::TextEngine(const FontFiles& files) : impl_(std::make_unique<Impl>()) {
  const std::array<std::span<const uint8_t>, kFaceCount> bytes = {files.bungee400, files.silkscreen400,
                                                                  files.silkscreen700, files.vt323_400, files.fallback};
  for (int i = 0; i < kFaceCount; ++i) impl_->faces[size_t(i)] = openFace(bytes[size_t(i)], kFaceNames[size_t(i)]);
  // As close as FreeType comes to Chromium's grey text on Windows, which DirectWrite draws in
  // its natural symmetric mode: the font's own hinting applied vertically only, glyphs at
  // fractional pen positions.
  cairo_font_options_set_antialias(impl_->options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(impl_->options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(impl_->options, CAIRO_HINT_METRICS_OFF);
}

TextEngine::~TextEngine() = default;

bool TextEngine::opened(FaceId face) const { return impl_->face(face).opened(); }

FaceId TextEngine::faceFor(const FontDesc& font) const {
  switch (font.family) {
  case FontFamily::Bungee: return FaceId::Bungee400;
  // CSS matching: weights above 500 look heavier first, so 600 and up take the 700 file.
  case FontFamily::Silkscreen: return font.weight > 500 ? FaceId::Silkscreen700 : FaceId::Silkscreen400;
  case FontFamily::VT323: return FaceId::VT323_400;
  }
  assert(false && "unknown font family");
  return FaceId::Fallback;
}

LineMetrics TextEngine::metrics(const FontDesc& font, double scale) const {
  const Face& f = impl_->face(impl_->drawingFace(faceFor(font)));
  return f.opened() ? scaledMetrics(f.metrics, font.size, scale) : LineMetrics{};
}

ShapedLine TextEngine::shape(const FontDesc& font, std::string_view utf8, double scale) {
  assert(scale > 0 && font.size >= 0);
  ShapedLine line;
  line.font = font;
  line.scale = scale;
  line.metrics = metrics(font, scale);
  const FaceId primary = impl_->drawingFace(faceFor(font));
  const std::lock_guard hold(impl_->lock);
  const UnitRun& run = impl_->cachedRun(primary, utf8);
  line.glyphs.reserve(run.size());
  std::array<bool, kFaceCount> used{};
  used[size_t(primary)] = true;
  double pen = 0;
  for (const UnitGlyph& g : run) {
    const double k = font.size / impl_->face(g.face).metrics.upem;
    line.glyphs.push_back({g.glyph, g.face, pen + g.xOffset * k, -g.yOffset * k, g.advance * k, g.cluster});
    pen += g.advance * k;
    used[size_t(g.face)] = true;
  }
  line.width = pen;

  // Each face's box is its ascent and descent with its own line gap split around them.
  double above = 0, below = 0;
  for (int i = 0; i < kFaceCount; ++i) {
    if (!used[size_t(i)] || !impl_->faces[size_t(i)].opened()) continue;
    const LineBoxShare share = normalLineShare(impl_->faces[size_t(i)].metrics, font.size, scale);
    above = std::max(above, share.above);
    below = std::max(below, share.below);
  }
  line.normalLineHeight = above + below;
  line.normalBaseline = above;
  return line;
}

void TextEngine::appendPath(cairo_t* cr, const ShapedLine& line, double x, double y) const {
  const std::lock_guard hold(impl_->lock);
  appendPathHeld(cr, line, x, y);
}

void TextEngine::appendPathHeld(cairo_t* cr, const ShapedLine& line, double x, double y) const {
  if (line.glyphs.empty()) return;
  // Skia puts the baseline of unrotated text on a whole device pixel; the pen keeps its fraction.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (ctm.xy == 0 && ctm.yx == 0) {
    double dx = x, dy = y;
    cairo_user_to_device(cr, &dx, &dy);
    dy = std::round(dy);
    cairo_device_to_user(cr, &dx, &dy);
    y = dy;
  }
  cairo_save(cr);
  cairo_set_font_options(cr, impl_->options);
  cairo_set_font_size(cr, line.font.size);
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(line.glyphs.size());
  size_t i = 0;
  while (i < line.glyphs.size()) {
    const FaceId face = line.glyphs[i].face;
    glyphs.clear();
    for (; i < line.glyphs.size() && line.glyphs[i].face == face; ++i)
      glyphs.push_back({line.glyphs[i].glyph, x + line.glyphs[i].x, y + line.glyphs[i].y});
    const Face& f = impl_->face(face);
    if (!f.opened()) continue;
    cairo_set_font_face(cr, f.cairo);
    cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
  }
  cairo_restore(cr);
}

// A bold text whose glyphs come from a face without a bold weight (the fallback's "∞" in a bold
// HUD number) is emboldened as Chromium's Skia does it: the outline stroked as well as filled,
// the stroke 1/24 of the size at 9 px, easing to 1/32 at 36 px and beyond. Advances stay.
static double fakeBoldStroke(const ShapedLine& line) {
  const double t = std::clamp((line.font.size - 9) / (36 - 9), 0.0, 1.0);
  return line.font.size * (1.0 / 24 + t * (1.0 / 32 - 1.0 / 24));
}

static bool fakeBold(const ShapedLine& line, FaceId face) {
  return line.font.weight >= 600 && face != FaceId::Silkscreen700;
}

void TextEngine::fill(cairo_t* cr, const ShapedLine& line, double x, double y) const {
  if (line.glyphs.empty()) return;
  // Filled as outlines rather than cached masks: this Cairo puts glyph masks on whole pixels,
  // a browser on fractions of one.
  const std::lock_guard hold(impl_->lock);
  cairo_path_t* callers = cairo_copy_path(cr);
  cairo_new_path(cr);
  appendPathHeld(cr, line, x, y);
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_fill(cr);
  bool anyFake = false;
  for (const PlacedGlyph& gl : line.glyphs) anyFake |= fakeBold(line, gl.face);
  if (anyFake) {
    ShapedLine fake = line;
    std::erase_if(fake.glyphs, [&](const PlacedGlyph& gl) { return !fakeBold(line, gl.face); });
    appendPathHeld(cr, fake, x, y);
    cairo_set_line_width(cr, fakeBoldStroke(line));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_append_path(cr, callers);
  cairo_path_destroy(callers);
}

// Pen position at the start of byte `at` of a shaped text (clusters grow left to right).
static double penAt(const ShapedLine& line, size_t at) {
  for (const PlacedGlyph& g : line.glyphs)
    if (g.cluster >= at) return g.x;
  return line.width;
}

std::vector<std::string_view> breakLines(TextEngine& text, const FontDesc& font, std::string_view s, double maxWidth,
                                         double scale, std::string_view gap) {
  const ShapedLine whole = text.shape(font, s, scale);
  std::vector<std::string_view> lines;
  size_t start = 0, lastEnd = std::string_view::npos;
  for (size_t end = s.find(gap); start <= s.size(); end = s.find(gap, end + 1)) {
    if (end == std::string_view::npos) end = s.size();
    if (penAt(whole, end) - penAt(whole, start) > maxWidth + 1e-6 && lastEnd != std::string_view::npos &&
        lastEnd > start) {
      lines.push_back(s.substr(start, lastEnd - start));
      start = lastEnd + gap.size();
    }
    lastEnd = end;
    if (end == s.size()) break;
  }
  lines.push_back(s.substr(start));
  return lines;
}

} // namespace ui
