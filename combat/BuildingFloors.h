#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace combat {

// The buildings standing on the battlefield's cells, as movement needs them for the floor a soldier stands on. The
// world's buildings install their own; until then no cell holds a building.
class BuildingFloors {
public:
    static constexpr std::int32_t kNoBuilding = -1;

    virtual ~BuildingFloors() = default;
    // The building whose number the cell carries.
    virtual std::int32_t FindBuilding(std::int32_t /*cell*/) { return kNoBuilding; }
    // The height of the building's floor under the point.
    virtual float FloorHeight(std::int32_t /*building*/, const engine::Vector3& point) { return point.y; }
};

inline QN_Util::Installed<BuildingFloors> buildingFloors;

inline BuildingFloors& floors() {
    return QN_Util::InstalledOrStandIn(buildingFloors);
}

} // namespace combat
