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

// The battle's grids with the line-by-line fan of line_clearance walks: the plain walk the fan must match.
class PlainWalkGrid : public CoverGrid {
public:
    explicit PlainWalkGrid(CombatGrids& grids) : grids_(grids) {}

    std::int32_t LineLength() const override { return grids_.LineLength(); }
    std::int32_t LineCount() const override { return grids_.LineCount(); }
    engine::Vector3 Origin() const override { return grids_.Origin(); }
    float FlatGround() const override { return grids_.FlatGround(); }
    std::int32_t SightCost() const override { return grids_.SightCost(); }
    void SetSightCost(std::int32_t cost) override { grids_.SetSightCost(cost); }
    bool LineClearance(const engine::Vector3& from, const engine::Vector3& to, float& distance) const override {
        return grids_.LineClearance(from, to, distance);
    }
    std::int32_t HeadingSector(float heading) const override { return grids_.HeadingSector(heading); }
    std::int32_t ElementValue(std::int32_t cell, std::int32_t slot) const override {
        return grids_.ElementValue(cell, slot);
    }

private:
    CombatGrids& grids_;
};

// Rough ground under walls, hedges, a boulder and a hall whose sight costs are negative: some eyes stand below the
// ground of their own cell, some lines pass long runs above everything. Every thread count builds the bytes of the
// plain line-by-line walk.
TEST_F(CoverMapWalkTest, EveryThreadCountBuildsThePlainWalksBytes) {
    std::vector<std::string> map = OpenMap(24);
    map[4] = "....hhhh....####....hh..";
    map[9] = "..##......hhhhhh........";
    map[12] = "......HHHH..............";
    map[15] = "######..........hhhh....";
    map[20][7] = 'O';
    Build(map);
    for (std::int32_t x = 0; x < 24; ++x) {
        for (std::int32_t z = 0; z < 24; ++z) {
            // The eyes stand 52 eighths up; the ground, in eighths, rises to a ridge across lines 17 to 19.
            const auto ground = static_cast<std::uint32_t>(24 + (x * 7 + z * 3) % 23 + (x >= 17 && x <= 19 ? 30 : 0));
            std::uint32_t& word = grids.cells.cells[static_cast<std::size_t>(grids.cells.index_of(x, z))];
            word = (word & 0xFFFFu) | ground << cell_word::kHeightShift;
        }
    }
    grids.cells.cells_changed({0, 24, 0, 24});
    PlainWalkGrid plain(grids);
    CoverMap expected;
    ASSERT_TRUE(expected.Allocate(plain, nullptr));
    expected.Build(1);
    ASSERT_NE(Bytes(expected), std::string(Bytes(expected).size(), '\0'));
    for (const unsigned threads : {1u, 2u, 5u, 24u}) {
        CoverMap built;
        ASSERT_TRUE(built.Allocate(grids, nullptr));
        built.Build(threads);
        EXPECT_EQ(Bytes(built), Bytes(expected)) << threads << " threads";
        EXPECT_EQ(built.Digest(), expected.Digest()) << threads << " threads";
    }
}

// The fan walks the lines line_clearance walks, to the same stops, over rough ground with walls, hedges, a hall whose
// sight costs are negative, weather heavy enough to stop long lines, and ends off the grid. Eyes stand at their
// cell's ground, a little above it, and high enough to pass long runs of cells before coming down behind a wall; one
// wall stands on the highest ground there is, between eyes at and above that height, and one eye below the zero.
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
            const float eye = x % 5 == 0 ? 6.0f + static_cast<float>(z % 3) : 0.5f * static_cast<float>(z % 4);
            points.push_back(fixture.Centre(x, z, static_cast<float>(ground) / 8.0f + eye));
        }
    }
    // The wall at (19, 14) on the highest ground, between an eye at that height and one just above it.
    grid.cells[static_cast<std::size_t>(fixture.Index(19, 14))] |= 0xFFFFu << cell_word::kHeightShift;
    points.push_back(fixture.Centre(19, 10, cell_word::kMaxHeight));
    points.push_back(fixture.Centre(19, 18, cell_word::kMaxHeight + 1.5f));
    grid.cells_changed({0, n, 0, n});
    // An eye below the grid's zero, whose lines from the highest eye rise more than any two grounds differ.
    points.push_back(fixture.Centre(4, 17, -7500.0f));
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
