#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/Material.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/Png.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/world/support/WorldScene.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/PngWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using namespace scene;

// The engine's device stopped and started again on the open engine, into the desktop's mode and back to full
// screen, as a change of video mode does: what the world draws (textures read from files, the instanced vertex
// buffers of models and of the world's sector) is made on the new device and draws as on the first.
class EngineDeviceRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return WorldPluginAttach() != 0; }));
        folder_.WriteFile("textures/yellow.png", datakit::PngFile(datakit::Picture(4, 4, 0xFFFF00)));
    }

    void TearDown() override { rig_.Stop(); }

    // A world of one sector in the middle, a textured model on the left and a plain one on the right, drawn once;
    // everything made for it goes again before the frame returns.
    std::vector<std::uint32_t> DrawScene() {
        EXPECT_EQ(PngRegisterFileFormat(), 1);
        EXPECT_NE(ImageSetPath("textures\\"), nullptr);
        Material* plain = MaterialCreate();
        EngineWorld* world = MakeQuadWorld(0.0f, 0.0f, kDepth, kHalf, GeometryPreLit, {0, 128, 255, 255}, plain);
        WorldAddCamera(world, rig_.Camera());
        EngineTexture* yellow = TextureRead("yellow", nullptr);
        EXPECT_NE(yellow, nullptr);
        Material* textured = MaterialCreate();
        MaterialSetTexture(textured, yellow);
        TextureDestroy(yellow);
        const Rgba preLit{200, 100, 50, 255};
        std::vector<Clump*> clumps;
        for (Geometry* geometry :
             {MakeFacingQuad(2.5f, 0.0f, kDepth, kHalf, GeometryPreLit | GeometryTextured, preLit, textured),
              MakeFacingQuad(-2.5f, 0.0f, kDepth, kHalf, GeometryPreLit, preLit, plain)}) {
            clumps.push_back(MakeSingleClump(geometry));
            GeometryDestroy(geometry);
            WorldAddClump(world, clumps.back());
        }
        MaterialDestroy(textured);
        MaterialDestroy(plain);

        FrameSyncDirty();
        CameraBuildSectorList(rig_.Camera());
        EXPECT_TRUE(rig_.Begin(kClear));
        RenderStateSet(RenderStateCullMode, 1);
        EXPECT_EQ(WorldRender(world), world);
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        EXPECT_GT(ResourcesGetArenaUsage(), 0) << "the instance records";

        for (Clump* clump : clumps) {
            WorldRemoveClump(world, clump);
            ClumpDestroy(clump);
        }
        WorldRemoveCamera(world, rig_.Camera());
        WorldDestroy(world);
        return pixels;
    }

    static void ExpectScene(const std::vector<std::uint32_t>& pixels) {
        const auto near = [](std::uint32_t actual, std::uint32_t expected) {
            return platform::d3d::testing::ColourNear(actual, expected, 6);
        };
        EXPECT_TRUE(near(PixelAt(pixels, kLeftX, kCentreY), 0xC86400)) << "pre-lit colour times the yellow texture";
        EXPECT_TRUE(near(PixelAt(pixels, kMiddleX, kCentreY), 0x0080FF)) << "the sector";
        EXPECT_TRUE(near(PixelAt(pixels, kRightX, kCentreY), 0xC86432)) << "the pre-lit colour";
        EXPECT_TRUE(near(PixelAt(pixels, kMiddleX, 100), kClear & 0xFFFFFF));
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    CameraRig rig_;
};

TEST_F(EngineDeviceRestartTest, TexturesAndInstancedBuffersAreMadeAgainOnTheNewDevice) {
    ExpectScene(DrawScene());
    for (const CameraRig::Mode mode : {CameraRig::Mode::Windowed, CameraRig::Mode::FullScreen}) {
        SCOPED_TRACE(mode == CameraRig::Mode::Windowed ? "windowed" : "full screen");
        rig_.StopDevice();
        ASSERT_TRUE(rig_.StartDevice(mode));
        ExpectScene(DrawScene());
    }
}

} // namespace
} // namespace enginetest
