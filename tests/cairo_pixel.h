// One pixel of a Cairo ARGB32 image surface as Cairo stores it: premultiplied, alpha in the top byte.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>

inline uint32_t argbAt(cairo_surface_t* s, int x, int y) {
  uint32_t p;
  std::memcpy(&p, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, sizeof p);
  return p;
}
