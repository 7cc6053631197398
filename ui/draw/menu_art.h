// The menu's pictures: the skull cursor, the layer's background gradient, and the title logo
// with its glow. Cairo alone: never the game, never SDL or GL.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

namespace ui {

// The cursor's 16 x 16 picture in blink frame 0 or 1: the square from (0, 0) in user space, one
// unit a picture pixel, cleared and then drawn.
void paintSkull(cairo_t* cr, int frame);

// The cursor at w x h device pixels without smoothing: each pixel takes the picture pixel under
// its centre. The caller destroys the surface.
cairo_surface_t* skullImage(int frame, int w, int h);

// Fills a premultiplied ARGB32 image surface with the menu's background, the gradient's ellipse
// taken from the surface's own size.
void paintMenuBackground(cairo_surface_t* surface);

// The title picture and its soft orange glow (a drop shadow 8 px down, blurred by a standard
// deviation of 22 px). The glow of each drawn size is blurred once and kept.
class LogoArt {
public:
  // PNG bytes. A picture that does not decode is reported once and draws nothing.
  explicit LogoArt(std::span<const uint8_t> png);
  ~LogoArt();
  LogoArt(const LogoArt&) = delete;
  LogoArt& operator=(const LogoArt&) = delete;

  bool decoded() const { return picture_ != nullptr; }
  // How far beyond the picture the glow reaches, device px, at `scale` device px per CSS px.
  int glowReach(double scale) const;
  // Draws the glow and over it the picture, w x h device pixels from (x, y) of cr's user space,
  // which must be device pixels.
  void draw(cairo_t* cr, double x, double y, int w, int h, double scale);

private:
  struct Glow {
    int w = 0, h = 0; // the picture's drawn size, device px
    double scale = 0;
    int shrink = 1; // the glow is blurred at 1 / shrink of the size, which its softness hides
    int margin = 0; // blur room on each side, in the shrunk pixels
    cairo_surface_t* alpha = nullptr;
  };
  const Glow& glowFor(int w, int h, double scale);
  void drawPicture(cairo_t* cr, double x, double y, double w, double h) const;

  cairo_surface_t* picture_ = nullptr;
  std::vector<cairo_surface_t*> halves_; // the picture at 1/2, 1/4 ... of its size
  std::vector<Glow> glows_;              // the most recently used last
};

} // namespace ui
