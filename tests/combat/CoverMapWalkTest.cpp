#include "combat/CombatGrids.h"
#include "tests/combat/GridFixture.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "world/cover/CoverMap.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace combat::test
