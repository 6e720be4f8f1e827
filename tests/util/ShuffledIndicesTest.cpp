/*
 * Checks that shuffled index tables depend only on the random seed and use a repeatable number of
 * draws. MakeShuffledIndices fills one shared table and returns a pointer to it, so results are
 * copied before the next call. SeedCRand restarts both the sequence and the draw count.
 */
#include "util/ShuffledIndices.h"

#include "platform/crt/CrtRandom.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace QN_Util {
namespace {

TEST(ShuffledIndicesTest, OneIndexTakesOneDraw) {
    SeedCRand(7);
    EXPECT_EQ(CRandDrawCount, 0);
    const std::int32_t* table = MakeShuffledIndices(1);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(CRandDrawCount, 1);
}

TEST(ShuffledIndicesTest, AFullTableIsAPermutationDrawnFromTheSeed) {
    SeedCRand(1944);
    const std::int32_t* table = MakeShuffledIndices(kMaxShuffledIndices);
    // Copied because the second shuffle below overwrites the same table.
    std::vector<std::int32_t> order(table, table + kMaxShuffledIndices);
    const std::int32_t draws = CRandDrawCount;
    EXPECT_GE(draws, kMaxShuffledIndices);
    std::vector<std::int32_t> sorted = order;
    // Sorted, the table must equal 0, 1, 2 and so on, which proves each index occurs exactly once.
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> expected(kMaxShuffledIndices);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);

    SeedCRand(1944);
    MakeShuffledIndices(kMaxShuffledIndices);
    EXPECT_EQ(std::vector<std::int32_t>(ShuffledIndices.begin(), ShuffledIndices.end()), order);
    EXPECT_EQ(CRandDrawCount, draws);
}

TEST(ShuffledIndicesTest, CountsOutsideTheTableChangeNothingAndDrawNothing) {
    SeedCRand(3);
    MakeShuffledIndices(3);
    const auto before = ShuffledIndices;
    const std::int32_t draws = CRandDrawCount;
    // Peeking at the next number advances the generator, so the seed and shuffle are repeated to
    // return to the same position.
    const int next = platform::crt::rand();
    SeedCRand(3);
    MakeShuffledIndices(3);
    for (int count : {0, -4, kMaxShuffledIndices + 1, 100000}) {
        EXPECT_EQ(MakeShuffledIndices(count), ShuffledIndices.data());
        EXPECT_EQ(ShuffledIndices, before);
        EXPECT_EQ(CRandDrawCount, draws);
    }
    // Getting the peeked number shows that the rejected counts took nothing from the generator.
    EXPECT_EQ(platform::crt::rand(), next);
}

} // namespace
} // namespace QN_Util
