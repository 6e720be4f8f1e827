/*
 * These tests cover the weather globe without a device: what its constructor sets, how the wind
 * tilts it and how the console controls it. Globes and console meet in the global
 * TheWeatherGlobeState, which a new globe resets and the console reads and writes directly. The
 * skirt is reached through TheSkirt, which is set only while a SkirtClass exists.
 */
#include "world/weather/WeatherGlobeClass.h"

#include "shell/console/ConsoleServices.h"
#include "world/weather/SkirtClass.h"
#include "world/weather/WeatherGlobeState.h"
#include "world/weather/WorldConsoleServices.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// 45 degrees in radians, the steepest pitch or roll in the tilt table below.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;

class WeatherGlobeTest : public testing::Test {
protected:
    // The state is global, so what one test leaves in it would otherwise reach the next.
    ~WeatherGlobeTest() override { TheWeatherGlobeState = WeatherGlobeState{}; }
};

// Without the model or any frame file: a rain or snow globe still counts as loaded, with nothing to draw.
TEST_F(WeatherGlobeTest, OnlyRainAndSnowBattlesBringAGlobeAndEveryGlobeResetsTheSharedState) {
    struct Case {
        std::int32_t battleWeather;
        std::int32_t weather;
        bool shown;
    };
    const Case cases[] = {{0, WeatherGlobeClass::None, false}, {1, WeatherGlobeClass::Rain, true},
                          {2, WeatherGlobeClass::None, false}, {3, WeatherGlobeClass::None, false},
                          {4, WeatherGlobeClass::None, false}, {5, WeatherGlobeClass::Snow, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battleWeather);
        // Stale values go in first, a scale of 3 among them, so the checks below see what the
        // constructor itself sets.
        TheWeatherGlobeState = {3.0f, 7, true, !c.shown, false};
        WeatherGlobeClass globe(c.battleWeather, 0.0f);
        EXPECT_EQ(globe.GetWeather(), c.weather);
        EXPECT_EQ(TheWeatherGlobeState.shown, c.shown);
        EXPECT_EQ(TheWeatherGlobeState.loaded, c.shown);
        EXPECT_EQ(TheWeatherGlobeState.scale, 1.0f);
        EXPECT_EQ(TheWeatherGlobeState.reserved, 0);
        EXPECT_TRUE(TheWeatherGlobeState.enabled);
        EXPECT_EQ(globe.FrameCount(), 0);
        EXPECT_EQ(globe.Mesh(), nullptr);
        EXPECT_EQ(globe.GetRenderKind(), 0);
    }
}

TEST_F(WeatherGlobeTest, TheWindHeadingTiltsTheGlobe) {
    struct Case {
        float heading;
        GlobeTilt tilt;
    };
    const Case cases[] = {{0.0f, {0.0f, 0.0f, -kQuarterTurn}},
                          {90.0f, {std::numbers::pi_v<float> / 2.0f, kQuarterTurn, 0.0f}},
                          {180.0f, {std::numbers::pi_v<float>, 0.0f, kQuarterTurn}},
                          {-90.0f, {-std::numbers::pi_v<float> / 2.0f, -kQuarterTurn, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The expected values fit a yaw of the heading in radians, a pitch of 45 degrees times its
        // sine and a roll of -45 degrees times its cosine: 90 gives pitch 45 and roll 0, 180 gives
        // pitch 0 and roll +45.
        const GlobeTilt tilt = GlobeTiltForWind(c.heading);
        // Pi is rounded in a float, so an angle expected as 0 may come out a hair off.
        EXPECT_NEAR(tilt.yaw, c.tilt.yaw, 1e-6f);
        EXPECT_NEAR(tilt.pitch, c.tilt.pitch, 1e-6f);
        EXPECT_NEAR(tilt.roll, c.tilt.roll, 1e-6f);
    }
}

TEST_F(WeatherGlobeTest, TheConsoleSwitchesTheSharedGlobeAndOnlyAnExistingSkirt) {
    InstallWorldConsoleServices();
    shell::ConsoleWorldServices& console = shell::ConsoleWorld();
    console.SetGlobeDrawn(true);
    console.SetGlobeScale(2.5f);
    EXPECT_TRUE(TheWeatherGlobeState.shown);
    EXPECT_EQ(TheWeatherGlobeState.scale, 2.5f);
    // Changed without the console, to show that it reads the shared state and keeps no copy of its
    // own.
    TheWeatherGlobeState.shown = false;
    EXPECT_FALSE(console.GlobeDrawn());
    EXPECT_EQ(console.GlobeScale(), 2.5f);

    console.EnableSkirt();
    EXPECT_FALSE(console.SkirtIsEnabled()) << "no skirt to switch";
    {
        // The skirt enters itself in TheSkirt when built and leaves it when destroyed. It starts
        // enabled, so it is disabled first to give EnableSkirt something to change.
        SkirtClass skirt;
        EXPECT_EQ(TheSkirt, &skirt);
        EXPECT_TRUE(console.SkirtIsEnabled());
        console.DisableSkirt();
        EXPECT_FALSE(skirt.IsEnabled());
        console.EnableSkirt();
        EXPECT_TRUE(skirt.IsEnabled());
    }
    EXPECT_EQ(TheSkirt, nullptr);
    EXPECT_FALSE(console.SkirtIsEnabled());
    // Undoes the install at the top of this test and leaves the console's slot empty.
    RemoveWorldConsoleServices();
    EXPECT_EQ(shell::consoleWorldServices.Get(), nullptr);
}

} // namespace
