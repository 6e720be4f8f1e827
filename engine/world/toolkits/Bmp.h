#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>

namespace engine {

struct Stream;

// Windows and OS/2 bitmap files: read into images at 1, 4, 8, 15, 16, 24 and 32 bits per pixel, uncompressed or
// 8-bit run-length; written as 24-bit files.

constexpr std::int32_t kBmpErrorPluginId = 0x19D;

enum BmpHeaderType : std::int32_t {
    BmpHeaderWindows = 1, // 40-byte information header
    BmpHeaderOs2 = 2,     // 12-byte information header
};

constexpr std::int32_t kBmpOs2InfoHeaderSize = 12;
constexpr std::int32_t kBmpWindowsInfoHeaderSize = 40;
// Larger information headers are refused: the fields read lie in the first 40 bytes and the rest is skipped.
constexpr std::int32_t kBmpMaxInfoHeaderSize = 1024;

// Registers the reader under "bmp" (no writer). 1, or 0 when the engine is not started.
std::int32_t BmpRegisterFileFormat();

// Null, with the stream closed and nothing left made, for a file that is not a bitmap this reads: a header size,
// a size, a pixel-data offset, a bit count or a compression it does not take, or data that ends early. A negative
// height is a file stored top row first.
Image* ImageReadBmp(const char* path);
// As a 24-bit Windows bitmap; null when the file cannot be opened or the image's depth is not 4, 8 or 32.
Image* ImageWriteBmp(Image* image, const char* path);
// A 24-bit bitmap of the image's top-left `width` x `height` pixels (at most the image's own size); for depths 4
// and 8 each pixel's palette entry. Null when the sizes or the depth do not fit or a write fails.
Stream* BmpStreamWrite(Stream* stream, std::int32_t headerType, std::int32_t width, std::int32_t height,
                       const Image* image);

// 14 for both header types, else 0.
std::int32_t BmpFileHeaderSize(std::int32_t headerType);
// 40 or 12, else 0.
std::int32_t BmpInfoHeaderSize(std::int32_t headerType);
// Bytes of a stored row: the bits raised to a multiple of 32.
std::int32_t BmpRowSize(std::int32_t bitsPerPixel, std::int32_t width);
// Both headers and the rows of a 24-bit file.
std::int32_t BmpFileSize(std::int32_t headerType, std::int32_t width, std::int32_t height);

// Converts one stored row into row `y` of the image. False, with error 0x80000008 under the BMP id, for a bit
// count and depth it does not convert.
bool BmpConvertRow(const std::uint8_t* row, std::int32_t bitsPerPixel, Image* image, std::int32_t y);

} // namespace engine
