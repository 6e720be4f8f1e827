#include "util/NumberSteps.h"

#include <gtest/gtest.h>

namespace QN_Util {
namespace {

struct StepCase {
    int value;
    int by50;
    int by25;
};

TEST(NumberStepsTest, ValuesRoundUpToTheirSteps) {
    const StepCase cases[] = {{-5, 0, 0},      {10, 0, 0},      {11, 0, 25},     {25, 0, 25},     {26, 50, 50},
                              {50, 50, 50},    {51, 100, 100},  {651, 700, 700}, {700, 700, 700}, {701, 750, 750},
                              {950, 950, 950}, {951, 990, 990}, {5000, 990, 990}};
    for (const StepCase& c : cases) {
        EXPECT_EQ(RoundUpToStep50(c.value), c.by50) << c.value;
        EXPECT_EQ(RoundUpToStep25(c.value), c.by25) << c.value;
    }
}

TEST(NumberStepsTest, WeaponTypesGiveTheirRanges) {
    const int ranges[] = {150, 300, 450, 600, 750, 900};
    for (int type = 0; type < 6; ++type) {
        EXPECT_EQ(TypeToRange(type), ranges[type]);
    }
    EXPECT_EQ(TypeToRange(-1), 999);
    EXPECT_EQ(TypeToRange(6), 999);
}

TEST(NumberStepsTest, UnmatchedTailCountsFromTheFirstDifference) {
    const auto* abcd = reinterpret_cast<const std::uint8_t*>("abcd");
    EXPECT_EQ(count_unmatched_tail(abcd, reinterpret_cast<const std::uint8_t*>("abxd"), 4), 2);
    EXPECT_EQ(count_unmatched_tail(abcd, abcd, 4), 0);
    EXPECT_EQ(count_unmatched_tail(abcd, reinterpret_cast<const std::uint8_t*>("xbcd"), 4), 4);
    EXPECT_TRUE(ReturnTrue());
    EXPECT_EQ(ReturnArgument(-7), -7);
}

} // namespace
} // namespace QN_Util
