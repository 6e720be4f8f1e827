#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

// A picture read for a texture: 0x00RRGGBB pixels, rows from the top.
struct TexturePicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<const std::uint32_t> pixels;

    // 0 outside the picture.
    std::uint32_t At(std::int32_t x, std::int32_t y) const;
};

// Reads an uncompressed 24-bit BMP (14-byte file header, 40-byte information header, bottom-up rows padded to four
// bytes straight after them). Refused with false: another bit count, compression, a width or height below 1, or
// rows that the file does not hold. Pictures of at most 128 x 128 pixels share one buffer that the next read
// overwrites; larger ones get their own.
bool ReadTexturePicture(const char* path, TexturePicture& picture);
// The same from an open file, read from its start.
bool ReadTexturePicture(std::FILE* file, TexturePicture& picture);
