// Soft shadows for the interface: a Gaussian blur of an image surface, as a browser draws
// shadow and drop-shadow blurs, and a blurred shadow laid magnified. Knows nothing of the game.
#pragma once

#include <cairo.h>

namespace ui {

// Blurs a premultiplied ARGB32 (or A8) image surface in place with a Gaussian of standard
// deviation sigma, in the surface's pixels. Edges read as transparent. Small sigmas use the
// exact kernel (reaching 3 sigma); from 2 pixels on, three box blurs of the width the filter
// standard gives, which is how browsers approximate it.
void gaussianBlur(cairo_surface_t* surface, double sigma);

// Lays a colour (straight red, green, blue and alpha) through an A8 picture magnified `times`
// times and filtered bilinearly, its top left at (x, y) of cr's user space, over what is there:
// what cairo_mask does with that pattern. Where every sample falls on a point Cairo's
// fixed-point arithmetic reaches exactly (a magnification that is a power of two, from a whole
// device pixel, onto an image surface under no transformation and no clip) it is drawn here,
// to the same pixels with pixman's seven-bit weights, in a fraction of the time pixman's
// general path takes; otherwise by Cairo.
void maskMagnified(cairo_t* cr, cairo_surface_t* alpha, int times, double x, double y, const double (&rgba)[4]);

} // namespace ui
