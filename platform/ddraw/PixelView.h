#pragma once

#include "platform/ddraw/PixelLayout.h"

#include <cstdint>

namespace platform::ddraw {

class Palette;

// The pixel memory of a whole surface.
struct PixelView {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    PixelLayout layout = PixelLayout::X8R8G8B8;
    const Palette* palette = nullptr;

    uint8_t* Row(int32_t y) const { return bits + static_cast<int64_t>(y) * pitch; }
};

} // namespace platform::ddraw
