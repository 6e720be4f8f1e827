#pragma once

#include <string_view>

namespace RV_GameSystem {

// The type tables' data files in "data\base\": each file is read into a staging table of its kind and then merged
// into the global table, where a record whose id is already there is dropped, so the Allied file, read first,
// wins every id both sides define. Both tables hold at most the kind's capacity; records beyond it are dropped
// and reported once per file.

// Read "data\base\" + name into the kind's staging table (emptied first); false when the file cannot be opened
// (the staging table is then empty).
bool LoadUnitFile(std::string_view fileName);
bool LoadWeaponFile(std::string_view fileName);
bool LoadVehicleFile(std::string_view fileName);
bool LoadGroupFile(std::string_view fileName);

// Append every staged record whose id is not yet in the global table, computing its derived fields, and discard
// the staging table.
void MergeStagedUnits();
void MergeStagedWeapons();
void MergeStagedVehicles();
void MergeStagedGroups();

// Whether the id of the staged record at that index is already in the global table.
bool IsStagedUnitKnown(int stagedIndex);
bool IsStagedWeaponKnown(int stagedIndex);
bool IsStagedVehicleKnown(int stagedIndex);
bool IsStagedGroupKnown(int stagedIndex);

// Turns the ids by which records name each other into table indices (-1 for an id no record has). Runs once,
// after the eight files.
void ResolveDatabaseLinks();

} // namespace RV_GameSystem
