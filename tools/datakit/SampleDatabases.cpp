/*
 * Builds the sample data files of both sides as text in memory: short tables of weapons, units,
 * vehicles and groups become database rows, and SampleDataFiles pairs each finished text with its
 * path. The tables refer to one another by place, counted from 1, and the Sample functions turn a
 * place into an id by adding the side's base from IdsOf. Units and vehicles point to weapons this
 * way, and groups to units and vehicles, so reordering a table changes what the others refer to.
 * The Row functions fill in a row's defaults first, and the Sample functions then overwrite single
 * columns.
 */
#include "tools/datakit/SampleDatabases.h"

#include "tools/datakit/BattleElements.h"
#include "tools/datakit/KeyedTextWriter.h"
#include "tools/datakit/KitTrees.h"

#include <array>

namespace datakit {
namespace {

constexpr std::int32_t kAlliedCode = 1001;
constexpr std::int32_t kGermanCode = 12001;

// The side's type code stands in column 1 of unit and vehicle rows and in column 2 of group rows;
// weapon rows carry -1 in column 1 instead.
std::int32_t CodeOf(Side side) {
    return side == Side::Allied ? kAlliedCode : kGermanCode;
}

// Ids of the sample types by side: weapons, units, vehicles, groups.
struct SideIds {
    std::int32_t weapon;
    std::int32_t unit;
    std::int32_t vehicle;
    std::int32_t group;
};

// These are bases, not ids in use: a table's first entry gets base + 1. Allied weapons run from 1
// to 7 and German ones from 6001 to 6007, while vehicles start at 101 and 6101, clear of their
// side's weapons.
SideIds IdsOf(Side side) {
    return side == Side::Allied ? SideIds{0, 1000, 100, 0} : SideIds{6000, 12000, 6100, 100};
}

struct WeaponSample {
    const char* name;
    std::int32_t weaponClass;
    std::int32_t type;
    std::int32_t shotsPerLoad;
    std::int32_t shotsPerFiring;
    std::int32_t reload;
    std::int32_t explosion;
    std::int32_t range;
    std::int32_t blast;
};

// Rifle, machine gun, mortar, anti-tank gun, tank gun, vehicle machine gun, sub-machine gun.
constexpr std::array<WeaponSample, 7> kAlliedWeapons = {{
    {"M1 Garand", 1, 0, 8, 1, 0, 0, 450, 0},
    {"M1919A4 MG", 2, 1, 250, 5, 0, 0, 600, 0},
    {"M2 60mm Mortar", 5, 3, 1, 1, 30, 6, 900, 8},
    {"57mm Gun M1", 4, 2, 1, 1, 40, 4, 750, 3},
    {"75mm Gun M3", 4, 2, 1, 1, 50, 6, 750, 5},
    {"M2HB .50 cal", 2, 1, 105, 5, 0, 0, 600, 0},
    {"M1A1 Thompson", 3, 0, 30, 3, 0, 0, 150, 0},
}};
// Keeps the order of the Allied table, since units and vehicles of both sides pick weapons by the
// same places: 5 is the tank gun in either, 7 the sub-machine gun.
constexpr std::array<WeaponSample, 7> kGermanWeapons = {{
    {"Kar98k", 1, 0, 5, 1, 0, 0, 450, 0},
    {"MG42", 2, 1, 50, 6, 0, 0, 600, 0},
    {"8cm GrW 34", 5, 3, 1, 1, 30, 7, 900, 9},
    {"7.5cm PaK 40", 4, 2, 1, 1, 40, 6, 900, 5},
    {"7.5cm KwK 40", 4, 2, 1, 1, 50, 6, 900, 5},
    {"MG34", 2, 1, 50, 5, 0, 0, 600, 0},
    {"MP40", 3, 0, 32, 3, 0, 0, 150, 0},
}};

struct UnitSample {
    const char* name;
    // Place in the side's weapon table, from 1: a 7 becomes id 7 for the Allied sergeant and 6007
    // for the Unteroffizier.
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
// Same order as the Allied units, because GroupSamples names members by one set of places for both
// sides.
constexpr std::array<UnitSample, 6> kGermanUnits = {{
    {"Unteroffizier", 7, 192},
    {"Schuetze", 1, 75},
    {"MG-Schuetze", 2, 600},
    {"Werfer-Schuetze", 3, 30},
    {"Kanonier", 4, 40},
    {"Panzerbesatzung", 7, 64},
}};

struct VehicleSample {
    const char* name;
    const char* secondName;
    std::int32_t kind;
    int mainWeapon;
    // Place in the weapon table like mainWeapon, but 0 means the vehicle has no second weapon.
    int secondWeapon;
    std::int32_t mainRounds;
};

// Tank, half-track, anti-tank gun.
constexpr std::array<VehicleSample, 3> kAlliedVehicles = {{
    {"M4A1 Sherman", "Sherman", 0, 5, 6, 90},
    {"M3 Half-track", "Half-track", 4, 6, 0, 700},
    {"57mm Gun M1", "57mm Gun", 6, 4, 0, 60},
}};
// The order is shared with the Allied vehicles, with the rows of kVehicleMotion and with the
// vehicle places in GroupSamples; a change here has to be made in all of them.
constexpr std::array<VehicleSample, 3> kGermanVehicles = {{
    {"PzKpfw IV Ausf H", "Panzer IV", 0, 5, 6, 87},
    {"SdKfz 251/1", "SdKfz 251", 4, 6, 0, 2000},
    {"7.5cm PaK 40", "PaK 40", 6, 4, 0, 60},
}};

// Motion columns 7-11 of the tank, half-track and gun alike on both sides: base speed, hull and turret turn rates
// in degrees per second, hull width, mobility class.
constexpr std::array<std::array<const char*, 5>, 3> kVehicleMotion = {{
    {"5.5", "25", "20", "3", "2"},
    {"8", "30", "0", "2.3", "1"},
    {"0.8", "10", "0", "2", "0"},
}};

struct GroupSample {
    const char* name;
    const char* secondName;
    // Added to the nation's thousand for column 6, so role 4 of a German group is written as
    // 12004.
    std::int32_t role;
    std::int32_t cost;
    std::int32_t kind;
    // Place in the vehicle table, from 1; 0 for a group on foot.
    int vehicle;
    // Places in the unit table, one entry per soldier: {3, 3, 2} is two machine gunners and a
    // rifleman, ids 1003, 1003 and 1002 on the Allied side.
    std::vector<int> members;
    const char* description;
};

// Group classes: below 8 infantry, from 8 vehicles and guns.
constexpr std::int32_t kGunClass = 9;
constexpr std::int32_t kTankClass = 10;
constexpr std::int32_t kCarrierClass = 12;

// Cost, class, vehicle and members are the same for both sides; only the second name and, for the
// gun, tank and half-track, the role depend on the side.
std::vector<GroupSample> GroupSamples(Side side) {
    const bool allied = side == Side::Allied;
    return {
        {"Rifle Squad",
         allied ? "Rifles" : "Schuetzengruppe",
         0,
         60,
         0,
         0,
         {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         "A leader and eleven riflemen."},
        {"MG Team", allied ? "Machine Gun" : "MG-Trupp", 1, 45, 0, 0, {3, 3, 2}, "A machine gun with its crew."},
        {"Mortar Team", allied ? "Mortar" : "Granatwerfer", 2, 40, 0, 0, {4, 4, 4}, "A light mortar and three men."},
        {"AT Gun",
         allied ? "57mm Gun" : "PaK 40",
         allied ? 3 : 4,
         70,
         kGunClass,
         3,
         {5, 5, 5, 5},
         "An anti-tank gun with its crew."},
        {"Tank",
         allied ? "Sherman" : "Panzer IV",
         allied ? 0 : 6,
         150,
         kTankClass,
         1,
         {6, 6, 6, 6, 6},
         "A medium tank."},
        {"Half-track",
         allied ? "M3" : "SdKfz 251",
         allied ? 1 : 8,
         90,
         kCarrierClass,
         2,
         {6, 6},
         "An armoured half-track."},
    };
}

// Adds the sample's figures to the name, -1 and id that WeaponRow sets. For the M1 Garand, column
// 15 gets its 8 shots per load and column 49 its range of 450.
DataRow WeaponSampleRow(const WeaponSample& weapon, std::int32_t id) {
    DataRow row = WeaponRow(weapon.name, id);
    row.Set(5, weapon.weaponClass).Set(14, weapon.type).Set(15, weapon.shotsPerLoad).Set(16, weapon.shotsPerFiring);
    return row.Set(20, weapon.reload).Set(34, weapon.explosion).Set(49, weapon.range).Set(121, weapon.blast);
}

} // namespace

// The weapon is a full id, not a place in a table, so callers add the side's base before passing
// it.
DataRow UnitRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon,
                std::int32_t rounds) {
    DataRow row(kUnitColumns);
    row.Set(0, name).Set(1, typeCode).Set(2, id).SetRun(3, {1, 1, 1, 2, 2, 2}).Set(10, weapon).Set(11, rounds);
    // Template value, then the seven personal values a soldier starts with.
    return row.SetRun(34, {1, 60, 55, 50, 50, 45, 40, 50});
}

DataRow WeaponRow(const std::string& name, std::int32_t id) {
    DataRow row(kWeaponColumns);
    return row.Set(0, name).Set(1, -1).Set(2, id);
}

// Gives a vehicle with one weapon and stock figures. SampleVehicles later replaces column 5 and
// columns 7 to 11, so of the decimals set here only columns 12 and 13 remain in its rows.
DataRow VehicleRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon) {
    DataRow row(kVehicleColumns);
    row.Set(0, name).Set(1, typeCode).Set(2, id).Set(3, 1).Set(4, name).Set(5, name);
    row.Set(7, "12.5").Set(8, "0.75").Set(9, "3.5").Set(10, "2.25").Set(11, "1.5").Set(12, "0.5").Set(13, "8");
    return row.Set(21, weapon).SetRun(101, {4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 2, 2});
}

// Members and vehicle are full ids. Members take consecutive columns from 13, so at most sixteen
// fit before the description in column 29; the rifle squad's twelve end at column 24.
DataRow GroupRow(const std::string& name, std::int32_t typeCode, std::int32_t typeId, std::int32_t nationAndRole,
                 std::int32_t vehicle, const std::vector<std::int32_t>& members) {
    DataRow row(kGroupColumns);
    row.Set(0, name).Set(1, name).Set(2, typeCode).Set(3, typeId).Set(6, nationAndRole).Set(12, vehicle);
    for (std::size_t k = 0; k < members.size(); ++k) {
        row.Set(13 + static_cast<int>(k), members[k]);
    }
    return row.Set(29, "None");
}

// Ids follow from the place in the table: the German MG42, second in its list, gets 6000 + 1 + 1 =
// 6002.
std::vector<DataRow> SampleWeapons(Side side) {
    const auto& weapons = side == Side::Allied ? kAlliedWeapons : kGermanWeapons;
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < weapons.size(); ++k) {
        rows.push_back(WeaponSampleRow(weapons[k], IdsOf(side).weapon + static_cast<std::int32_t>(k) + 1));
    }
    return rows;
}

std::vector<DataRow> SampleUnits(Side side) {
    const auto& units = side == Side::Allied ? kAlliedUnits : kGermanUnits;
    const SideIds ids = IdsOf(side);
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < units.size(); ++k) {
        // Both the unit's own id and its weapon's come from the side's bases: the Kanonier, fifth
        // in the table with weapon 4, becomes unit 12005 with weapon 6004.
        rows.push_back(UnitRow(units[k].name, CodeOf(side), ids.unit + static_cast<std::int32_t>(k) + 1,
                               ids.weapon + units[k].weapon, units[k].rounds));
    }
    return rows;
}

std::vector<DataRow> SampleVehicles(Side side) {
    const auto& vehicles = side == Side::Allied ? kAlliedVehicles : kGermanVehicles;
    const SideIds ids = IdsOf(side);
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < vehicles.size(); ++k) {
        const VehicleSample& vehicle = vehicles[k];
        DataRow row = VehicleRow(vehicle.name, CodeOf(side), ids.vehicle + static_cast<std::int32_t>(k) + 1,
                                 ids.weapon + vehicle.mainWeapon);
        row.Set(5, vehicle.secondName).Set(6, vehicle.kind).Set(33, vehicle.mainRounds);
        // Spreads the vehicle's motion row over columns 7 to 11, so the Sherman gets 5.5 in column
        // 7 and its mobility class 2 in column 11.
        for (std::size_t column = 0; column < kVehicleMotion[k].size(); ++column) {
            row.Set(7 + static_cast<int>(column), kVehicleMotion[k][column]);
        }
        // Without this test a 0 would turn into the bare base, 0 or 6000, which is no weapon's id.
        // Among the samples only the tanks pass it.
        if (vehicle.secondWeapon != 0) {
            row.Set(22, ids.weapon + vehicle.secondWeapon).Set(38, 1000);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<DataRow> SampleGroups(Side side) {
    const SideIds ids = IdsOf(side);
    const std::int32_t nation = side == Side::Allied ? 1000 : 12000;
    std::vector<DataRow> rows;
    std::int32_t typeId = ids.group;
    for (const GroupSample& group : GroupSamples(side)) {
        std::vector<std::int32_t> members;
        for (const int member : group.members) {
            members.push_back(ids.unit + member);
        }
        // Keeps 0 for a group on foot; adding the base would give 100 or 6100, which no vehicle
        // row has.
        const std::int32_t vehicle = group.vehicle == 0 ? 0 : ids.vehicle + group.vehicle;
        // The id is raised before use, so groups start at 1 and 101, and column 7 below repeats
        // the id that GroupRow puts in column 3.
        DataRow row = GroupRow(group.name, CodeOf(side), ++typeId, nation + group.role, vehicle, members);
        // Column 1 replaces the copy of the name that GroupRow left there, just as the description
        // replaces its "None" in column 29.
        row.Set(1, group.secondName).Set(4, group.cost).Set(5, 2).Set(7, typeId).Set(9, 2).Set(10, group.kind);
        rows.push_back(row.Set(29, group.description));
    }
    return rows;
}

// The nation must be 0 to 4, as it indexes the list unchecked. The order is that of SampleNames,
// so each file gets its own nation's names.
const char* NameListFileName(int nation) {
    constexpr std::array<const char*, 5> kFiles = {"usnames.txt", "brnames.txt", "cdnames.txt", "frnames.txt",
                                                   "genames.txt"};
    return kFiles[static_cast<std::size_t>(nation)];
}

// Nation 4 has no case of its own: the German names answer for it and for every number outside 0
// to 3.
std::vector<std::string> SampleNames(int nation) {
    switch (nation) {
        case 0:
            return {"Adams", "Baker", "Carter", "Dawson", "Ellis", "Foster", "Grant", "Hayes", "Irwin", "Jensen"};
        case 1:
            return {"Ashford", "Bramley", "Collins", "Dunmore", "Everett", "Fairley", "Gifford", "Hollis"};
        case 2:
            return {"Beaulieu", "Campbell", "Dionne", "Fraser", "Gagnon", "MacLeod", "Pelletier", "Tremblay"};
        case 3:
            return {"Aubert", "Besson", "Chevalier", "Delmas", "Fournier", "Girard", "Lambert", "Moreau"};
        default:
            return {"Albrecht", "Brandt", "Dietrich", "Engel", "Falk", "Gross", "Hartmann", "Jung", "Kessler", "Lenz"};
    }
}

// The first line holds the number of names that follow, 10 for the American list; an empty list
// gives a single line "0".
std::string NameListFile(const std::vector<std::string>& names) {
    DataTableWriter writer;
    writer.Line(std::to_string(names.size()));
    for (const std::string& name : names) {
        writer.Line(name);
    }
    return writer.Bytes();
}

// Two heading lines come before the rows, a title and the column names.
std::string AnimationFile(const std::vector<DataRow>& rows) {
    DataTableWriter writer;
    writer.Line("Animation database").Line("Number\tA\tB\tDistance\tLoops\tFollow-on\tC\tD\tE\tF");
    return writer.Rows(rows).Bytes();
}

std::vector<DataRow> SampleAnimations() {
    struct Animation {
        std::int32_t number;
        const char* distance;
        std::int32_t loops;
        // Number of another animation; firing and reloading name 1, the standing one, while
        // standing, walking and running hold -1.
        std::int32_t followOn;
    };
    // Standing, walking, running, firing and reloading of set 0; a set-4 animation and a vehicle animation.
    constexpr std::array<Animation, 7> kAnimations = {{
        {1, "0", 1, -1},
        {2, "1.6", 1, -1},
        {3, "3.2", 1, -1},
        {4, "0", 0, 1},
        {5, "0", 0, 1},
        {2003, "1.5", 0, 1234},
        {9000, "4", 0, 8045},
    }};
    std::vector<DataRow> rows;
    for (const Animation& animation : kAnimations) {
        DataRow row(kAnimationColumns);
        row.Set(0, animation.number).Set(1, 10).Set(2, 20).Set(3, animation.distance).Set(4, animation.loops);
        rows.push_back(row.Set(5, animation.followOn).SetRun(6, {1, 2, 3, 4}));
    }
    return rows;
}

// Four lines stand before the rows: the version, a title, the column names and an empty line.
std::string ElementFile(const std::vector<DataRow>& rows, std::int32_t version) {
    DataTableWriter writer;
    writer.Line(std::to_string(version) + "\tElements").Line("Map elements").Line("Name\tValues").Line("");
    return writer.Rows(rows).Bytes();
}

std::vector<DataRow> SampleElements() {
    return BattleElements();
}

std::string MiniDataFile(const std::vector<int>& weather) {
    constexpr std::array<const char*, 6> kKeys = {"CLEAR", "RAIN", "LIGHTFOG", "HEAVYFOG", "NIGHT", "SNOW"};
    KeyedTextWriter writer(KeyedTextWriter::LineEnding::CrLf);
    writer.Comment("Sight obstruction per map cell by weather").Section("WEATHER");
    // Stops at the shorter of the two lists, so a short weather list leaves out the last keys and
    // extra values are ignored. Values go by position: the sample's 300 is NIGHT and its 200 SNOW.
    for (std::size_t k = 0; k < kKeys.size() && k < weather.size(); ++k) {
        writer.Int(kKeys[k], weather[k]);
    }
    writer.Section("DAMAGE_TRIGGER");
    for (int trigger = 0; trigger < 20; ++trigger) {
        // Values rise in fives, from 0 for TRIGGER_0 to 95 for TRIGGER_19.
        writer.Int("TRIGGER_" + std::to_string(trigger), trigger * 5);
    }
    WriteVegetationSections(writer);
    return writer.Bytes();
}

// Appends to the caller's writer without finishing it, so the sections land after whatever was
// written before; MiniDataFile takes the bytes afterwards.
void WriteVegetationSections(KeyedTextWriter& writer) {
    // Kinds 1 to 5 are the kit's trees, hedge and wire; every other kind shows the species of its own number.
    constexpr std::array<std::pair<int, int>, 5> kKinds = {
        {{kKitOakKind, 0}, {kKitMapleKind, 3}, {kKitFirKind, 7}, {kKitHedgeKind, 13}, {kKitWireKind, 24}}};
    writer.Comment("Species drawn for each stored tree kind").Section("USE_TREE_FLAG");
    for (int kind = 0; kind < 36; ++kind) {
        int species = kind;
        // Starts from the kind's own number and replaces it only on a match, so the kit's fir kind
        // is written as 7 and an unlisted kind 20 stays 20.
        for (const auto& [mapped, to] : kKinds) {
            species = mapped == kind ? to : species;
        }
        writer.Int("TREE_" + std::to_string(kind), species);
    }
    writer.Section("TREE_LOD_DISTANCE");
    for (int band = 0; band < 10; ++band) {
        // Distances grow evenly, from 30 for band 0 to 300 for band 9.
        writer.Float("TREE_LOD_" + std::to_string(band), 30.0 * (band + 1));
    }
    writer.Section("TREE_NUMBER_LODS")
        .Int("TREE_LOD_NUMBER", 5)
        .Int("TREE_RANDOM_HEADING", 1)
        .Int("TREE_ANIMATE", 1)
        .Float("WIND_SPEED", 15)
        .Float("TREE_X_DELTA", 0.5)
        .Float("TREE_X_MAX", 3)
        .Float("TREE_X_MIN", -3)
        .Float("TREE_Y_DELTA", 0.5)
        .Float("TREE_Y_MAX", 4)
        .Float("TREE_Y_MIN", -4)
        .Int("NUMBER_OF_TREES_USED", 29);
    const std::array<std::pair<const char*, const char*>, 9> kNames = {{{"OAK_TREE", "oak"},
                                                                        {"MAPLE_TREE", "maple"},
                                                                        {"FIR_TREE", "fir"},
                                                                        {"BUSH_A_TREE", "bush"},
                                                                        {"BARBEDWIRE_C", "wire"},
                                                                        {"TX26", "grass"},
                                                                        {"TX27", "grass"},
                                                                        {"TX28", "grass"},
                                                                        {"TX29", "grass"}}};
    // No new section is opened from here on, so the names and the switches after them still belong
    // to TREE_NUMBER_LODS.
    for (const auto& [prefix, name] : kNames) {
        writer.Text(std::string(prefix) + "_NAME", name);
    }
    // The firs sway more than the rest.
    writer.Int("FIR_TREE_ON", 1).Float("FIR_TREE_Y_DELTA", 1).Float("FIR_TREE_X_DELTA", 1).Float("FIR_TREE_X_MAX", 5);
    writer.Int("FIR_B_TREE_ON", 0);
    writer.Int("TREE_ALPHASORT", 0);
}

// Returns sixteen files: four databases for each side, five name lists and three files common to
// both.
std::vector<DataFileSample> SampleDataFiles() {
    std::vector<DataFileSample> files;
    for (const Side side : {Side::Allied, Side::German}) {
        const std::string prefix = side == Side::Allied ? "data/base/us_" : "data/base/ge_";
        const std::string title = side == Side::Allied ? "Allied " : "German ";
        files.push_back({prefix + "units.txt", DatabaseFile(title + "units", SampleUnits(side))});
        files.push_back({prefix + "weapons.txt", DatabaseFile(title + "weapons", SampleWeapons(side))});
        files.push_back({prefix + "vehicle.txt", DatabaseFile(title + "vehicles", SampleVehicles(side))});
        files.push_back({prefix + "groups.txt", DatabaseFile(title + "groups", SampleGroups(side))});
    }
    // Runs over exactly the nations NameListFileName has a file for.
    for (int nation = 0; nation < 5; ++nation) {
        files.push_back({std::string("data/base/") + NameListFileName(nation), NameListFile(SampleNames(nation))});
    }
    files.push_back({"data/base/animdatabase.azz", AnimationFile(SampleAnimations())});
    files.push_back({"data/base/3d_elements.txt", ElementFile(SampleElements())});
    files.push_back({"data/base/mini_data.txt", MiniDataFile({0, 100, 150, 250, 300, 200})});
    return files;
}

} // namespace datakit
