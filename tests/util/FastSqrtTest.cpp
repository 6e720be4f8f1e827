#include "util/FastSqrt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace QN_Util {
namespace {

TEST(FastSqrtTest, TheTableHoldsTheRoundedRootsOfItsSteps) {
    EXPECT_EQ(FastSqrtTable[0], 0u);
    EXPECT_EQ(FastSqrtTable[1], 32704u);
    EXPECT_EQ(FastSqrtTable[128], 3474675u);
    EXPECT_EQ(FastSqrtTable[255], 8355808u);
    for (std::uint32_t k = 0; k < 128; ++k) {
        const float step = 1.0f + static_cast<float>(k) / 128.0f;
        EXPECT_EQ(FastSqrtTable[k], std::bit_cast<std::uint32_t>(std::sqrt(step)) & 0x7FFFFF) << k;
        EXPECT_EQ(FastSqrtTable[128 + k], std::bit_cast<std::uint32_t>(std::sqrt(2.0f * step)) & 0x7FFFFF) << k;
    }
}

TEST(FastSqrtTest, RootsAreExactOnTheTableStepsAndIgnoreFinerBits) {
    struct Case {
        float x;
        float root;
    };
    for (const Case c : {Case{4.0f, 2.0f},
                         {2.25f, 1.5f},
                         {100.0f, 10.0f},
                         {2.0f, 1.41421354f},
                         {0.5f, 0.707106769f},
                         {1.0078125f, std::sqrt(1.0078125f)},
                         {1.005f, 1.0f},
                         {-4.0f, -1.0f},
                         {0.0f, 0.0f},
                         {std::nanf(""), -1.0f}}) {
        EXPECT_EQ(FastSqrt(c.x), c.root) << c.x;
    }
    EXPECT_FALSE(std::signbit(FastSqrt(-0.0f)));
    EXPECT_EQ(FastSqrt(-0.0f), 0.0f);
}

TEST(FastSqrtTest, EveryRootIsWithinTheTablesPrecision) {
    for (float x = 1e-30f; x < 1e30f; x *= 1.013f) {
        const double root = std::sqrt(static_cast<double>(x));
        EXPECT_LT(std::fabs(FastSqrt(x) / root - 1.0), 1.0 / 256.0) << x;
    }
}

} // namespace
} // namespace QN_Util
