/*
 * Checks the generator's first values for fixed seeds and the range of its results. Draw continues
 * from state that outlives a call, so each test seeds first.
 */
#include "platform/crt/CrtRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::crt {
namespace {

std::vector<int> Draw(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(rand());
    }
    return values;
}

TEST(CrtRandomTest, GivesTheCLibrarySequences) {
    srand(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    srand(0);
    EXPECT_EQ(Draw(3), (std::vector<int>{38, 7719, 21238}));
    // Seeding again restarts the sequence, whatever was drawn before: 41 comes first once more.
    srand(1);
    EXPECT_EQ(Draw(1), std::vector<int>{41});
}

TEST(CrtRandomTest, StaysWithinRandMaxWhateverTheSeed) {
    srand(0xFFFFFFFFu);
    for (const int value : Draw(10000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandMax);
    }
}

} // namespace
} // namespace platform::crt
