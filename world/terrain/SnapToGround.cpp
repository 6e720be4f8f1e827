/*
 * Sets a point's y from the height field under it, then lifts it by the floor offset where the
 * ground cell is a building's.
 */
#include "world/terrain/SnapToGround.h"

#include "world/buildings/BuildingElements.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/TerrainHeight.h"

namespace {

constexpr float kBuildingFloor = 0.36f;

} // namespace

void SnapToGround(engine::Vector3& point) {
    SnapToGround(point, LandHeightField(), Ground());
}

void SnapToGround(engine::Vector3& point, const HeightField* heights, const GroundCells& cells) {
    if (heights != nullptr) {
        // The result is ignored: beyond the field the extended height is still used.
        heights->GetHeight(point.x, point.z, point.y);
    }
    if (IsBuildingElement(cells.ElementTypeAt(point.x, point.z))) {
        point.y += kBuildingFloor;
    }
}

void SnapPointToGround(engine::Vector3& point) {
    point.y = TerrainHeight(point.x, point.z, point.y);
}
