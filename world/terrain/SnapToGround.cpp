#include "world/terrain/SnapToGround.h"

#include "gamedata/ElementTable.h"
#include "world/land/LandSystem.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"

namespace {

// The element database's building flag.
constexpr std::int32_t kBuildingFlag = 8;
constexpr float kBuildingFloor = 0.36f;

const HeightField* LandHeights() {
    return EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
}

bool IsBuildingType(std::int32_t type) {
    if (type < 0 || type >= RV_GameSystem::kElementCapacity) {
        return false;
    }
    return (RV_GameSystem::elements_data_base
                .records[static_cast<std::size_t>(type)][RV_GameSystem::element_slot::kFlags] &
            kBuildingFlag) != 0;
}

} // namespace

void SnapToGround(engine::Vector3& point) {
    SnapToGround(point, LandHeights(), Ground());
}

void SnapToGround(engine::Vector3& point, const HeightField* heights, const GroundCells& cells) {
    if (heights != nullptr) {
        heights->GetHeight(point.x, point.z, point.y);
    }
    if (IsBuildingType(cells.ElementTypeAt(point.x, point.z))) {
        point.y += kBuildingFloor;
    }
}

void SnapPointToGround(engine::Vector3& point) {
    if (const HeightField* heights = LandHeights(); heights != nullptr) {
        heights->GetHeight(point.x, point.z, point.y);
    }
}
