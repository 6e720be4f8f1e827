#pragma once

#include "platform/ddraw/PixelFormat.h"

#include <cstdint>

namespace engine {

// The raster format code of a device pixel format: a compressed format's four-character code, else the format
// word's pixel bits by the widths of its channels (with the palette bit for palettised 888 formats), 0 for a
// format the engine has no code for.
std::uint32_t ClassifyPixelFormat(const platform::ddraw::PixelFormat& format);

// The bits of a pixel, or of its depth for a z-buffer format.
std::uint32_t PixelFormatDepth(const platform::ddraw::PixelFormat& format);

} // namespace engine
