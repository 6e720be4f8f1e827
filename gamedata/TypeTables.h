#pragma once

#include "gamedata/ColumnRun.h"
#include "gamedata/SlotRecord.h"

#include <array>
#include <cstdint>
#include <span>

namespace RV_GameSystem {

constexpr int kUnitCapacity = 500;
constexpr int kWeaponCapacity = 500;
constexpr int kVehicleCapacity = 200;
constexpr int kGroupCapacity = 500;

// Slots the load computes or the lookups read; every slot's meaning is in the column runs below.
namespace unit_slot {
constexpr int kCategory = 7;
constexpr int kTypeCode = 8;
constexpr int kFirstWeapon = 17;
constexpr int kWeaponCount = 4;
constexpr int kId = 41;
constexpr int kIdCopy = 44;
} // namespace unit_slot

namespace facts_slot {
// Slots 32 and 33 start at -1, every other slot at 0.
constexpr int kFirstStartingAtMinusOne = 32;
constexpr int kStartingAtMinusOneCount = 2;
} // namespace facts_slot

namespace weapon_slot {
constexpr int kModelType = 7;
constexpr int kAnimationSet = 8;
constexpr int kId = 9;
constexpr int kIdCopy = 157;
} // namespace weapon_slot

namespace vehicle_slot {
constexpr int kCategory = 7;
constexpr int kTypeCode = 8;
constexpr int kId = 9;
// The vehicle's first animation number, also its model's; its animation base is one less.
constexpr int kModelNumber = 10;
constexpr int kFirstSetWeapons = 40;
constexpr int kSecondSetWeapons = 72;
constexpr int kMountCount = 4;
constexpr int kIdCopy = 162;
} // namespace vehicle_slot

namespace group_slot {
constexpr int kNameBytes = 0;
constexpr int kSecondNameBytes = 26;
constexpr int kDescriptionBytes = 160;
constexpr int kDescriptionLength = 499;
constexpr int kNameLength = 25;
constexpr int kCategory = 13;
constexpr int kTypeId = 14;
constexpr int kCost = 15;
constexpr int kNationAndRole = 17;
constexpr int kVehicle = 23;
constexpr int kFirstMember = 24;
constexpr int kMemberCount = 12;
constexpr int kFirstMemberCode = 165;
constexpr int kTypeIdCopy = 177;
constexpr int kVehicleIdAsRead = 178;
constexpr int kTypeCode = 179;
constexpr int kMembersInUse = 180;
constexpr int kNation = 181;
constexpr int kSubClass = 182;
constexpr int kRole = 183;
} // namespace group_slot

using UnitRecord = SlotRecord<45>;
using WeaponRecord = SlotRecord<198>;
using VehicleRecord = SlotRecord<188>;
using GroupRecord = SlotRecord<184>;
// A group type's fields of our own, beside its record: the record keeps its slots, the last of which the set-up reads
// as the type's values. Only the name of the type's icon on the overlay map, a text of up to 25 characters.
using GroupIconRecord = SlotRecord<7>;
static_assert(group_slot::kRole == GroupRecord::kSlotCount - 1, "the sub-class and the role end the group record");

// The personal values a soldier of a unit type starts with.
struct SoldierFacts : SlotRecord<51> {
    SoldierFacts() {
        for (int k = 0; k < facts_slot::kStartingAtMinusOneCount; ++k) {
            slots[static_cast<std::size_t>(facts_slot::kFirstStartingAtMinusOne + k)] = -1;
        }
    }
};

// The four type tables. A record's index names its type everywhere at run time; the data files name types by id.
struct UnitDataBase {
    static constexpr int kCapacity = kUnitCapacity;
    std::int32_t count = 0;
    std::array<UnitRecord, kUnitCapacity> records{};
    // Template n belongs to unit record n.
    std::array<SoldierFacts, kUnitCapacity> templates{};
};

struct WeaponDataBase {
    static constexpr int kCapacity = kWeaponCapacity;
    std::array<WeaponRecord, kWeaponCapacity> records{};
    std::int32_t count = 0;
};

struct VehicleDataBase {
    static constexpr int kCapacity = kVehicleCapacity;
    std::array<VehicleRecord, kVehicleCapacity> records{};
    std::int32_t count = 0;
};

struct GroupDataBase {
    static constexpr int kCapacity = kGroupCapacity;
    std::int32_t count = 0;
    std::array<GroupRecord, kGroupCapacity> records{};
    // Icon n belongs to group record n.
    std::array<GroupIconRecord, kGroupCapacity> icons{};
};

inline UnitDataBase Unit_data_base;
inline WeaponDataBase Weapon_data_base;
inline VehicleDataBase Vehicle_data_base;
inline GroupDataBase Group_data_base;

// What each column of a data line fills, per table.
std::span<const ColumnRun> UnitColumns();
std::span<const ColumnRun> SoldierFactsColumns();
std::span<const ColumnRun> WeaponColumns();
std::span<const ColumnRun> VehicleColumns();
std::span<const ColumnRun> GroupColumns();
std::span<const ColumnRun> GroupIconColumns();

// The category of a type code: its thousands minus one (1001 gives 0, 12001 gives 11, 999 gives -1).
constexpr std::int32_t IdToCategory(std::int32_t code) {
    return code / 1000 - 1;
}

} // namespace RV_GameSystem
