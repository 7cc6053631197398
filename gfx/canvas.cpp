/*
 * Implements a browser-canvas-like 2D surface over a cairo ARGB32 image. Colour strings are parsed
 * to straight RGBA; fill, stroke, line and transform state lives in state_, with a save/restore
 * stack whose matrix is pushed back into cairo on restore. Each fill or stroke sets cairo's
 * operator and source from state_ just before drawing. cairo stores pixels premultiplied, so
 * fromRgba premultiplies on the way in and pixel() and rgba() unpremultiply on the way out.
 */
#include "gfx/canvas.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "gfx/png.h"

namespace gfx {

// ---- colours ------------------------------------------------------------------------------

static int hexDigit(char c) {
  // Returns -1 for any non-hex character; parseColor rejects the colour when it sees that.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Parses the comma-separated numbers inside "name(...)".
static bool parseArgs(std::string_view body, double* out, int n) {
  for (int i = 0; i < n; ++i) {
    // Every number but the last must end at a comma; the last takes the rest of the body. For
    // rgb(1,2,3,4) the third part is "3,4", which the end check below rejects.
    const size_t comma = i + 1 < n ? body.find(',') : body.size();
    if (comma == std::string_view::npos) return false;
    const std::string_view part = trim(body.substr(0, comma));
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
    // from_chars must consume the whole part, so empty parts and suffixes such as "12px" fail.
    if (ec != std::errc() || p != part.data() + part.size()) return false;
    // For the last number comma equals the body size, and comma + 1 would run past the end without
    // the min.
    body.remove_prefix(std::min(body.size(), comma + 1));
  }
  return true;
}

std::optional<Rgba> parseColor(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s[0] == '#') {
    int d[6];
    // n counts the digits after '#'; only the short and long forms are accepted, and hex colours
    // never carry alpha.
    const size_t n = s.size() - 1;
    if (n != 3 && n != 6) return std::nullopt;
    for (size_t i = 0; i < n; ++i)
      if ((d[i] = hexDigit(s[i + 1])) < 0) return std::nullopt;
    // Each short digit stands for a doubled digit: 'a' is 10, and 10 * 17 = 170, the same as "aa".
    if (n == 3) return Rgba{d[0] * 17.0, d[1] * 17.0, d[2] * 17.0, 1};
    return Rgba{d[0] * 16.0 + d[1], d[2] * 16.0 + d[3], d[4] * 16.0 + d[5], 1};
  }
  double v[4] = {0, 0, 0, 1};
  if (s.starts_with("rgba(") && s.ends_with(")")) {
    // The substring drops the five-character "rgba(" and the closing ")".
    if (!parseArgs(s.substr(5, s.size() - 6), v, 4)) return std::nullopt;
  } else if (s.starts_with("rgb(") && s.ends_with(")")) {
    if (!parseArgs(s.substr(4, s.size() - 5), v, 3)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Channels are rounded and clamped; alpha is only clamped. For example, rgba(300,-4,12.6,1.5)
  // gives 255, 0, 13, 1.
  auto channel = [](double c) { return std::clamp(std::round(c), 0.0, 255.0); };
  return Rgba{channel(v[0]), channel(v[1]), channel(v[2]), std::clamp(v[3], 0.0, 1.0)};
}

static Rgba colourOrBlack(std::string_view s) {
  const auto c = parseColor(s);
  // With asserts off, an unreadable colour quietly becomes a value-initialised Rgba.
  assert(c && "a painter passed a colour the canvas cannot read");
  return c.value_or(Rgba{});
}

void RadialGradient::addColorStop(double offset, std::string_view colour) {
  // Offsets outside 0..1 are clamped, so the last stop's offset is never above 1.
  Stop s{std::clamp(offset, 0.0, 1.0), colourOrBlack(colour)};
  // stops at equal offsets keep their order of addition
  auto it =
      std::upper_bound(stops.begin(), stops.end(), s.offset, [](double o, const Stop& x) { return o < x.offset; });
  stops.insert(it, s);
}

Rgba RadialGradient::at(double d) const {
  if (stops.empty()) return Rgba{0, 0, 0, 0};
  // With a zero or negative radius, t is 1, which is at or past the last offset, so the whole
  // gradient is the last stop's colour.
  const double t = r > 0 ? d / r : 1;
  if (t <= stops.front().offset) return stops.front().colour;
  if (t >= stops.back().offset) return stops.back().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    const Stop &a = stops[i - 1], &b = stops[i];
    // Finds the first stop at or beyond t; the checks above ensure one exists.
    if (t > b.offset) continue;
    const double span = b.offset - a.offset;
    // Equal offsets give a zero span; k = 1 then takes the later stop's colour.
    const double k = span > 0 ? (t - a.offset) / span : 1;
    // Linear blend in straight RGBA. For example, with red at 0 and blue at 1, t = 0.25 gives r =
    // 191.25 and b = 63.75.
    return Rgba{a.colour.r + (b.colour.r - a.colour.r) * k, a.colour.g + (b.colour.g - a.colour.g) * k,
                a.colour.b + (b.colour.b - a.colour.b) * k, a.colour.a + (b.colour.a - a.colour.a) * k};
  }
  return stops.back().colour;
}

// ---- the surface ------------------------------------------------------------------------------

Canvas::Canvas(int width, int height) { resize(width, height); }

Canvas::~Canvas() { release(); }

Canvas::Canvas(Canvas&& o) noexcept { *this = std::move(o); }

// Takes over the cairo handles and nulls them in the source, so the moved-from destructor releases
// nothing.
Canvas& Canvas::operator=(Canvas&& o) noexcept {
  if (this != &o) {
    release();
    width_ = o.width_;
    height_ = o.height_;
    surface_ = o.surface_;
    cr_ = o.cr_;
    state_ = std::move(o.state_);
    stack_ = std::move(o.stack_);
    o.surface_ = nullptr;
    o.cr_ = nullptr;
  }
  return *this;
}

void Canvas::release() {
  // The context references the surface, so it is destroyed first.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
}

void Canvas::resize(int width, int height) {
  release();
  // Negative sizes become 0, which still gives a valid, empty cairo surface.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  reset();
}

void Canvas::reset() {
  // state_ and cairo's matrix are both reset to identity here so that they agree; the defaults are
  // opaque black fill and stroke, as on a canvas.
  state_ = State{};
  cairo_matrix_init_identity(&state_.matrix);
  state_.fill = Rgba{0, 0, 0, 1};
  state_.stroke = Rgba{0, 0, 0, 1};
  stack_.clear();
  cairo_identity_matrix(cr_);
  cairo_new_path(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, 10);
}

Canvas Canvas::fromRgba(int width, int height, std::span<const uint8_t> rgba) {
  Canvas c(width, height);
  // Expects tightly packed RGBA rows, top to bottom, with at least width * height * 4 bytes.
  assert(rgba.size() >= size_t(width) * height * 4);
  // Direct writes into cairo's buffer need a flush before and mark_dirty after.
  cairo_surface_flush(c.surface_);
  unsigned char* data = cairo_image_surface_get_data(c.surface_);
  const int stride = cairo_image_surface_get_stride(c.surface_);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      const uint32_t a = p[3];
      // Premultiplies with rounding: v = 200 and a = 128 give (25600 + 127) / 255 = 100.
      auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
      // cairo's ARGB32 is a native 32-bit word: alpha in the top byte, then premultiplied R, G and
      // B.
      row[x] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
    }
  }
  cairo_surface_mark_dirty(c.surface_);
  return c;
}

std::optional<Canvas> Canvas::fromPng(std::span<const uint8_t> png) {
  cairo_surface_t* img = decodePng(png);
  // A PNG that fails to decode yields no canvas rather than an empty one.
  if (!img) return std::nullopt;
  Canvas c(cairo_image_surface_get_width(img), cairo_image_surface_get_height(img));
  cairo_set_source_surface(c.cr_, img, 0, 0);
  // SOURCE copies the decoded pixels, alpha included, instead of blending them onto the blank
  // surface; OVER is then put back for later drawing.
  cairo_set_operator(c.cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c.cr_);
  cairo_set_operator(c.cr_, CAIRO_OPERATOR_OVER);
  cairo_surface_destroy(img);
  return c;
}

// ---- state ------------------------------------------------------------------------------------

void Canvas::setFillStyle(std::string_view colour) { state_.fill = colourOrBlack(colour); }
void Canvas::setFillStyle(const RadialGradient& g) { state_.fill = g; }
void Canvas::setStrokeStyle(std::string_view colour) { state_.stroke = colourOrBlack(colour); }
void Canvas::setLineWidth(double w) {
  // Zero, negative, NaN and infinite widths are ignored and the old width is kept.
  if (w > 0 && std::isfinite(w)) state_.lineWidth = w;
}
void Canvas::setLineCap(LineCap c) { state_.lineCap = c; }
void Canvas::setGlobalCompositeOperation(Composite c) { state_.composite = c; }
// Only drawImage reads this flag, to choose between bilinear and nearest filtering.
void Canvas::setImageSmoothingEnabled(bool on) { state_.smoothing = on; }

// Only state_ is pushed; cairo's own state is not saved, so restore has to set the matrix again
// itself.
void Canvas::save() { stack_.push_back(state_); }

void Canvas::restore() {
  // A restore without a matching save does nothing.
  if (stack_.empty()) return;
  state_ = std::move(stack_.back());
  stack_.pop_back();
  cairo_set_matrix(cr_, &state_.matrix);
}

void Canvas::translate(double x, double y) {
  cairo_translate(cr_, x, y);
  // Transforms change cairo first, and the result is copied back so that save, restore and
  // gradient fills see the current matrix.
  cairo_get_matrix(cr_, &state_.matrix);
}

void Canvas::rotate(double radians) {
  cairo_rotate(cr_, radians);
  cairo_get_matrix(cr_, &state_.matrix);
}

void Canvas::scale(double sx, double sy) {
  cairo_scale(cr_, sx, sy);
  cairo_get_matrix(cr_, &state_.matrix);
}

void Canvas::applyOperator() {
  // Only SourceAtop maps to a special operator; every other composite value draws with OVER.
  cairo_set_operator(cr_, state_.composite == Composite::SourceAtop ? CAIRO_OPERATOR_ATOP : CAIRO_OPERATOR_OVER);
}

static void setSourceColour(cairo_t* cr, const Rgba& c) {
  // Rgba keeps channels in 0..255 and alpha in 0..1; cairo wants all four in 0..1.
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a);
}

// Gradients are evaluated per device pixel so that stops blend in straight RGBA exactly as a
// canvas does (pixman would blend them premultiplied).
void Canvas::applyFill() {
  if (const Rgba* c = std::get_if<Rgba>(&state_.fill)) {
    setSourceColour(cr_, *c);
    return;
  }
  const RadialGradient& g = std::get<RadialGradient>(state_.fill);
  cairo_matrix_t inverse = state_.matrix;
  // A singular transform, such as a zero scale, fills with transparent black, which leaves the
  // pixels unchanged under OVER.
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
    cairo_set_source_rgba(cr_, 0, 0, 0, 0);
    return;
  }
  // The gradient is rendered over the whole surface; the path being filled limits where it shows.
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      // Each pixel centre is mapped back into user space, where the gradient's centre and radius
      // were given.
      double ux = x + 0.5, uy = y + 0.5;
      cairo_matrix_transform_point(&inverse, &ux, &uy);
      const Rgba c = g.at(std::hypot(ux - g.cx, uy - g.cy));
      const double a = std::clamp(c.a, 0.0, 1.0);
      // Colours are premultiplied by alpha here, because the image is handed to cairo as ARGB32.
      auto pm = [a](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0) * a)); };
      row[x] = static_cast<uint32_t>(std::lround(a * 255)) << 24 | pm(c.r) << 16 | pm(c.g) << 8 | pm(c.b);
    }
  }
  cairo_surface_mark_dirty(img);
  // The source is set under the identity matrix so the image lines up with device pixels; the user
  // matrix is then put back for the path.
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, img, 0, 0);
  cairo_set_matrix(cr_, &state_.matrix);
  // The source pattern holds its own reference to the image, so this only drops the local one.
  cairo_surface_destroy(img);
}

// ---- drawing ----------------------------------------------------------------------------------

// Rectangle fills and clears leave the current path as it was, as on a canvas.
template <class F> void Canvas::withOwnPath(F&& f) {
  // The existing path is copied only when there is one; a path with no current point is not
  // carried over.
  cairo_path_t* kept = cairo_has_current_point(cr_) ? cairo_copy_path(cr_) : nullptr;
  // cairo_save lets the drawing step's translate, scale, operator and source be undone by the
  // restore below.
  cairo_save(cr_);
  cairo_new_path(cr_);
  f();
  cairo_restore(cr_);
  // cairo_restore does not touch the path, so it is cleared before the kept path is appended
  // again.
  cairo_new_path(cr_);
  if (kept) {
    cairo_append_path(cr_, kept);
    cairo_path_destroy(kept);
  }
}

void Canvas::fillRect(double x, double y, double w, double h) {
  // Non-finite or zero-sized rectangles draw nothing; negative sizes still fill, extending left or
  // up.
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h)) || w == 0 || h == 0) return;
  withOwnPath([&] {
    cairo_rectangle(cr_, x, y, w, h);
    applyOperator();
    applyFill();
    cairo_fill(cr_);
  });
}

void Canvas::clearRect(double x, double y, double w, double h) {
  withOwnPath([&] {
    cairo_rectangle(cr_, x, y, w, h);
    // CLEAR makes the pixels fully transparent whatever the fill and composite settings;
    // cairo_restore then puts the operator back.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
  });
}

void Canvas::beginPath() { cairo_new_path(cr_); }
void Canvas::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void Canvas::lineTo(double x, double y) { cairo_line_to(cr_, x, y); }
void Canvas::closePath() { cairo_close_path(cr_); }

void Canvas::arc(double x, double y, double r, double a0, double a1) {
  // A negative radius adds nothing to the path.
  if (r < 0) return;
  cairo_arc(cr_, x, y, r, a0, a1);
}

void Canvas::ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1) {
  if (rx < 0 || ry < 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_rotate(cr_, rotation);
  // A zero radius is replaced by a tiny one, because a zero scale would make cairo's matrix
  // singular.
  cairo_scale(cr_, rx > 0 ? rx : 1e-9, ry > 0 ? ry : 1e-9);
  cairo_arc(cr_, 0, 0, 1, a0, a1);
  // The restore brings the matrix back, but the unit arc stays in the path, stretched into the
  // ellipse.
  cairo_restore(cr_);
}

void Canvas::fill() {
  applyOperator();
  applyFill();
  // The path is kept after filling, so a following stroke() or fill() uses the same shape until
  // beginPath().
  cairo_fill_preserve(cr_);
}

void Canvas::stroke() {
  applyOperator();
  setSourceColour(cr_, state_.stroke);
  cairo_set_line_width(cr_, state_.lineWidth);
  cairo_set_line_cap(cr_, state_.lineCap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : state_.lineCap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                              : CAIRO_LINE_CAP_BUTT);
  // The path is kept here as well, as fill() keeps it.
  cairo_stroke_preserve(cr_);
}

void Canvas::drawImage(const Canvas& image, double dx, double dy) {
  drawImage(image, dx, dy, image.width(), image.height());
}

void Canvas::drawImage(const Canvas& image, double dx, double dy, double dw, double dh) {
  // Empty images and zero-sized destinations draw nothing.
  if (image.width() == 0 || image.height() == 0 || dw == 0 || dh == 0) return;
  // The flush ensures that drawing still pending on the source surface is included.
  cairo_surface_flush(image.surface_);
  withOwnPath([&] {
    cairo_translate(cr_, dx, dy);
    // Scales the source to the destination box: a 232 x 286 picture drawn at 116 x 143 is scaled
    // by 0.5 each way.
    cairo_scale(cr_, dw / image.width(), dh / image.height());
    cairo_set_source_surface(cr_, image.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), state_.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Outside the image the source is transparent, so nothing is repeated past its edges.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_NONE);
    cairo_rectangle(cr_, 0, 0, image.width(), image.height());
    applyOperator();
    cairo_fill(cr_);
  });
}

// ---- read-out ---------------------------------------------------------------------------------

static uint32_t unpremultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  // A fully transparent pixel reads as 0 whatever colour bits it held.
  if (a == 0) return 0;
  // Rounded division, capped at 255. For example, a = 128 and v = 100 give (25500 + 64) / 128 =
  // 199.
  auto un = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  // The result is packed as RGBA with red in the top byte, unlike cairo's ARGB order.
  return un((argb >> 16) & 255) << 24 | un((argb >> 8) & 255) << 16 | un(argb & 255) << 8 | a;
}

uint32_t Canvas::pixel(int x, int y) const {
  // Coordinates off the surface read as 0, fully transparent.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  return unpremultiply(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
}

std::vector<uint8_t> Canvas::rgba() const {
  std::vector<uint8_t> out(size_t(width_) * height_ * 4);
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = unpremultiply(row[x]);
      uint8_t* o = &out[(size_t(y) * width_ + x) * 4];
      // The bytes are written as R, G, B, A, the layout fromRgba reads.
      o[0] = p >> 24;
      o[1] = (p >> 16) & 255;
      o[2] = (p >> 8) & 255;
      o[3] = p & 255;
    }
  }
  return out;
}

bool Canvas::writePng(const char* path) const {
  cairo_surface_flush(surface_);
  // cairo writes the PNG from its premultiplied buffer; the result is true only when the write
  // succeeded.
  return cairo_surface_write_to_png(surface_, path) == CAIRO_STATUS_SUCCESS;
}

} // namespace gfx
