/*
 * Flies the battle camera over a loaded height field and renders a frame from it, with only the
 * input faked. The fixture writes a world and a texture into a folder, creates the camera, starts
 * the environment with it, loads the world and takes the bounds from it, in that order. Flights go
 * through Fly, which checks the limits after every step and records the lowest and highest point
 * reached. Shorter tests check how the camera treats its world's flags and its rasters.
 */
#include "battleview/CameraControllerClass.h"
#include "battleview/WorldBounds.h"
#include "engine/core/image/Image.h"
#include "engine/core/raster/Raster.h"
#include "engine/world/sectors/World.h"
#include "shell/base/Renderable.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "tests/battleview/CameraFakes.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "world/EnvironmentSystem.h"
#include "world/land/LandSystem.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/terrain/HeightField.h"

#include <gtest/gtest.h>

#include <set>

namespace battleviewtest {
namespace {

constexpr float kStep = 0.035f;
constexpr float kLowest = 2.0f;
constexpr float kHighest = 100.0f;

// Hill 108 loaded into an environment that renders through the battle camera, on the battle screen, with the
// camera placed at the world's centre as a battle's set-up places it.
class CameraFlightGlTest : public testing::Test {
protected:
    CameraFlightGlTest() {
        folder_.WriteFile("models/world/hill 108.wld", datakit::Hill108World());
        folder_.WriteFile("textures/detail.bmp", datakit::Bmp24File(datakit::Picture(64, 64, 0x808080)));
        // The ASSERT macros cannot be used in a constructor, so the set-up reports its failures
        // with EXPECT and carries on.
        EXPECT_TRUE(camera_.Create(1024, 768, true));
        // Until a world's settings set their own.
        EXPECT_EQ(camera_.GetEngineCamera()->fogPlane, CameraControllerClass::kFogDistance);
        camera_.SetFarClipPlane(1200.0f);
        camera_.SetNearClipPlane(0.5f);
        camera_.SetViewWindow(1024, 768, 0.7f, 1.3333334f);
        // The environment takes its camera when it starts, so this has to follow Create and come
        // before the world is loaded.
        RestartEnvironment(camera_.GetEngineCamera());
        // The file was written with forward slashes and a small h, so the load has to find it
        // despite the backslashes and the capital.
        EXPECT_TRUE(LoadEnvironment("models\\world\\Hill 108.wld"));
        // Needs the loaded world, and has to come before SetPosition, which holds the camera
        // inside these bounds.
        WorldBounds::Initialize();
        camera_.SetPosition({WorldBounds::sizeX / 2, 50.0f, WorldBounds::sizeZ / 2});
        camera_.SetOrientation({0.01f, 0.01f, 0.0f});
        shell::ScreenState = shell::kBattleScreen;
    }
    ~CameraFlightGlTest() override {
        shell::ScreenState = 0;
        ResetEnvironment();
        // Hands the environment another camera before this one is destroyed below; otherwise it
        // would keep a pointer to a camera that is gone.
        RestartEnvironment(worldtest::Rig().Camera());
        WorldBounds::Initialize(nullptr, nullptr);
        camera_.DestroyCamera();
    }

    static void RestartEnvironment(engine::Camera* camera) {
        ShutdownEnvironmentSystem();
        EnvironmentInitParams params;
        params.camera = camera;
        EXPECT_TRUE(InitEnvironmentSystem(params));
    }

    // Holds the keys for `seconds`, checking after every step that the camera stays over the world and within the
    // height limits above the hill.
    void Fly(std::set<std::int32_t> keys, float seconds) {
        input_.keys = std::move(keys);
        // Time is counted from 0 and compared before each step, so a flight of exactly kStep runs
        // one update.
        for (float flown = 0.0f; flown < seconds; flown += kStep) {
            camera_.Update(kStep);
            const engine::Vector3 at = camera_.GetPosition();
            ASSERT_GE(at.x, 0.0f);
            ASSERT_LE(at.x, WorldBounds::sizeX);
            ASSERT_GE(at.z, 0.0f);
            ASSERT_LE(at.z, WorldBounds::sizeZ);
            float ground = 0.0f;
            EnvironmentLand->GetHeightField()->GetHeight(at.x, at.z, ground);
            const float above = at.y - ground;
            // The small tolerance allows for rounding, since the camera held at a limit gets its y
            // by adding to a ground height of its own reading.
            ASSERT_GE(above, kLowest - 1e-3f) << "at " << at.x << ", " << at.z;
            ASSERT_LE(above, kHighest + 1e-3f) << "at " << at.x << ", " << at.z;
            // The matrix must already carry the new position within the same update, without
            // waiting for a render.
            const engine::Matrix frame = camera_.GetMatrix();
            ASSERT_EQ(frame.position.x, at.x);
            ASSERT_EQ(frame.position.z, at.z);
            lowestSeen_ = std::min(lowestSeen_, above);
            highestSeen_ = std::max(highestSeen_, above);
        }
    }

    // Packs the colour as 0xRRGGBB without alpha, so a colour to compare with it must have its top
    // byte masked off.
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const {
        engine::Rgba colour{};
        EXPECT_NE(engine::RasterReadPixel(&colour, camera_.GetEngineCamera()->frameBuffer, x, y), nullptr);
        return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 |
               colour.blue;
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
    FakeCameraInput input_;
    QN_Util::ScopedInstall<decltype(cameraInputSource)> useInput_{cameraInputSource, input_};
    CameraControllerClass camera_;
    // Each extreme starts at the opposite end of the range, so the first step replaces it and a
    // flight that never gets near a limit fails the test.
    float lowestSeen_ = kHighest;
    float highestSeen_ = 0.0f;
};

TEST_F(CameraFlightGlTest, TheCameraTakesItsWorldWithoutTheFlagItMustNotHave) {
    engine::EngineWorld world{};
    // The second flag is there to show that only the unwanted one is removed and the rest are
    // kept.
    world.flags = CameraClass::kClearedWorldFlag | engine::WorldTriangleStrips;
    camera_.SetWorld(&world);
    EXPECT_EQ(camera_.GetWorld(), &world);
    EXPECT_EQ(world.flags, engine::WorldTriangleStrips);
}

TEST_F(CameraFlightGlTest, TheViewWindowRecutsBothRastersOverTheRectangle) {
    const engine::Camera* engineCamera = camera_.GetEngineCamera();
    EXPECT_FLOAT_EQ(engineCamera->viewWindow.x, 0.7f);
    EXPECT_FLOAT_EQ(engineCamera->viewWindow.y, 0.525f);
    // The view window depends on the 0.7 and the aspect ratio, not on the pixels: 0.7 / 1.3333334
    // is 0.525 at both sizes. Only the rasters change, and they are read again from the camera
    // after each call.
    camera_.SetViewWindow(800, 600, 0.7f, 1.3333334f);
    EXPECT_EQ(engineCamera->frameBuffer->width, 800);
    EXPECT_EQ(engineCamera->zBuffer->height, 600);
    EXPECT_FLOAT_EQ(engineCamera->viewWindow.y, 0.525f);
    camera_.SetViewWindow(1024, 768, 0.7f, 1.3333334f);
    EXPECT_EQ(engineCamera->frameBuffer->width, 1024);
}

TEST_F(CameraFlightGlTest, TheFreeCameraFliesOverHill108WithinItsHeightsAndShowsTheHill) {
    EXPECT_EQ(WorldBounds::sizeX, 360.0f);
    EXPECT_EQ(WorldBounds::cellMaximum.x, 140.0f);
    // Down to the ground and along it over the hill's top to the far edge, up to the ceiling and back.
    Fly({shell::KeyF}, 2.0f);
    // At twice 63 units a second, three seconds cover 378, more than the world's 360, so the
    // flight is sure to run into the edge.
    Fly({shell::KeyLeftShift, shell::KeyW, shell::KeyF}, 3.0f);
    Fly({shell::KeyLeftShift, shell::KeyR, shell::KeyE}, 3.0f);
    Fly({shell::KeyS, shell::KeyA, shell::KeyR}, 3.0f);
    EXPECT_NEAR(lowestSeen_, kLowest, 1e-3f) << "the flight reached the lowest height";
    EXPECT_NEAR(highestSeen_, kHighest, 1e-3f) << "and the highest";

    // Low over the hill looking down: the land fills the lower half of the screen, the fog the sky.
    camera_.SetPosition({180.0f, 0.0f, 330.0f});
    camera_.SetOrientation({0.0f, 0.35f, 0.0f});
    // One update without keys lifts the camera from y 0 to the lowest height above the hill, so
    // the eye read next is the final one.
    Fly({}, kStep);
    const engine::Vector3 eye = camera_.GetPosition();
    // The land is told where the viewer stands and updated before drawing, so that what it draws
    // belongs to this eye.
    SetViewerPosition(eye.x, eye.y, eye.z);
    EnvironmentLand->Update(kStep);
    const std::uint32_t fog = TheEnvironment.settings->FogColourArgb();
    // The frame starts out filled with the fog colour, so a pixel that differs from it later must
    // have been drawn over.
    ASSERT_TRUE(camera_.Clear(fog));
    ASSERT_TRUE(camera_.BeginUpdate());
    TheEnvironment.settings->ApplyFog();
    shell::Renderable::RenderBeforeWorld();
    EXPECT_TRUE(camera_.EndUpdate());
    // Row 700 of 768 lies well below the middle row, 384, where a camera pitched down by 0.35
    // radians sees land.
    EXPECT_NE(Pixel(512, 700), fog & 0xFFFFFF) << "ground below the middle of the screen";
}

} // namespace
} // namespace battleviewtest
