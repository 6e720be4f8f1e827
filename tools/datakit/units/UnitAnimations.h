#pragma once

#include "tools/datakit/formats/DataTableWriter.h"
#include "tools/datakit/units/SoldierAnimationTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The soldiers' animations of the sample forces: for each model set their weapons give, in its folder, every offset
// the battle asks for (SoldierAnimationTable.h), each with its row in the animation database; and the two
// fallbacks "models/22001.anm" and "models/22002.anm".

struct UnitAnimationSample {
    std::string file;
    std::string bytes;
};

// A model set the forces' weapons give, the folder its animations play from, how its men hold their weapon, and the
// model kit's soldiers who carry it (their model ids, Allied and German), whose weapon sits on the bones the set's
// animations move.
struct KitModelSet {
    std::int32_t set;
    const char* folder;
    WeaponKind weapon;
    std::int32_t alliedModel;
    std::int32_t germanModel;
};
const std::vector<KitModelSet>& KitModelSets();
const KitModelSet& KitModelSetOf(WeaponKind weapon);

std::vector<UnitAnimationSample> UnitAnimationFiles();
// Rows of the animation database for the same numbers.
std::vector<DataRow> UnitAnimationRows();
// Rows of the animation database for a vehicle type whose model number (its first animation, and its model's file
// "models/vehicle/<number>.dff") is given: every offset a vehicle or gun asks for, from that number less one. A
// vehicle's animations follow on by offsets within 30 numbers of a base 8000 + 30 k, so its model number is 8001 +
// 30 k; no model file needs animations of its own.
std::vector<DataRow> VehicleAnimationRows(std::int32_t modelNumber);

} // namespace datakit
