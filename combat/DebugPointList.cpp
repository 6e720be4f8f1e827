/*
 * Turns a grid cell into a point at its middle, on the terrain, and appends it to a fixed array.
 */
#include "combat/DebugPointList.h"

#include "combat/BattleGrid.h"
#include "world/terrain/TerrainHeight.h"

namespace combat {
namespace {

// The middle of a 2.5-unit cell.
constexpr float kHalfCell = 1.25f;

} // namespace

std::int32_t DebugPointList::AddCell(const battle_grid& grid, std::int32_t cell, std::int32_t kind) {
    // The column test also guards the division and remainder below against zero.
    if (kind != kMarkedKind || count >= kCapacity || grid.cols <= 0) {
        return 0;
    }
    const engine::Vector3& origin = grid.transform.origin;
    Point& point = points[static_cast<std::size_t>(count)];
    point.x = static_cast<float>(cell / grid.cols) * grid_transform::kCellSize + origin.x + kHalfCell;
    point.z = static_cast<float>(cell % grid.cols) * grid_transform::kCellSize + origin.z + kHalfCell;
    point.y = TerrainHeight(point.x, point.z);
    point.kind = kind;
    // The count is raised before it is returned, so the first point answers 1 and 0 can only mean
    // a refusal.
    return ++count;
}

} // namespace combat
