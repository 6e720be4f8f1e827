/*
 * Turns one stored bitmap row into one row of an image. Images of depth 4 or 8 receive palette
 * indices, one byte per pixel; 32-bit images receive red, green, blue and alpha bytes, either
 * looked up in the image's palette or unpacked from the stored pixel. Pairs of bit count and depth
 * outside these record an error and return false. The row must already hold enough bytes for the
 * image's width, as nothing here checks its length.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/stream/Endian.h"
#include "engine/world/toolkits/Bmp.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr std::int32_t kRgba = 4;

// The index of pixel x in a row of 1 or 4 bits per pixel, most significant bits first.
std::uint8_t PackedIndex(const std::uint8_t* row, std::int32_t bitsPerPixel, std::int32_t x) {
    const std::int32_t perByte = 8 / bitsPerPixel;
    // At 4 bits, x = 2 gives byte 1 and shift 4, the high half; x = 3 gives the same byte and
    // shift 0, the low half. At 1 bit, x = 10 gives byte 1 and shift 5.
    const std::int32_t shift = 8 - bitsPerPixel * (x % perByte + 1);
    return std::uint8_t((row[x / perByte] >> shift) & ((1 << bitsPerPixel) - 1));
}

std::uint8_t IndexAt(const std::uint8_t* row, std::int32_t bitsPerPixel, std::int32_t x) {
    return bitsPerPixel == 8 ? row[x] : PackedIndex(row, bitsPerPixel, x);
}

void Put(std::uint8_t* out, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    out[0] = red;
    out[1] = green;
    out[2] = blue;
    out[3] = kOpaque;
}

// A 16-bit little-endian value's channels: 5-5-5 for 15 bits, 5-6-5 for 16; the low bits stay zero.
void PutWord(std::uint8_t* out, std::uint32_t c, std::int32_t bitsPerPixel) {
    // Each channel is moved to the top of its byte and masked, so full intensity stays below 255:
    // 0x7FFF gives 248 for all three at 15 bits, and 0x07E0 gives green 252 at 16 bits.
    if (bitsPerPixel == 15) {
        Put(out, std::uint8_t((c >> 7) & 0xF8), std::uint8_t((c >> 2) & 0xF8), std::uint8_t((c << 3) & 0xF8));
    } else {
        Put(out, std::uint8_t((c >> 8) & 0xF8), std::uint8_t((c >> 3) & 0xFC), std::uint8_t((c << 3) & 0xF8));
    }
}

bool Indexed(std::int32_t bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

} // namespace

bool BmpConvertRow(const std::uint8_t* row, std::int32_t bitsPerPixel, Image* image, std::int32_t y) {
    std::uint8_t* out = image->pixels + std::ptrdiff_t{y} * image->stride;
    const std::int32_t width = image->width;
    // Indices are copied without touching the palette. A 1-bit or 4-bit row fits either indexed
    // depth, but an 8-bit row needs depth 8, since its indices can go up to 255.
    if (image->depth != 32) {
        const bool fits = (bitsPerPixel == 8 && image->depth == 8) ||
                          ((bitsPerPixel == 1 || bitsPerPixel == 4) && (image->depth == 4 || image->depth == 8));
        if (!fits) {
            ErrorSet({kBmpErrorPluginId, ErrorInvalidFormat});
            return false;
        }
        for (std::int32_t x = 0; x < width; ++x) {
            out[x] = IndexAt(row, bitsPerPixel, x);
        }
        return true;
    }
    for (std::int32_t x = 0; x < width; ++x, out += kRgba) {
        if (Indexed(bitsPerPixel)) {
            if (image->palette == nullptr) {
                ErrorSet({kBmpErrorPluginId, ErrorInvalidFormat});
                return false;
            }
            // Palette entries are already four bytes in output order, so the entry's alpha is
            // copied as well, unlike the direct formats below, which force it to opaque.
            std::memcpy(out, image->palette + std::ptrdiff_t{IndexAt(row, bitsPerPixel, x)} * kRgba, kRgba);
            continue;
        }
        switch (bitsPerPixel) {
            case 15:
            case 16:
                PutWord(out, GetLittle16(row + std::ptrdiff_t{x} * 2), bitsPerPixel);
                break;
            case 24:
                // The file stores blue first, so the bytes are taken in reverse. The 32-bit case
                // does the same and drops the fourth byte.
                Put(out, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            case 32:
                Put(out, row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
                break;
            default:
                ErrorSet({kBmpErrorPluginId, ErrorInvalidFormat});
                return false;
        }
    }
    return true;
}

} // namespace engine
