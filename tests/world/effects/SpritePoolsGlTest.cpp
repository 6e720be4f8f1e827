#include "engine/core/frame/Frame.h"
#include "engine/world/sectors/World.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Neighbours.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/FrozenNet.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/ShellEnvironment.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/lights/LightSystemClass.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

using engine::Vector3;
using enginetest::CameraRig;

// In front of the camera, 20 units north of it.
constexpr Vector3 kTarget{100.0f, 0.0f, 120.0f};

std::uint32_t Channel(std::uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

std::uint32_t Brightness(std::uint32_t pixel) {
    return Channel(pixel, 16) + Channel(pixel, 8) + Channel(pixel, 0);
}

// The environment on a real device with its effect pools, drawn by the shell's passes over a black clear. The
// sprite pictures are not in this folder, so each sprite shows as its material's white, faded by its alpha.
class SpritePoolsGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return shell::AttachEnginePlugins() != 0; }));
        world_ = CreateBattleWorld();
        EnvironmentInitParams params;
        params.createSky = false;
        params.camera = rig_.Camera();
        params.world = world_;
        ASSERT_TRUE(InitEnvironmentSystem(params));
        shell::environmentServices.Install(environment_);
        ASSERT_TRUE(EnvironmentTerrainLogic->Allocate(100, 100, {0.0f, 0.0f, 0.0f}));
        // Lit by a white ambient alone, every sprite shows its material's colour.
        static_cast<LightSystemClass*>(TheEnvironment.lights)->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
        LookNorthFrom(2.0f);
    }

    // The camera 20 units south of the target at this height, looking north.
    void LookNorthFrom(float height) {
        const Vector3 eye{kTarget.x, height, kTarget.z - 20.0f};
        engine::Matrix matrix = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&matrix, {0.0f, 0.0f, 1.0f});
        matrix.position = eye;
        engine::FrameTransform(rig_.Frame(), &matrix, engine::MatrixCombineReplace);
        SetViewerPosition(eye.x, eye.y, eye.z);
    }
    void TearDown() override {
        shell::environmentServices.Remove(environment_);
        ShutdownEnvironmentSystem();
        engine::WorldDestroy(world_);
        rig_.Stop();
    }

    // A step, then the passes before and after the world; the pixel `up` rows above the centre.
    std::uint32_t StepAndDraw(float step, int up = 0) {
        shell::Updateable::UpdateAll(step, 1);
        EXPECT_TRUE(rig_.Begin(0xFF000000));
        shell::Renderable::RenderBeforeWorld();
        shell::Renderable::RenderAfterWorld();
        const std::uint32_t pixel = enginetest::PixelAt(rig_.Pixels(), 512, 384 - up);
        EXPECT_TRUE(rig_.End());
        return pixel;
    }

    CameraRig rig_;
    engine::EngineWorld* world_ = nullptr;
    ShellEnvironment environment_;
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(SpritePoolsGlTest, AnExplosionFlashesThenItsAdditivePuffFadesAndNothingShowsAfter) {
    TheEnvironment.grenadeExplosions->Add(1, kTarget.x, kTarget.y, kTarget.z, 4.0f, 1, 0.0f, 1,
                                          GrenadeExplosion::kDefaultFrameDuration);
    const std::uint32_t flash = StepAndDraw(0.0f, 20);
    EXPECT_GE(Brightness(flash), 3 * 240u) << std::hex << flash;
    // Frame 67: the flash is over, the puff, risen to 13.4, adds its alpha of 0.51 to the black.
    for (int frame = 0; frame < 67; ++frame) {
        StepAndDraw(GrenadeExplosion::kDefaultFrameDuration);
    }
    LookNorthFrom(16.0f);
    const std::uint32_t puff = StepAndDraw(0.0f);
    EXPECT_NEAR(static_cast<double>(Channel(puff, 8)), 0.511 * 255, 12.0) << std::hex << puff;
    for (int frame = 67; frame < 90; ++frame) {
        StepAndDraw(GrenadeExplosion::kDefaultFrameDuration);
    }
    EXPECT_EQ(Brightness(StepAndDraw(0.0f)), 0u);
}

TEST_F(SpritePoolsGlTest, PausedEffectsAreStillDrawnButDoNotAdvance) {
    TheEnvironment.dirtKickups->Add(kTarget.x, kTarget.y, kTarget.z, 4.0f, 0, DirtKickup::kDefaultFrameDuration);
    TheEnvironment.smoke->AddSmoke(20, kTarget.x, kTarget.y, kTarget.z + 5.0f, 1.5f, 20, 5.0f, 10.0f, 1);
    StepAndDraw(0.1f);
    ASSERT_EQ(TheEnvironment.dirtKickups->Records()[0].frame, 3);
    FrozenNet paused(false);
    QN_Util::ScopedInstall<decltype(shell::netServices)> useNet(shell::netServices, paused);
    for (int step = 0; step < 30; ++step) {
        const std::uint32_t dirt = StepAndDraw(0.035f, 20);
        EXPECT_GE(Brightness(dirt), 3 * 240u) << step;
    }
    EXPECT_EQ(TheEnvironment.dirtKickups->Records()[0].frame, 3);
    EXPECT_TRUE(TheEnvironment.dirtKickups->Records()[0].active);
    EXPECT_EQ(TheEnvironment.smoke->Emitter(0).LiveCount(), 1);
}

} // namespace
} // namespace worldtest
