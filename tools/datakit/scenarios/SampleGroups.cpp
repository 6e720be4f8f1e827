/*
 * Builds each side's table of fourteen sample group types and turns it into the rows of the group
 * table. One private list, made afresh for the side asked for, feeds every lookup here, so a
 * type's names, tag, class and row stay in step through their shared position. Rows are made in
 * two steps: a general row builder lays down the columns any group needs, then the sample values
 * overwrite some of them. The list holds small places instead of ids, and the side's id bases are
 * added only when rows are built.
 */
#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/scenarios/SampleSides.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace datakit {
namespace {

// One group type before its ids are applied. The text pointers refer to string literals, so they
// stay valid after the list that held them is gone.
struct GroupSample {
    const char* name;
    // The short tag its icons show, on the panel and on the maps alike.
    const char* tag;
    // The name that differs by side. It replaces only column 1, so column 0 and the icon name come
    // from the shared name.
    const char* secondName;
    // Added to the side's nation base for column 6: the anti-tank gun's role is 3 for the Allies,
    // giving 1003, and 4 for the Germans, giving 12004.
    std::int32_t role;
    std::int32_t cost;
    // The group class; the rifle squad, machine-gun team and mortar team use plain 0.
    std::int32_t kind;
    // 0-3: how close the group must be to be seen at once, and to see others at once.
    std::int32_t spotting;
    // Place in the side's vehicle list counted from 1, or 0 for a group on foot. The assault gun,
    // command tank and self-propelled gun all use 1, the tank's row.
    int vehicle;
    // Places in the side's unit list counted from 1, one entry per man, so a repeated number means
    // several men of the same type.
    std::vector<int> members;
    const char* description;
};

// Group classes: below 8 and 17 infantry, the others vehicles and guns. The computer opponent pools its groups by
// class, so the kit has one type of every pool: carriers (11-13), commanders (17-19), artillery (7, 20), guns and tanks
// (8-10), assault guns (14-16) and the rest of the infantry. The editor sorts types into its tabs by class (0; 2 and
// 3; the others), so the infantry spans classes 0, 2, 3 and 5.
constexpr std::int32_t kScoutClass = 2;
constexpr std::int32_t kSniperClass = 3;
constexpr std::int32_t kEngineerClass = 5;
constexpr std::int32_t kHeavyMortarClass = 7;
constexpr std::int32_t kGunClass = 9;
constexpr std::int32_t kTankClass = 10;
constexpr std::int32_t kCarrierClass = 12;
constexpr std::int32_t kAssaultGunClass = 15;
constexpr std::int32_t kHeadquartersClass = 17;
constexpr std::int32_t kCommandTankClass = 18;
constexpr std::int32_t kSelfPropelledGunClass = 20;

// The order of the entries is what numbers the types, so inserting or moving one shifts the ids of
// those after it. Both sides share the order, tags, classes and crews; only the second names and
// some roles depend on the side.
std::vector<GroupSample> GroupSamples(Side side) {
    const bool allied = side == Side::Allied;
    return {
        {"Rifle Squad",
         "RS",
         allied ? "Rifles" : "Schuetzengruppe",
         0,
         60,
         0,
         0,
         0,
         {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         "A leader and eleven riflemen."},
        {"MG Team",
         "MG",
         allied ? "Machine Gun" : "MG-Trupp",
         1,
         45,
         0,
         1,
         0,
         {3, 3, 2},
         "A machine gun with its crew."},
        {"Mortar Team",
         "MT",
         allied ? "Mortar" : "Granatwerfer",
         2,
         40,
         0,
         1,
         0,
         {4, 4, 4},
         "A light mortar and three men."},
        {"AT Gun",
         "AT",
         allied ? "57mm Gun" : "PaK 40",
         allied ? 3 : 4,
         70,
         kGunClass,
         2,
         3,
         {5, 5, 5, 5},
         "An anti-tank gun with its crew."},
        {"Tank",
         "TK",
         allied ? "Sherman" : "Panzer IV",
         allied ? 0 : 6,
         150,
         kTankClass,
         3,
         1,
         {6, 6, 6, 6, 6},
         "A medium tank."},
        {"Half-track",
         "HT",
         allied ? "M3" : "SdKfz 251",
         allied ? 1 : 8,
         90,
         kCarrierClass,
         3,
         2,
         {6, 6},
         "An armoured half-track."},
        {"HQ Section",
         "HQ",
         allied ? "Company HQ" : "Kompanietrupp",
         0,
         50,
         kHeadquartersClass,
         1,
         0,
         {1, 2, 2, 2},
         "A company commander and his runners."},
        {"Heavy Mortar",
         "HM",
         allied ? "81mm Mortar" : "sGrW 34",
         2,
         55,
         kHeavyMortarClass,
         1,
         0,
         {4, 4, 4, 4},
         "A heavy mortar that fires from far behind the line."},
        {"Assault Gun",
         "AG",
         allied ? "M10" : "StuG III",
         allied ? 0 : 6,
         130,
         kAssaultGunClass,
         3,
         1,
         {6, 6, 6, 6},
         "A gun on a tank hull that goes straight for the enemy."},
        {"Command Tank",
         "CT",
         allied ? "Sherman HQ" : "Befehlspanzer",
         allied ? 0 : 6,
         160,
         kCommandTankClass,
         3,
         1,
         {6, 6, 6, 6, 6},
         "The squadron leader's tank."},
        {"Self-propelled Gun",
         "SP",
         allied ? "Priest" : "Wespe",
         allied ? 0 : 6,
         140,
         kSelfPropelledGunClass,
         3,
         1,
         {6, 6, 6, 6},
         "Field artillery on tracks."},
        {"Scout Team",
         "SC",
         allied ? "Scouts" : "Spaehtrupp",
         0,
         35,
         kScoutClass,
         0,
         0,
         {1, 2, 2},
         "Three men who go ahead."},
        {"Sniper Team",
         "SN",
         allied ? "Snipers" : "Scharfschuetzen",
         0,
         40,
         kSniperClass,
         0,
         0,
         {2, 2},
         "Two marksmen who fire from cover."},
        {"Engineer Squad",
         "EN",
         allied ? "Engineers" : "Pioniergruppe",
         0,
         65,
         kEngineerClass,
         0,
         0,
         {1, 2, 2, 2, 2, 2},
         "Engineers who clear the way."},
    };
}

} // namespace

std::vector<std::string> SampleGroupNames(Side side) {
    std::vector<std::string> names;
    for (const GroupSample& group : GroupSamples(side)) {
        names.emplace_back(group.name);
    }
    return names;
}

// Drops only the space character, so "AT Gun" gives "ATGun" while "Half-track" keeps its hyphen.
std::string SampleGroupIconName(const std::string& name) {
    std::string icon;
    std::copy_if(name.begin(), name.end(), std::back_inserter(icon), [](char c) { return c != ' '; });
    return icon;
}

// The place counts from 0, one less than the type's offset within its side's ids: place 3 is "AT",
// Allied id 4. A place past the end makes `at` throw std::out_of_range.
std::string SampleGroupTag(Side side, std::size_t type) {
    return GroupSamples(side).at(type).tag;
}

std::int32_t SampleGroupClass(Side side, std::size_t type) {
    return GroupSamples(side).at(type).kind;
}

DataRow GroupRow(const std::string& name, std::int32_t typeCode, std::int32_t typeId, std::int32_t nationAndRole,
                 std::int32_t vehicle, const std::vector<std::int32_t>& members) {
    DataRow row(kGroupColumns);
    row.Set(0, name).Set(1, name).Set(2, typeCode).Set(3, typeId).Set(6, nationAndRole).Set(12, vehicle);
    row.Set(30, SampleGroupIconName(name));
    // Twelve members fill columns 13 to 24. The loop sets no limit of its own, so the caller must
    // keep to twelve to stay clear of the later columns.
    for (std::size_t k = 0; k < members.size(); ++k) {
        row.Set(13 + static_cast<int>(k), members[k]);
    }
    return row.Set(29, "None");
}

std::vector<DataRow> SampleGroups(Side side) {
    const SideIds ids = IdsOf(side);
    const std::int32_t nation = side == Side::Allied ? 1000 : 12000;
    std::vector<DataRow> rows;
    // Starts one below the first id because the loop increments before use.
    std::int32_t typeId = ids.group;
    for (const GroupSample& group : GroupSamples(side)) {
        std::vector<std::int32_t> members;
        for (const int member : group.members) {
            // Place 2, the rifleman, becomes 1002 for the Allies and 12002 for the Germans.
            members.push_back(ids.unit + member);
        }
        // 0 must stay 0 rather than become the bare id base; place 3 gives 103 or 6103, the side's
        // anti-tank gun.
        const std::int32_t vehicle = group.vehicle == 0 ? 0 : ids.vehicle + group.vehicle;
        // The increment happens within this call, so column 3 and the later column 7 carry the
        // same id.
        DataRow row = GroupRow(group.name, CodeOf(side), ++typeId, nation + group.role, vehicle, members);
        row.Set(1, group.secondName)
            .Set(4, group.cost)
            .Set(5, 2)
            .Set(7, typeId)
            .Set(9, 2)
            .Set(10, group.spotting)
            .Set(11, group.kind);
        // Puts the description in place of the "None" that the row builder left in column 29.
        rows.push_back(row.Set(29, group.description));
    }
    return rows;
}

} // namespace datakit
