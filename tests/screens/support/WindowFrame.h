#pragma once

#include "engine/core/camera/Camera.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/InterfacePictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace screens::test {

// One frame of the engine's camera with the stack's windows drawn in it, shown, and its pixels read back.
inline std::vector<std::uint32_t> DrawWindowFrame(shell::InterfaceControllerClass& stack) {
    constexpr std::int32_t kWaitForVerticalBlank = 1;
    enginetest::CameraRig& camera = worldtest::Rig();
    EXPECT_TRUE(camera.Begin());
    stack.Render();
    EXPECT_TRUE(camera.End());
    EXPECT_NE(engine::CameraShowRaster(camera.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
    return camera.Pixels();
}

// Whether the frame shows the key block of a kit picture of that size drawn with its top-left corner at (x, y); the
// textures keep 5 or 6 bits of each channel, rounded up.
inline bool KeyShown(const std::vector<std::uint32_t>& pixels, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, std::uint32_t key) {
    constexpr std::uint32_t kTextureTolerance = 8;
    const datakit::PicturePoint point = datakit::KeyPointOf(width, height);
    return platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels, x + point.x, y + point.y), key,
                                              kTextureTolerance);
}

} // namespace screens::test
