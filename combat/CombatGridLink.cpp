/*
 * Carries the battle's calls over to the grids, the movement code and the weapon and sight
 * functions. Movement calls each build a temporary UnitMovement over the shared grids, so nothing
 * is kept here between calls but the reference to them. Most grid questions test Exists first and
 * have a fixed answer without grids: sight is clear, every point is on the grid, and no threat or
 * occupant is reported. attach_battle_grid_to_world has to succeed before real cells answer.
 */
#include "combat/CombatGridLink.h"

#include "battle/records/Soldier.h"
#include "combat/BattleUnits.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/DebugPointList.h"
#include "combat/Engagement.h"
#include "combat/LineOfSight.h"
#include "combat/UnitMovement.h"
#include "combat/UnitTurning.h"
#include "combat/WeaponChoice.h"
#include "shell/base/SharedState.h"
#include "util/CheckedTruncation.h"
#include "world/EnvironmentSystem.h"
#include "world/buildings/Buildings.h"

#include <string>

namespace combat {

// This and free_movement_grids both drop the whole set, cells and occupancy alike, so whichever
// runs first ends all grid answers. The later call finds the hooks already removed.
void CombatGridLink::free_battle_grid() {
    grids_.TearDown();
}

void CombatGridLink::free_movement_grids() {
    grids_.TearDown();
}

void CombatGridLink::refresh_squares() {
    if (grids_.Exists()) {
        grids_.squares.update_owners_action(grids_.occupancy, *grids_.units);
    }
}

void CombatGridLink::clear_debug_points() {
    debug_points.Clear();
}

// With no terrain logic or no columns it returns before SetUp, so grids that already exist stay as
// they are. A missing land only means null heights are handed on.
void CombatGridLink::attach_battle_grid_to_world() {
    EnvironmentSystemInfo world;
    GetEnvironmentSystem(&world);
    if (world.terrainLogic == nullptr || world.terrainLogic->Columns() <= 0) {
        return;
    }
    const HeightField* heights = world.land != nullptr ? world.land->GetHeightField() : nullptr;
    // A refused map leaves no grid, which every grid query answers as off the map.
    std::string message;
    // Buildings are linked only after success, because SetUp is what installs the building grid.
    if (grids_.SetUp(*world.terrainLogic, heights, message)) {
        LinkBuildingsToMap();
    }
}

// The three nested calls change snapped in place: to grid coordinates, into the limits, then back
// to world coordinates. That is why the result of the outer call is dropped and snapped is
// returned.
engine::Vector3 CombatGridLink::clamp_to_grid(const engine::Vector3& point) {
    engine::Vector3 snapped = point;
    if (grids_.Exists()) {
        const auto& cells = grids_.cells;
        cells.transform.grid_to_world(cells.clamp_to_grid(cells.transform.world_to_grid(snapped)));
    }
    return snapped;
}

// Lower limits are inclusive and upper ones exclusive, so a point exactly on x_limit is already
// off the grid.
bool CombatGridLink::on_grid(const engine::Vector3& point) {
    if (!grids_.Exists()) {
        return true;
    }
    engine::Vector3 cell = point;
    const auto& cells = grids_.cells;
    cells.transform.world_to_grid(cell);
    return cell.x >= 0.0f && cell.x < cells.x_limit && cell.z >= 0.0f && cell.z < cells.z_limit;
}

engine::Vector3 CombatGridLink::world_to_grid(const engine::Vector3& point) {
    engine::Vector3 converted = point;
    if (grids_.Exists()) {
        grids_.cells.transform.world_to_grid(converted);
    }
    return converted;
}

// The point is clamped first, so one off the map lands in a border square and counts as in the
// ring. With 10 square columns, columns 0 and 9 belong to it; a grid at most two squares wide or
// deep is all ring.
bool CombatGridLink::in_outer_square_ring(const engine::Vector3& point) {
    if (!grids_.Exists()) {
        return false;
    }
    engine::Vector3 cell = point;
    grids_.cells.clamp_to_grid(grids_.cells.transform.world_to_grid(cell));
    const std::int32_t column = QN_Util::SaturatedTruncation(cell.x) / square_grid::kCellsPerSquare;
    const std::int32_t row = QN_Util::SaturatedTruncation(cell.z) / square_grid::kCellsPerSquare;
    const square_grid& squares = grids_.squares;
    return column <= 0 || row <= 0 || column >= squares.square_cols - 1 || row >= squares.square_rows - 1;
}

void CombatGridLink::set_weather_sight_cost(std::int32_t cost) {
    grids_.cells.weather_sight_cost = cost;
}

bool CombatGridLink::engage_unit(battle::soldier& member, battle::SoldierIndex target, bool reserved, bool mayThrow) {
    // The combat:: prefix is needed: the member has the same name and parameters, so an
    // unqualified call would call itself without end. The same holds for the forwards below.
    return combat::engage_unit(member, target, reserved, mayThrow);
}

bool CombatGridLink::engage_point(battle::soldier& member, const engine::Vector3& point, bool smoke, bool mayThrow) {
    return combat::engage_point(member, point, smoke, mayThrow);
}

std::int32_t CombatGridLink::turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) {
    return combat::turn_towards(member, point, mode);
}

bool CombatGridLink::has_weapon_in_range(const battle::soldier& member, std::int32_t distance) {
    return combat::has_weapon_in_range(member, distance);
}

std::int32_t CombatGridLink::max_weapon_range(const battle::soldier& member) {
    return combat::max_weapon_range(member);
}

void CombatGridLink::start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode,
                                std::int32_t range, std::int32_t delay) {
    UnitMovement(grids_).start_move(member, target, mode, range, delay);
}

void CombatGridLink::move_towards(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& target) {
    UnitMovement(grids_).move_towards(member, from, target);
}

void CombatGridLink::move_step(battle::soldier& member) {
    UnitMovement(grids_).move_step(member, shell::StepSeconds);
}

std::int32_t CombatGridLink::set_posture(battle::soldier& member, std::int32_t posture) {
    return UnitMovement(grids_).set_posture(member, posture);
}

std::int32_t CombatGridLink::cell_posture(battle::soldier& member) {
    return UnitMovement(grids_).cell_posture(member);
}

void CombatGridLink::ground_height_at(battle::soldier& member, engine::Vector3& point) {
    UnitMovement(grids_).ground_height_at(member, point);
}

// Reads the soldier's square at the entry for his own side. Having no grid, a square number out of
// range or a side beyond the array all give 0, the same as a square whose entry is 0.
std::int32_t CombatGridLink::square_threat(const battle::soldier& member) {
    const square_grid& squares = grids_.squares;
    const std::int32_t side = member.identity.side;
    // The temporary SquareRecord serves only to ask how many sides the array holds, so the check
    // follows if that size changes.
    if (!grids_.Exists() || member.square < 0 || member.square >= squares.square_count || side < 0 ||
        side >= static_cast<std::int32_t>(SquareRecord{}.current.size())) {
        return 0;
    }
    return squares.square(member.square).current[static_cast<std::size_t>(side)];
}

// The occupied bit alone is not enough, as the soldier's own mark may have set it; the occupant
// index tells him from another.
bool CombatGridLink::cell_taken_by_other(const battle::soldier& member) {
    if (!grids_.Exists() || member.cell < 0 || member.cell >= grids_.cells.cell_count) {
        return false;
    }
    return (grids_.cells.word(member.cell) & cell_word::kOccupied) != 0 &&
           grids_.occupancy.Cell(member.cell).occupant != member.identity.soldier_index;
}

void CombatGridLink::leave_occupancy(battle::soldier& member) {
    if (!grids_.Exists()) {
        return;
    }
    OccupancyGrid& occupancy = grids_.occupancy;
    const GridUnit unit = grid_unit_of(member);
    // This is the cell mark_move_target stored, which may differ from the one he stands on, so
    // both are dealt with.
    occupancy.ClearMark(member.target_cell, unit);
    // The range test must come before the occupant is read, since a soldier may carry a cell
    // number outside the grid.
    if (member.cell >= 0 && member.cell < grids_.cells.cell_count &&
        occupancy.Cell(member.cell).occupant == member.identity.soldier_index) {
        occupancy.UnmarkUnit(member.cell, member.identity.soldier_index, unit);
    }
}

// move_target must be set before this call, as the cell is worked out from it. The former
// target_cell is overwritten, so its mark has to be cleared while the number is still known.
void CombatGridLink::mark_move_target(battle::soldier& member) {
    if (!grids_.Exists()) {
        return;
    }
    member.target_cell = grids_.occupancy.CellOfPoint(member.move_target);
    grids_.occupancy.MarkUnit(member.target_cell, grid_unit_of(member));
}

void CombatGridLink::incapacitate(battle::soldier& member) {
    UnitMovement(grids_).incapacitate(member);
}

void CombatGridLink::fall_casualty(battle::soldier& member) {
    UnitMovement(grids_).fall_casualty(member);
}

void CombatGridLink::vehicle_destroyed_stop(battle::soldier& member) {
    UnitMovement(grids_).vehicle_destroyed_stop(member);
}

void CombatGridLink::vehicle_immobilized_stop(battle::soldier& member) {
    UnitMovement(grids_).vehicle_immobilized_stop(member);
}

// Without grids the line is clear and the walk is skipped, leaving line_obscuration at its earlier
// value.
bool CombatGridLink::has_line_of_sight(battle::soldier& member, const engine::Vector3& from,
                                       const engine::Vector3& to) {
    return !grids_.Exists() || combat::has_line_of_sight(grids_.cells, from, to, member.line_obscuration);
}

// Without grids this returns true and writes neither distance nor line_obscuration, so a caller
// that reads distance afterwards must have given it a starting value.
bool CombatGridLink::line_clearance(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& to,
                                    float& distance) {
    return !grids_.Exists() || combat::line_clearance(grids_.cells, from, to, distance, member.line_obscuration);
}

} // namespace combat
