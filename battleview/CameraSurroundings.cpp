/*
 * Answers the camera's questions from the environment's land and terrain-logic grid, giving a size
 * of 0 by 0 while there is no grid.
 */
#include "battleview/CameraSurroundings.h"

#include "world/land/LandSystem.h"
#include "world/terrain/TerrainHeight.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

bool CameraSurroundings::EnvironmentExists() const {
    return EnvironmentLand != nullptr && EnvironmentTerrainLogic != nullptr;
}

float CameraSurroundings::GroundHeight(float x, float z) const {
    return TerrainHeightInside(x, z);
}

std::int32_t CameraSurroundings::GridColumns() const {
    return EnvironmentTerrainLogic != nullptr ? EnvironmentTerrainLogic->Columns() : 0;
}

std::int32_t CameraSurroundings::GridRows() const {
    return EnvironmentTerrainLogic != nullptr ? EnvironmentTerrainLogic->Rows() : 0;
}

std::int32_t CameraSurroundings::ElementType(std::int32_t i, std::int32_t j) const {
    // A missing grid and a cell that GetCell does not return both end as null here, so the caller
    // gets kNoElement; otherwise the type is the cell's first byte.
    const TerrainCell* cell = EnvironmentTerrainLogic != nullptr ? EnvironmentTerrainLogic->GetCell(i, j) : nullptr;
    return cell != nullptr ? cell->bytes[0] : TerrainLogicGrid::kNoElement;
}

CameraSurroundings& Surroundings() {
    return InstalledOrBase(cameraSurroundings);
}
