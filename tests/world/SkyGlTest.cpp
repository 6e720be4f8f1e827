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

#include <array>
#include <functional>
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

// The share of the frame's pixels of rows [top, bottom) that pass the check.
double Share(const std::vector<std::uint32_t>& pixels, const std::function<bool(std::uint32_t)>& check,
             std::int32_t top = 0, std::int32_t bottom = 768) {
    std::int64_t passed = 0;
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = 0; x < 1024; ++x) {
            passed += check(PixelAt(pixels, x, y)) ? 1 : 0;
        }
    }
    return static_cast<double>(passed) / (1024.0 * static_cast<double>(bottom - top));
}

bool DeepBlue(std::uint32_t colour) {
    return Blue(colour) > Red(colour) + 80;
}

bool CloudWhite(std::uint32_t colour) {
    return Red(colour) > 200 && Green(colour) > 200 && Blue(colour) > 200;
}

// The rows' mean colour, channel by channel.
std::uint32_t Mean(const std::vector<std::uint32_t>& pixels, std::int32_t top, std::int32_t bottom) {
    std::array<std::uint64_t, 3> sums{};
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = 0; x < 1024; ++x) {
            const std::uint32_t c = PixelAt(pixels, x, y);
            sums[0] += Red(c);
            sums[1] += Green(c);
            sums[2] += Blue(c);
        }
    }
    const std::uint64_t count = 1024u * static_cast<std::uint64_t>(bottom - top);
    return static_cast<std::uint32_t>(sums[0] / count << 16 | sums[1] / count << 8 | sums[2] / count);
}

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

    // Overhead, the deep blue shows between white clouds.
    PlaceCamera(kLowEye, kUp);
    const std::vector<std::uint32_t> up = Draw();
    EXPECT_GT(Share(up, DeepBlue), 0.1);
    EXPECT_GT(Share(up, CloudWhite), 0.05);

    // Without a background only the clouds are drawn over the cleared frame.
    EXPECT_FALSE(TheEnvironment.sky->SetBackgroundTexture("missing.bmp"));
    const std::vector<std::uint32_t> bare = Draw();
    EXPECT_LT(Share(bare, DeepBlue), 0.001);
    EXPECT_GT(Share(bare, [&](std::uint32_t c) { return Near(c, fog, 2); }), 0.1);
    EXPECT_GT(Share(bare, CloudWhite), 0.05);
}

// The background's picture lies on its dome as the sky shades: looking up at 60 degrees without the clouds and the
// haze, over the part of the dome that is opaque (from some 20 degrees up), the sky is darker and bluer at the top of
// the view, about the dome's top, than at its foot.
TEST_F(SkyGlTest, TheSkyDeepensTowardTheTopOfTheDome) {
    ASSERT_TRUE(LoadEnvironment("models\\world\\Hill 108.wld"));
    EXPECT_FALSE(TheEnvironment.sky->SetCloudTexture("missing.bmp"));
    EXPECT_FALSE(TheEnvironment.sky->SetHorizonTexture("missing.bmp"));
    PlaceCamera(kLowEye, {0.0f, 1.73f, 1.0f});
    const std::vector<std::uint32_t> view = Draw();
    const std::uint32_t top = Mean(view, 0, 40);
    const std::uint32_t foot = Mean(view, 728, 768);
    const auto brightness = [](std::uint32_t c) { return Red(c) + Green(c) + Blue(c); };
    EXPECT_LT(brightness(top) + 60, brightness(foot)) << std::hex << top << " " << foot;
    EXPECT_GT(Blue(top) - Red(top), Blue(foot) - Red(foot) + 20) << std::hex << top << " " << foot;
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
    EXPECT_GT(Share(up, [](std::uint32_t c) { return Near(c, datakit::kSkyCloudColour, 10); }), 0.99)
        << "no gaps between the clouds";
}

} // namespace
} // namespace worldtest
