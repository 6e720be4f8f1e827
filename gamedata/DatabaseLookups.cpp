/*
 * Finds records by id, splits a group's code into nation, sub-class and role, and hands out the
 * group texts. The finders share one linear scan, and the group functions check their index
 * against the table's count before touching a record. ClassifyGroupType writes its results into
 * the global group record, while the other functions only read.
 */
#include "gamedata/DatabaseLookups.h"

#include "gamedata/TypeTables.h"

#include <array>
#include <optional>

namespace RV_GameSystem {
namespace {

constexpr std::int32_t kNoRecord = -1;
constexpr int kNationCount = 5;
constexpr int kRoleCount = 10;
constexpr int kGerman = 4;
constexpr std::int32_t kNationDivisor = 100;

struct NationCode {
    std::int32_t hundreds;
    std::int32_t nation;
};
// The nation numbers are also the row numbers of kRoles, so a new nation needs an entry here and a
// row there in the matching place.
constexpr std::array<NationCode, kNationCount> kNationCodes = {{{10, 0}, {11, 1}, {12, 2}, {13, 3}, {120, kGerman}}};

// The role by nation and role digit; a nation's row ends where it has no more roles.
constexpr std::array<std::array<std::optional<std::int32_t>, kRoleCount>, kNationCount> kRoles = {{
    {0, 1, 3, 4},
    {3, 4, 0, 1, 2},
    {0, 1, 2},
    {0, 1},
    {0, 1, 2, 0, 1, 2, 0, 2, 3, 2},
}};

// The German formations by role digit.
constexpr std::array<std::int32_t, kRoleCount> kGermanSubClasses = {4, 4, 4, 5, 5, 5, 6, 6, 7, 7};

// The caller's idOf picks the slot that holds the id, since each table has its own.
template <class Table, class IdOf>
std::int32_t FindFirst(const Table& table, std::int32_t id, IdOf idOf) {
    for (int index = 0; index < table.count; ++index) {
        if (idOf(table.records[static_cast<std::size_t>(index)]) == id) {
            return index;
        }
    }
    return kNoRecord;
}

std::optional<std::int32_t> NationOf(std::int32_t code) {
    for (const NationCode& nation : kNationCodes) {
        // The division drops the last two digits: 12007 gives 120 and 1102 gives 11.
        if (code / kNationDivisor == nation.hundreds) {
            return nation.nation;
        }
    }
    return std::nullopt;
}

// Serves both the records and the icons, which differ in width but share the index and the count
// of the group table.
template <std::size_t N>
QN_Util::String GroupText(const std::array<SlotRecord<N>, kGroupCapacity>& records, std::int32_t groupIndex,
                          std::size_t offset, std::size_t length = group_slot::kNameLength) {
    if (groupIndex < 0 || groupIndex >= Group_data_base.count) {
        return QN_Util::String();
    }
    return QN_Util::String(records[static_cast<std::size_t>(groupIndex)].GetText(offset, length).c_str());
}

} // namespace

std::int32_t FindUnitIndex(std::int32_t id) {
    return FindFirst(Unit_data_base, id, [](const UnitRecord& unit) { return unit[unit_slot::kId]; });
}

std::int32_t FindWeaponIndex(std::int32_t id) {
    if (id == 0) {
        return kNoRecord;
    }
    return FindFirst(Weapon_data_base, id, [](const WeaponRecord& weapon) { return weapon[weapon_slot::kId]; });
}

std::int32_t FindVehicleIndex(std::int32_t id) {
    return FindFirst(Vehicle_data_base, id, [](const VehicleRecord& vehicle) { return vehicle[vehicle_slot::kId]; });
}

std::int32_t FindVehicleRecord(std::int32_t id) {
    return FindVehicleIndex(id);
}

std::int32_t FindGroupIndex(std::int32_t id) {
    return FindFirst(Group_data_base, id, [](const GroupRecord& group) { return group[group_slot::kTypeId]; });
}

bool ClassifyGroupType(std::int32_t groupIndex) {
    if (groupIndex < 0 || groupIndex >= Group_data_base.count) {
        return false;
    }
    GroupRecord& group = Group_data_base.records[static_cast<std::size_t>(groupIndex)];
    const std::int32_t code = group[group_slot::kNationAndRole];
    const std::optional<std::int32_t> nation = NationOf(code);
    const std::int32_t role = code % kNationDivisor;
    // Two digits can give up to 99, but the role tables have ten columns, so 1142 with its 42 has
    // no known role.
    const bool knownRole = role >= 0 && role < kRoleCount;
    if (!nation) {
        // Without a nation there is no role row to look in.
        group[group_slot::kRole] = 0;
        return false;
    }
    // Nation and sub-class are stored even when the role is refused below. With a role above 9 the
    // role slot keeps its value, and so does the sub-class of a German group.
    group[group_slot::kNation] = *nation;
    if (*nation != kGerman) {
        group[group_slot::kSubClass] = *nation;
    } else if (knownRole) {
        group[group_slot::kSubClass] = kGermanSubClasses[static_cast<std::size_t>(role)];
    }
    if (!knownRole) {
        return false;
    }
    // An unset entry differs from role 0. Code 12007 is nation 4 with digit 7, so it gets
    // sub-class 6 and role 2. Code 1004 is nation 0, whose row has four roles, so digit 4 finds
    // none: the role becomes 0 and the result is false.
    const std::optional<std::int32_t> found = kRoles[static_cast<std::size_t>(*nation)][static_cast<std::size_t>(role)];
    group[group_slot::kRole] = found.value_or(0);
    return found.has_value();
}

namespace GroupDatabase {

QN_Util::String GetName(std::int32_t groupIndex) {
    return GroupText(Group_data_base.records, groupIndex, group_slot::kNameBytes);
}

QN_Util::String GetGroupName(std::int32_t groupIndex) {
    return GroupText(Group_data_base.records, groupIndex, group_slot::kSecondNameBytes);
}

QN_Util::String GetDescription(std::int32_t groupIndex) {
    return GroupText(Group_data_base.records, groupIndex, group_slot::kDescriptionBytes,
                     group_slot::kDescriptionLength);
}

QN_Util::String GetIconName(std::int32_t groupIndex) {
    return GroupText(Group_data_base.icons, groupIndex, 0);
}

} // namespace GroupDatabase

} // namespace RV_GameSystem
