/*
 * Moves single pixels between a row's bytes and raw values, and raw values to and from 8-bit ARGB.
 * ReadPixel and WritePixel know only the size and byte order of a pixel, while ToArgb and FromArgb
 * interpret the value through the masks of FormatOf. To convert between colour layouts, read a
 * pixel, pass it through ToArgb and FromArgb, and write the result. Nothing here checks x against
 * the row, so callers must stay within it.
 */
#include "platform/ddraw/PixelCodec.h"

#include "platform/ddraw/Palette.h"

#include <bit>

namespace platform::ddraw {
namespace {

// The channel under `mask` of `value`, widened to 8 bits by repeating its bits.
uint32_t Widen(uint32_t value, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t channel = (value & mask) >> shift;
    if (bits >= 8) {
        return (channel >> (bits - 8)) & 0xFF;
    }
    uint32_t wide = 0;
    // Repeats the channel until at least 8 bits are filled; the return then drops the surplus low
    // bits. For 5 bits, 10101 becomes 1010110101, shifted right by 10 - 8 = 2 to give 0xAD. Narrow
    // shifts that right by 3 and gets 10101 back.
    for (int filled = 0; filled < 8; filled += bits) {
        wide = (wide << bits) | channel;
    }
    return (wide >> ((8 + bits - 1) / bits * bits - 8)) & 0xFF;
}

// An 8-bit channel cut to the width of `mask` and put in its place.
uint32_t Narrow(uint32_t channel, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t cut = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
    return (cut << shift) & mask;
}

} // namespace

uint32_t ReadPixel(const uint8_t* row, int32_t x, PixelLayout layout) {
    switch (BitsPerPixel(layout)) {
        case 4: {
            const uint8_t pair = row[x / 2];
            return (x & 1) != 0 ? pair >> 4 : pair & 0x0F;
        }
        case 8:
            return row[x];
        case 16: {
            const uint8_t* at = row + x * 2;
            return uint32_t{at[0]} | uint32_t{at[1]} << 8;
        }
        case 24: {
            const uint8_t* at = row + x * 3;
            return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16;
        }
        default: {
            const uint8_t* at = row + x * 4;
            return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
        }
    }
}

void WritePixel(uint8_t* row, int32_t x, PixelLayout layout, uint32_t value) {
    const uint32_t bits = BitsPerPixel(layout);
    if (bits == 4) {
        uint8_t& pair = row[x / 2];
        // Two pixels share the byte, so the neighbour's nibble is kept.
        pair = (x & 1) != 0 ? static_cast<uint8_t>((pair & 0x0F) | (value & 0x0F) << 4)
                            : static_cast<uint8_t>((pair & 0xF0) | (value & 0x0F));
        return;
    }
    uint8_t* at = row + x * static_cast<int32_t>(bits / 8);
    for (uint32_t byte = 0; byte < bits / 8; ++byte) {
        at[byte] = static_cast<uint8_t>(value >> (byte * 8));
    }
}

uint32_t ToArgb(uint32_t value, PixelLayout layout, const Palette* palette) {
    if (IsPalettised(layout)) {
        return palette != nullptr ? palette->ArgbOf(value) : 0;
    }
    if (IsDepth(layout)) {
        return 0;
    }
    const PixelFormat format = FormatOf(layout);
    // L8 has only a red mask, so the general path below would leave green and blue at 0.
    if (layout == PixelLayout::L8) {
        const uint32_t level = value & 0xFF;
        return 0xFF000000u | level << 16 | level << 8 | level;
    }
    const uint32_t alpha = format.alphaMask != 0 ? Widen(value, format.alphaMask) : 0xFF;
    return alpha << 24 | Widen(value, format.redMask) << 16 | Widen(value, format.greenMask) << 8 |
           Widen(value, format.blueMask);
}

uint32_t FromArgb(uint32_t argb, PixelLayout layout) {
    if (IsPalettised(layout) || IsDepth(layout)) {
        return 0;
    }
    const uint32_t alpha = argb >> 24;
    const uint32_t red = (argb >> 16) & 0xFF;
    const uint32_t green = (argb >> 8) & 0xFF;
    const uint32_t blue = argb & 0xFF;
    // The weights add up to 256 and the 128 rounds to nearest, so a grey g gives (256 * g + 128)
    // >> 8 = g, and pure red 255 gives 77.
    if (layout == PixelLayout::L8) {
        // Weights of the usual luma sum, in integers so that grey stays exactly grey.
        return (red * 77 + green * 150 + blue * 29 + 128) >> 8;
    }
    const PixelFormat format = FormatOf(layout);
    return Narrow(alpha, format.alphaMask) | Narrow(red, format.redMask) | Narrow(green, format.greenMask) |
           Narrow(blue, format.blueMask);
}

} // namespace platform::ddraw
