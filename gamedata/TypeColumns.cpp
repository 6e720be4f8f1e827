/*
 * Describes, table by table, which column of a data line fills which slots of a record. Each run
 * gives a label, a first column, a first slot and a length, counted in characters for texts and in
 * consecutive columns and slots for numbers. The accessors at the end hand the tables out as
 * spans. Slots must agree with the constants and record sizes in the header, because other code
 * reads the records by slot number. Labels such as "values" repeat, so they do not identify a run.
 */
#include "gamedata/TypeTables.h"

namespace RV_GameSystem {
namespace {

// Marks slots that no column fills directly, such as categories and id copies; they are listed so
// that the record's layout is still described.
constexpr int kNone = ColumnRun::kNoColumn;
// With its terminator a name takes 26 bytes, so one starting at slot 0 reaches into slot 6 and the
// next whole slot is 7.
constexpr int kNameLength = 25;

// In the line each weapon is followed by its five ammunition values, but the record keeps the four
// weapons together and the ammunition after them. Weapon 2 goes from column 16 to slot 18, its
// ammunition from columns 17-21 to slots 26-30.
constexpr ColumnRun kUnitColumns[] = {
    {"name", 0, 0, kNameLength, SlotKind::Text},
    {"category", kNone, unit_slot::kCategory, 1},
    {"type code", 1, unit_slot::kTypeCode, 1},
    {"set-up values, first three", 3, 9, 3},
    {"set-up values, second three", 6, 12, 3},
    {"carried", 9, 15, 1},
    {"read by the soldier set-up", kNone, 16, 1},
    {"weapon 1", 10, 17, 1},
    {"weapon 2", 16, 18, 1},
    {"weapon 3", 22, 19, 1},
    {"weapon 4", 28, 20, 1},
    {"weapon 1 ammunition by kind", 11, 21, 5},
    {"weapon 2 ammunition by kind", 17, 26, 5},
    {"weapon 3 ammunition by kind", 23, 31, 5},
    {"weapon 4 ammunition by kind", 29, 36, 5},
    {"id", 2, unit_slot::kId, 1},
    {"copy of the id", kNone, unit_slot::kIdCopy, 1},
};

// Columns continue at 34, right after the unit runs, which end at 33. Slots do not follow column
// order: column 42 goes to slot 21, behind columns 43-48 in slots 15-20.
constexpr ColumnRun kSoldierFactsColumns[] = {
    {"soldier name", kNone, 0, kNameLength, SlotKind::Text},
    {"template value", 34, 7, 1},
    {"personal values", 35, 8, 7},
    {"carried", 43, 15, 5},
    {"carried", 48, 20, 1},
    {"carried", 42, 21, 1},
};

// Columns 2 and 3 swap places, to slots 9 and 8. From column 4 on, a slot is its column plus 6:
// the third blast radius, column 123, lies in slot 129.
constexpr ColumnRun kWeaponColumns[] = {
    {"name", 0, 0, kNameLength, SlotKind::Text},
    {"model type", 1, weapon_slot::kModelType, 1},
    {"animation set", 3, weapon_slot::kAnimationSet, 1},
    {"id", 2, weapon_slot::kId, 1},
    {"value", 4, 10, 1},
    {"weapon class", 5, 11, 1},
    {"values", 6, 12, 2},
    {"impact sound", 8, 14, 1},
    {"values", 9, 15, 3},
    {"half-arc of traverse", 12, 18, 1},
    {"minimum range", 13, 19, 1},
    {"weapon type", 14, 20, 1},
    {"shots per load", 15, 21, 1},
    {"shots per firing", 16, 22, 1},
    {"values", 17, 23, 3},
    {"reload time, 100 ms", 20, 26, 1},
    {"values", 21, 27, 13},
    {"explosion size by ammunition kind", 34, 40, 5},
    {"first further value by kind", 39, 45, 5},
    {"second further value by kind", 44, 50, 5},
    {"maximum range by kind", 49, 55, 5},
    {"single value", 54, 60, 1},
    {"four values", 55, 61, 4},
    {"first block of twenty", 59, 65, 20},
    {"second block of twenty", 79, 85, 20},
    {"third block of twenty", 99, 105, 20},
    {"single values", 119, 125, 2},
    {"blast radius by kind", 121, 127, 5},
    {"four groups of five", 126, 132, 20},
    {"copy of the id", kNone, weapon_slot::kIdCopy, 1},
};

// The third name starts 2 bytes into slot 17, at byte 70, just behind the second name's 26 bytes
// from byte 44. Slot 30 has no column, so the distance from column to slot grows from 18 to 19
// there. In the ammunition runs kind counts from 0: mount 3, kind 2 is entry 12, which in the
// first set means column 45 and slot 64.
constexpr ColumnRun kVehicleColumns[] = {
    {"name", 0, 0, kNameLength, SlotKind::Text},
    {"category", kNone, vehicle_slot::kCategory, 1},
    {"type code", 1, vehicle_slot::kTypeCode, 1},
    {"id", 2, vehicle_slot::kId, 1},
    {"model number", 3, vehicle_slot::kModelNumber, 1},
    {"second name", 4, 11, kNameLength, SlotKind::Text},
    {"third name", 5, 17, kNameLength, SlotKind::Text, 2},
    {"vehicle kind", 6, 24, 1},
    {"floats", 7, 25, 5, SlotKind::Float},
    {"filled by no column", kNone, 30, 1},
    {"floats", 12, 31, 2, SlotKind::Float},
    {"values", 14, 33, 7},
    {"first set, weapons of mounts 1-4", 21, vehicle_slot::kFirstSetWeapons, vehicle_slot::kMountCount},
    {"values", 25, 44, 8},
    {"first set ammunition, 5 x (mount - 1) + kind", 33, 52, 20},
    {"second set, weapons of mounts 1-4", 53, vehicle_slot::kSecondSetWeapons, vehicle_slot::kMountCount},
    {"values", 57, 76, 8},
    {"second set ammunition, 5 x (mount - 1) + kind", 65, 84, 20},
    {"values", 85, 104, 16},
    {"hit part weights by direction", 101, 120, 14},
    {"values", 115, 134, 28},
    {"copy of the id", kNone, vehicle_slot::kIdCopy, 1},
};

// The second name begins at byte 6 x 4 + 2 = 26, as kSecondNameBytes says. The description takes
// 499 characters and a terminator, 500 bytes or slots 40-164, so the member codes can start at
// 165.
constexpr ColumnRun kGroupColumns[] = {
    {"name", 0, 0, kNameLength, SlotKind::Text},
    {"second name", 1, 6, kNameLength, SlotKind::Text, 2},
    {"category", kNone, group_slot::kCategory, 1},
    {"group type id", 3, group_slot::kTypeId, 1},
    {"cost", 4, 15, 1},
    {"quality class", 5, 16, 1},
    {"nation and role code", 6, group_slot::kNationAndRole, 1},
    {"icon number", 7, 18, 1},
    {"carried", 8, 19, 1},
    {"morale class", 9, 20, 1},
    {"spotting class", 10, 21, 1},
    {"group class", 11, 22, 1},
    {"vehicle", 12, group_slot::kVehicle, 1},
    {"members", 13, group_slot::kFirstMember, group_slot::kMemberCount},
    {"values", 25, 36, 4},
    {"description", 29, group_slot::kDescriptionBytes / 4, group_slot::kDescriptionLength, SlotKind::Text},
    {"member codes as read", kNone, group_slot::kFirstMemberCode, group_slot::kMemberCount},
    {"copy of the group type id", kNone, group_slot::kTypeIdCopy, 1},
    {"vehicle id as read", kNone, group_slot::kVehicleIdAsRead, 1},
    {"type code", 2, group_slot::kTypeCode, 1},
    {"member count", kNone, group_slot::kMembersInUse, 1},
    {"nation", kNone, group_slot::kNation, 1},
    {"sub-class", kNone, group_slot::kSubClass, 1},
    {"role", kNone, group_slot::kRole, 1},
};

// Column 30 follows the group runs' last column, 29, but slot 0 here belongs to GroupIconRecord;
// applied to a group record, this run would overwrite the group's name.
constexpr ColumnRun kGroupIconColumns[] = {
    {"icon name", 30, 0, kNameLength, SlotKind::Text},
};

} // namespace

// The span refers to a constant array with static storage, so callers may keep it; the same holds
// for the accessors below.
std::span<const ColumnRun> UnitColumns() {
    return kUnitColumns;
}

std::span<const ColumnRun> SoldierFactsColumns() {
    return kSoldierFactsColumns;
}

std::span<const ColumnRun> WeaponColumns() {
    return kWeaponColumns;
}

std::span<const ColumnRun> VehicleColumns() {
    return kVehicleColumns;
}

std::span<const ColumnRun> GroupColumns() {
    return kGroupColumns;
}

std::span<const ColumnRun> GroupIconColumns() {
    return kGroupIconColumns;
}

} // namespace RV_GameSystem
