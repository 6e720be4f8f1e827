/*
 * Derives the battle world's size and cell limits from the land and the terrain-logic grid and
 * keeps them in static fields, so a later call overwrites what readers see.
 */
#include "battleview/WorldBounds.h"

#include "world/land/LandSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

void WorldBounds::Initialize(const LandSystemClass* land, const TerrainLogicGrid* grid) {
    sizeX = land != nullptr ? static_cast<float>(land->TilesAcross()) * kTileSize : 0.0f;
    sizeZ = land != nullptr ? static_cast<float>(land->TilesDown()) * kTileSize : 0.0f;
    cellMinimum = {kCellMargin, kCellMargin, kCellMargin};
    const float columns = grid != nullptr ? static_cast<float>(grid->Columns()) : 0.0f;
    const float rows = grid != nullptr ? static_cast<float>(grid->Rows()) : 0.0f;
    // With 200 columns x ends at 196; the vertical limit is 76 whatever the grid.
    cellMaximum = {columns - kCellMargin, kVerticalCells - kCellMargin, rows - kCellMargin};
    cellSize = kCellSize;
    inverseCellSize = kInverseCellSize;
    origin = grid != nullptr ? grid->Origin() : engine::Vector3{0.0f, 0.0f, 0.0f};
}

void WorldBounds::Initialize() {
    Initialize(EnvironmentLand, EnvironmentTerrainLogic);
}
