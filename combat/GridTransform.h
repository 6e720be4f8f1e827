#pragma once

#include "engine/core/math/Vector.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <cstdint>

namespace combat {

// Between world units and the battle grid's cell coordinates: a cell is 2.5 units square and the grid starts at the
// terrain map's origin. A cell's integer coordinates are its grid coordinates truncated toward zero.
struct grid_transform {
    static constexpr float kCellSize = TerrainLogicGrid::kCellSize;
    static constexpr float kCellsPerUnit = TerrainLogicGrid::kCellsPerUnit;

    engine::Vector3 origin{0.0f, 0.0f, 0.0f};

    // In place, on x, y and z alike; each returns its vector. Inline: every sight line's two ends take it.
    engine::Vector3& world_to_grid(engine::Vector3& point) const {
        point.x = (point.x - origin.x) * kCellsPerUnit;
        point.y = (point.y - origin.y) * kCellsPerUnit;
        point.z = (point.z - origin.z) * kCellsPerUnit;
        return point;
    }
    engine::Vector3& grid_to_world(engine::Vector3& point) const;
};

} // namespace combat
