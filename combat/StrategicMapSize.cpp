/*
 * Gives the battlefield's size in squares of 4 x 4 cells, read from the battle's square grid once
 * it holds squares and worked out from the loaded terrain before that.
 */
#include "combat/StrategicMapSize.h"

#include "combat/CombatGrids.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

namespace combat {

bool StrategicMapSize(std::int32_t& columns, std::int32_t& rows) {
    if (const CombatGrids* grids = battleGrids.Get(); grids != nullptr && !grids->squares.squares.empty()) {
        columns = grids->squares.square_cols;
        rows = grids->squares.square_rows;
        return true;
    }
    const TerrainLogicGrid* terrain = EnvironmentTerrainLogic;
    if (terrain == nullptr || terrain->Columns() < square_grid::kCellsPerSquare ||
        terrain->Rows() < square_grid::kCellsPerSquare) {
        return false;
    }
    // Whole squares are counted, so 130 columns give 32.
    columns = terrain->Columns() / square_grid::kCellsPerSquare;
    rows = terrain->Rows() / square_grid::kCellsPerSquare;
    return true;
}

} // namespace combat
