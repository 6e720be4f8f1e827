#pragma once

#include "engine/core/camera/Camera.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/PictureOnScreen.h"
#include "tests/world/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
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

// Whether the frame shows the kit's picture of the file (or that part of it) with the picture's top-left corner at
// (x, y), found by its own art.
inline bool ShowsPicture(const std::vector<std::uint32_t>& pixels, std::string_view file, std::int32_t x,
                         std::int32_t y, testsupport::PicturePart part = {}) {
    return testsupport::PictureShown(pixels, file, {x, y, 1}, part);
}

} // namespace screens::test
