/*
 * Answers which element type lies under a world point, from the installed battle grid or else from
 * the environment's terrain-logic grid, both looked up afresh on each call.
 */
#include "world/terrain/GroundCells.h"

#include "world/terrainlogic/TerrainLogicGrid.h"

#include <cmath>

namespace {

class TerrainLogicCells final : public GroundCells {
public:
    std::int32_t ElementTypeAt(float x, float z) const override;
};

std::int32_t TerrainLogicCells::ElementTypeAt(float x, float z) const {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    if (grid == nullptr) {
        return kOutside;
    }
    // floor puts a point just before the origin in column -1, hence outside; truncation would give
    // cell 0.
    const float column = std::floor((x - grid->Origin().x) * TerrainLogicGrid::kCellsPerUnit);
    const float row = std::floor((z - grid->Origin().z) * TerrainLogicGrid::kCellsPerUnit);
    // Negated so that a NaN coordinate also counts as outside. It must precede the casts, and it
    // makes GetCell's result non-null below.
    if (!(column >= 0.0f && column < static_cast<float>(grid->Columns()) && row >= 0.0f &&
          row < static_cast<float>(grid->Rows()))) {
        return kOutside;
    }
    const TerrainCell* cell = grid->GetCell(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
    return cell->bytes[0] & 0x7F;
}

} // namespace

const GroundCells& Ground() {
    static const TerrainLogicCells terrain;
    const GroundCells* battleGrid = groundCells.Get();
    return battleGrid != nullptr ? *battleGrid : terrain;
}
