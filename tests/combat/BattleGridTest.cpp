/*
 * Checks the battle grid, which packs each map cell into a 32-bit word holding its terrain
 * element, ground height, smoke count and flags for burning and for nearby obstacles. The cases
 * convert between world units and cells, build the words from a terrain map and an optional height
 * field, then query neighbours, footprints and vehicle blocks or change words through smoke, fire
 * and mines. Most start from a GridFixture made from a text map, where map[x][z] is the letter of
 * cell (x, z). The others call init_size and then build_cells themselves, in that order.
 */
#include "combat/CellWord.h"
#include "tests/combat/GridFixture.h"
#include "world/terrain/HeightField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace combat::test {
namespace {

using engine::Vector3;

// A cell is 2.5 units wide, so x gives (16 - 10) / 2.5 = 2.4 and y gives (4.5 - 2) / 2.5 = 1. Both
// calls rewrite the point in place, and the fraction .4 must survive the first for the second to
// get back to 16.
TEST(GridTransform, ConvertsBothWaysAndTruncatesCells) {
    grid_transform transform;
    transform.origin = {10.0f, 2.0f, -5.0f};
    Vector3 point{16.0f, 4.5f, -5.0f};
    transform.world_to_grid(point);
    EXPECT_FLOAT_EQ(point.x, 2.4f);
    EXPECT_FLOAT_EQ(point.y, 1.0f);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
    transform.grid_to_world(point);
    EXPECT_FLOAT_EQ(point.x, 16.0f);
    EXPECT_FLOAT_EQ(point.y, 4.5f);
}

// With 8 cells, a coordinate of 8 or more becomes exactly 7, while 7.9 is still inside the last
// cell and keeps its fraction. Height has its own limit, so 80 becomes 79.
TEST(BattleGrid, ClampsEachAxisIntoTheGrid) {
    GridFixture f(OpenMap(8));
    struct Case {
        Vector3 in, out;
    };
    for (const Case& c :
         {Case{{-1.0f, -3.0f, 2.0f}, {0.0f, 0.0f, 2.0f}}, Case{{8.0f, 80.0f, 7.9f}, {7.0f, 79.0f, 7.9f}},
          Case{{3.5f, 10.0f, 9.0f}, {3.5f, 10.0f, 7.0f}}}) {
        Vector3 p = c.in;
        f.grid.clamp_to_grid(p);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(p.z, c.out.z);
    }
}

TEST(BattleGrid, RefusesMapsItCannotIndex) {
    battle_grid grid;
    std::string message;
    // The return value is the number of cells, so 0 means refusal and 8 x 8 gives 64 further down.
    EXPECT_EQ(grid.init_size(8, 6, message), 0);
    EXPECT_NE(message.find("square map"), std::string::npos);

    // Ground below 0 would wrap to the highest heights and block every line of sight.
    TerrainLogicGrid map;
    map.Allocate(8, 8, {0.0f, 0.0f, 0.0f});
    HeightField below;
    ASSERT_TRUE(below.Assign(3, 3, std::vector<float>(9, -2.0f)));
    message.clear();
    // The grid refused above is used again here: a failed init_size does not stop a later valid
    // one.
    ASSERT_EQ(grid.init_size(8, 8, message), 64);
    EXPECT_FALSE(grid.build_cells(map, &below, message));
    EXPECT_NE(message.find("outside the heights"), std::string::npos);
    EXPECT_FALSE(grid.built());
}

TEST(BattleGrid, BuildsWordsFromTheMapAndMarksObstacleSurroundings) {
    auto map = OpenMap(12);
    map[0][0] = 'O'; // 7 x 7, clipped at the corner
    map[8][8] = 'o'; // 3 x 3
    GridFixture f(map);
    f.terrain.GetCell(5, 0)->bytes[0] = 0x80 | kind::kMud; // a burning byte is copied whole
    std::string message;
    // The fixture's terrain was changed after its construction, so the words have to be built
    // again to pick up the mud byte.
    ASSERT_TRUE(f.grid.build_cells(f.terrain, nullptr, message));

    // 2 cells of 2.5 units are 5 units, and heights are kept in eighths of a unit: 5 * 8 = 40.
    EXPECT_EQ(cell_word::Height(f.grid.word(f.Index(4, 4))), 40) << "no height field: 2 cells above the origin";
    EXPECT_EQ(f.grid.word(f.Index(5, 0)) & 0xFF, 0x80u | kind::kMud);
    std::set<std::int32_t> near;
    for (std::int32_t i = 0; i < f.grid.cell_count; ++i) {
        if ((f.grid.word(i) & cell_word::kNearObstacle) != 0) {
            near.insert(i);
        }
    }
    // The 7 x 7 mark reaches 3 cells each way from (0, 0), which leaves x and z from 0 to 3 on the
    // map. The 3 x 3 mark reaches 1 cell each way from (8, 8).
    std::set<std::int32_t> expected;
    for (std::int32_t x = 0; x <= 3; ++x) {
        for (std::int32_t z = 0; z <= 3; ++z) {
            expected.insert(f.Index(x, z));
        }
    }
    for (std::int32_t x = 7; x <= 9; ++x) {
        for (std::int32_t z = 7; z <= 9; ++z) {
            expected.insert(f.Index(x, z));
        }
    }
    EXPECT_EQ(near, expected);
    // The storage is two words longer than the map, so loops over cells must stop at cell_count,
    // not at cells.size().
    EXPECT_EQ(f.grid.cells.size(), static_cast<std::size_t>(f.grid.cell_count) + 2);
}

// 12.3 * 8 = 98.4, which is stored as 98.
TEST(BattleGrid, SamplesGroundHeightsInEighths) {
    TerrainLogicGrid map;
    map.Allocate(8, 8, {0.0f, 0.0f, 0.0f});
    HeightField heights;
    ASSERT_TRUE(heights.Assign(3, 3, std::vector<float>(9, 12.3f)));
    battle_grid grid;
    std::string message;
    grid.init_size(8, 8, message);
    ASSERT_TRUE(grid.build_cells(map, &heights, message)) << message;
    // The far corner samples beyond the field: the field's extended plane, never an unset value.
    for (const std::int32_t index : {0, 63}) {
        EXPECT_EQ(cell_word::Height(grid.word(index)), 98) << index;
    }
}

// Directions run from 0 (x - 1) through 2 (z + 1) and 4 (x + 1) to 6 (z - 1), with the diagonals
// on the odd numbers. A step off the map answers kNoCell, but a direction outside 0 to 7 answers
// the starting cell itself, so callers cannot take that result for a real step.
TEST(BattleGrid, NeighboursStayOnTheGridWithoutWrapping) {
    GridFixture f(OpenMap(5));
    struct Case {
        std::int32_t x, z, direction, expected;
    };
    const std::int32_t none = battle_grid::kNoCell;
    for (const Case& c : {Case{2, 2, 0, f.Index(1, 2)}, Case{2, 2, 1, f.Index(1, 3)}, Case{2, 2, 2, f.Index(2, 3)},
                          Case{2, 2, 3, f.Index(3, 3)}, Case{2, 2, 4, f.Index(3, 2)}, Case{2, 2, 5, f.Index(3, 1)},
                          Case{2, 2, 6, f.Index(2, 1)}, Case{2, 2, 7, f.Index(1, 1)}, Case{2, 4, 2, none},
                          Case{2, 0, 6, none}, Case{0, 0, 7, none}, Case{4, 4, 3, none}, Case{0, 3, 0, none},
                          Case{2, 2, 8, f.Index(2, 2)}, Case{2, 2, -1, f.Index(2, 2)}}) {
        EXPECT_EQ(f.grid.neighbour_cell(f.Index(c.x, c.z), c.direction), c.expected)
            << c.x << "," << c.z << " direction " << c.direction;
    }
}

TEST(BattleGrid, FootprintsKeepTheirSizeAtTheEdges) {
    GridFixture f(OpenMap(20));
    struct Case {
        std::int32_t x, z, size, mode, octant;
        std::int32_t firstX, firstZ, across, along;
    };
    // Mode 0 is a size x size square; mode 1 is size / 2 by size * 2, turned by the octant, so
    // size 4 covers 16 cells either way. A footprint that would cross an edge is shifted, not cut:
    // size 3 at (19, 19) would start at 18 and end at 20, so it starts at 17.
    for (const Case& c :
         {Case{10, 10, 3, 0, 0, 9, 9, 3, 3}, Case{0, 0, 3, 0, 0, 0, 0, 3, 3}, Case{19, 19, 3, 0, 0, 17, 17, 3, 3},
          Case{19, 19, 4, 0, 0, 16, 16, 4, 4}, Case{10, 10, 4, 1, 0, 9, 6, 2, 8}, Case{10, 0, 4, 1, 4, 9, 0, 2, 8},
          Case{19, 10, 4, 1, 2, 12, 9, 8, 2}}) {
        const std::span<const std::int32_t> cells =
            f.grid.footprint_cells(f.Centre(c.x, c.z), c.size, c.mode, c.octant);
        ASSERT_EQ(std::ssize(cells), c.across * c.along) << c.x << "," << c.z;
        // The order counts as well as the contents: x is the outer step and z the inner one.
        std::size_t i = 0;
        for (std::int32_t x = c.firstX; x < c.firstX + c.across; ++x) {
            for (std::int32_t z = c.firstZ; z < c.firstZ + c.along; ++z) {
                EXPECT_EQ(cells[i++], f.Index(x, z)) << c.x << "," << c.z << " at " << x << "," << z;
            }
        }
    }
}

TEST(BattleGrid, DiagonalFootprintsStayInsideTheGrid) {
    GridFixture f(OpenMap(12));
    for (const std::int32_t octant : {1, 3, 5, 7}) {
        for (const Vector3& at : {f.Centre(0, 0), f.Centre(11, 11), f.Centre(0, 11), f.Centre(6, 6)}) {
            const auto cells = f.grid.footprint_cells(at, 4, 1, octant);
            ASSERT_EQ(cells.size(), 16u);
            // A set drops repeats, so 16 entries left in it prove that shifting at a corner never
            // lists a cell twice.
            const std::set<std::int32_t> distinct(cells.begin(), cells.end());
            EXPECT_EQ(distinct.size(), 16u);
            for (std::size_t row = 0; row < 4; ++row) {
                // Along a row each entry steps one cell in x and one in z.
                for (std::size_t i = 1; i < 4; ++i) {
                    const std::int32_t a = cells[row * 4 + i - 1];
                    const std::int32_t b = cells[row * 4 + i];
                    // The quotient by 12 is one coordinate and the remainder the other, so an
                    // entry that wrapped round an edge would show as a remainder step of 11.
                    EXPECT_EQ(b / 12 - a / 12, 1);
                    EXPECT_EQ(std::abs(b % 12 - a % 12), 1);
                }
            }
            EXPECT_TRUE(std::ranges::all_of(cells, [](std::int32_t c) { return c >= 0 && c < 144; }));
        }
    }
    // A footprint too long to be shifted onto the map gives an empty span, so callers must be
    // ready for no cells at all.
    EXPECT_TRUE(f.grid.footprint_cells(f.Centre(6, 6), 7, 1, 1).empty()) << "13 cells along x do not fit";
}

// Far, infinite and NaN points (no order reaches the grid so, but a data file's number may) answer as the edge
// nearest them, or the origin's cell for NaN; a fire of any radius burns at most the whole map.
TEST(BattleGrid, PointsBeyondAnyMapAnswerAsTheEdgeNearestThem) {
    GridFixture f(OpenMap(12));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, z;
        std::int32_t cellX, cellZ;
    };
    // Converting an infinite, NaN or far too large float to an integer is undefined in C++, so
    // these points must be limited before they become cell numbers.
    for (const Case& c : {Case{1e30f, -1e30f, 11, 0}, Case{-3e38f, 3e38f, 0, 11}, Case{inf, -inf, 11, 0},
                          Case{-inf, 2e9f, 0, 11}, Case{nan, nan, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        const Vector3 far{c.x, 0.0f, c.z};
        const Vector3 edge = f.Centre(c.cellX, c.cellZ);
        EXPECT_EQ(f.grid.clamped_cell(far), f.Index(c.cellX, c.cellZ));
        for (const auto& [mode, octant] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{1, 3}}) {
            const auto atFar = f.grid.footprint_cells(far, 4, mode, octant);
            // A span owns nothing, so the first result is copied before the second call can change
            // what it views.
            const std::vector<std::int32_t> farCells(atFar.begin(), atFar.end());
            const auto atEdge = f.grid.footprint_cells(edge, 4, mode, octant);
            EXPECT_EQ(farCells, std::vector<std::int32_t>(atEdge.begin(), atEdge.end())) << mode << " " << octant;
        }
    }
    // The area is half open: the last line and row are never reached.
    const auto burning = [&f] {
        return std::ranges::count_if(f.grid.cells, [](std::uint32_t w) { return (w & cell_word::kBurning) != 0; });
    };
    for (const float radius : {1e30f, inf}) {
        f.grid.set_area_flag(f.Centre(6, 6), radius, true);
        // Around cell 6 the area runs from 0 up to but not including 11 on both axes, so 121 of
        // the 144 cells burn.
        EXPECT_EQ(burning(), 11 * 11);
        f.grid.set_area_flag(f.Centre(6, 6), radius, false);
    }
    f.grid.set_area_flag(f.Centre(6, 6), nan, true);
    EXPECT_EQ(burning(), 0);
    f.grid.mark_area(f.Centre(6, 6), std::numeric_limits<std::int32_t>::max());
    // Cell (0, 0) lies in both the outer and the inner area, and each adds one.
    EXPECT_EQ(cell_word::Smoke(f.grid.word(f.Index(0, 0))), 2u);
    f.grid.unmark_area(f.Centre(6, 6), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(cell_word::Smoke(f.grid.word(f.Index(0, 0))), 0u);
    // Unlike clamped_cell, the occupancy lookup does not pull a far point to the edge but reports
    // no cell.
    EXPECT_EQ(f.occupancy.CellOfPoint({1e30f, 0.0f, 3.0f}), battle_grid::kNoCell);
    EXPECT_EQ(f.occupancy.CellOfPoint({3.0f, 0.0f, -inf}), battle_grid::kNoCell);
}

TEST(BattleGrid, SmokeCountsStopAtThreeAndClearTogether) {
    GridFixture f(OpenMap(20));
    for (int cloud = 0; cloud < 5; ++cloud) {
        // 10 units give r = 10 * 10 / 25 = 4, so the area covers cells 6 to 13 and the inner one 9
        // and 10. Five clouds would bring (6, 6) to 5 and (10, 10) to 10, but both stop at 3.
        f.grid.mark_area(f.Centre(10, 10), 10); // r 4, inner r 1
    }
    EXPECT_EQ(cell_word::Smoke(f.grid.word(f.Index(10, 10))), 3u);
    EXPECT_EQ(cell_word::Smoke(f.grid.word(f.Index(6, 6))), 3u);
    EXPECT_EQ(cell_word::Smoke(f.grid.word(f.Index(14, 10))), 0u) << "the far side of the area is left out";
    EXPECT_EQ(cell_word::Smoke(f.grid.word(f.Index(5, 10))), 0u);

    GridFixture one(OpenMap(20));
    one.grid.mark_area(one.Centre(10, 10), 10);
    EXPECT_EQ(cell_word::Smoke(one.grid.word(one.Index(9, 9))), 2u) << "the inner area thickens twice";
    EXPECT_EQ(cell_word::Smoke(one.grid.word(one.Index(7, 7))), 1u);
    one.grid.mark_area(one.Centre(0, 0), 1); // r 1, r / 3 0: the centre cell again
    EXPECT_EQ(cell_word::Smoke(one.grid.word(one.Index(0, 0))), 2u);

    // The 4 passed here equals the r that mark_area got from 10. One call takes counts of 3 down
    // to 0, so overlapping clouds are not removed one at a time.
    f.grid.unmark_area(f.Centre(10, 10), 4);
    for (std::int32_t i = 0; i < f.grid.cell_count; ++i) {
        EXPECT_EQ(cell_word::Smoke(f.grid.word(i)), 0u) << i;
    }
}

TEST(BattleGrid, FireSetsAndClearsTheBurningBit) {
    GridFixture f(OpenMap(20));
    // With r = 2 the half-open area covers cells 8 to 11, so (12, 10) stays unlit.
    f.grid.set_area_flag(f.Centre(10, 10), 5.9f, true); // r = 5 * 10 / 25 = 2
    EXPECT_NE(f.grid.word(f.Index(8, 8)) & cell_word::kBurning, 0u);
    EXPECT_NE(f.grid.word(f.Index(11, 11)) & cell_word::kBurning, 0u);
    EXPECT_EQ(f.grid.word(f.Index(12, 10)) & cell_word::kBurning, 0u);
    f.grid.set_area_flag(f.Centre(10, 10), 5.9f, false);
    EXPECT_EQ(f.grid.word(f.Index(8, 8)) & cell_word::kBurning, 0u);
}

// Stands in for the game's mine effects and keeps each point it is given, so a test can check how
// often and where a mine went off.
class RecordedMineShots : public MineShots {
public:
    void StartMineShot(const Vector3& point) override { shots.push_back(point); }
    std::vector<Vector3> shots;
};

TEST(BattleGrid, AMineLeavesACraterEverywhereTheCellIsKept) {
    auto map = OpenMap(8);
    map[3][4] = 'M';
    GridFixture f(map);
    RecordedMineShots shots;
    f.grid.mineShots = &shots;
    f.grid.blast_cell_at(3, 4);
    ASSERT_EQ(shots.shots.size(), 1u);
    // The shot starts at the cell's low corner, 3 * 2.5 and 4 * 2.5, not at its centre (8.75,
    // 11.25).
    EXPECT_FLOAT_EQ(shots.shots[0].x, 7.5f);
    EXPECT_FLOAT_EQ(shots.shots[0].z, 10.0f);
    // The element is held in three places, the grid word, the terrain map and the occupancy grid,
    // and the blast has to change them together or they would disagree about the cell.
    EXPECT_EQ(cell_word::Element(f.grid.word(f.Index(3, 4))), kind::kCrater);
    EXPECT_EQ(f.terrain.GetCell(3, 4)->bytes[0], kind::kCrater);
    EXPECT_EQ(f.occupancy.Cell(f.Index(3, 4)).terrain, kind::kCrater);
    EXPECT_EQ(cell_word::Height(f.grid.word(f.Index(3, 4))), 40) << "the height stays";
}

TEST(BattleGrid, VehicleBlocksNeedEightEnterableNeighbours) {
    auto map = OpenMap(8);
    map[5][5] = 'o';
    GridFixture f(map);
    EXPECT_TRUE(f.grid.vehicle_block_passable(2, 2, 0));
    EXPECT_FALSE(f.grid.vehicle_block_passable(0, 3, 0)) << "a neighbour off the grid";
    EXPECT_FALSE(f.grid.vehicle_block_passable(4, 4, 1)) << "rubble next to it";
    // The neighbours of (5, 5) lie within the rubble's near-obstacle mark, yet the block passes:
    // that mark alone does not bar this class.
    EXPECT_TRUE(f.grid.vehicle_block_passable(5, 5, 1)) << "the centre is not tested";
    EXPECT_FALSE(f.grid.vehicle_block_passable(2, 2, 5)) << "no such class";
}

} // namespace
} // namespace combat::test
