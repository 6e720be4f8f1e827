#pragma once

#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/platform/d3d/D3dTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace screens::test {

// A text box's black words stand clear of their paper's edge: the paper's own colour all round the rectangle their ink
// fills, a few pixels out, in a frame the camera rig read back. The ink is looked for in the box (left, top, right,
// bottom) and a little round it.
inline void ExpectWordsClearOnPaper(const std::vector<std::uint32_t>& pixels, std::int32_t boxLeft, std::int32_t boxTop,
                                    std::int32_t boxRight, std::int32_t boxBottom, std::uint32_t paper,
                                    const char* what) {
    constexpr std::int32_t kLookAround = 6;
    constexpr std::int32_t kClear = 3;
    // Full ink, as far as the textures keep it; the edges a word's shading blends are left out.
    constexpr int kInkTolerance = 24;
    // The textures keep 5 or 6 bits of each channel, rounded up.
    constexpr int kPaperTolerance = 8;
    std::int32_t left = boxRight + kLookAround;
    std::int32_t right = boxLeft - kLookAround - 1;
    std::int32_t top = boxBottom + kLookAround;
    std::int32_t bottom = boxTop - kLookAround - 1;
    for (std::int32_t y = boxTop - kLookAround; y < boxBottom + kLookAround; ++y) {
        for (std::int32_t x = boxLeft - kLookAround; x < boxRight + kLookAround; ++x) {
            if (platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels, x, y), 0, kInkTolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_LE(left, right) << what << ": no words";
    const auto paperAt = [&](std::int32_t x, std::int32_t y) {
        return platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels, x, y), paper, kPaperTolerance);
    };
    for (std::int32_t x = left - kClear; x <= right + kClear; ++x) {
        EXPECT_TRUE(paperAt(x, top - kClear)) << what << ": the paper above the words at " << x;
        EXPECT_TRUE(paperAt(x, bottom + kClear)) << what << ": the paper below the words at " << x;
    }
    for (std::int32_t y = top - kClear; y <= bottom + kClear; ++y) {
        EXPECT_TRUE(paperAt(left - kClear, y)) << what << ": the paper left of the words at " << y;
        EXPECT_TRUE(paperAt(right + kClear, y)) << what << ": the paper right of the words at " << y;
    }
}

} // namespace screens::test
