#pragma once

#include <cstdint>

namespace QN_Util {

// A pixel of the 2D layer's pictures in memory, 0x00RRGGBB; a colour with alpha adds it in the top byte.
constexpr std::uint32_t kPixelChannelMask = 0xFF;
constexpr std::uint32_t kPixelRedShift = 16;
constexpr std::uint32_t kPixelGreenShift = 8;
constexpr std::uint32_t kPixelAlphaShift = 24;

// Each channel 0 to 255; higher bits are dropped.
constexpr std::uint32_t RgbPixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & kPixelChannelMask) << kPixelRedShift | (green & kPixelChannelMask) << kPixelGreenShift |
           (blue & kPixelChannelMask);
}

constexpr std::uint32_t RedOf(std::uint32_t pixel) {
    return pixel >> kPixelRedShift & kPixelChannelMask;
}

constexpr std::uint32_t GreenOf(std::uint32_t pixel) {
    return pixel >> kPixelGreenShift & kPixelChannelMask;
}

constexpr std::uint32_t BlueOf(std::uint32_t pixel) {
    return pixel & kPixelChannelMask;
}

} // namespace QN_Util
