/*
 * Tests the gamma ramps computed from a setting between 0 and 1, and that SetGamma changes nothing
 * while there is no gamma control.
 */
#include "world/settings/ScreenGamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::ddraw::GammaRamp;

// Up to 0.5 the top is 2x of 65535, above it the bottom is 2x - 1 of it, both with the fraction
// dropped: 0.999 gives 0.998 * 65535 = 65403.9, so 65403.
TEST(ScreenGammaTest, RampsRiseFromTheirLowToTheirHighValue) {
    struct Case {
        float x;
        std::uint16_t first;
        std::uint16_t last;
    };
    // The middle is the identity; below it the top falls, above it the bottom rises (0.999: the brightest).
    for (const Case c : {Case{0.5f, 0, 65535}, Case{0.25f, 0, 32767}, Case{0.75f, 32767, 65535},
                         Case{0.999f, 65403, 65535}, Case{0.0f, 0, 0}}) {
        const GammaRamp ramp = ScreenGamma::RampFor(c.x);
        EXPECT_EQ(ramp.red.front(), c.first) << c.x;
        EXPECT_EQ(ramp.red.back(), c.last) << c.x;
        EXPECT_EQ(ramp.green, ramp.red);
        EXPECT_EQ(ramp.blue, ramp.red);
    }
}

TEST(ScreenGammaTest, TheMiddleValueGivesEveryLevelAsItself) {
    const GammaRamp ramp = ScreenGamma::RampFor(0.5f);
    for (std::uint32_t i = 0; i < GammaRamp::kLevels; ++i) {
        EXPECT_EQ(ramp.red[i], i * 65535 / 255) << i;
    }
}

TEST(ScreenGammaTest, WithoutAGammaControlNothingChanges) {
    TheScreenGamma.current = 0.5f;
    const GammaRamp before = TheScreenGamma.ramp;
    // A valid value, the upper end, a negative one and NaN. A stored NaN would show up, since it
    // equals nothing.
    for (const float x : {0.2f, 1.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SetGamma(x);
        EXPECT_EQ(TheScreenGamma.current, 0.5f);
        EXPECT_EQ(TheScreenGamma.ramp, before);
    }
    EXPECT_FALSE(GammaControlAvailable());
}

} // namespace
