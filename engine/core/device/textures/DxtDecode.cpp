/*
 * Expands 4 x 4 compressed blocks into 32-bit pixels on the processor. DxtDecode walks the blocks
 * row by row; for each it builds a table of sixteen alphas and one of four colours, then looks
 * both up by pixel and writes into the caller's image. Nothing here checks lengths, so the caller
 * must supply blocks for the size rounded up to whole blocks, and an image whose pixels are
 * already allocated.
 */
#include "engine/core/device/textures/DxtDecode.h"

#include "engine/core/device/textures/DdsDescription.h"
#include "engine/core/stream/Endian.h"

#include <array>

namespace engine {
namespace {

constexpr std::uint32_t kBlockSide = 4;
constexpr std::uint32_t kColorBlockBytes = 8;
constexpr std::uint32_t kAlphaBlockBytes = 8;
constexpr std::uint8_t kOpaque = 255;

using Colors = std::array<Rgba, 4>;

Rgba From565(std::uint16_t c) {
    // Repeats the top bits of the value in the low bits, so that full scale stays full scale:
    // 5-bit 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    const auto expand = [](std::uint32_t value, std::uint32_t bits) {
        return std::uint8_t((value << (8 - bits)) | (value >> (2 * bits - 8)));
    };
    return {expand(c >> 11, 5), expand((c >> 5) & 0x3F, 6), expand(c & 0x1F, 5), kOpaque};
}

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, std::uint32_t wa, std::uint32_t wb) {
    return std::uint8_t((a * wa + b * wb) / (wa + wb));
}

Rgba MixColor(Rgba a, Rgba b, std::uint32_t wa, std::uint32_t wb) {
    return {Mix(a.red, b.red, wa, wb), Mix(a.green, b.green, wa, wb), Mix(a.blue, b.blue, wa, wb), kOpaque};
}

// The block's four colours; with `allowTransparent` (DXT1) a first colour not above the second gives three colours
// and transparent black.
Colors BlockColors(const std::uint8_t* block, bool allowTransparent) {
    const std::uint16_t c0 = GetLittle16(block);
    const std::uint16_t c1 = GetLittle16(block + 2);
    const Rgba first = From565(c0);
    const Rgba second = From565(c1);
    // The packed 16-bit words are compared, not the expanded colours, because their order is what
    // selects the mode.
    if (c0 > c1 || !allowTransparent) {
        return {first, second, MixColor(first, second, 2, 1), MixColor(first, second, 1, 2)};
    }
    return {first, second, MixColor(first, second, 1, 1), Rgba{0, 0, 0, 0}};
}

std::array<std::uint8_t, 16> ExplicitAlpha(const std::uint8_t* block) {
    std::array<std::uint8_t, 16> alpha{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        // Even pixels take the low nibble and odd ones the high: pixel 5 is the high half of byte
        // 2. Multiplying by 17 maps 15 to 255.
        const std::uint8_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        alpha[i] = std::uint8_t(nibble * 17);
    }
    return alpha;
}

std::array<std::uint8_t, 16> InterpolatedAlpha(const std::uint8_t* block) {
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    std::array<std::uint8_t, 8> values{};
    values[0] = std::uint8_t(a0);
    values[1] = std::uint8_t(a1);
    // The order of the two alphas picks the table. 255 then 0 gives six steps between them, 218
    // down to 36; 0 then 255 gives four, 51 to 204, and leaves the last two places for the fixed 0
    // and 255.
    if (a0 > a1) {
        for (std::uint32_t i = 1; i < 7; ++i) {
            values[i + 1] = std::uint8_t(((7 - i) * a0 + i * a1) / 7);
        }
    } else {
        for (std::uint32_t i = 1; i < 5; ++i) {
            values[i + 1] = std::uint8_t(((5 - i) * a0 + i * a1) / 5);
        }
        values[6] = 0;
        values[7] = 255;
    }
    // Sixteen 3-bit indices in the six bytes after the two alphas.
    const std::uint64_t bits = GetLittle16(block + 2) | std::uint64_t{GetLittle32(block + 4)} << 16;
    std::array<std::uint8_t, 16> alpha{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        alpha[i] = values[(bits >> (3 * i)) & 0x7];
    }
    return alpha;
}

std::uint32_t BlockBytes(std::uint32_t fourCC) {
    return fourCC == kFourCcDxt1 ? kColorBlockBytes : kColorBlockBytes + kAlphaBlockBytes;
}

} // namespace

bool DxtDecode(std::uint32_t fourCC, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
               Image* image) {
    const bool dxt1 = fourCC == kFourCcDxt1;
    const bool explicitAlpha = fourCC == kFourCcDxt2 || fourCC == kFourCcDxt3;
    const bool interpolatedAlpha = fourCC == kFourCcDxt4 || fourCC == kFourCcDxt5;
    if (!dxt1 && !explicitAlpha && !interpolatedAlpha) {
        return false;
    }
    // Rounds up, so a 5-pixel row takes two blocks and a 1 x 1 level still takes one.
    const std::uint32_t across = (width + 3) / kBlockSide;
    const std::uint32_t down = (height + 3) / kBlockSide;
    const std::uint32_t blockBytes = BlockBytes(fourCC);
    for (std::uint32_t by = 0; by < down; ++by) {
        for (std::uint32_t bx = 0; bx < across; ++bx) {
            const std::uint8_t* block = blocks + (std::size_t{by} * across + bx) * blockBytes;
            std::array<std::uint8_t, 16> alpha{};
            alpha.fill(kOpaque);
            if (explicitAlpha) {
                alpha = ExplicitAlpha(block);
            } else if (interpolatedAlpha) {
                alpha = InterpolatedAlpha(block);
            }
            // Outside DXT1 the alpha block comes first and the colours follow it.
            const std::uint8_t* colorBlock = dxt1 ? block : block + kAlphaBlockBytes;
            const Colors colors = BlockColors(colorBlock, dxt1);
            const std::uint32_t indices = GetLittle32(colorBlock + 4);
            for (std::uint32_t i = 0; i < 16; ++i) {
                const std::uint32_t x = bx * kBlockSide + i % kBlockSide;
                const std::uint32_t y = by * kBlockSide + i / kBlockSide;
                // Blocks at the right and bottom edges can reach past the level; their surplus
                // pixels are dropped, not written beyond the image.
                if (x >= width || y >= height) {
                    continue;
                }
                Rgba color = colors[(indices >> (2 * i)) & 0x3];
                // DXT1 keeps the alpha of its colour table, where the transparent entry lives.
                if (!dxt1) {
                    color.alpha = alpha[i];
                }
                reinterpret_cast<Rgba*>(image->pixels + std::ptrdiff_t(y) * image->stride)[x] = color;
            }
        }
    }
    return true;
}

} // namespace engine
