/*
 * Checks the two conversions from hundredths of a decibel: volumes to mixer gains of 0 to 128, and
 * pans to left and right levels of 0 to 255.
 */
#include "shell/audio/AudioLevels.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

// Positive volumes stay at 128, and results are rounded: -2000 is a tenth of full gain, 12.8, so
// 13.
TEST(AudioLevelsTest, VolumesInHundredthsOfADecibelBecomeMixerGains) {
    struct Case {
        std::int32_t volume;
        int mixer;
    };
    // Every 6.02 dB halves the gain; -9600 and below are silence.
    const Case cases[] = {{0, 128},   {500, 128}, {-602, 64},  {-1204, 32}, {-2000, 13},
                          {-6000, 0}, {-9600, 0}, {-99999, 0}, {-100, 114}};
    for (const Case& c : cases) {
        EXPECT_EQ(MixerVolume(c.volume), c.mixer) << c.volume;
    }
}

TEST(AudioLevelsTest, APanAttenuatesTheOtherSideOnly) {
    struct Case {
        std::int32_t pan;
        int left;
        int right;
    };
    // A pan of 500 takes 5 dB off the left: 255 * 0.562 = 143. -2147483647 is the lowest value
    // that can be negated without overflow.
    const Case cases[] = {{0, 255, 255},   {500, 143, 255},  {1000, 81, 255}, {-1000, 255, 81},      {-500, 255, 143},
                          {10000, 0, 255}, {-10000, 255, 0}, {20000, 0, 255}, {-2147483647, 255, 0}, {602, 128, 255}};
    for (const Case& c : cases) {
        const StereoLevels levels = PanLevels(c.pan);
        EXPECT_EQ(levels.left, c.left) << c.pan;
        EXPECT_EQ(levels.right, c.right) << c.pan;
    }
}

} // namespace
} // namespace shell
