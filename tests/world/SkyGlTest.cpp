#include "engine/core/frame/Frame.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/toolkits/Bmp.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/world/WeatherPictures.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/sky/SkyClass.h"
#include "world/textures/TextureFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace worldtest {
namespace {

using enginetest::PixelAt;

std::uint32_t Red(std::uint32_t c) {
    return c >> 16 & 0xFF;
}
std::uint32_t Green(std::uint32_t c) {
    return c >> 8 & 0xFF;
}
std::uint32_t Blue(std::uint32_t c) {
    return c & 0xFF;
}

// Hill 108 with the data kit's sky pictures in the sky's texture folder; the environment starts again in that folder
// with the texture folders as the game sets them, so the sky reads its pictures there.
class SkyGlTest : public testing::Test {
protected:
    SkyGlTest() {
        folder_.WriteFile("models/world/hill 108.wld", datakit::Hill108World());
        folder_.WriteFile("textures/detail.bmp", datakit::Bmp24File(datakit::Picture(64, 64, 0x808080)));
        for (const datakit::TextureFile& file : datakit::SkyPictureFiles()) {
            folder_.WriteFile("textures/sky/" + file.name, file.bytes);
        }
        // As the game's start-up does; the texture folders stay so for the tests after.
        EXPECT_EQ(engine::BmpRegisterFileFormat(), 1);
        SetTextureFolders(1);
        ShutdownEnvironmentSystem();
        EnvironmentInitParams params;
        params.camera = Rig().Camera();
        EXPECT_TRUE(InitEnvironmentSystem(params));
    }
    ~SkyGlTest() override {
        ResetEnvironment();
        engine::FrameTransform(Rig().Frame(), &engine::kMatrixIdentity, engine::MatrixCombineReplace);
        ViewerPosition = {0.0f, 0.0f, 0.0f};
    }

    static void PlaceCamera(const engine::Vector3& eye, const engine::Vector3& direction) {
        engine::Matrix matrix = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&matrix, direction);
        matrix.position = eye;
        engine::FrameTransform(Rig().Frame(), &matrix, engine::MatrixCombineReplace);
        SetViewerAndUpdate(eye.x, eye.y, eye.z, 0.0f);
    }

    static std::vector<std::uint32_t> Draw() {
        EXPECT_TRUE(Rig().Begin(TheEnvironment.settings->FogColourArgb()));
        shell::Renderable::RenderBeforeWorld();
        EXPECT_TRUE(Rig().End());
        return Rig().Pixels();
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

bool Near(std::uint32_t a, std::uint32_t b, std::uint32_t tolerance) {
    const auto close = [&](std::uint32_t x, std::uint32_t y) { return (x > y ? x - y : y - x) <= tolerance; };
    return close(Red(a), Red(b)) && close(Green(a), Green(b)) && close(Blue(a), Blue(b));
}

constexpr engine::Vector3 kLowEye{180.0f, 20.0f, 180.0f};
constexpr engine::Vector3 kUp{0.0f, 1.0f, 0.01f};
constexpr engine::Vector3 kLevel{0.0f, 0.0f, 1.0f};
// Looking straight up, the dome's top shows the cloud mask's checker: clear on the left, a cloud on the right.
constexpr std::int32_t kGapX = 200;
constexpr std::int32_t kCloudX = 800;
constexpr std::int32_t kTopY = 200;

TEST_F(SkyGlTest, TheDomesShowBehindTheLandWithTheBackgroundBetweenTheClouds) {
    ASSERT_TRUE(LoadEnvironment("models\\world\\Hill 108.wld"));
    ASSERT_NE(TheEnvironment.sky, nullptr);
    EXPECT_TRUE(TheEnvironment.sky->BackgroundTexture());
    EXPECT_TRUE(TheEnvironment.sky->CloudTexture());
    EXPECT_TRUE(TheEnvironment.sky->HorizonTexture());
    const std::uint32_t fog = TheEnvironment.settings->FogColourArgb() & 0xFFFFFF;

    PlaceCamera({180.0f, 90.0f, 20.0f}, {0.0f, -0.6f, 1.0f});
    const std::vector<std::uint32_t> hill = Draw();
    EXPECT_FALSE(Near(PixelAt(hill, 512, 5), fog, 8)) << std::hex << PixelAt(hill, 512, 5);
    // The land is drawn over the sky: its near fields keep their colours.
    const std::uint32_t fieldA = PixelAt(hill, 800, 700);
    const std::uint32_t fieldB = PixelAt(hill, 200, 700);
    EXPECT_GT(Green(fieldA), Red(fieldA) + 40) << std::hex << fieldA;
    EXPECT_GT(Red(fieldB), Blue(fieldB) + 40) << std::hex << fieldB;

    PlaceCamera(kLowEye, kUp);
    const std::vector<std::uint32_t> up = Draw();
    EXPECT_TRUE(Near(PixelAt(up, kGapX, kTopY), datakit::kSkyBackgroundColour, 6))
        << std::hex << PixelAt(up, kGapX, kTopY);
    EXPECT_TRUE(Near(PixelAt(up, kCloudX, kTopY), datakit::kSkyCloudColour, 10))
        << std::hex << PixelAt(up, kCloudX, kTopY);

    // Without a background only the clouds are drawn over the cleared frame.
    EXPECT_FALSE(TheEnvironment.sky->SetBackgroundTexture("missing.bmp"));
    const std::vector<std::uint32_t> bare = Draw();
    EXPECT_TRUE(Near(PixelAt(bare, kGapX, kTopY), fog, 2)) << std::hex << PixelAt(bare, kGapX, kTopY);
    EXPECT_TRUE(Near(PixelAt(bare, kCloudX, kTopY), datakit::kSkyCloudColour, 10));
}

TEST_F(SkyGlTest, TheHorizonBandAddsItsHazeToWhatIsBehindIt) {
    ASSERT_TRUE(LoadEnvironment("models\\world\\Hill 108.wld"));
    PlaceCamera(kLowEye, kLevel);
    const std::vector<std::uint32_t> hazy = Draw();
    EXPECT_FALSE(TheEnvironment.sky->SetHorizonTexture("missing.bmp"));
    const std::vector<std::uint32_t> clear = Draw();
    // Just below the horizon, where the band is brightest and nothing else of the sky is drawn.
    for (const std::int32_t x : {100, 512, 900}) {
        const std::uint32_t with = PixelAt(hazy, x, 460);
        const std::uint32_t without = PixelAt(clear, x, 460);
        EXPECT_GT(Red(with), Red(without) + 40) << x << std::hex << " " << with << " " << without;
        EXPECT_GE(Blue(with), Blue(without)) << "added, never blended away";
    }
}

TEST_F(SkyGlTest, ACloudPictureWithoutAMaskFileIsReadWhole) {
    folder_.WriteFile("textures/sky/plain.bmp", datakit::Bmp24File(datakit::Picture(64, 64, datakit::kSkyCloudColour)));
    SkyClass& sky = *TheEnvironment.sky;
    ASSERT_TRUE(sky.SetCloudTexture("hill108_clouds.bmp"));
    EXPECT_STREQ(sky.CloudTexture().Get()->mask, "hill108_cloudsMask.bmp");
    ASSERT_TRUE(sky.SetCloudTexture("plain.bmp"));
    EXPECT_STREQ(sky.CloudTexture().Get()->mask, "");
    PlaceCamera(kLowEye, kUp);
    const std::vector<std::uint32_t> up = Draw();
    EXPECT_TRUE(Near(PixelAt(up, kGapX, kTopY), datakit::kSkyCloudColour, 10)) << "no gaps between the clouds";
}

} // namespace
} // namespace worldtest
