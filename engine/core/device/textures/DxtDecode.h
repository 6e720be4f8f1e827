#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>

namespace engine {

// The published S3TC block formats, decoded in software for devices that cannot sample them: DXT1 (colour blocks
// with an optional transparent black), DXT2 and DXT3 (explicit 4-bit alpha), DXT4 and DXT5 (interpolated alpha).
// Premultiplied data (DXT2, DXT4) is taken as it stands.

// Decodes a level of `width` x `height` pixels into a 32-bit image of at least that size. False for a code that is
// not DXT1 to DXT5.
bool DxtDecode(std::uint32_t fourCC, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
               Image* image);

} // namespace engine
