/*
 * Decodes a PNG held in memory by feeding Cairo's stream reader from a span that shrinks as it is
 * read.
 */
#include "gfx/png.h"

#include <algorithm>

namespace gfx {

cairo_surface_t* decodePng(std::span<const uint8_t> png) {
  auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto& rest = *static_cast<std::span<const uint8_t>*>(closure);
    if (rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(rest.begin(), length, data);
    rest = rest.subspan(length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* img = cairo_image_surface_create_from_png_stream(read, &png);
  if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) return img;
  // Cairo reports failure through the surface's status rather than a null pointer, so the failed
  // surface is destroyed here.
  cairo_surface_destroy(img);
  return nullptr;
}

} // namespace gfx
