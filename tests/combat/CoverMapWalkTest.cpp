#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/GridSightFan.h"
#include "combat/LineOfSight.h"
#include "tests/combat/GridFixture.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "world/cover/CoverMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat::test {
namespace {

// The cover map over the battle's own grids and walk, with no soldier in the battle.
class CoverMapWalkTest : public enginetest::StartedEngineTest {
protected:
    void Build(const std::vector<std::string>& map) {
        fixture_ = std::make_unique<GridFixture>(map);
        grids.cells.elements = &FixtureElements();
        grids.units = &units;
        std::string message;
        ASSERT_TRUE(grids.SetUp(fixture_->terrain, nullptr, message)) << message;
        ASSERT_EQ(coverGrid.Get(), static_cast<CoverGrid*>(&grids));
    }

    std::unique_ptr<GridFixture> fixture_;
    ListedUnits units;
    CombatGrids grids;
};

std::string Bytes(const CoverMap& map) {
    std::string bytes;
    for (const CoverRecord& record : map.Records()) {
        bytes.append(record.bytes.begin(), record.bytes.end());
    }
    return bytes;
}

// Walls along lines 6 and 10. Lines start in the middle of their cell: the cell before a wall sees it one cell
// away, and the last line of the map sees the wall next to it from on the grid.
TEST_F(CoverMapWalkTest, LinesStartInTheMiddleOfTheirCell) {
    std::vector<std::string> map = OpenMap(12);
    map[6] = map[10] = std::string(12, '#');
    Build(map);
    grids.cells.weather_sight_cost = 3;
    CoverMap cover;
    ASSERT_TRUE(cover.Allocate(grids, nullptr));
    cover.Build(1);
    EXPECT_EQ(grids.cells.weather_sight_cost, 3);
    struct Case {
        std::int32_t x, z, octant, share, distance;
    };
    // Octant 2 faces +x, octant 6 faces -x.
    for (const Case& c : {Case{5, 6, 2, 255, 1}, Case{11, 6, 6, 255, 1}, Case{3, 6, 6, 0, 0}, Case{8, 0, 1, 0, 0},
                          Case{7, 6, 6, 255, 1}}) {
        const CoverRecord& record = *cover.Record(c.x * 12 + c.z);
        EXPECT_EQ(record.Share(c.octant), c.share) << c.x << ", " << c.z << " octant " << c.octant;
        EXPECT_EQ(record.Distance(c.octant), c.distance) << c.x << ", " << c.z << " octant " << c.octant;
    }
}

TEST_F(CoverMapWalkTest, OneThreadAndSeveralBuildTheSameBytes) {
    std::vector<std::string> map = OpenMap(24);
    map[4] = "....hhhh....####....hh..";
    map[9] = "..##......hhhhhh........";
    map[15] = "######..........hhhh....";
    map[20][7] = 'O';
    Build(map);
    CoverMap one;
    CoverMap several;
    ASSERT_TRUE(one.Allocate(grids, nullptr));
    ASSERT_TRUE(several.Allocate(grids, nullptr));
    one.Build(1);
    several.Build(5);
    EXPECT_EQ(Bytes(several), Bytes(one));
    EXPECT_EQ(several.Digest(), one.Digest());
    EXPECT_NE(Bytes(one), std::string(Bytes(one).size(), '\0'));
}

// The fan walks the lines line_clearance walks, to the same stops, over rough ground with walls, hedges, a hall whose
// sight costs are negative, weather heavy enough to stop long lines, and ends off the grid.
TEST(GridSightFanTest, StopsEachLineWhereLineClearanceDoes) {
    const std::vector<std::string> map = {
        "......................", "....hhhh....####......", "..........h...........", "..##......hhhhhh......",
        "......................", "....HHH.........o.....", "..............c.......", "######..........hhhh..",
        "......................", ".......O..............", "..........HHHH........", "...h..h..h..h.........",
        "......................", "..........ssss....tt..", "......................", "....####..........mm..",
        "......................", ".........hhhhh........", "......................", "..............#.......",
        "......................", "......................"};
    GridFixture fixture(map);
    battle_grid& grid = fixture.grid;
    const auto n = static_cast<std::int32_t>(map.size());
    std::vector<engine::Vector3> points;
    for (std::int32_t x = 0; x < n; ++x) {
        for (std::int32_t z = 0; z < n; ++z) {
            // Ground in eighths rising and falling across the map, and eyes at a few heights above it.
            const std::uint32_t ground = 40 + static_cast<std::uint32_t>((x * 7 + z * 3) % 23 + (x > 11 ? 2 * x : 0));
            std::uint32_t& word = grid.cells[static_cast<std::size_t>(fixture.Index(x, z))];
            word = (word & 0xFFFFu) | ground << cell_word::kHeightShift;
            points.push_back(
                fixture.Centre(x, z, static_cast<float>(ground) / 8.0f + 0.5f * static_cast<float>(z % 4)));
        }
    }
    grid.cells_changed({0, n, 0, n});
    points.push_back({-3.0f, 9.0f, 20.0f});
    points.push_back({30.0f, 8.0f, 70.0f});
    for (const std::int32_t weather : {0, 10, 40}) {
        grid.weather_sight_cost = weather;
        const GridSightFan fan(grid, points);
        std::vector<float> distances(points.size());
        std::int32_t stopped = 0;
        for (std::size_t from = 0; from < points.size(); ++from) {
            fan.Walk(from, distances);
            for (std::size_t to = 0; to < points.size(); ++to) {
                float expected = SightFan::kClear;
                std::int32_t opacity = 0;
                if (!line_clearance(grid, points[from], points[to], expected, opacity)) {
                    ++stopped;
                }
                ASSERT_EQ(distances[to], expected) << "weather " << weather << ", " << from << " to " << to;
            }
        }
        EXPECT_GT(stopped, 0) << weather;
    }
}

} // namespace
} // namespace combat::test
