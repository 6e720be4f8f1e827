/*
 * Looks up single values of a group type by its index. The lookups go through group_type, whose
 * range check turns a bad index into null, and each caller answers null with a default of its own.
 */
#include "battle/records/GroupTypes.h"

#include <algorithm>

namespace battle {

const RV_GameSystem::GroupRecord* group_type(std::int32_t index) {
    if (index < 0 || index >= RV_GameSystem::Group_data_base.count) {
        return nullptr;
    }
    return &RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(index)];
}

// Takes a class value, not a type index: 8 gives true, while 7, 17 and negative values give false.
bool is_vehicle_group_class(std::int32_t groupClass) {
    constexpr std::int32_t kLastInfantryClass = 7;
    constexpr std::int32_t kInfantryClassBeyond = 17;
    return groupClass > kLastInfantryClass && groupClass != kInfantryClassBeyond;
}

std::int32_t group_type_code(std::int32_t index) {
    const RV_GameSystem::GroupRecord* type = group_type(index);
    return type != nullptr ? (*type)[RV_GameSystem::group_slot::kTypeCode] : -1;
}

std::int32_t group_spotting_class(std::int32_t index) {
    constexpr std::int32_t kLastSpottingClass = 3;
    const RV_GameSystem::GroupRecord* type = group_type(index);
    return type != nullptr ? std::clamp((*type)[group_type_slot::kSpottingClass], 0, kLastSpottingClass) : 0;
}

} // namespace battle
