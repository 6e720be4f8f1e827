/*
 * Classifies a DirectDraw pixel format by counting the set bits of its channel masks, not by where
 * the masks lie, so red-first and blue-first layouts of the same widths share one code. The bit
 * count picks a group of codes and the width key then picks within it. The functions keep no state
 * and hand back nothing but their result.
 */
#include "engine/core/device/formats/RasterFormatCode.h"

#include "engine/core/raster/Raster.h"

#include <bit>

namespace engine {
namespace {

using platform::ddraw::PixelFormatFlag;

// 0xARGB of the channel widths, one hexadecimal digit each.
std::uint32_t WidthKey(const platform::ddraw::PixelFormat& format) {
    // A 565 format has mask counts 0, 5, 6 and 5, which gives 0x0565. The & 0xF holds each count
    // to its own digit.
    const auto width = [](std::uint32_t mask) { return static_cast<std::uint32_t>(std::popcount(mask)) & 0xF; };
    return width(format.alphaMask) << 12 | width(format.redMask) << 8 | width(format.greenMask) << 4 |
           width(format.blueMask);
}

} // namespace

std::uint32_t ClassifyPixelFormat(const platform::ddraw::PixelFormat& format) {
    if ((format.flags & PixelFormatFlag::FourCC) != 0) {
        return format.fourCC;
    }
    const std::uint32_t key = WidthKey(format);
    switch (format.bitCount) {
        case 4:
            return (format.flags & PixelFormatFlag::Palette4) != 0 ? RasterFormatPal4 | RasterFormat888 : 0;
        case 8:
            return (format.flags & PixelFormatFlag::Palette8) != 0 ? RasterFormatPal8 | RasterFormat888 : 0;
        case 16:
            switch (key) {
                case 0x555:
                    return RasterFormat555;
                case 0x565:
                    return RasterFormat565;
                case 0x1555:
                    return RasterFormat1555;
                case 0x4444:
                    return RasterFormat4444;
                default:
                    // A 16-bit layout with other widths still gets a code, so it is not turned
                    // away as unknown.
                    return RasterFormat16;
            }
        case 24:
            return key == 0x888 ? RasterFormat888 : RasterFormat24;
        case 32:
            if (key == 0x888) {
                return RasterFormat888;
            }
            return key == 0x8888 ? RasterFormat8888 : RasterFormat32;
        default:
            return 0;
    }
}

std::uint32_t PixelFormatDepth(const platform::ddraw::PixelFormat& format) {
    return format.depthMask != 0 ? static_cast<std::uint32_t>(std::popcount(format.depthMask)) : format.bitCount;
}

} // namespace engine
