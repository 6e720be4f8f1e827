#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/modelkit/ModelEngine.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/models/ClumpWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace worldtest {

using engine::Vector3;
using enginetest::CameraRig;

constexpr std::uint32_t kClear = 0x203040;
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kMiddleRow = 384;
// The camera stands inside the battle world looking along +z; models are placed ten units ahead of it.
constexpr Vector3 kEye{100, 5, 100};
constexpr Vector3 kAhead{100, 5, 110};

// The middle row's runs of pixels that are not the background, as (first column, length).
inline std::vector<std::pair<std::int32_t, std::int32_t>> CoveredRuns(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    for (std::int32_t x = 0; x < kScreenWidth; ++x) {
        if ((enginetest::PixelAt(pixels, x, kMiddleRow) & 0xFFFFFF) == kClear) {
            continue;
        }
        if (!runs.empty() && runs.back().first + runs.back().second == x) {
            ++runs.back().second;
        } else {
            runs.emplace_back(x, 1);
        }
    }
    return runs;
}

inline std::int32_t Covered(const std::vector<std::uint32_t>& pixels) {
    return static_cast<std::int32_t>(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != kClear; }));
}

// The game's engine with its plugins, a battle world lit by a white ambient light around the camera, and the
// environment's world pointing at it: placed models go into it as in a battle.
class PlacedModelGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return shell::AttachEnginePlugins() != 0; }));
        world_ = CreateBattleWorld();
        ASSERT_NE(world_, nullptr);
        TheEnvironment.world = world_;
        engine::FrameTranslate(rig_.Frame(), &kEye, engine::MatrixCombineReplace);
        engine::WorldAddCamera(world_, rig_.Camera());
        ambient_ = engine::LightCreate(engine::LightAmbient);
        const engine::LightColor white{1.0f, 1.0f, 1.0f, 1.0f};
        engine::LightSetColor(ambient_, &white);
        engine::WorldAddLight(world_, ambient_);
    }
    void TearDown() override {
        CleanupAllClumps();
        engine::WorldRemoveLight(world_, ambient_);
        engine::LightDestroy(ambient_);
        engine::WorldRemoveCamera(world_, rig_.Camera());
        engine::WorldDestroy(world_);
        TheEnvironment.world = nullptr;
        rig_.Stop();
    }

    std::string WriteModel(const char* name, engine::Clump* clump) {
        EXPECT_NE(clump, nullptr);
        folder_.WriteFile(name, modelkit::ClumpFile(clump));
        engine::ClumpDestroy(clump);
        return name;
    }

    // The early pass, then the world drawn.
    std::vector<std::uint32_t> Draw() {
        shell::Updateable::UpdateAll(0.035f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        engine::FrameSyncDirty();
        engine::CameraBuildSectorList(rig_.Camera());
        EXPECT_TRUE(rig_.Begin(0xFF000000 | kClear));
        EXPECT_EQ(engine::WorldRender(world_), world_);
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    CameraRig rig_;
    engine::EngineWorld* world_ = nullptr;
    engine::Light* ambient_ = nullptr;
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

} // namespace worldtest
