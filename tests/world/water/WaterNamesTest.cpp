/*
 * Checks how model file names map to water set numbers and how the texture names of a set's frames
 * are formed.
 */
#include "world/water/WaterAnimClass.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

TEST(WaterNames, OnlyTheExactNamesAreWater) {
    // Sets 0 and 1 have names of their own, so the numbered form counts only from 2 to 29, without
    // a leading zero and in this exact case.
    const std::pair<const char*, std::int32_t> names[] = {
        {"pegasus_water.DFF", 0},
        {"80_80water.DFF", 1},
        {"water_2.DFF", 2},
        {"water_29.DFF", 29},
        {"Water_2.DFF", -1},
        {"water_2.dff", -1},
        {"water_30.DFF", -1},
        {"water_0.DFF", -1},
        {"water_1.DFF", -1},
        {"water_02.DFF", -1},
        {"", -1},
        {nullptr, -1},
    };
    for (const auto& [name, set] : names) {
        // Streaming a null char pointer is undefined, hence the word in its place.
        EXPECT_EQ(WaterSetOfName(name), set) << (name != nullptr ? name : "null");
    }
}

TEST(WaterNames, FramesTakeTwoDigitsBelowTen) {
    EXPECT_EQ(WaterFrameName(0, 0), "water_0_00.bmp");
    EXPECT_EQ(WaterFrameName(2, 7), "water_2_07.bmp");
    EXPECT_EQ(WaterFrameName(29, 10), "water_29_10.bmp");
    EXPECT_EQ(WaterFrameName(1, 99), "water_1_99.bmp");
}

} // namespace
} // namespace worldtest
