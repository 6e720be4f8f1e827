/*
 * Reads the unit, weapon, vehicle and group files into the global tables in three stages. LoadFile
 * fills a kind's staging table, MergeStaged appends the records whose id is new and derives their
 * extra slots, and ResolveDatabaseLinks at last overwrites ids with table indices. The kind
 * structs supply what differs between the shared templates' uses. One staging table per kind holds
 * the state between load and merge, so a file has to be merged before the next of its kind is
 * loaded. The links come last because they are looked up in the finished global tables.
 */
#include "gamedata/DatabaseLoader.h"

#include "gamedata/DataFile.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameSystemLog.h"
#include "gamedata/TypeTables.h"

#include <memory>
#include <span>
#include <string>

namespace RV_GameSystem {
namespace {

constexpr std::int32_t kGermanWeaponIdFrom = 6000;
constexpr std::int32_t kAlliedModelType = 1001;
constexpr std::int32_t kGermanModelType = 12001;
constexpr std::int32_t kDefaultModelType = -1;
// A member code names its unit by the remainder.
constexpr std::int32_t kMemberCodeModulus = 100000;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// A table read from one file, between its load and its merge.
template <class Table>
struct Staging {
    // Null before the first load and again after a merge, which is how the functions below tell
    // that nothing is staged.
    std::unique_ptr<Table> table;
    // Kept for the capacity message of the merge, when the DataFile no longer exists.
    std::string path;
};

// What differs between the four kinds: the global table, the version message, how a line fills a staged
// record and what the merge derives.
struct UnitKind {
    using Table = UnitDataBase;
    static constexpr const char* kVersionMessage = "Wrong version of Unit_data_base ";
    static Table& Global() { return Unit_data_base; }
    static std::int32_t Id(const Table& table, int index) { return table.records[At(index)][unit_slot::kId]; }
    static void Fill(Table& table, int index, const DataFields& fields) {
        FillFromColumns(table.records[At(index)], fields, UnitColumns());
        // The templates run parallel to the records: the same index, filled from the same line.
        FillFromColumns(table.templates[At(index)], fields, SoldierFactsColumns());
    }
    // Tests the line itself and not a record, so a refused line takes up no staging index.
    static bool HasNoCategory(const DataFields& fields) { return IdToCategory(fields.Int(1)) < 0; }
    static void Append(Table& global, const Table& staged, int index) {
        // The record is copied whole and then changed through the reference, so the derived slots
        // land in the global table and the staged record stays as read.
        UnitRecord& unit = global.records[At(global.count)] = staged.records[At(index)];
        global.templates[At(global.count)] = staged.templates[At(index)];
        unit[unit_slot::kCategory] = IdToCategory(unit[unit_slot::kTypeCode]);
        unit[unit_slot::kIdCopy] = unit[unit_slot::kId];
        ++global.count;
    }
};

struct WeaponKind {
    using Table = WeaponDataBase;
    // The weapon files share the units' message.
    static constexpr const char* kVersionMessage = "Wrong version of Unit_data_base ";
    static Table& Global() { return Weapon_data_base; }
    static std::int32_t Id(const Table& table, int index) { return table.records[At(index)][weapon_slot::kId]; }
    static void Fill(Table& table, int index, const DataFields& fields) {
        FillFromColumns(table.records[At(index)], fields, WeaponColumns());
    }
    // Weapons have no category.
    static bool HasNoCategory(const DataFields& /*fields*/) { return false; }
    static void Append(Table& global, const Table& staged, int index) {
        WeaponRecord& weapon = global.records[At(global.count)] = staged.records[At(index)];
        // A model type of -1 asks for a default chosen by id: weapon 5999 gets 1001 and weapon
        // 6000 gets 12001, both with animation set 0. With another model type the animation set
        // stays as read.
        if (weapon[weapon_slot::kModelType] == kDefaultModelType) {
            weapon[weapon_slot::kModelType] =
                weapon[weapon_slot::kId] < kGermanWeaponIdFrom ? kAlliedModelType : kGermanModelType;
            weapon[weapon_slot::kAnimationSet] = 0;
        }
        weapon[weapon_slot::kIdCopy] = weapon[weapon_slot::kId];
        ++global.count;
    }
};

struct VehicleKind {
    using Table = VehicleDataBase;
    static constexpr const char* kVersionMessage = "Wrong version of Vehicle_data_base ";
    static Table& Global() { return Vehicle_data_base; }
    static std::int32_t Id(const Table& table, int index) { return table.records[At(index)][vehicle_slot::kId]; }
    static void Fill(Table& table, int index, const DataFields& fields) {
        FillFromColumns(table.records[At(index)], fields, VehicleColumns());
    }
    static bool HasNoCategory(const DataFields& fields) { return IdToCategory(fields.Int(1)) < 0; }
    static void Append(Table& global, const Table& staged, int index) {
        VehicleRecord& vehicle = global.records[At(global.count)] = staged.records[At(index)];
        vehicle[vehicle_slot::kCategory] = IdToCategory(vehicle[vehicle_slot::kTypeCode]);
        vehicle[vehicle_slot::kIdCopy] = vehicle[vehicle_slot::kId];
        ++global.count;
    }
};

struct GroupKind {
    using Table = GroupDataBase;
    static constexpr const char* kVersionMessage = "Wrong version of Group_data_base ";
    static Table& Global() { return Group_data_base; }
    static std::int32_t Id(const Table& table, int index) { return table.records[At(index)][group_slot::kTypeId]; }
    static void Fill(Table& table, int index, const DataFields& fields) {
        FillFromColumns(table.records[At(index)], fields, GroupColumns());
        FillFromColumns(table.icons[At(index)], fields, GroupIconColumns());
    }
    // For groups the code is tested in column 2, not in column 1 as for units and vehicles.
    static bool HasNoCategory(const DataFields& fields) { return IdToCategory(fields.Int(2)) < 0; }
    static void Append(Table& global, const Table& staged, int index) {
        GroupRecord& group = global.records[At(global.count)] = staged.records[At(index)];
        global.icons[At(global.count)] = staged.icons[At(index)];
        group[group_slot::kCategory] = IdToCategory(group[group_slot::kTypeCode]);
        group[group_slot::kTypeIdCopy] = group[group_slot::kTypeId];
        std::int32_t members = 0;
        for (int k = 0; k < group_slot::kMemberCount; ++k) {
            // Counts the slots above 0 wherever they stand. This has to happen before ResolveGroup
            // replaces the ids with indices, because there 0 is a valid unit and would not be
            // counted.
            members += group[static_cast<std::size_t>(group_slot::kFirstMember + k)] > 0 ? 1 : 0;
        }
        group[group_slot::kMembersInUse] = members;
        // The increment is done before the body of the call runs, so the function finds the new
        // record already inside the count. With 7 groups in the table it gets index 7 while the
        // count reads 8; incrementing after the call would make it refuse the index.
        ClassifyGroupType(global.count++);
    }
};

template <class Kind>
Staging<typename Kind::Table>& StagingOf() {
    // Each kind gets its own static, so loading one kind leaves the staged tables of the others
    // alone.
    static Staging<typename Kind::Table> staging;
    return staging;
}

template <class Kind>
bool IsIdKnown(std::int32_t id) {
    const typename Kind::Table& global = Kind::Global();
    for (int index = 0; index < global.count; ++index) {
        if (Kind::Id(global, index) == id) {
            return true;
        }
    }
    return false;
}

template <class Kind>
bool LoadFile(std::string_view fileName) {
    auto& staging = StagingOf<Kind>();
    // Replaces whatever was staged before the file is opened, so a file that cannot be opened
    // leaves nothing old behind for the merge to add.
    staging.table = std::make_unique<typename Kind::Table>();
    typename Kind::Table& table = *staging.table;
    DataFile file(fileName);
    staging.path = file.Path();
    if (!file.IsOpen()) {
        return false;
    }
    // The head of the file is one line, the version line and one more line; these calls must keep
    // that order.
    file.SkipLine();
    file.CheckVersion(Kind::kVersionMessage);
    file.SkipLine();
    DataFields fields;
    while (file.ReadFields(fields)) {
        // Other parts index their tables by the category: a record without one is refused.
        if (Kind::HasNoCategory(fields)) {
            GameSystemLog(QN_Util::String("GS Warning: A type code without category in ") + file.Path().c_str());
            continue;
        }
        if (table.count >= Kind::Table::kCapacity) {
            // Reading goes on to the end of the file, so lines without a category are still logged
            // after the table is full.
            file.ReportOverCapacity();
            continue;
        }
        Kind::Fill(table, table.count, fields);
        ++table.count;
    }
    return true;
}

template <class Kind>
void MergeStaged() {
    auto& staging = StagingOf<Kind>();
    if (!staging.table) {
        return;
    }
    const typename Kind::Table& staged = *staging.table;
    typename Kind::Table& global = Kind::Global();
    bool reported = false;
    for (int index = 0; index < staged.count; ++index) {
        // The search covers what this same merge has appended so far, so an id that occurs twice
        // in one file is kept only from its first line.
        if (IsIdKnown<Kind>(Kind::Id(staged, index))) {
            continue;
        }
        // Only new ids get here, so a known id that meets a full table is dropped without a
        // message.
        if (global.count >= Kind::Table::kCapacity) {
            if (!reported) {
                ReportOverCapacity(staging.path);
                reported = true;
            }
            continue;
        }
        Kind::Append(global, staged, index);
    }
    staging.table.reset();
}

// Gives a useful answer only between a load and its merge: with nothing staged, or an index
// outside the staged records, it returns false.
template <class Kind>
bool IsStagedKnown(int stagedIndex) {
    const auto& staging = StagingOf<Kind>();
    return staging.table && stagedIndex >= 0 && stagedIndex < staging.table->count &&
           IsIdKnown<Kind>(Kind::Id(*staging.table, stagedIndex));
}

// Overwrites each id in place with its table index, or -1 for id 0 and for an unknown id. A second
// pass would take the indices for ids, so the links can be resolved only once.
void ResolveWeapons(std::span<std::int32_t> weapons) {
    for (std::int32_t& weapon : weapons) {
        weapon = FindWeaponIndex(weapon);
    }
}

// The member list ends at its first 0: that slot and all later ones get -1 as code and as index,
// even if a later slot holds an id. Members 100205, 0, 300 become the codes 100205, -1, -1, and
// only the first is looked up, as unit 205.
void ResolveGroup(GroupRecord& group) {
    bool listed = true;
    for (int k = 0; k < group_slot::kMemberCount; ++k) {
        std::int32_t& member = group[static_cast<std::size_t>(group_slot::kFirstMember + k)];
        std::int32_t& code = group[static_cast<std::size_t>(group_slot::kFirstMemberCode + k)];
        listed = listed && member != 0;
        // The code must be saved before the next line overwrites the member it is copied from.
        code = listed ? member : -1;
        member = listed ? FindUnitIndex(member % kMemberCodeModulus) : -1;
    }
    const std::int32_t vehicleId = group[group_slot::kVehicle];
    group[group_slot::kVehicleIdAsRead] = vehicleId;
    // Id 0 stays 0, which is also the index of the first vehicle; the id saved above tells the two
    // apart.
    group[group_slot::kVehicle] = vehicleId == 0 ? 0 : FindVehicleIndex(vehicleId);
}

} // namespace

bool LoadUnitFile(std::string_view fileName) {
    return LoadFile<UnitKind>(fileName);
}

bool LoadWeaponFile(std::string_view fileName) {
    return LoadFile<WeaponKind>(fileName);
}

bool LoadVehicleFile(std::string_view fileName) {
    return LoadFile<VehicleKind>(fileName);
}

bool LoadGroupFile(std::string_view fileName) {
    return LoadFile<GroupKind>(fileName);
}

void MergeStagedUnits() {
    MergeStaged<UnitKind>();
}

void MergeStagedWeapons() {
    MergeStaged<WeaponKind>();
}

void MergeStagedVehicles() {
    MergeStaged<VehicleKind>();
}

void MergeStagedGroups() {
    MergeStaged<GroupKind>();
}

bool IsStagedUnitKnown(int stagedIndex) {
    return IsStagedKnown<UnitKind>(stagedIndex);
}

bool IsStagedWeaponKnown(int stagedIndex) {
    return IsStagedKnown<WeaponKind>(stagedIndex);
}

bool IsStagedVehicleKnown(int stagedIndex) {
    return IsStagedKnown<VehicleKind>(stagedIndex);
}

bool IsStagedGroupKnown(int stagedIndex) {
    return IsStagedKnown<GroupKind>(stagedIndex);
}

void ResolveDatabaseLinks() {
    for (int index = 0; index < Unit_data_base.count; ++index) {
        UnitRecord& unit = Unit_data_base.records[At(index)];
        // A span over the record's own slots lets the ids be replaced where they stand.
        ResolveWeapons(std::span(unit.slots).subspan(unit_slot::kFirstWeapon, unit_slot::kWeaponCount));
    }
    for (int index = 0; index < Group_data_base.count; ++index) {
        ResolveGroup(Group_data_base.records[At(index)]);
    }
    for (int index = 0; index < Vehicle_data_base.count; ++index) {
        VehicleRecord& vehicle = Vehicle_data_base.records[At(index)];
        // Each vehicle has two weapon sets of equal length at separate slots, and both are
        // resolved alike.
        for (const int firstMount : {vehicle_slot::kFirstSetWeapons, vehicle_slot::kSecondSetWeapons}) {
            ResolveWeapons(std::span(vehicle.slots).subspan(At(firstMount), vehicle_slot::kMountCount));
        }
    }
}

} // namespace RV_GameSystem
