/*
 * Checks the functions that answer a question about one cell of a battle_grid, and the one that
 * sorts a heading into octants. GridFixture builds the grid from rows of characters: the row is x
 * and the place in the row is z. Cells off the map have fixed answers, false from the predicates
 * and -2 from the cell_kind functions.
 */
#include "combat/CellTests.h"

#include "combat/CellWord.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace combat::test {
namespace {

TEST(CellTests, OctantBoundsAreInclusiveAndSectorZeroTakesBothEnds) {
    struct Case {
        float heading;
        std::int32_t octant;
    };
    // Sectors are pi/4 wide and centred on multiples of pi/4, so 0.39269903, about pi/8, still
    // counts as octant 0 and 0.3927 as octant 1. Near 15 pi/8 the bound 5.8904862 goes to octant
    // 0, not 7.
    const Case cases[] = {
        {0.0f, 0},       {0.39269903f, 0}, {0.3927f, 1},    {1.1780972f, 1},
        {1.1781f, 2},    {1.9634954f, 2},  {2.7488937f, 3}, {std::numbers::pi_v<float>, 4},
        {3.5342917f, 4}, {4.31969f, 5},    {5.105088f, 6},  {5.1051f, 7},
        {5.8904f, 7},    {5.8904862f, 0},  {6.2831f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heading_to_octant(c.heading), c.octant) << c.heading;
    }
}

TEST(CellTests, EachTestReadsItsElementAndCellsOffTheMapPassNone) {
    GridFixture f({
        "O.Hs",
        "Mcrt",
        "#...",
        "....",
    });
    const battle_grid& g = f.grid;
    EXPECT_TRUE(cell_is_type_11(g, f.Index(0, 0)));
    EXPECT_FALSE(cell_is_type_11(g, f.Index(0, 1)));
    // A tall hall lets no vehicle in; a low shed does.
    EXPECT_FALSE(cell_passable_for_vehicles(g, f.Index(0, 2)));
    EXPECT_TRUE(cell_passable_for_vehicles(g, f.Index(0, 3)));
    EXPECT_TRUE(cell_is_mined(g, f.Index(1, 0)));
    EXPECT_TRUE(cell_is_crater(g, f.Index(1, 1)));
    EXPECT_TRUE(cell_is_crater(g, f.Index(1, 2)));
    EXPECT_FALSE(cell_is_crater(g, f.Index(1, 3)));
    // The answer depends on the direction: leaving the 't' cell for open ground gives 2, entering
    // it gives 1.
    EXPECT_EQ(crouch_ground_change(g, f.Index(1, 3), f.Index(2, 3)), 2);
    EXPECT_EQ(crouch_ground_change(g, f.Index(2, 3), f.Index(1, 3)), 1);
    EXPECT_EQ(crouch_ground_change(g, f.Index(2, 3), f.Index(3, 3)), 0);
    EXPECT_EQ(crouch_ground_change(g, f.Index(1, 3), f.Index(1, 3)), 0);
    // A 4 by 4 map has indices 0 to 15, so 16 is the first one past the end.
    for (const std::int32_t outside : {-1, 16, 400}) {
        EXPECT_FALSE(cell_is_type_11(g, outside));
        EXPECT_FALSE(cell_passable_for_vehicles(g, outside));
        EXPECT_FALSE(cell_is_mined(g, outside));
        EXPECT_FALSE(cell_in_low_cover_types(g, outside));
        EXPECT_FALSE(cell_in_high_cover_types(g, outside));
    }
}

TEST(CellTests, CellKindNamesTheBlockingElementThenAnyUnitMark) {
    GridFixture f({
        "#..",
        "...",
        "...",
    });
    f.grid.word(f.Index(1, 1)) |= cell_word::kOccupied;
    f.grid.word(f.Index(1, 2)) |= cell_word::kVehicleBody;
    struct Case {
        std::int32_t x, z;
        std::int32_t kind;
    };
    const Case cases[] = {{0, 0, kind::kWall}, {0, 1, -1}, {1, 1, -2}, {1, 2, -2}, {-1, 0, -2}, {3, 0, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(cell_kind(f.grid, c.x, c.z, 2), c.kind) << c.x << "," << c.z;
    }
    EXPECT_EQ(cell_kind_at_point(f.grid, f.Centre(0, 0), 1), kind::kWall);
    // With cells 2.5 wide, -0.5 is -0.2 of a cell. Truncated towards zero it would land in cell
    // (0, 0), the wall, and look like a point on the map.
    EXPECT_EQ(cell_kind_at_point(f.grid, {-0.5f, 0.0f, 1.0f}, 1), -2);
    EXPECT_EQ(cell_kind_at_point(f.grid, {1e30f, 0.0f, -std::numeric_limits<float>::infinity()}, 1), -2);
}

} // namespace
} // namespace combat::test
