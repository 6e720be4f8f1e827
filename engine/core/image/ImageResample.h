#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>

namespace engine {

// Area-averaging: each destination pixel is the mean of the source area it covers, measured in 16.16 fixed-point
// source coordinates with fractional weights at the area's edges. Both images are 32-bit with pixels; the
// destination's size is the target, and it takes the source's gamma-corrected mark.
Image* ImageResample(Image* destination, const Image* source);
// A new 32-bit image of the size; a source of another depth is resampled from a 32-bit copy. Null on failure.
Image* ImageCreateResampled(const Image* source, std::int32_t width, std::int32_t height);

} // namespace engine
