#pragma once

#include "engine/core/math/Vector.h"
#include "world/terrain/LandTile.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

class LandSystemClass;

// The limits of the battle world and the geometry of its map cells, read by the camera and by the battle's movement
// and order code. Filled each time a battle world is set up.
struct WorldBounds {
    static constexpr float kTileSize = LandTile::kSize;
    static constexpr float kCellSize = TerrainLogicGrid::kCellSize;
    static constexpr float kInverseCellSize = TerrainLogicGrid::kCellsPerUnit;
    // Movement keeps this many cells away from every edge of the grid.
    static constexpr float kCellMargin = 4.0f;
    // The battle grid's vertical extent, in cells.
    static constexpr float kVerticalCells = 80.0f;

    // From the land's tiles and the terrain-logic grid; a missing one leaves its fields zero.
    static void Initialize(const LandSystemClass* land, const TerrainLogicGrid* grid);
    // From the environment's land and grid.
    static void Initialize();

    static inline float sizeX = 0.0f;
    static inline float sizeZ = 0.0f;
    static inline engine::Vector3 cellMinimum{0.0f, 0.0f, 0.0f};
    static inline engine::Vector3 cellMaximum{0.0f, 0.0f, 0.0f};
    static inline float cellSize = kCellSize;
    static inline float inverseCellSize = kInverseCellSize;
    static inline engine::Vector3 origin{0.0f, 0.0f, 0.0f};
};
