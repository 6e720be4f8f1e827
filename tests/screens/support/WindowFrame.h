#pragma once

#include "engine/core/camera/Camera.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/world/EngineEnvironment.h"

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

} // namespace screens::test
