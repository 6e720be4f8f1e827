#include "world/terrain/SnapToGround.h"

#include "world/buildings/BuildingElements.h"
#include "world/land/LandSystem.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"

namespace {

constexpr float kBuildingFloor = 0.36f;

const HeightField* LandHeights() {
    return EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
}

} // namespace

void SnapToGround(engine::Vector3& point) {
    SnapToGround(point, LandHeights(), Ground());
}

void SnapToGround(engine::Vector3& point, const HeightField* heights, const GroundCells& cells) {
    if (heights != nullptr) {
        heights->GetHeight(point.x, point.z, point.y);
    }
    if (IsBuildingElement(cells.ElementTypeAt(point.x, point.z))) {
        point.y += kBuildingFloor;
    }
}

void SnapPointToGround(engine::Vector3& point) {
    if (const HeightField* heights = LandHeights(); heights != nullptr) {
        heights->GetHeight(point.x, point.z, point.y);
    }
}
