#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>

namespace engine {

// PNG files through libpng: every colour type and bit depth read into images of depth 4, 8 or 32; images of those
// depths written as 8-bit RGBA or 4- and 8-bit palette files.

constexpr std::int32_t kPngErrorPluginId = 0x10D;
// Larger files are refused before any pixel memory is asked for: their row table and pixel sizes would pass what
// an image may hold, and a hostile header should not make the reader try.
constexpr std::int32_t kPngMaxSide = 16384;

// Registers the reader under "png" (no writer). 1, or 0 when the engine is not started.
std::int32_t PngRegisterFileFormat();

// Null, with nothing left made, for a file that is not a PNG, is damaged or ends early (libpng's default handler
// reports why on stderr), or is wider or taller than kPngMaxSide. Grey files read as palette indices equal to the
// grey level, with a grey-ramp palette.
Image* ImageReadPng(const char* path);
// Null for a depth other than 4, 8 or 32 or a failed write. The file is written under a temporary name and renamed
// only when complete, so a failed write leaves an earlier file of that name as it was.
Image* ImageWritePng(Image* image, const char* path);

} // namespace engine
