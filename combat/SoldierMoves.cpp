/*
 * Lets callers move a soldier without holding the grids themselves: each call looks up the
 * installed grids and does nothing to him when there are none. The movement calls pass straight on
 * to a UnitMovement made for that one call, so no state is kept here between calls. The two
 * occupancy calls work on the grid directly and also need the grids to exist, not just to be
 * installed.
 */
#include "combat/SoldierMoves.h"

#include "battle/records/Soldier.h"
#include "combat/BattleUnits.h"
#include "combat/CombatGrids.h"
#include "combat/UnitMovement.h"

namespace combat {

void start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode, std::int32_t range,
                std::int32_t delay) {
    if (CombatGrids* grids = battleGrids.Get()) {
        UnitMovement(*grids).start_move(member, target, mode, range, delay);
    }
}

void move_towards(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& target) {
    if (CombatGrids* grids = battleGrids.Get()) {
        UnitMovement(*grids).move_towards(member, from, target);
    }
}

std::int32_t set_posture(battle::soldier& member, std::int32_t posture) {
    CombatGrids* grids = battleGrids.Get();
    // The missing grids are reported as a refusal, so a caller does not take the posture as
    // changed.
    return grids != nullptr ? UnitMovement(*grids).set_posture(member, posture) : UnitMovement::kRefused;
}

void ground_height_at(battle::soldier& member, engine::Vector3& point) {
    if (CombatGrids* grids = battleGrids.Get()) {
        UnitMovement(*grids).ground_height_at(member, point);
    }
}

void incapacitate(battle::soldier& member) {
    if (CombatGrids* grids = battleGrids.Get()) {
        UnitMovement(*grids).incapacitate(member);
    }
}

void fall_casualty(battle::soldier& member) {
    if (CombatGrids* grids = battleGrids.Get()) {
        UnitMovement(*grids).fall_casualty(member);
    }
}

void leave_occupancy(battle::soldier& member) {
    CombatGrids* grids = battleGrids.Get();
    if (grids == nullptr || !grids->Exists()) {
        return;
    }
    OccupancyGrid& occupancy = grids->occupancy;
    const GridUnit unit = grid_unit_of(member);
    occupancy.ClearMark(member.target_cell, unit);
    // The range test guards the lookup in the occupancy; the occupant test then keeps another
    // soldier's entry in place.
    if (member.cell >= 0 && member.cell < grids->cells.cell_count &&
        occupancy.Cell(member.cell).occupant == member.identity.soldier_index) {
        occupancy.UnmarkUnit(member.cell, member.identity.soldier_index, unit);
    }
}

void mark_move_target(battle::soldier& member) {
    CombatGrids* grids = battleGrids.Get();
    if (grids == nullptr || !grids->Exists()) {
        return;
    }
    // This overwrites target_cell without clearing a mark at the old one. leave_occupancy() finds
    // that mark through target_cell, so it has to run before this when the old mark must go.
    member.target_cell = grids->occupancy.CellOfPoint(member.move_target);
    grids->occupancy.MarkUnit(member.target_cell, grid_unit_of(member));
}

} // namespace combat
