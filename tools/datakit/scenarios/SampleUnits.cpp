#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/scenarios/SampleSides.h"

#include <array>

namespace datakit {
namespace {

struct UnitSample {
    const char* name;
    int weapon;
    std::int32_t rounds;
};

// Leader, rifleman, machine gunner, mortarman, gunner, crewman; weapons by their place above, from 1.
constexpr std::array<UnitSample, 6> kAlliedUnits = {{
    {"Sergeant", 7, 150},
    {"Rifleman", 1, 80},
    {"Machine Gunner", 2, 500},
    {"Mortarman", 3, 30},
    {"Gunner", 4, 40},
    {"Tank Crewman", 7, 60},
}};
constexpr std::array<UnitSample, 6> kGermanUnits = {{
    {"Unteroffizier", 7, 192},
    {"Schuetze", 1, 75},
    {"MG-Schuetze", 2, 600},
    {"Werfer-Schuetze", 3, 30},
    {"Kanonier", 4, 40},
    {"Panzerbesatzung", 7, 64},
}};

} // namespace

DataRow UnitRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon,
                std::int32_t rounds) {
    DataRow row(kUnitColumns);
    row.Set(0, name).Set(1, typeCode).Set(2, id).SetRun(3, {1, 1, 1, 2, 2, 2}).Set(10, weapon).Set(11, rounds);
    // Template value, then the seven personal values a soldier starts with.
    return row.SetRun(34, {1, 60, 55, 50, 50, 45, 40, 50});
}

std::vector<DataRow> SampleUnits(Side side) {
    const auto& units = side == Side::Allied ? kAlliedUnits : kGermanUnits;
    const SideIds ids = IdsOf(side);
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < units.size(); ++k) {
        rows.push_back(UnitRow(units[k].name, CodeOf(side), ids.unit + static_cast<std::int32_t>(k) + 1,
                               ids.weapon + units[k].weapon, units[k].rounds));
    }
    return rows;
}

} // namespace datakit
