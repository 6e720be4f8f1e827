/*
 * Checks two distance functions, one that ignores height and one that includes it, for truncation
 * and for results too large for an int.
 */
#include "battle/records/FlatDistance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kFarthest = std::numeric_limits<std::int32_t>::max();

TEST(FlatDistanceTest, WholeDistancesTruncateAndPointsBeyondAnIntAreAsFarAsItReaches) {
    const float inf = std::numeric_limits<float>::infinity();
    // In the second case the flat distance 3.9 becomes 3, and with a height of 4 the straight one
    // is about 5.59, which becomes 5. A huge height alone leaves the flat distance at 0.
    const struct {
        engine::Vector3 a;
        engine::Vector3 b;
        std::int32_t chebyshev;
        std::int32_t straight;
    } cases[] = {
        {{149.5f, 7.0f, 100.0f}, {100.0f, 0.0f, 100.0f}, 49, 49},
        {{0.0f, 0.0f, -3.9f}, {0.0f, 4.0f, 0.0f}, 3, 5},
        {{1e30f, 0.0f, -1e30f}, {50.0f, 0.0f, 50.0f}, kFarthest, kFarthest},
        {{-3e38f, 0.0f, 0.0f}, {3e38f, 0.0f, 0.0f}, kFarthest, kFarthest},
        {{0.0f, 0.0f, inf}, {0.0f, 0.0f, 0.0f}, kFarthest, kFarthest},
        {{0.0f, 1e30f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0, kFarthest},
        // 2^31 units apart along x: one past what an int holds.
        {{1073741824.0f, 0.0f, 0.0f}, {-1073741824.0f, 0.0f, 0.0f}, kFarthest, kFarthest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.x);
        EXPECT_EQ(battle::chebyshev_distance(c.a, c.b), c.chebyshev);
        // Swapping the points must not change the result.
        EXPECT_EQ(battle::chebyshev_distance(c.b, c.a), c.chebyshev);
        EXPECT_EQ(battle::whole_distance_3d(c.a, c.b), c.straight);
    }
}

} // namespace
