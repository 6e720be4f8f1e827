#include "battle/records/Scenario.h"
#include "battle/records/ShellSoldier.h"
#include "combat/CellWord.h"
#include "combat/GridPoints.h"
#include "combat/LineOfSight.h"
#include "combat/SoldierPlacement.h"
#include "tests/combat/MovementFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace combat::test {
namespace {

TEST_F(MovementTest, OrderPointsAreHeldInsideTheInstalledGrid) {
    const engine::Vector3 far{-500.0f, 3.0f, 900.0f};
    EXPECT_EQ(clamp_to_grid(far).x, far.x);
    EXPECT_TRUE(on_grid(far)) << "no grid: every point is on it";

    UseMap(OpenMap(8));
    const engine::Vector3 inside = Centre(3, 5);
    EXPECT_NEAR(clamp_to_grid(inside).x, inside.x, 1e-4f);
    EXPECT_NEAR(clamp_to_grid(inside).z, inside.z, 1e-4f);
    // Beyond an edge a point comes to rest on that edge (half a cell from the last centre), wherever beyond it was.
    const engine::Vector3 corner = clamp_to_grid(far);
    const engine::Vector3 further = clamp_to_grid({far.x * 3.0f, far.y, far.z * 3.0f});
    EXPECT_EQ(corner.x, further.x);
    EXPECT_EQ(corner.z, further.z);
    EXPECT_LE(std::abs(corner.x - Centre(0, 7).x), 1.25f);
    EXPECT_LE(std::abs(corner.z - Centre(0, 7).z), 1.25f);
    // On the grid are the points clamping keeps: from the origin up to, not including, the far edges.
    EXPECT_TRUE(on_grid(inside));
    EXPECT_TRUE(on_grid({Centre(0, 0).x - 1.25f, 1e30f, Centre(7, 7).z}));
    for (const engine::Vector3& off :
         {far, engine::Vector3{inside.x, 0.0f, Centre(7, 7).z + 1.25f}, engine::Vector3{1e30f, 0.0f, inside.z},
          engine::Vector3{inside.x, 0.0f, -3e38f}}) {
        EXPECT_FALSE(on_grid(off)) << off.x << ", " << off.z;
    }
}

TEST_F(MovementTest, TheShellsCasualtyClickFellsTheBattlesSoldier) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 3, 3);
    shell::CombatServices& services = grids;
    services.FallCasualty(*battle::shell_handle(&unit));
    EXPECT_EQ(unit.life_state, 4);
    EXPECT_EQ(unit.pending_actions[0].type, 26);
}

TEST_F(MovementTest, OccupancyIsRebuiltFromTheBattlesSoldiersInChainOrder) {
    UseMap(OpenMap(8));
    battle::soldier& first = Add(0, 0, 3, 3);
    battle::soldier& second = Add(0, 1, 5, 5);
    battle::soldier& third = Add(0, 1, 3, 3);
    battle::scenario battle;
    battle.soldier_list = &third;
    third.next_in_battle = &first;
    first.next_in_battle = &second;
    battle::scenario* const loaded = battle::scenario_instance;
    battle::scenario_instance = &battle;
    grids.MarkAllOccupancy();
    battle::scenario_instance = loaded;
    battle.soldier_list = nullptr;
    // The chain's first on the shared cell keeps it; the other is told he stands crowded.
    EXPECT_EQ(grids.occupancy.Cell(Index(3, 3)).occupant, third.identity.soldier_index);
    EXPECT_EQ(first.crowded, 1);
    EXPECT_EQ(third.crowded, 0);
    EXPECT_EQ(grids.occupancy.Cell(Index(5, 5)).occupant, second.identity.soldier_index);
}

TEST_F(MovementTest, PlacingOnTheGridsMovesHisOccupancyAndHisPlaceOnTheRoute) {
    UseMap(OpenMap(10));
    battle::soldier& unit = Add(0, 0, 2, 2);
    battle::soldier& other = Add(0, 0, 7, 7);
    movement.move_towards(unit, unit.position, Centre(6, 2));
    ASSERT_NE(unit.path, nullptr);
    place(unit, Centre(3, 2), 1.0f);
    EXPECT_EQ(unit.route_position, 1);
    EXPECT_EQ(unit.cell, Index(3, 2));
    EXPECT_EQ(unit.grid_x, 3);
    EXPECT_EQ(unit.previous_grid_x, 2);
    EXPECT_EQ(grids.occupancy.Cell(Index(3, 2)).occupant, unit.identity.soldier_index);
    EXPECT_EQ(grids.cells.word(Index(2, 2)) & cell_word::kOccupied, 0u);
    // A cell off his route leaves his place on it.
    place(unit, Centre(5, 5), 1.0f);
    EXPECT_EQ(unit.route_position, 1);
    // Whoever holds the cell a newcomer's record names as his last keeps his mark.
    battle::soldier& newcomer = Add(0, 1, 1, 1);
    newcomer.previous_cell = other.cell;
    place(newcomer, Centre(1, 8), 0.0f);
    EXPECT_EQ(grids.occupancy.Cell(other.cell).occupant, other.identity.soldier_index);
    EXPECT_NE(grids.cells.word(other.cell) & cell_word::kOccupied, 0u);
}

} // namespace
} // namespace combat::test
