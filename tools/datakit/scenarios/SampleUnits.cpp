#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/scenarios/SampleSides.h"

#include <array>

namespace datakit {
namespace {

struct UnitSample {
    const char* name;
    int weapon;
    // What he carries for it in the weapon's own stock units (its rounds per stock unit): clips, magazines or belts,
    // or single rounds for a weapon loaded a round at a time.
    std::int32_t loads;
};

// Leader, rifleman, machine gunner, mortarman, gunner, crewman; weapons by their place above, from 1. What a soldier
// of 1944 carried: a leader's seven 30-round Thompson or six 32-round MP40 magazines; a rifleman's eleven eight-round
// Garand clips (his belt's ten and the one in the rifle) or twelve five-round Kar98k clips; a machine gun's belts
// between the gunner and his assistant, three boxed belts of 250 or sixteen of 50 (four drums and two boxes of
// 300); a mortar's bombs and a gun's rounds one by one; a tank crewman's few magazines for the vehicle's
// submachine gun.
constexpr std::array<UnitSample, 6> kAlliedUnits = {{
    {"Sergeant", 7, 7},
    {"Rifleman", 1, 11},
    {"Machine Gunner", 2, 3},
    {"Mortarman", 3, 30},
    {"Gunner", 4, 40},
    {"Tank Crewman", 7, 4},
}};
constexpr std::array<UnitSample, 6> kGermanUnits = {{
    {"Unteroffizier", 7, 6},
    {"Schuetze", 1, 12},
    {"MG-Schuetze", 2, 16},
    {"Werfer-Schuetze", 3, 30},
    {"Kanonier", 4, 40},
    {"Panzerbesatzung", 7, 4},
}};

} // namespace

DataRow UnitRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon,
                std::int32_t loads) {
    DataRow row(kUnitColumns);
    row.Set(0, name).Set(1, typeCode).Set(2, id).SetRun(3, {1, 1, 1, 2, 2, 2}).Set(10, weapon).Set(11, loads);
    // Template value, then the seven personal values a soldier starts with.
    return row.SetRun(34, {1, 60, 55, 50, 50, 45, 40, 50});
}

std::vector<DataRow> SampleUnits(Side side) {
    const auto& units = side == Side::Allied ? kAlliedUnits : kGermanUnits;
    const SideIds ids = IdsOf(side);
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < units.size(); ++k) {
        rows.push_back(UnitRow(units[k].name, CodeOf(side), ids.unit + static_cast<std::int32_t>(k) + 1,
                               ids.weapon + units[k].weapon, units[k].loads));
    }
    return rows;
}

} // namespace datakit
