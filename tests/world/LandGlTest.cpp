#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/LandFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tests/world/support/SurfaceTextures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/painting/Picture.h"
#include "world/ViewerPosition.h"
#include "world/file/WorldFileVersion.h"
#include "world/land/LandSystem.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

using enginetest::CameraRig;
using enginetest::PixelAt;
using Tss = platform::d3d::TextureStageState;

constexpr std::uint32_t kBackground = 0x203040;
constexpr std::uint16_t kRed565 = 0xF800;
constexpr char kPath[] = "models/world/strip.wld";
// Where the ground shows below the horizon and the sky above it, on the screen's middle column.
constexpr std::int32_t kGroundY = 650;
constexpr std::int32_t kSkyY = 100;

// A strip of land one tile wide and five deep, every tile with one red texture, seen by a camera 20 units above
// the fifth tile's near edge looking along +z: the first tiles lie behind it.
class LandGlTest : public testing::Test {
protected:
    LandGlTest() : inside_(fixture_.Path()) {
        // A mid-grey detail picture a quarter brighter than neutral: the detail stage adds its excess to the colour.
        fixture_.WriteFile("detail.bmp", datakit::Bmp24File(datakit::Picture(16, 16, 0xC0C0C0)));
        LandFixture strip;
        strip.across = 1;
        strip.down = 5;
        strip.textureEntries = 1;
        FakeWorldTextures writerTextures;
        writerTextures.SetPictureColour(kRed565);
        MemoryWorldStream written;
        const std::int32_t end = strip.Write(written, writerTextures);
        textures_.AddFile(kPath, written.Bytes());
        land_ = std::make_unique<LandSystemClass>(&textures_);
        WorldFileVersion = 2;
        MemoryWorldStream file(written.Bytes(), kPath);
        EXPECT_TRUE(land_->Read(file, end));
        WorldFileVersion = -1;
    }
    ~LandGlTest() override {
        land_.reset();
        ViewerPosition = {0, 0, 0};
        const engine::Vector3 origin{0, 0, 0};
        engine::FrameTranslate(Rig().Frame(), &origin, engine::MatrixCombineReplace);
    }

    // One frame of the land alone, from the camera at `eye` looking along +z: the pixels.
    std::vector<std::uint32_t> DrawFrom(const engine::Vector3& eye) {
        CameraRig& rig = Rig();
        engine::FrameTranslate(rig.Frame(), &eye, engine::MatrixCombineReplace);
        EXPECT_TRUE(rig.Begin(0xFF000000 | kBackground));
        platform::d3d::Device& device = rig.Device();
        // Unlit, the texture as it is: what the light system and the engine would otherwise decide.
        device.SetRenderState(platform::d3d::RenderState::Lighting, 0);
        device.SetTextureStageState(0, Tss::ColorOp, platform::d3d::TextureOp::SelectArg1);
        device.SetTextureStageState(0, Tss::ColorArg1, platform::d3d::TextureArg::Texture);
        land_->Render();
        EXPECT_TRUE(rig.End());
        return rig.Pixels();
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    SurfaceTextures textures_;
    std::unique_ptr<LandSystemClass> land_;
};

TEST_F(LandGlTest, TheGroundShowsItsTextureWithTheDetailAddedAndTilesBehindTheCameraAreCulled) {
    const engine::Vector3 eye{90, 20, 720};
    ViewerPosition = eye;
    land_->Update(0.035f);
    const std::vector<std::uint32_t> pixels = DrawFrom(eye);

    // Red plus the detail's excess over grey (198, 195, 198 in 16 bits, less 128) in green and blue.
    EXPECT_TRUE(platform::d3d::testing::ColourNear(PixelAt(pixels, 512, kGroundY), 0xFF4346, 6));
    EXPECT_EQ(PixelAt(pixels, 512, kSkyY), kBackground);
    EXPECT_FALSE(land_->Tile(0).Visible()) << "wholly behind the camera";
    EXPECT_FALSE(land_->Tile(1).Visible());
    EXPECT_TRUE(land_->Tile(4).Visible());
}

TEST_F(LandGlTest, ATextureGivenBackAfterSevenIdleUpdatesLoadsAgainWhenDrawn) {
    const engine::Vector3 eye{90, 20, 720};
    ViewerPosition = eye;
    land_->Update(0.035f);
    DrawFrom(eye);
    EXPECT_EQ(textures_.Loads(), 1) << "every tile shares the one entry";
    for (int update = 0; update < 7; ++update) {
        land_->Update(0.035f);
    }
    EXPECT_FALSE(land_->Textures().IsLoaded(0, 0));
    EXPECT_EQ(textures_.Live(), 0);

    const std::vector<std::uint32_t> pixels = DrawFrom(eye);
    EXPECT_EQ(textures_.Loads(), 2);
    EXPECT_TRUE(platform::d3d::testing::ColourNear(PixelAt(pixels, 512, kGroundY), 0xFF4346, 6));
}

} // namespace
} // namespace worldtest
