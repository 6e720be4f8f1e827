#pragma once

#include "util/String.h"

#include <cstdint>

namespace RV_GameSystem {

// The index of the first record with that id, -1 when there is none.
std::int32_t FindUnitIndex(std::int32_t id);
// Id 0 names no weapon, even when a row has it.
std::int32_t FindWeaponIndex(std::int32_t id);
std::int32_t FindVehicleIndex(std::int32_t id);
std::int32_t FindVehicleRecord(std::int32_t id);
std::int32_t FindGroupIndex(std::int32_t id);

// Fills the group record's nation, sub-class and role from its nation-and-role code: the hundreds give the
// nation (10 US, 11 British, 12 Canadian, 13 French, 120 German), the last two digits the role. False for an
// index outside the table, for a nation that is none of these (role 0) and for a role the nation lacks.
bool ClassifyGroupType(std::int32_t groupIndex);

namespace GroupDatabase {
// The group record's name and second name; empty for an index outside the table.
QN_Util::String GetName(std::int32_t groupIndex);
QN_Util::String GetGroupName(std::int32_t groupIndex);
// The group record's description; empty for an index outside the table.
QN_Util::String GetDescription(std::int32_t groupIndex);
// The name of the group type's icon on the overlay map; empty for an index outside the table.
QN_Util::String GetIconName(std::int32_t groupIndex);
} // namespace GroupDatabase

} // namespace RV_GameSystem
