#include "combat/LineOfSight.h"
#include "combat/CellWord.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace combat::test {
namespace {

// Eyes 1.75 units above the 5-unit ground of the fixtures: 54 eighths, clearance 14 over open ground.
constexpr float kEye = 6.75f;

struct SightCase {
    const char* name;
    std::string line; // the cells x = 2, z = 0..11; the walk runs from z = 1 to z = 10
    std::int32_t weather;
    std::int32_t smokeAt; // a cell given three smoke, or -1
    bool clear;
    std::int32_t opacity; // when clear
    float blockDistance;  // when blocked
};

TEST(LineOfSight, WalksTheCellsBetweenTheEnds) {
    const SightCase cases[] = {
        {"open ground", "............", 0, -1, true, 0, 0},
        {"weather on every visited cell", "............", 3, -1, true, 27, 0},
        {"a wall blocks", ".....#......", 0, -1, false, 0, 4.0f},
        {"the first cell is never an obstacle", ".#..........", 2, -1, true, 18, 0},
        {"a wall on the target cell does not block", "..........#.", 0, -1, true, 0, 0},
        // Clearance 14 against a 16-eighth hedge: the 13-16 band (100); the opacity doubles before the cost.
        {"a hedge adds its band's cost", "....h.......", 0, -1, true, 100, 0},
        {"two hedges double the first", "....hh......", 0, -1, true, 300, 0},
        {"smoke counts 128 a level", "............", 0, 5, true, 384, 0},
        {"smoke before a hedge doubles", "....h.......", 0, 3, true, 868, 0},
        {"four hedges are opaque", "....hhhh....", 0, -1, false, 0, 6.0f},
        {"the first cell's smoke does not count", "............", 0, 1, true, 0, 0},
    };
    for (const SightCase& c : cases) {
        auto map = OpenMap(12);
        map[2] = c.line;
        GridFixture f(map);
        f.grid.weather_sight_cost = c.weather;
        if (c.smokeAt >= 0) {
            f.grid.word(f.Index(2, c.smokeAt)) |= 3 * cell_word::kSmokeStep;
        }
        const SightWalk walk = WalkSightLine(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), true);
        EXPECT_EQ(walk.clear, c.clear) << c.name;
        if (c.clear) {
            EXPECT_EQ(walk.opacity, c.opacity) << c.name;
        } else {
            EXPECT_FLOAT_EQ(walk.blockDistance, c.blockDistance) << c.name;
        }
    }
}

TEST(LineOfSight, GroundAtTheLineHeightBlocks) {
    GridFixture f(OpenMap(12));
    // Ground 5 units up is 40 eighths: a line exactly at 5.0 has clearance 0.
    EXPECT_FALSE(WalkSightLine(f.grid, f.Centre(2, 1, 5.0f), f.Centre(2, 10, 5.0f), true).clear);
    EXPECT_TRUE(WalkSightLine(f.grid, f.Centre(2, 1, 5.125f), f.Centre(2, 10, 5.125f), true).clear);
    // A rise in the middle of a diagonal line.
    f.grid.word(f.Index(6, 6)) = (f.grid.word(f.Index(6, 6)) & 0xFFFF) | (60u << 16);
    float distance = -1.0f;
    std::int32_t opacity = 7;
    EXPECT_FALSE(line_clearance(f.grid, f.Centre(1, 1, kEye), f.Centre(10, 10, kEye), distance, opacity));
    EXPECT_FLOAT_EQ(distance, std::sqrt(50.0f));
    EXPECT_EQ(opacity, 7) << "a blocked line leaves the stored opacity";
}

TEST(LineOfSight, EndsInOneCellAreClear) {
    GridFixture f(OpenMap(6));
    f.grid.weather_sight_cost = 50;
    const SightWalk walk = WalkSightLine(f.grid, {3.0f, 0.0f, 3.0f}, {4.9f, 40.0f, 4.0f}, true);
    EXPECT_TRUE(walk.clear);
    EXPECT_EQ(walk.opacity, 0);
}

TEST(LineOfSight, OnlyTheLockStepFormsStoreTheOpacity) {
    auto map = OpenMap(12);
    map[2][5] = 'h';
    GridFixture f(map);
    f.grid.word(f.Index(2, 3)) |= 2 * cell_word::kSmokeStep;
    std::int32_t stored = -1;
    ASSERT_TRUE(has_line_of_sight(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), stored));
    EXPECT_EQ(stored, 2 * 256 + 100);
    float distance = 0.0f;
    ASSERT_TRUE(line_clearance(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), distance, stored));
    EXPECT_EQ(stored, 100) << "no smoke in the clearance walk";

    stored = -1;
    map[2][6] = '#';
    GridFixture walled(map);
    EXPECT_FALSE(has_line_of_sight(walled.grid, walled.Centre(2, 1, kEye), walled.Centre(2, 10, kEye), stored));
    EXPECT_EQ(stored, -1);
}

TEST(LineOfSight, SlopesStepTheLineHeightInFixedPoint) {
    GridFixture f(OpenMap(12));
    // From 54 up to 94 eighths over 9 cells: a wall 24 eighths tall (to 64) five cells on sees the line at
    // 54 + 5 * 40 / 9 = 76.2 (clearance 36), so it passes above.
    f.grid.word(f.Index(2, 6)) = (f.grid.word(f.Index(2, 6)) & ~cell_word::kElementMask) | kind::kWall;
    EXPECT_TRUE(WalkSightLine(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye + 5.0f), true).clear);
    EXPECT_FALSE(WalkSightLine(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), true).clear);
}

} // namespace
} // namespace combat::test
