#pragma once

#include "engine/world/sectors/World.h"
#include "shell/base/Neighbours.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "tests/world/support/EnvironmentGlTest.h"
#include "world/Environment.h"
#include "world/ShellEnvironment.h"
#include "world/lights/LightSystemClass.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <vector>

namespace worldtest {

// In front of the camera, 20 units north of it.
inline constexpr engine::Vector3 kTarget{100.0f, 0.0f, 120.0f};

inline std::uint32_t Brightness(std::uint32_t pixel) {
    return static_cast<std::uint32_t>(Red(pixel) + Green(pixel) + Blue(pixel));
}

// The environment on a real device with its effect pools, drawn by the shell's passes over a black clear. Unless a
// test writes pictures into the folder, each sprite shows as its material's white, faded by its alpha.
class SpritePoolsGlTest : public EnvironmentGlTest {
protected:
    void SetUp() override {
        EnvironmentGlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        world_ = CreateBattleWorld();
        EnvironmentInitParams params;
        params.createSky = false;
        params.world = world_;
        ASSERT_TRUE(StartEnvironment(params));
        shell::environmentServices.Install(environment_);
        installed_ = true;
        ASSERT_TRUE(EnvironmentTerrainLogic->Allocate(100, 100, {0.0f, 0.0f, 0.0f}));
        // Lit by a white ambient alone, every sprite shows its material's colour.
        static_cast<LightSystemClass*>(TheEnvironment.lights)->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
        LookNorthFrom(2.0f);
    }
    void TearDown() override {
        if (installed_) {
            shell::environmentServices.Remove(environment_);
        }
        StopEnvironment();
        if (world_ != nullptr) {
            engine::WorldDestroy(world_);
        }
        EnvironmentGlTest::TearDown();
    }

    // The camera 20 units south of the target at this height, looking north.
    void LookNorthFrom(float height) { Look({kTarget.x, height, kTarget.z - 20.0f}, {0.0f, 0.0f, 1.0f}); }

    // A step, then the passes before and after the world.
    std::vector<std::uint32_t> StepAndDrawFrame(float step) {
        shell::Updateable::UpdateAll(step, 1);
        EXPECT_TRUE(rig_.Begin(0xFF000000));
        shell::Renderable::RenderBeforeWorld();
        shell::Renderable::RenderAfterWorld();
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }
    // The same; the pixel `up` rows above the centre.
    std::uint32_t StepAndDraw(float step, int up = 0) {
        return enginetest::PixelAt(StepAndDrawFrame(step), 512, 384 - up);
    }

    engine::EngineWorld* world_ = nullptr;
    ShellEnvironment environment_;

private:
    bool installed_ = false;
};

} // namespace worldtest
