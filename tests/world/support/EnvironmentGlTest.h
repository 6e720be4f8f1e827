#pragma once

#include "engine/core/frame/Frame.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "shell/base/Renderable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/GamePlugins.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace worldtest {

inline std::int32_t Red(std::uint32_t p) {
    return static_cast<std::int32_t>(p >> 16 & 0xFF);
}
inline std::int32_t Green(std::uint32_t p) {
    return static_cast<std::int32_t>(p >> 8 & 0xFF);
}
inline std::int32_t Blue(std::uint32_t p) {
    return static_cast<std::int32_t>(p & 0xFF);
}

// The game's engine with its plugins full screen on a real device, run in a folder of its own. A test writes the
// files it needs into the folder, then starts the environment on the rig's camera; the tear-down shuts both.
class EnvironmentGlTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig_.Start(enginetest::CameraRig::Mode::FullScreen, 0, AttachGamePlugins)); }
    void TearDown() override {
        StopEnvironment();
        rig_.Stop();
    }

    bool StartEnvironment(EnvironmentInitParams params) {
        params.camera = rig_.Camera();
        started_ = InitEnvironmentSystem(params);
        return started_;
    }
    // Before the engine objects a test made itself go, which must outlive the environment.
    void StopEnvironment() {
        if (started_) {
            ShutdownEnvironmentSystem();
        }
        started_ = false;
    }

    // The camera (and the viewer the effects face) at `eye`, looking along `direction`.
    void Look(const engine::Vector3& eye, const engine::Vector3& direction) {
        engine::Matrix matrix = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&matrix, direction);
        matrix.position = eye;
        engine::FrameTransform(rig_.Frame(), &matrix, engine::MatrixCombineReplace);
        SetViewerPosition(eye.x, eye.y, eye.z);
    }

    // The render passes before and after the world, unlit, over the clear colour `clearRgb`.
    std::vector<std::uint32_t> DrawUnlitPasses(std::uint32_t clearRgb) {
        EXPECT_TRUE(rig_.Begin(0xFF000000 | clearRgb));
        TheEnvironment.device->SetRenderState(platform::d3d::RenderState::Lighting, 0);
        shell::Renderable::RenderBeforeWorld();
        shell::Renderable::RenderAfterWorld();
        EXPECT_TRUE(rig_.End());
        return rig_.Pixels();
    }

    enginetest::CameraRig rig_;
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};

private:
    bool started_ = false;
};

} // namespace worldtest
