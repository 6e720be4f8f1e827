#pragma once

#include "gamedata/TypeTables.h"

#include <cstdint>

namespace battle {

// Slots of a group type's record that the battle reads besides those the database load names.
namespace group_type_slot {
constexpr int kStrengthPoints = 15;
// 0-3: the close-range distances of spotting are kept by it.
constexpr int kSpottingClass = 21;
// Codes below 8 and code 17 are infantry groups; the others vehicle and gun groups.
constexpr int kGroupClass = 22;
} // namespace group_type_slot

// The group type's record, null for an index outside the table.
const RV_GameSystem::GroupRecord* group_type(std::int32_t index);
bool is_vehicle_group_class(std::int32_t groupClass);
// The type's code 0-3, which picks its row of the morale and target tables; -1 for a type outside the table.
std::int32_t group_type_code(std::int32_t index);
// 0-3, which picks the close-range distances of spotting; a value beyond is held at the nearest class, and a type
// outside the table counts as class 0.
std::int32_t group_spotting_class(std::int32_t index);

} // namespace battle
