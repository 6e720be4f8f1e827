#include "engine/core/frame/Frame.h"
#include "gamedata/AIOptionsC.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Renderable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/GamePlugins.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/world/WeatherPictures.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/world/WeatherModels.h"
#include "util/RefPtr.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/lights/LightRecord.h"
#include "world/lights/LightSystemClass.h"
#include "world/weather/WeatherGlobeClass.h"
#include "world/weather/WeatherGlobeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using enginetest::CameraRig;
using enginetest::PixelAt;
using TS = platform::d3d::TextureStageState;

constexpr std::uint32_t kClear = 0x203040;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kSnow = 0xFFFFFF;
constexpr std::uint32_t kGround = 0x608040;
// The camera stands at the origin looking along +z, the viewer the globe surrounds with it.
constexpr std::int32_t kCentreX = 512;
constexpr std::int32_t kCentreY = 384;

std::string Solid(std::uint32_t colour) {
    return datakit::Bmp24File(datakit::Picture(8, 8, colour));
}

// The game's engine with its plugins and the environment on its device, in a folder holding the kit's globe model,
// three rain frames (red, green, blue) and one snow frame; the options' weather switch on.
class WeatherGlobeGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, AttachGamePlugins));
        engine::Clump* globe = modelkit::MakeWeatherGlobe();
        ASSERT_NE(globe, nullptr);
        folder_.WriteFile("models/world/weather_globe_rain_0.dff", modelkit::ClumpFile(globe));
        engine::ClumpDestroy(globe);
        const std::uint32_t rain[] = {kRed, kGreen, kBlue};
        for (std::size_t frame = 0; frame < 3; ++frame) {
            folder_.WriteFile("textures/weatherglobe/globe_rain_" + std::to_string(frame) + ".bmp", Solid(rain[frame]));
        }
        folder_.WriteFile("textures/weatherglobe/globe_snow_0.bmp", Solid(kSnow));
        EnvironmentInitParams params;
        params.camera = rig_.Camera();
        params.createSky = false;
        ASSERT_TRUE(InitEnvironmentSystem(params));
        // The globe is lit by the world's lights: under a full white ambient light its frames show their own colours.
        EnvironmentLights->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
        ViewerPosition = {0.0f, 0.0f, 0.0f};
    }
    void TearDown() override {
        ShutdownEnvironmentSystem();
        rig_.Stop();
        TheWeatherGlobeState = WeatherGlobeState{};
    }

    // One frame of the drawables after the world, begun with lighting off: the globe turns on the world's lights.
    // The world's models leave their culling and a dark material behind; the globe must not depend on either.
    std::vector<std::uint32_t> Draw() {
        EXPECT_TRUE(rig_.Begin(0xFF000000 | kClear));
        platform::d3d::Device& device = *TheEnvironment.device;
        device.SetRenderState(platform::d3d::RenderState::Lighting, 0);
        device.SetRenderState(platform::d3d::RenderState::CullMode, platform::d3d::Cull::Clockwise);
        platform::d3d::Material dark;
        dark.diffuse = dark.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
        device.SetMaterial(dark);
        shell::Renderable::RenderAfterWorld();
        EXPECT_TRUE(rig_.End());
        return rig_.Pixels();
    }
    std::uint32_t Centre() { return PixelAt(Draw(), kCentreX, kCentreY) & 0xFFFFFF; }

    // Open ground `distance` units ahead filling the view, drawn before the globe as the world is: its depth kept.
    std::uint32_t CentreBeyondGround(float distance) {
        EXPECT_TRUE(rig_.Begin(0xFF000000 | kClear));
        platform::d3d::Device& device = *TheEnvironment.device;
        namespace d3d = platform::d3d;
        device.SetRenderState(d3d::RenderState::Lighting, 0);
        device.SetRenderState(d3d::RenderState::ZEnable, 1);
        device.SetRenderState(d3d::RenderState::ZWriteEnable, 1);
        device.SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
        device.SetTexture(0, nullptr);
        device.SetTransform(d3d::TransformState::World, d3d::Matrix::Identity());
        struct Vertex {
            float x, y, z;
            std::uint32_t colour;
        };
        const std::uint32_t ground = 0xFF000000 | kGround;
        const Vertex quad[] = {{-100, -100, distance, ground}, {100, -100, distance, ground},
                               {100, 100, distance, ground},   {-100, -100, distance, ground},
                               {100, 100, distance, ground},   {-100, 100, distance, ground}};
        device.DrawPrimitive(d3d::PrimitiveType::TriangleList, d3d::Fvf::Xyz | d3d::Fvf::Diffuse, quad, 6, 0);
        shell::Renderable::RenderAfterWorld();
        EXPECT_TRUE(rig_.End());
        return PixelAt(rig_.Pixels(), kCentreX, kCentreY) & 0xFFFFFF;
    }

    CameraRig rig_;
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
};

TEST_F(WeatherGlobeGlTest, ARainGlobeShowsItsFramesInTurnOnePerRenderedFrame) {
    WeatherGlobeClass globe(WeatherGlobeClass::kBattleRain, 0.0f);
    ASSERT_NE(globe.Mesh(), nullptr);
    EXPECT_EQ(globe.FrameCount(), 3);
    EXPECT_TRUE(TheWeatherGlobeState.loaded);
    for (const std::uint32_t expected : {kRed, kGreen, kBlue, kRed, kGreen}) {
        EXPECT_EQ(Centre(), expected);
    }
    EnvironmentLights->SetAmbient(0.6f, 0.6f, 0.6f, 1.0f);
    EXPECT_EQ(Centre(), 0x000099u) << "the blue frame's turn, under a map's ambient light of 0.6";
    EnvironmentLights->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    // The wind's heading turns the globe but it still surrounds the viewer.
    WeatherGlobeClass turned(WeatherGlobeClass::kBattleRain, 90.0f);
    EXPECT_NE(Centre(), kClear);
}

// The rain falls right before the viewer: ground two units ahead, as near as the camera comes to it, hides none of it.
TEST_F(WeatherGlobeGlTest, RainShowsBeforeGroundNearTheViewer) {
    const WeatherGlobeClass globe(WeatherGlobeClass::kBattleRain, 0.0f);
    EXPECT_EQ(CentreBeyondGround(2.0f), kRed);
    EXPECT_EQ(CentreBeyondGround(2.0f), kGreen);
    TheWeatherGlobeState.shown = false;
    EXPECT_EQ(CentreBeyondGround(2.0f), kGround) << "the ground itself, without the globe";
}

// The kit's rain under a sun from the south-west and a dim ambient light, as a map lights its battle: whichever way the
// wind tilts the globe, the rain looks alike through every one of its faces. Lit by each face's own normal, the faces
// turned from the sun showed a darker wedge that stayed put on the screen however the camera moved.
TEST_F(WeatherGlobeGlTest, TheKitsRainLooksAlikeThroughEveryFaceUnderTheSun) {
    for (const datakit::TextureFile& file : datakit::WeatherPictureFiles()) {
        folder_.WriteFile("textures/" + file.name, file.bytes);
    }
    EnvironmentLights->SetAmbient(0.4f, 0.4f, 0.4f, 1.0f);
    const std::int32_t sun = EnvironmentLights->AddLight();
    LightRecord& record = *EnvironmentLights->GetRecord(sun);
    record.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    record.direction = {0.5f, -0.6f, 0.6f};
    record.BuildDeviceLight();
    EnvironmentLights->SetInWorld(sun, true);
    constexpr double kClearBrightness = (kClear >> 16 & 0xFF) + (kClear >> 8 & 0xFF) + (kClear & 0xFF);
    // The mean brightness (the sum of the three channels) of each of four by four regions of the screen.
    constexpr int kRegions = 4;
    const auto regionMeans = [](const std::vector<std::uint32_t>& pixels) {
        std::vector<double> means;
        for (int row = 0; row < kRegions; ++row) {
            for (int column = 0; column < kRegions; ++column) {
                double sum = 0.0;
                int count = 0;
                for (int y = row * 768 / kRegions; y < (row + 1) * 768 / kRegions; ++y) {
                    for (int x = column * 1024 / kRegions; x < (column + 1) * 1024 / kRegions; ++x) {
                        const std::uint32_t colour = PixelAt(pixels, x, y);
                        sum += static_cast<double>((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF));
                        ++count;
                    }
                }
                means.push_back(sum / count);
            }
        }
        return means;
    };
    for (const float wind : {0.0f, 90.0f, 225.0f}) {
        SCOPED_TRACE(wind);
        WeatherGlobeClass globe(WeatherGlobeClass::kBattleRain, wind);
        ASSERT_GT(globe.FrameCount(), 1);
        const std::vector<double> means = regionMeans(Draw());
        const auto [darkest, lightest] = std::minmax_element(means.begin(), means.end());
        EXPECT_GT(*darkest, kClearBrightness + 10.0) << "the rain's veil over the whole screen";
        EXPECT_LT(*lightest - *darkest, 12.0) << "darkest " << *darkest << ", lightest " << *lightest;
    }
}

TEST_F(WeatherGlobeGlTest, ASnowGlobeReadsTheSnowFramesOnTheRainModel) {
    WeatherGlobeClass globe(WeatherGlobeClass::kBattleSnow, 0.0f);
    EXPECT_EQ(globe.GetWeather(), WeatherGlobeClass::Snow);
    EXPECT_EQ(globe.FrameCount(), 1);
    ASSERT_NE(globe.Mesh(), nullptr);
    EXPECT_EQ(Centre(), kSnow);
}

TEST_F(WeatherGlobeGlTest, NothingIsDrawnWithoutRainOrSnowTheOptionsSwitchTheConsoleOrTheCamera) {
    for (const std::int32_t weather : {0, 2, 3, 4}) {
        WeatherGlobeClass globe(weather, 0.0f);
        EXPECT_EQ(globe.Mesh(), nullptr) << weather;
        EXPECT_EQ(Centre(), kClear) << weather;
    }
    WeatherGlobeClass globe(WeatherGlobeClass::kBattleRain, 0.0f);
    options_->showWeatherGlobe = false;
    EXPECT_EQ(Centre(), kClear) << "the options' switch off";
    options_->showWeatherGlobe = true;
    TheWeatherGlobeState.shown = false;
    EXPECT_EQ(Centre(), kClear) << "hidden from the console";
    TheWeatherGlobeState.shown = true;
    TheWeatherGlobeState.enabled = false;
    EXPECT_EQ(Centre(), kClear) << "under a roof";
    EXPECT_EQ(globe.CurrentFrame(), 0) << "a frame not drawn is not used up";
    TheWeatherGlobeState.enabled = true;
    EXPECT_EQ(Centre(), kRed);
}

TEST_F(WeatherGlobeGlTest, AScaledGlobePutsBackTheStatesItChanges) {
    WeatherGlobeClass globe(WeatherGlobeClass::kBattleRain, 0.0f);
    platform::d3d::Device& device = *TheEnvironment.device;
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        TheWeatherGlobeState.scale = scale;
        EXPECT_TRUE(rig_.Begin(0xFF000000 | kClear));
        device.SetTextureStageState(0, TS::MinFilter, platform::d3d::MinFilter::Linear);
        device.SetTextureStageState(0, TS::MagFilter, platform::d3d::MagFilter::Linear);
        device.SetTextureStageState(0, TS::AlphaArg1, platform::d3d::TextureArg::Texture);
        device.SetTextureStageState(0, TS::AlphaArg2, platform::d3d::TextureArg::Diffuse);
        device.SetTextureStageState(0, TS::AlphaOp, platform::d3d::TextureOp::SelectArg1);
        device.SetRenderState(platform::d3d::RenderState::AlphaBlendEnable, 0);
        globe.Render();
        const std::pair<std::uint32_t, std::uint32_t> expected[] = {
            {TS::MinFilter, platform::d3d::MinFilter::Linear},
            {TS::MagFilter, platform::d3d::MagFilter::Linear},
            {TS::AlphaArg1, platform::d3d::TextureArg::Texture},
            {TS::AlphaArg2, platform::d3d::TextureArg::Diffuse},
            {TS::AlphaOp, platform::d3d::TextureOp::SelectArg1}};
        for (const auto& [state, value] : expected) {
            std::uint32_t now = 0;
            device.GetTextureStageState(0, state, now);
            EXPECT_EQ(now, value) << "stage state " << state;
        }
        std::uint32_t blending = 1;
        device.GetRenderState(platform::d3d::RenderState::AlphaBlendEnable, blending);
        EXPECT_EQ(blending, 0u);
        EXPECT_TRUE(rig_.End());
    }
}

TEST_F(WeatherGlobeGlTest, ASequenceStopsAtTwentyFrames) {
    for (std::int32_t frame = 3; frame < 25; ++frame) {
        folder_.WriteFile("textures/weatherglobe/globe_rain_" + std::to_string(frame) + ".bmp", Solid(kRed));
    }
    const WeatherGlobeClass globe(WeatherGlobeClass::kBattleRain, 0.0f);
    EXPECT_EQ(globe.FrameCount(), 20);
}

} // namespace
} // namespace worldtest
