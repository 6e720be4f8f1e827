#include "battle/records/Soldier.h"
#include "combat/CellWord.h"
#include "combat/OccupancyGrid.h"
#include "tests/combat/MovementFixture.h"
#include "util/Installed.h"

#include <gtest/gtest.h>

namespace combat::test {
namespace {

// Deployment over the real grids, installed.
class SoldierDeployTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        UseMap(OpenMap(16));
    }

    bool Occupied(std::int32_t x, std::int32_t z) {
        return (Word(x, z) & cell_word::kOccupied) != 0 && grids.occupancy.Cell(Index(x, z)).occupant >= 0;
    }
};

TEST_F(SoldierDeployTest, ADeployedSoldierMovesHisOwnMarksAndLeavesOthersAlone) {
    battle::soldier& holder = Add(0, 0, 3, 3);
    battle::soldier& member = Add(0, 0, 12, 12);
    // As preparation leaves him: cell numbers that are not his place on the grid, one of them another's cell.
    grids.occupancy.UnmarkUnit(member.cell, member.identity.soldier_index, grid_unit_of(member));
    member.cell = Index(3, 3);
    member.previous_cell = -1000;
    member.target_cell = -1000;

    // On open ground the cover search takes a drawn cell near the point: he stands and is marked where it put him.
    member.deploy_at(Centre(8, 8), false);
    EXPECT_TRUE(Occupied(3, 3));
    EXPECT_EQ(grids.occupancy.Cell(Index(3, 3)).occupant, holder.identity.soldier_index);
    const std::int32_t first = member.cell;
    ASSERT_NE(first, Index(3, 3));
    EXPECT_EQ(member.target_cell, first);
    EXPECT_EQ(grids.occupancy.Cell(first).occupant, member.identity.soldier_index);
    EXPECT_NE(grids.occupancy.Cell(first).flags & OccupancyGrid::kInfantryMark, 0u);

    member.deploy_at(Centre(10, 4), false);
    ASSERT_NE(member.cell, first);
    EXPECT_NE(grids.occupancy.Cell(first).occupant, member.identity.soldier_index);
    EXPECT_EQ(grids.occupancy.Cell(first).flags & OccupancyGrid::kInfantryMark, 0u);
    EXPECT_EQ(grids.occupancy.Cell(member.cell).occupant, member.identity.soldier_index);
    EXPECT_NE(grids.occupancy.Cell(member.cell).flags & OccupancyGrid::kInfantryMark, 0u);
    EXPECT_EQ(member.deploy_position.x, member.position.x);
}

} // namespace
} // namespace combat::test
