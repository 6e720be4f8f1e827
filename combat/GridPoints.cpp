/*
 * Points and soldiers are checked against the shared battle grids, which each query fetches anew
 * through one helper that yields null until they exist. Points are converted in a local copy, so
 * the caller's stays untouched. Soldier queries check the stored square or cell index before
 * reading with it.
 */
#include "combat/GridPoints.h"

#include "battle/records/Soldier.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "util/CheckedTruncation.h"

namespace combat {
namespace {

const CombatGrids* built_grids() {
    const CombatGrids* grids = battleGrids.Get();
    return grids != nullptr && grids->Exists() ? grids : nullptr;
}

} // namespace

engine::Vector3 clamp_to_grid(const engine::Vector3& point) {
    engine::Vector3 snapped = point;
    if (const CombatGrids* grids = built_grids()) {
        const battle_grid& cells = grids->cells;
        // The innermost call runs first and the conversions edit their argument in place, so the
        // result is read from snapped itself.
        cells.transform.grid_to_world(cells.clamp_to_grid(cells.transform.world_to_grid(snapped)));
    }
    return snapped;
}

engine::Vector3 world_to_grid(const engine::Vector3& point) {
    engine::Vector3 converted = point;
    if (const CombatGrids* grids = built_grids()) {
        grids->cells.transform.world_to_grid(converted);
    }
    return converted;
}

bool on_grid(const engine::Vector3& point) {
    const CombatGrids* grids = built_grids();
    if (grids == nullptr) {
        return true;
    }
    engine::Vector3 cell = point;
    const battle_grid& cells = grids->cells;
    cells.transform.world_to_grid(cell);
    // The upper limits are exclusive and in cell units; y plays no part.
    return cell.x >= 0.0f && cell.x < cells.x_limit && cell.z >= 0.0f && cell.z < cells.z_limit;
}

bool in_outer_square_ring(const engine::Vector3& point) {
    const CombatGrids* grids = built_grids();
    if (grids == nullptr) {
        return false;
    }
    engine::Vector3 cell = point;
    grids->cells.clamp_to_grid(grids->cells.transform.world_to_grid(cell));
    const std::int32_t column = QN_Util::SaturatedTruncation(cell.x) / square_grid::kCellsPerSquare;
    const std::int32_t row = QN_Util::SaturatedTruncation(cell.z) / square_grid::kCellsPerSquare;
    const square_grid& squares = grids->squares;
    // With 10 square columns, columns 0 and 9 are on the ring; with one or two, every column is.
    return column <= 0 || row <= 0 || column >= squares.square_cols - 1 || row >= squares.square_rows - 1;
}

std::int32_t square_threat(const battle::soldier& member) {
    const CombatGrids* grids = built_grids();
    const std::int32_t side = member.identity.side;
    // The side indexes the square's current array, so it is bounded at both ends like the square.
    if (grids == nullptr || member.square < 0 || member.square >= grids->squares.square_count || side < 0 ||
        side >= static_cast<std::int32_t>(SquareRecord{}.current.size())) {
        return 0;
    }
    return grids->squares.square(member.square).current[static_cast<std::size_t>(side)];
}

bool cell_taken_by_other(const battle::soldier& member) {
    const CombatGrids* grids = built_grids();
    if (grids == nullptr || member.cell < 0 || member.cell >= grids->cells.cell_count) {
        return false;
    }
    // The occupant is compared only once the occupied bit is set, and his own index there does not
    // count.
    return (grids->cells.word(member.cell) & cell_word::kOccupied) != 0 &&
           grids->occupancy.Cell(member.cell).occupant != member.identity.soldier_index;
}

} // namespace combat
