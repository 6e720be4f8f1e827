#pragma once

#include "tests/engine/core/device/support/CameraRig.h"

#include <cstdint>
#include <vector>

namespace screens::test {

// Dark pixels in the box of a frame the camera rig read back: black text on a page's light windows.
inline std::int32_t DarkInk(const std::vector<std::uint32_t>& pixels, std::int32_t left, std::int32_t top,
                            std::int32_t right, std::int32_t bottom) {
    std::int32_t ink = 0;
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = left; x < right; ++x) {
            ink += (enginetest::PixelAt(pixels, x, y) >> 8 & 0xFF) < 0x50 ? 1 : 0;
        }
    }
    return ink;
}

} // namespace screens::test
