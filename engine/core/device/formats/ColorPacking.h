#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>

namespace engine {

// A colour as a pixel value of a raster format word (its bits 0xF00), and back. The default format (0) is the
// camera raster's format, `cameraFormat`, with the colour-key convention: alpha 0 is the value 0 and no other
// colour gives 0. False, with 0, for a format that is not packed (555 among them).
bool PackColor(Rgba color, std::int32_t format, std::int32_t cameraFormat, std::uint32_t* pixel);
bool UnpackColor(std::uint32_t pixel, std::int32_t format, std::int32_t cameraFormat, Rgba* color);

} // namespace engine
