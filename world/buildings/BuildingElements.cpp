/*
 * Answers two questions about an element type from its database record, through one bounds-checked
 * lookup.
 */
#include "world/buildings/BuildingElements.h"

#include "gamedata/ElementTable.h"

namespace {

constexpr std::int32_t kBuildingFlag = 8;
constexpr std::int32_t kDestroyedSlot = 36;

std::int32_t ElementValue(std::int32_t type, std::int32_t slot) {
    if (type < 0 || type >= RV_GameSystem::kElementCapacity) {
        // Zero carries no flags, so a type outside the table never counts as a building element.
        return 0;
    }
    return RV_GameSystem::elements_data_base.records[static_cast<std::size_t>(type)][slot];
}

} // namespace

bool IsBuildingElement(std::int32_t type) {
    return (ElementValue(type, RV_GameSystem::element_slot::kFlags) & kBuildingFlag) != 0;
}

std::int32_t DestroyedElement(std::int32_t type) {
    return ElementValue(type, kDestroyedSlot);
}
