// Soft shadows for the interface: a Gaussian blur of an image surface, as a browser draws
// shadow and drop-shadow blurs. Knows nothing of the game.
#pragma once

#include <cairo.h>

namespace ui {

// Blurs a premultiplied ARGB32 (or A8) image surface in place with a Gaussian of standard
// deviation sigma, in the surface's pixels. Edges read as transparent. Small sigmas use the
// exact kernel (reaching 3 sigma); from 2 pixels on, three box blurs of the width the filter
// standard gives, which is how browsers approximate it.
void gaussianBlur(cairo_surface_t* surface, double sigma);

} // namespace ui
