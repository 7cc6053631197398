// The 2D drawing surface: the canvas-2D operations the painters use, under their canvas
// names, over a Cairo image surface. Knows nothing of the game.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace gfx {

// A colour as the canvas takes it: channels 0..255, alpha 0..1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// "#rgb", "#rrggbb", "rgb(r,g,b)" or "rgba(r,g,b,a)"; nothing for anything else.
std::optional<Rgba> parseColor(std::string_view text);

// createRadialGradient with both circles on one centre and an inner radius of 0.
struct RadialGradient {
  double cx = 0, cy = 0, r = 1;
  struct Stop {
    double offset;
    Rgba colour;
  };
  std::vector<Stop> stops;
  void addColorStop(double offset, std::string_view colour);
  // The colour at distance d from the centre, stops interpolated in straight RGBA.
  Rgba at(double d) const;
};

enum class LineCap { Butt, Round, Square };
enum class Composite { SourceOver, SourceAtop };

class Canvas {
public:
  Canvas(int width, int height);
  // A surface holding straight-alpha RGBA pixels (e.g. a decoded picture).
  static Canvas fromRgba(int width, int height, std::span<const uint8_t> rgba);
  // A decoded PNG picture, or nothing when the bytes are not one.
  static std::optional<Canvas> fromPng(std::span<const uint8_t> png);
  ~Canvas();
  Canvas(Canvas&& o) noexcept;
  Canvas& operator=(Canvas&& o) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Resizing clears the surface and resets the drawing state.
  void resize(int width, int height);

  // ---- drawing state (saved and restored as a whole) ----
  void setFillStyle(std::string_view colour);
  void setFillStyle(const RadialGradient& g);
  void setStrokeStyle(std::string_view colour);
  void setLineWidth(double w);
  void setLineCap(LineCap c);
  void setGlobalCompositeOperation(Composite c);
  void setImageSmoothingEnabled(bool on);
  bool imageSmoothingEnabled() const { return state_.smoothing; }
  void save();
  void restore();
  void translate(double x, double y);
  void rotate(double radians); // clockwise on screen
  void scale(double sx, double sy);

  // ---- drawing ----
  void fillRect(double x, double y, double w, double h);
  void clearRect(double x, double y, double w, double h);
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void closePath();
  void arc(double x, double y, double r, double a0, double a1);
  void ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1);
  void fill();   // nonzero rule, anti-aliased; the path stays
  void stroke(); // the path stays
  void drawImage(const Canvas& image, double dx, double dy);
  void drawImage(const Canvas& image, double dx, double dy, double dw, double dh);

  // ---- read-out ----
  // The surface as straight-alpha RGBA rows.
  std::vector<uint8_t> rgba() const;
  // One pixel as straight-alpha 0xRRGGBBAA.
  uint32_t pixel(int x, int y) const;
  cairo_surface_t* surface() const { return surface_; }
  // The context, for painters that draw with Cairo itself; the calls above keep their own state.
  cairo_t* cairo() const { return cr_; }
  // False when the surface cannot be written there.
  bool writePng(const char* path) const;

private:
  struct State {
    cairo_matrix_t matrix;
    std::variant<Rgba, RadialGradient> fill;
    Rgba stroke;
    double lineWidth = 1;
    LineCap lineCap = LineCap::Butt;
    Composite composite = Composite::SourceOver;
    bool smoothing = true;
  };
  void reset();
  void applyOperator();
  void applyFill();
  void release();
  template <class F> void withOwnPath(F&& f);

  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  State state_;
  std::vector<State> stack_;
};

} // namespace gfx
