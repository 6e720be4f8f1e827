#pragma once

#include "util/String.h"

#include <cstdint>
#include <span>

namespace QN_Util {

// The largest picture the 2D layer reads.
constexpr std::int32_t kMaxPictureWidth = 1024;
constexpr std::int32_t kMaxPictureHeight = 768;

// Reads an uncompressed 24-bit bottom-up BMP into `pixels` (at least kMaxPictureWidth x kMaxPictureHeight):
// 0x00RRGGBB, rows of the picture's width, top row first. Any other file (another signature, bit count or
// compression, a size outside 1 x 1 to 1024 x 768, a file that ends early) fails; `pixels` may then hold part
// of it.
bool ReadBmp24(const String& path, std::span<std::uint32_t> pixels, std::int32_t& width, std::int32_t& height);

} // namespace QN_Util
