/*
 * Keeps a soldier's position in step with the battle grids and restarts his walk along his
 * waypoints. Placing him puts the point on the ground and derives his cell; if the cell is new,
 * his occupancy mark, square and block follow. `previous_cell` links one placing to the next, so
 * it is written last.
 */
#include "combat/GridConduct.h"

#include "battle/Soldier.h"
#include "combat/BattleUnits.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/UnitActions.h"
#include "combat/UnitMovement.h"
#include "combat/UnitTurning.h"

namespace combat {

void GridConduct::place(battle::soldier& member, const engine::Vector3& point, float heading) {
    engine::Vector3 grounded = point;
    UnitMovement(grids_).ground_height_at(member, grounded);
    SoldierConduct::place(member, grounded, heading);
    // Without grids he still gets his position, but his cell fields keep their old values.
    if (!grids_.Exists()) {
        return;
    }
    const battle_grid& grid = grids_.cells;
    member.previous_grid_x = member.grid_x;
    member.cell = grid.clamped_cell(grounded);
    // Cells are numbered x * cols + z: with 100 columns, cell 1234 is x 12, z 34.
    member.grid_x = member.cell / grid.cols;
    member.grid_z = member.cell % grid.cols;
    member.cell_element = cell_word::Element(grid.word(member.cell));
    if (member.cell != member.previous_cell) {
        // Route progress moves at most one step per placing, and only if the new cell is exactly
        // the next on the route.
        const std::size_t next = static_cast<std::size_t>(member.route_position) + 1;
        if (member.path != nullptr && next < member.route.size() && member.route[next].x == member.grid_x &&
            member.route[next].z == member.grid_z) {
            ++member.route_position;
        }
        const GridUnit unit = grid_unit_of(member);
        const battle::SoldierIndex self = member.identity.soldier_index;
        OccupancyGrid& occupancy = grids_.occupancy;
        // Only his own mark goes: a first placing must not clear whoever holds the cell he never stood on.
        if (member.previous_cell >= 0 && member.previous_cell < grid.cell_count &&
            occupancy.Cell(member.previous_cell).occupant == self) {
            occupancy.UnmarkUnit(member.previous_cell, self, unit);
        }
        occupancy.SetOccupant(member.cell, self, unit);
        member.square = grids_.squares.square_of_cell(member.cell, grid.cols);
        member.block = grids_.blocks.block_of_cell(member.cell, grid.cols);
    }
    member.previous_cell = member.cell;
}

bool GridConduct::restart_orders(battle::soldier& member) {
    clear_path(member);
    if (member.next_waypoint < 0 || member.next_waypoint >= member.waypoint_count) {
        member.action = unit_action::kIdle;
        return true;
    }
    // The index moves on as the leg is taken: with three waypoints and index 2 this is the last
    // leg, and the next call idles.
    const battle::Waypoint& leg = member.waypoints[static_cast<std::size_t>(member.next_waypoint++)];
    member.action = unit_action::kMove;
    UnitMovement(grids_).move_towards(member, member.position, leg.point);
    return true;
}

std::int32_t GridConduct::turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) {
    // The qualifier is needed: a bare name would find this method and recurse.
    return combat::turn_towards(member, point, mode);
}

} // namespace combat
