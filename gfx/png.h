// PNG bytes in memory (an embedded picture) decoded by Cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>

namespace gfx {

// The picture as a new image surface (the caller destroys it), or nullptr when the bytes are not
// a PNG.
cairo_surface_t* decodePng(std::span<const uint8_t> png);

} // namespace gfx
