#pragma once

#include <cstdint>

namespace platform::ddraw {
class Surface;
}

// Writes the top-left 640 x 480 pixels (or fewer) of a 16- or 32-bit surface as a 24-bit BMP, rows padded to four
// bytes; 1 when written, 0 for no surface, a file that cannot be made or a surface that cannot be read.
std::int32_t WriteSurfaceBitmap(platform::ddraw::Surface* surface, const char* fileName);
