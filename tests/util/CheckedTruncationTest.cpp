#include "util/CheckedTruncation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace QN_Util {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The float's whole part or none, and what saturation makes of it.
struct Case {
    float value;
    std::optional<std::int32_t> whole;
    std::int32_t saturated;
};

TEST(CheckedTruncationTest, FloatsIntoInt32KeepTheCastWhereItIsDefinedAndSaturateElsewhere) {
    const Case cases[] = {
        {0.0f, 0, 0},
        {-0.0f, 0, 0},
        {0.99f, 0, 0},
        {-0.99f, 0, 0},
        {149.5f, 149, 149},
        {-149.5f, -149, -149},
        // The largest float below 2^31, and 2^31 itself.
        {2147483520.0f, 2147483520, 2147483520},
        {2147483648.0f, std::nullopt, kMax},
        // -2^31 is the type's smallest value; the next float down lies beyond it.
        {-2147483648.0f, kMin, kMin},
        {-2147483904.0f, std::nullopt, kMin},
        {1e30f, std::nullopt, kMax},
        {-1e30f, std::nullopt, kMin},
        {std::numeric_limits<float>::max(), std::nullopt, kMax},
        {std::numeric_limits<float>::lowest(), std::nullopt, kMin},
        {kInf, std::nullopt, kMax},
        {-kInf, std::nullopt, kMin},
        {kNaN, std::nullopt, 0},
        {-kNaN, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(CheckedTruncation(c.value), c.whole);
        EXPECT_EQ(SaturatedTruncation(c.value), c.saturated);
        if (c.whole) {
            EXPECT_EQ(*c.whole, static_cast<std::int32_t>(c.value));
        }
    }
}

TEST(CheckedTruncationTest, EveryTypeEndsWhereItsWholeNumbersDo) {
    // Doubles hold the fractions beside both ends of int32.
    EXPECT_EQ(CheckedTruncation(-2147483648.9), kMin);
    EXPECT_EQ(CheckedTruncation(-2147483649.0), std::nullopt);
    EXPECT_EQ(CheckedTruncation(2147483647.9), kMax);
    EXPECT_EQ(CheckedTruncation(2147483648.0), std::nullopt);
    // Unsigned types take fractions above -1 as 0.
    EXPECT_EQ(CheckedTruncation<std::uint8_t>(255.9f), 255);
    EXPECT_EQ(CheckedTruncation<std::uint8_t>(256.0f), std::nullopt);
    EXPECT_EQ(CheckedTruncation<std::uint8_t>(-0.9f), 0);
    EXPECT_EQ(CheckedTruncation<std::uint8_t>(-1.0f), std::nullopt);
    EXPECT_EQ(SaturatedTruncation<std::uint16_t>(-5.0f), 0);
    EXPECT_EQ(SaturatedTruncation<std::uint16_t>(1e9f), 65535);
    EXPECT_EQ(CheckedTruncation<std::uint32_t>(4294967040.0f), 4294967040u);
    EXPECT_EQ(CheckedTruncation<std::uint32_t>(4294967296.0f), std::nullopt);
    // 2^63 as a float, and the float below it.
    EXPECT_EQ(CheckedTruncation<std::int64_t>(9223372036854775808.0f), std::nullopt);
    EXPECT_EQ(CheckedTruncation<std::int64_t>(9223371487098961920.0f), 9223371487098961920);
    EXPECT_EQ(CheckedTruncation<std::int64_t>(-9223372036854775808.0f), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(SaturatedTruncation<std::int64_t>(kInf), std::numeric_limits<std::int64_t>::max());
    static_assert(SaturatedTruncation(-1e30f) == kMin && CheckedTruncation(7.5f) == 7);
}

} // namespace
} // namespace QN_Util
