/*
 * Runs LineOfFireWalk over small text maps and checks whether the line is clear and which four
 * distances it reports. Obstruction builds up cell by cell from weather and obstacles. The first
 * three distances tell where the sum reached a, b and c; the fourth tells where the line was
 * blocked, be it by a wall, by the ground or by the sum reaching d. Distances are in cells from
 * the start, and 0 also stands for a threshold that was not reached.
 */
#include "combat/LineOfFireWalk.h"
#include "combat/CellWord.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace combat::test {
namespace {

// Posture 0 puts the eye 1 unit over the 5-unit ground: 48 eighths, 8 above the ground, where the rubble 'o'
// (8 eighths tall) obstructs 10.
constexpr std::array<float, 4> kEyes{1.0f, 1.25f, 1.5f, 1.75f};
// Points are given at ground height and the walk adds the posture's eye height. Posture 3 makes 5
// + 1.75 units, 54 eighths, which is 14 above the ground and so passes over the 8-eighth rubble.
constexpr float kGround = 5.0f;

struct Cell {
    std::int32_t x, z;
};

// The thresholds a, b, c and d go in; clear, d1, d2, d3 and dblock are what must come out. One
// posture serves both ends of the line.
struct FireCase {
    const char* name;
    std::string line; // the cells x = 2, z = 0..11
    Cell from, to;
    float fromY;
    std::int32_t posture;
    std::int32_t weather;
    std::uint32_t a, b, c;
    std::int32_t d;
    bool clear;
    float d1, d2, d3, dblock;
    Cell raised{-1, -1}; // a cell whose ground is put 1 unit up (48 eighths), when x >= 0
};

TEST(LineOfFireWalk, SumsObstructionAlongTheLine) {
    // Larger than any sum these cases build up, so the distance that belongs to it stays 0.
    constexpr std::uint32_t kNever = 100000;
    // With weather 10 and d = 50, the start cell brings the sum to 10 at distance 0, the next cell
    // to 20 at distance 1, which reaches a, and the fifth to 50 at distance 4, where the line is
    // blocked. Ends in neighbouring cells still count the start cell's weather, while ends in one
    // cell count nothing.
    const FireCase cases[] = {
        {"same cell", "............", {2, 4}, {2, 4}, kGround, 0, 9, 1, 1, 1, 1, true, 0, 0, 0, 0},
        {"neighbours: the start cell's cost reaches a at distance 0",
         "............",
         {2, 4},
         {2, 5},
         kGround,
         0,
         5,
         5,
         kNever,
         kNever,
         INT32_MAX,
         true,
         0,
         0,
         0,
         0},
        {"two rubble cells: 10, then doubled and added, 30",
         ".oo.........",
         {2, 0},
         {2, 10},
         kGround,
         0,
         0,
         10,
         30,
         30,
         INT32_MAX,
         true,
         1,
         2,
         2,
         0},
        {"one cell passes three equal thresholds",
         "..o.........",
         {2, 0},
         {2, 10},
         kGround,
         0,
         0,
         10,
         10,
         10,
         INT32_MAX,
         true,
         2,
         2,
         2,
         0},
        {"the start cell's element does not count",
         "o...........",
         {2, 0},
         {2, 10},
         kGround,
         0,
         0,
         1,
         1,
         1,
         INT32_MAX,
         true,
         0,
         0,
         0,
         0},
        {"a wall blocks",
         ".....#......",
         {2, 1},
         {2, 10},
         kGround,
         0,
         0,
         kNever,
         kNever,
         kNever,
         INT32_MAX,
         false,
         0,
         0,
         0,
         4},
        {"the obstruction reaching d blocks",
         "............",
         {2, 1},
         {2, 10},
         kGround,
         0,
         10,
         20,
         kNever,
         kNever,
         50,
         false,
         1,
         0,
         0,
         4},
        {"a line over the rubble passes it",
         "..o.........",
         {2, 0},
         {2, 10},
         kGround,
         3,
         0,
         1,
         1,
         1,
         INT32_MAX,
         true,
         0,
         0,
         0,
         0},
        {"an eye below the start cell's ground is blocked there",
         "............",
         {2, 1},
         {2, 10},
         3.0f,
         0,
         0,
         kNever,
         kNever,
         kNever,
         INT32_MAX,
         false,
         0,
         0,
         0,
         0},
        {"a hill at the line's height blocks",
         "............",
         {2, 1},
         {2, 10},
         kGround,
         0,
         0,
         kNever,
         kNever,
         kNever,
         INT32_MAX,
         false,
         0,
         0,
         0,
         4,
         {2, 5}},
        // Along x the line is rounded up wherever the ground is not 0: the same hill lets it pass.
        {"along x the hill is cleared",
         "............",
         {1, 2},
         {10, 2},
         kGround,
         0,
         0,
         kNever,
         kNever,
         kNever,
         INT32_MAX,
         true,
         0,
         0,
         0,
         0,
         {5, 2}},
        {"postures past 3 take posture 3",
         "..o.........",
         {2, 0},
         {2, 10},
         kGround,
         9,
         0,
         1,
         1,
         1,
         INT32_MAX,
         true,
         0,
         0,
         0,
         0},
        {"negative postures take posture 0",
         "..o.........",
         {2, 0},
         {2, 10},
         kGround,
         -4,
         0,
         10,
         10,
         10,
         INT32_MAX,
         true,
         2,
         2,
         2,
         0},
    };
    for (const FireCase& c : cases) {
        auto map = OpenMap(12);
        map[2] = c.line;
        GridFixture f(map);
        f.grid.weather_sight_cost = c.weather;
        if (c.raised.x >= 0) {
            std::uint32_t& word = f.grid.word(f.Index(c.raised.x, c.raised.z));
            // The low 16 bits, which hold the element, are kept. The ground rises from 40 to 48
            // eighths, exactly the height of a level line at posture 0.
            word = (word & 0xFFFF) | (48u << cell_word::kHeightShift);
        }
        // No case expects -1, so a match shows that the walk writes all four outputs, even when it
        // is blocked or a threshold is not reached.
        float d1 = -1, d2 = -1, d3 = -1, dblock = -1;
        const bool clear =
            LineOfFireWalk(f.grid, kEyes, f.Centre(c.from.x, c.from.z, c.fromY), f.Centre(c.to.x, c.to.z, kGround),
                           c.posture, c.posture, d1, d2, d3, dblock, c.a, c.b, c.c, c.d);
        EXPECT_EQ(clear, c.clear) << c.name;
        EXPECT_FLOAT_EQ(d1, c.d1) << c.name;
        EXPECT_FLOAT_EQ(d2, c.d2) << c.name;
        EXPECT_FLOAT_EQ(d3, c.d3) << c.name;
        EXPECT_FLOAT_EQ(dblock, c.dblock) << c.name;
    }
}

TEST(LineOfFireWalk, PointsOffTheGridWalkFromItsEdge) {
    auto map = OpenMap(12);
    map[0] = ".....#......";
    GridFixture f(map);
    float d1 = 0, d2 = 0, d3 = 0, dblock = 0;
    // x far below the grid and z far beyond it: the walk runs along x = 0 from z = 0 to the last cell.
    EXPECT_FALSE(LineOfFireWalk(f.grid, kEyes, {-500.0f, kGround, -3.0f}, {-1.0f, kGround, 9000.0f}, 0, 0, d1, d2, d3,
                                dblock, 1000, 1000, 1000, INT32_MAX));
    // The distance counts from cell z = 0, where the walk begins, and not from the point given:
    // the wall stands at z = 5.
    EXPECT_FLOAT_EQ(dblock, 5.0f);
}

} // namespace
} // namespace combat::test
