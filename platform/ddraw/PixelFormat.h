#pragma once

#include <cstdint>

namespace platform::ddraw {

struct PixelFormatFlag {
    static constexpr uint32_t AlphaPixels = 0x1;
    static constexpr uint32_t Alpha = 0x2;
    static constexpr uint32_t FourCC = 0x4;
    static constexpr uint32_t Palette4 = 0x8;
    static constexpr uint32_t PaletteTo8 = 0x10;
    static constexpr uint32_t Palette8 = 0x20;
    static constexpr uint32_t Rgb = 0x40;
    static constexpr uint32_t ZBuffer = 0x400;
    static constexpr uint32_t Palette1 = 0x800;
    static constexpr uint32_t Palette2 = 0x1000;
    static constexpr uint32_t Luminance = 0x20000;
    static constexpr uint32_t BumpLuminance = 0x40000;
    static constexpr uint32_t BumpDuDv = 0x80000;
};

// How the bits of a pixel are laid out. `bitCount` is the size of a pixel in bits; a luminance format keeps its
// mask in `redMask`; a depth format has only `depthMask`.
struct PixelFormat {
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t depthMask = 0;

    bool operator==(const PixelFormat&) const = default;
};

} // namespace platform::ddraw
