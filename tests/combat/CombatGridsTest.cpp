#include "combat/CombatGrids.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

namespace combat::test {
namespace {

TEST(CombatGrids, StandInForTheGroundAndTheDigestWhileTheyExist) {
    auto map = OpenMap(16);
    map[2][3] = 'H';
    GridFixture f(map);
    f.terrain.GetCell(2, 3)->bytes[0] = kind::kHall;
    CombatGrids grids;
    grids.cells.elements = &FixtureElements();
    std::string message;
    ASSERT_TRUE(grids.SetUp(f.terrain, nullptr, message)) << message;
    EXPECT_EQ(&Ground(), static_cast<GroundCells*>(&grids));
    EXPECT_EQ(Ground().ElementTypeAt(6.0f, 8.0f), kind::kHall);
    EXPECT_EQ(Ground().ElementTypeAt(-0.1f, 8.0f), GroundCells::kOutside);
    EXPECT_EQ(grids.squares.square_count, 16);
    EXPECT_EQ(grids.blocks.block_count, 1);

    const std::uint64_t before = QN_Util::ComputeStateHash();
    grids.occupancy.SetOccupant(17, 3, Infantry(0, 17));
    const std::uint64_t occupied = QN_Util::ComputeStateHash();
    EXPECT_NE(before, occupied);
    grids.squares.square(2).current[1] = 5;
    EXPECT_NE(QN_Util::ComputeStateHash(), occupied);

    grids.TearDown();
    EXPECT_NE(&Ground(), static_cast<GroundCells*>(&grids));
    EXPECT_EQ(QN_Util::InstalledStateHashShares()[static_cast<std::size_t>(QN_Util::StateHashSlot::Combat)], nullptr);
}

TEST(CombatGrids, RefuseANonSquareMapAndLeaveNothing) {
    TerrainLogicGrid map;
    map.Allocate(16, 12, {0.0f, 0.0f, 0.0f});
    CombatGrids grids;
    std::string message;
    EXPECT_FALSE(grids.SetUp(map, nullptr, message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(grids.Exists());
    grids.DecayGrid();
    grids.MarkAllOccupancy();
    EXPECT_EQ(QN_Util::InstalledStateHashShares()[static_cast<std::size_t>(QN_Util::StateHashSlot::Combat)], nullptr);
}

} // namespace
} // namespace combat::test
