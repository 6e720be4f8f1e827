#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/formats/KeyedTextWriter.h"
#include "tools/datakit/units/UnitAnimations.h"
#include "tools/datakit/world/BattleElements.h"
#include "tools/datakit/world/KitTrees.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace datakit {
namespace {

constexpr std::int32_t kAlliedCode = 1001;
constexpr std::int32_t kGermanCode = 12001;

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

SideIds IdsOf(Side side) {
    return side == Side::Allied ? SideIds{0, 1000, 100, 0} : SideIds{6000, 12000, 6100, 100};
}

// A weapon column of the game's table and its value; the file's columns are laid out differently (see
// `WeaponFileColumn`).
struct WeaponValue {
    int column;
    std::int32_t value;
};

struct WeaponSample {
    const char* name;
    // Added to the side's weapon id base.
    std::int32_t id;
    std::vector<WeaponValue> values;
};

// Table columns of the weapon rows (the game's own numbering), and kinds of ammunition.
constexpr int kModelSet = 8;
constexpr int kClass = 11;
constexpr int kRatingFlags = 13;
constexpr int kHalfArc = 18;
constexpr int kMinimumRange = 19;
constexpr int kFireMode = 20;
constexpr int kMagazine = 21;
constexpr int kPerShot = 22;
constexpr int kReload = 26;
constexpr int kCloseCombat = 34;
constexpr int kSmokeFires = 36;
constexpr int kExplosion = 40;
constexpr int kGridDamage = 45;
constexpr int kGridReach = 50;
constexpr int kRange = 55;
// The range a soldier weighs his targets' distances by.
constexpr int kScoringRange = 32;
constexpr int kKind0Penetration = 65;
constexpr int kKind1Penetration = 85;
constexpr int kBlastRadius = 127;
constexpr int kBlastDamage = 132;
constexpr int kHighExplosive = 1;
constexpr int kSmoke = 3;

// The file column that fills a table column.
int WeaponFileColumn(int column) {
    switch (column) {
        case 7:
            return 1;
        case 8:
            return 3;
        case 9:
            return 2;
        default:
            return column - 6;
    }
}

// Blast damage of the four quarter bands of a kind's radius.
std::vector<WeaponValue> Blast(int kind, std::int32_t radius, std::array<std::int32_t, 4> bands) {
    std::vector<WeaponValue> values{{kBlastRadius + kind, radius}};
    for (int band = 0; band < 4; ++band) {
        values.push_back({kBlastDamage + 5 * band + kind, bands[static_cast<std::size_t>(band)]});
    }
    return values;
}

// Penetration of a kind falling by `drop` every 100 units from `muzzle`, never below 1.
std::vector<WeaponValue> Penetration(int firstColumn, std::int32_t muzzle, std::int32_t drop) {
    std::vector<WeaponValue> values;
    for (int step = 0; step < 20; ++step) {
        values.push_back({firstColumn + step, std::max(1, muzzle - drop * step)});
    }
    return values;
}

std::vector<WeaponValue> Joined(std::initializer_list<std::vector<WeaponValue>> parts) {
    std::vector<WeaponValue> values;
    for (const auto& part : parts) {
        values.insert(values.end(), part.begin(), part.end());
    }
    return values;
}

// Direct-fire small arms: class, magazine, rounds a shot, range and muzzle penetration; a blast value of 1 lets
// them engage.
std::vector<WeaponValue> SmallArm(std::int32_t weaponClass, std::int32_t magazine, std::int32_t perShot,
                                  std::int32_t range, std::int32_t penetration) {
    return Joined({{{kClass, weaponClass},
                    {kFireMode, 2},
                    {kRatingFlags, 1},
                    {kMagazine, magazine},
                    {kPerShot, perShot},
                    {kRange, range},
                    {kScoringRange, range},
                    {kBlastDamage, 1},
                    {kGridDamage, 1},
                    {kHalfArc, 30}},
                   Penetration(kKind0Penetration, penetration, 1)});
}

// A gun firing armour-piercing (kind 0) and high-explosive (kind 1) rounds.
std::vector<WeaponValue> Gun(std::int32_t range, std::int32_t penetration, std::int32_t reload, std::int32_t halfArc) {
    return Joined({{{kClass, 6},
                    {kFireMode, 2},
                    {kRatingFlags, 1},
                    {kMagazine, 1},
                    {kPerShot, 1},
                    {kReload, reload},
                    {kHalfArc, halfArc},
                    {kExplosion, 4},
                    {kExplosion + kHighExplosive, 6},
                    {kRange, range},
                    {kScoringRange, range},
                    {kRange + kHighExplosive, range},
                    {kBlastDamage, 5},
                    {kGridDamage, 20},
                    {kGridReach, 1},
                    {kGridDamage + kHighExplosive, 60},
                    {kGridReach + kHighExplosive, 2}},
                   Penetration(kKind0Penetration, penetration, penetration / 25),
                   Penetration(kKind1Penetration, penetration / 4, 0),
                   Blast(kHighExplosive, 6, {30, 20, 10, 5})});
}

// A mortar firing high explosive (kind 0) and smoke that sets fires (kind 3), indirect only, in model set 9.
std::vector<WeaponValue> Mortar(std::int32_t range) {
    return Joined({{{kModelSet, 9},
                    {kClass, 6},
                    {kFireMode, 1},
                    {kRatingFlags, 4},
                    {kMinimumRange, 50},
                    {kMagazine, 1},
                    {kPerShot, 1},
                    {kReload, 30},
                    {kSmokeFires, 1},
                    {kExplosion, 6},
                    {kRange, range},
                    {kScoringRange, range},
                    {kRange + kSmoke, range},
                    {kGridDamage, 40},
                    {kGridReach, 2}},
                   Blast(0, 10, {40, 25, 12, 6}),
                   Blast(kSmoke, 8, {0, 0, 0, 0})});
}

// Bare hands and rifle butt: usable at close range with the assault bonus.
std::vector<WeaponValue> CloseCombat() {
    return {{kClass, 0},  {kFireMode, 2},      {kCloseCombat, 3}, {kMagazine, 1},          {kPerShot, 1},
            {kRange, 10}, {kScoringRange, 10}, {kRatingFlags, 1}, {kKind0Penetration, 20}, {kBlastDamage, 10}};
}

// A thrown weapon or charge rated by its blast.
std::vector<WeaponValue> Thrown(std::int32_t range, std::int32_t radius, std::array<std::int32_t, 4> bands,
                                std::int32_t gridDamage) {
    return Joined({{{kClass, 6},
                    {kFireMode, 2},
                    {kRatingFlags, 4},
                    {kMinimumRange, range > 20 ? 5 : 0},
                    {kMagazine, 1},
                    {kPerShot, 1},
                    {kExplosion, 3},
                    {kRange, range},
                    {kScoringRange, range},
                    {kGridDamage, gridDamage},
                    {kGridReach, 1}},
                   Blast(0, radius, bands)});
}

std::vector<WeaponValue> Flame(std::int32_t magazine, std::int32_t range) {
    return Joined({{{kClass, 5},
                    {kFireMode, 2},
                    {kRatingFlags, 4},
                    {kMagazine, magazine},
                    {kPerShot, 1},
                    {kExplosion, 2},
                    {kRange, range},
                    {kScoringRange, range},
                    {kGridDamage, 30},
                    {kGridReach, 1}},
                   Blast(0, 4, {80, 60, 40, 20})});
}

// A shoulder-fired anti-tank weapon.
std::vector<WeaponValue> AntiTank(std::int32_t range, std::int32_t penetration, std::int32_t drop) {
    return Joined({{{kClass, 6},
                    {kFireMode, 2},
                    {kRatingFlags, 1},
                    {kMagazine, 1},
                    {kPerShot, 1},
                    {kReload, 60},
                    {kExplosion, 4},
                    {kRange, range},
                    {kScoringRange, range},
                    {kBlastDamage, 25},
                    {kGridDamage, 15}},
                   Penetration(kKind0Penetration, penetration, drop)});
}

// A support round: off-map guns' shells and aircraft's lines and bombs, fired only by support missions, which
// pass the shot kind whose blast the row gives.
std::vector<WeaponValue> SupportRound(int kind, std::int32_t radius, std::array<std::int32_t, 4> bands,
                                      std::int32_t gridDamage) {
    return Joined({{{kClass, 6},
                    {kFireMode, 3},
                    {kMagazine, 1},
                    {kPerShot, 1},
                    {kExplosion + kind, 6},
                    {kRange + kind, 5},
                    {kGridDamage + kind, gridDamage},
                    {kGridReach + kind, 2}},
                   Blast(kind, radius, bands)});
}

// A support smoke round (kind 1) that lays a cloud and harms nobody.
std::vector<WeaponValue> SupportSmoke() {
    return Joined({{{kClass, 6}, {kFireMode, 3}, {kMagazine, 1}, {kPerShot, 1}, {kSmokeFires, 1}},
                   Blast(kHighExplosive, 8, {0, 0, 0, 0})});
}

// Rows 0-4 and the special ids come first: close combat, grenade, an anti-armour weapon, flame, the wreck
// explosion, the mine and a carried charge; then the squads' and vehicles' weapons.
std::vector<WeaponSample> AlliedWeapons() {
    return {
        {"Close Combat", 1001, CloseCombat()},
        {"Mk 2 Grenade", 1003, Thrown(30, 8, {60, 40, 20, 10}, 15)},
        {"Bazooka M1A1", 1017, AntiTank(200, 100, 2)},
        {"M2 Flamethrower", 1002, Flame(10, 40)},
        {"Wreck Explosion", 1004,
         Joined({{{kClass, 6},
                  {kFireMode, 3},
                  {kMagazine, 1},
                  {kPerShot, 1},
                  {kExplosion, 8},
                  {kRange, 5},
                  {kGridDamage, 80},
                  {kGridReach, 3},
                  {kGridDamage + kHighExplosive, 80},
                  {kGridReach + kHighExplosive, 3}},
                 Blast(0, 15, {100, 70, 40, 20}),
                 Blast(kHighExplosive, 15, {100, 70, 40, 20})})},
        {"M1A1 AT Mine", 1018,
         Joined({{{kClass, 6}, {kMagazine, 1}, {kExplosion, 5}, {kKind0Penetration, 80}, {kGridDamage, 50}},
                 Blast(0, 6, {120, 80, 40, 20})})},
        {"Satchel Charge", 1021, Thrown(15, 10, {150, 100, 50, 25}, 60)},
        {"M1 Garand", 1, SmallArm(4, 8, 1, 450, 10)},
        {"M1919A4 MG", 2, SmallArm(8, 250, 5, 600, 12)},
        {"M2 60mm Mortar", 3, Mortar(900)},
        {"57mm Gun M1", 4, Gun(750, 90, 40, 30)},
        {"75mm Gun M3", 5, Gun(750, 80, 50, 180)},
        {"M2HB .50 cal", 6, SmallArm(8, 105, 5, 600, 25)},
        {"M1A1 Thompson", 7, SmallArm(8, 30, 3, 150, 5)},
        {"P-47 Guns", 1038, SupportRound(0, 3, {60, 40, 20, 10}, 10)},
        {"500 lb Bomb", 1039, SupportRound(2, 12, {120, 80, 40, 20}, 60)},
        {"105mm Howitzer", 1040, SupportRound(kHighExplosive, 10, {80, 50, 25, 12}, 40)},
        {"155mm Howitzer", 1041, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"4.5in Gun", 1042, SupportRound(kHighExplosive, 11, {90, 55, 28, 14}, 45)},
        {"Naval 5in Gun", 1043, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"105mm Smoke", 1044, SupportSmoke()},
        // Weapons whose crews lie down or crouch to fire them.
        {"M1919A6 LMG", 1014, SmallArm(8, 250, 5, 600, 12)},
        {"M1917A1 MG", 1015, SmallArm(8, 250, 5, 600, 12)},
    };
}

std::vector<WeaponSample> GermanWeapons() {
    return {
        {"Nahkampf", 12000, CloseCombat()},
        {"Stielhandgranate 24", 12001, Thrown(35, 8, {55, 35, 20, 10}, 15)},
        {"Flammenwerfer 41", 12002, Flame(8, 35)},
        {"Panzerfaust 30", 12027, AntiTank(30, 200, 0)},
        {"Geballte Ladung", 12034, Thrown(15, 10, {150, 100, 50, 25}, 60)},
        {"Kar98k", 6001, SmallArm(4, 5, 1, 450, 10)},
        {"MG42", 6002, SmallArm(8, 50, 6, 600, 12)},
        {"8cm GrW 34", 6003, Mortar(900)},
        {"7.5cm PaK 40", 6004, Gun(900, 120, 40, 30)},
        {"7.5cm KwK 40", 6005, Gun(900, 110, 50, 180)},
        {"MG34", 6006, SmallArm(8, 50, 5, 600, 12)},
        {"MP40", 6007, SmallArm(8, 32, 3, 150, 5)},
        {"Bf 109 Guns", 12065, SupportRound(0, 3, {60, 40, 20, 10}, 10)},
        {"250 kg Bomb", 12066, SupportRound(0, 12, {120, 80, 40, 20}, 60)},
        {"10.5cm leFH 18", 12075, SupportRound(kHighExplosive, 10, {80, 50, 25, 12}, 40)},
        {"15cm sFH 18", 12076, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"8.8cm FlaK", 12077, SupportRound(kHighExplosive, 10, {80, 50, 25, 12}, 40)},
        {"15cm Nebelwerfer", 12078, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"10.5cm Nebel", 12079, SupportSmoke()},
        {"sMG 42 Lafette", 12015, SmallArm(8, 50, 6, 600, 12)},
        {"Ofenrohr", 12023, AntiTank(150, 160, 2)},
    };
}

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

struct VehicleSample {
    const char* name;
    const char* secondName;
    std::int32_t kind;
    // Weapons by their place in the side's list from 1 (0 none): the main gun and the machine gun beside it, on
    // the turret when the vehicle has one, and a hull weapon.
    int mainWeapon;
    int secondWeapon;
    int hullWeapon;
    std::int32_t mainRounds;
    std::int32_t machineGunRounds;
    std::int32_t crew;
    bool turret;
    // Its first animation number, which names its model (models/vehicle/<model>.dff, written by the model kit).
    std::int32_t model;
};

// Tank, half-track, anti-tank gun, truck.
constexpr std::array<VehicleSample, 4> kAlliedVehicles = {{
    {"M4A1 Sherman", "Sherman", 0, 5, 6, 2, 90, 600, 4, true, 8001},
    {"M3 Half-track", "Half-track", 4, 6, 0, 0, 700, 0, 2, false, 8031},
    {"57mm Gun M1", "57mm Gun", 6, 4, 0, 0, 60, 0, 4, false, 8061},
    {"GMC CCKW", "Truck", 6, 0, 0, 0, 0, 0, 1, false, 8091},
}};
constexpr std::array<VehicleSample, 4> kGermanVehicles = {{
    {"PzKpfw IV Ausf H", "Panzer IV", 0, 5, 6, 2, 87, 600, 4, true, 8121},
    {"SdKfz 251/1", "SdKfz 251", 4, 6, 0, 0, 2000, 0, 2, false, 8151},
    {"7.5cm PaK 40", "PaK 40", 6, 4, 0, 0, 60, 0, 4, false, 8181},
    {"Opel Blitz", "Blitz", 6, 0, 0, 0, 0, 0, 1, false, 8211},
}};

// File columns of the vehicle rows: crew, the set holding the main gun, the weapons of set 0 and 1 mount 1 and
// their stock of kind 0 (kind k of mount m lies 5 (m - 1) + k further), armour by face.
constexpr int kCrewColumn = 16;
constexpr int kMainSetColumn = 17;
constexpr int kFirstSetWeaponColumn = 21;
constexpr int kFirstSetStockColumn = 33;
constexpr int kSecondSetWeaponColumn = 53;
constexpr int kSecondSetStockColumn = 65;
constexpr int kArmourColumn = 85;

// Motion columns 7-11 of the tank, half-track, gun and truck alike on both sides: base speed, hull and turret turn
// rates in degrees per second, hull width, mobility class.
constexpr std::array<std::array<const char*, 5>, 4> kVehicleMotion = {{
    {"5.5", "25", "20", "3", "2"},
    {"8", "30", "0", "2.3", "1"},
    {"0.8", "10", "0", "2", "0"},
    {"9", "30", "0", "2.4", "1"},
}};

struct GroupSample {
    const char* name;
    const char* secondName;
    std::int32_t role;
    std::int32_t cost;
    std::int32_t kind;
    // 0-3: how close the group must be to be seen at once, and to see others at once.
    std::int32_t spotting;
    int vehicle;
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

std::vector<GroupSample> GroupSamples(Side side) {
    const bool allied = side == Side::Allied;
    return {
        {"Rifle Squad",
         allied ? "Rifles" : "Schuetzengruppe",
         0,
         60,
         0,
         0,
         0,
         {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         "A leader and eleven riflemen."},
        {"MG Team", allied ? "Machine Gun" : "MG-Trupp", 1, 45, 0, 1, 0, {3, 3, 2}, "A machine gun with its crew."},
        {"Mortar Team", allied ? "Mortar" : "Granatwerfer", 2, 40, 0, 1, 0, {4, 4, 4}, "A light mortar and three men."},
        {"AT Gun",
         allied ? "57mm Gun" : "PaK 40",
         allied ? 3 : 4,
         70,
         kGunClass,
         2,
         3,
         {5, 5, 5, 5},
         "An anti-tank gun with its crew."},
        {"Tank",
         allied ? "Sherman" : "Panzer IV",
         allied ? 0 : 6,
         150,
         kTankClass,
         3,
         1,
         {6, 6, 6, 6, 6},
         "A medium tank."},
        {"Half-track",
         allied ? "M3" : "SdKfz 251",
         allied ? 1 : 8,
         90,
         kCarrierClass,
         3,
         2,
         {6, 6},
         "An armoured half-track."},
        {"HQ Section",
         allied ? "Company HQ" : "Kompanietrupp",
         0,
         50,
         kHeadquartersClass,
         1,
         0,
         {1, 2, 2, 2},
         "A company commander and his runners."},
        {"Heavy Mortar",
         allied ? "81mm Mortar" : "sGrW 34",
         2,
         55,
         kHeavyMortarClass,
         1,
         0,
         {4, 4, 4, 4},
         "A heavy mortar that fires from far behind the line."},
        {"Assault Gun",
         allied ? "M10" : "StuG III",
         allied ? 0 : 6,
         130,
         kAssaultGunClass,
         3,
         1,
         {6, 6, 6, 6},
         "A gun on a tank hull that goes straight for the enemy."},
        {"Command Tank",
         allied ? "Sherman HQ" : "Befehlspanzer",
         allied ? 0 : 6,
         160,
         kCommandTankClass,
         3,
         1,
         {6, 6, 6, 6, 6},
         "The squadron leader's tank."},
        {"Self-propelled Gun",
         allied ? "Priest" : "Wespe",
         allied ? 0 : 6,
         140,
         kSelfPropelledGunClass,
         3,
         1,
         {6, 6, 6, 6},
         "Field artillery on tracks."},
        {"Scout Team",
         allied ? "Scouts" : "Spaehtrupp",
         0,
         35,
         kScoutClass,
         0,
         0,
         {1, 2, 2},
         "Three men who go ahead."},
        {"Sniper Team",
         allied ? "Snipers" : "Scharfschuetzen",
         0,
         40,
         kSniperClass,
         0,
         0,
         {2, 2},
         "Two marksmen who fire from cover."},
        {"Engineer Squad",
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

DataRow WeaponSampleRow(const WeaponSample& weapon) {
    DataRow row = WeaponRow(weapon.name, weapon.id);
    for (const WeaponValue& value : weapon.values) {
        row.Set(WeaponFileColumn(value.column), value.value);
    }
    return row;
}

} // namespace

std::vector<std::string> SampleGroupNames(Side side) {
    std::vector<std::string> names;
    for (const GroupSample& group : GroupSamples(side)) {
        names.emplace_back(group.name);
    }
    return names;
}

std::string SampleGroupIconName(const std::string& name) {
    std::string icon;
    std::copy_if(name.begin(), name.end(), std::back_inserter(icon), [](char c) { return c != ' '; });
    return icon;
}

std::int32_t SampleGroupClass(Side side, std::size_t type) {
    return GroupSamples(side).at(type).kind;
}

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

DataRow VehicleRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon) {
    DataRow row(kVehicleColumns);
    row.Set(0, name).Set(1, typeCode).Set(2, id).Set(3, 1).Set(4, name).Set(5, name);
    row.Set(7, "12.5").Set(8, "0.75").Set(9, "3.5").Set(10, "2.25").Set(11, "1.5").Set(12, "0.5").Set(13, "8");
    return row.Set(21, weapon).SetRun(101, {4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 2, 2});
}

DataRow GroupRow(const std::string& name, std::int32_t typeCode, std::int32_t typeId, std::int32_t nationAndRole,
                 std::int32_t vehicle, const std::vector<std::int32_t>& members) {
    DataRow row(kGroupColumns);
    row.Set(0, name).Set(1, name).Set(2, typeCode).Set(3, typeId).Set(6, nationAndRole).Set(12, vehicle);
    row.Set(30, SampleGroupIconName(name));
    for (std::size_t k = 0; k < members.size(); ++k) {
        row.Set(13 + static_cast<int>(k), members[k]);
    }
    return row.Set(29, "None");
}

std::vector<DataRow> SampleWeapons(Side side) {
    std::vector<DataRow> rows;
    for (const WeaponSample& weapon : side == Side::Allied ? AlliedWeapons() : GermanWeapons()) {
        rows.push_back(WeaponSampleRow(weapon));
    }
    return rows;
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

std::vector<DataRow> SampleVehicles(Side side) {
    const auto& vehicles = side == Side::Allied ? kAlliedVehicles : kGermanVehicles;
    const SideIds ids = IdsOf(side);
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < vehicles.size(); ++k) {
        const VehicleSample& vehicle = vehicles[k];
        const auto weaponId = [&](int place) { return place == 0 ? 0 : ids.weapon + place; };
        DataRow row = VehicleRow(vehicle.name, CodeOf(side), ids.vehicle + static_cast<std::int32_t>(k) + 1, 0);
        row.Set(3, vehicle.model).Set(5, vehicle.secondName).Set(6, vehicle.kind).Set(kCrewColumn, vehicle.crew);
        for (std::size_t column = 0; column < kVehicleMotion[k].size(); ++column) {
            row.Set(7 + static_cast<int>(column), kVehicleMotion[k][column]);
        }
        // A turret's guns are set 1, the main set; the hull's weapon is set 0. Armour-piercing rounds are kind 0,
        // high explosive kind 1.
        const int mainWeapons = vehicle.turret ? kSecondSetWeaponColumn : kFirstSetWeaponColumn;
        const int mainStock = vehicle.turret ? kSecondSetStockColumn : kFirstSetStockColumn;
        row.Set(kMainSetColumn, vehicle.turret ? 1 : 0);
        row.Set(mainWeapons, weaponId(vehicle.mainWeapon)).Set(mainWeapons + 1, weaponId(vehicle.secondWeapon));
        if (vehicle.mainWeapon != 0) {
            row.Set(mainStock, vehicle.mainRounds * 2 / 3).Set(mainStock + 1, vehicle.mainRounds / 3);
        }
        if (vehicle.secondWeapon != 0) {
            row.Set(mainStock + 5, vehicle.machineGunRounds);
        }
        if (vehicle.hullWeapon != 0) {
            row.Set(kFirstSetWeaponColumn, weaponId(vehicle.hullWeapon))
                .Set(kFirstSetStockColumn, vehicle.machineGunRounds);
        }
        if (vehicle.turret) {
            row.SetRun(kArmourColumn, {80, 50, 50, 30, 80, 50, 50, 30, 60, 40, 40, 20, 20, 20, 10, 10});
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
        const std::int32_t vehicle = group.vehicle == 0 ? 0 : ids.vehicle + group.vehicle;
        DataRow row = GroupRow(group.name, CodeOf(side), ++typeId, nation + group.role, vehicle, members);
        row.Set(1, group.secondName)
            .Set(4, group.cost)
            .Set(5, 2)
            .Set(7, typeId)
            .Set(9, 2)
            .Set(10, group.spotting)
            .Set(11, group.kind);
        rows.push_back(row.Set(29, group.description));
    }
    return rows;
}

const char* NameListFileName(int nation) {
    constexpr std::array<const char*, 5> kFiles = {"usnames.txt", "brnames.txt", "cdnames.txt", "frnames.txt",
                                                   "genames.txt"};
    return kFiles[static_cast<std::size_t>(nation)];
}

std::string NameListFile(const std::vector<std::string>& names) {
    DataTableWriter writer;
    writer.Line(std::to_string(names.size()));
    for (const std::string& name : names) {
        writer.Line(name);
    }
    return writer.Bytes();
}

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
        std::int32_t followOn;
    };
    // The soldiers' and the vehicle types' animations, a set-4 animation and one more among the vehicles' numbers.
    constexpr std::array<Animation, 2> kAnimations = {{
        {2003, "1.5", 0, 1234},
        {9000, "4", 0, 8045},
    }};
    std::vector<DataRow> rows = UnitAnimationRows();
    for (const Side side : {Side::Allied, Side::German}) {
        for (const VehicleSample& vehicle : side == Side::Allied ? kAlliedVehicles : kGermanVehicles) {
            const std::vector<DataRow> own = VehicleAnimationRows(vehicle.model);
            rows.insert(rows.end(), own.begin(), own.end());
        }
    }
    for (const Animation& animation : kAnimations) {
        DataRow row(kAnimationColumns);
        row.Set(0, animation.number).Set(1, 10).Set(2, 20).Set(3, animation.distance).Set(4, animation.loops);
        rows.push_back(row.Set(5, animation.followOn).SetRun(6, {1, 2, 3, 4}));
    }
    return rows;
}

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
    for (std::size_t k = 0; k < kKeys.size() && k < weather.size(); ++k) {
        writer.Int(kKeys[k], weather[k]);
    }
    writer.Section("DAMAGE_TRIGGER");
    for (int trigger = 0; trigger < 20; ++trigger) {
        writer.Int("TRIGGER_" + std::to_string(trigger), trigger * 5);
    }
    WriteVegetationSections(writer);
    return writer.Bytes();
}

void WriteVegetationSections(KeyedTextWriter& writer) {
    // Kinds 1 to 5 are the kit's trees, hedge and wire; every other kind shows the species of its own number.
    constexpr std::array<std::pair<int, int>, 5> kKinds = {
        {{kKitOakKind, 0}, {kKitMapleKind, 3}, {kKitFirKind, 7}, {kKitHedgeKind, 13}, {kKitWireKind, 24}}};
    writer.Comment("Species drawn for each stored tree kind").Section("USE_TREE_FLAG");
    for (int kind = 0; kind < 36; ++kind) {
        int species = kind;
        for (const auto& [mapped, to] : kKinds) {
            species = mapped == kind ? to : species;
        }
        writer.Int("TREE_" + std::to_string(kind), species);
    }
    writer.Section("TREE_LOD_DISTANCE");
    for (int band = 0; band < 10; ++band) {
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
    for (const auto& [prefix, name] : kNames) {
        writer.Text(std::string(prefix) + "_NAME", name);
    }
    // The firs sway more than the rest.
    writer.Int("FIR_TREE_ON", 1).Float("FIR_TREE_Y_DELTA", 1).Float("FIR_TREE_X_DELTA", 1).Float("FIR_TREE_X_MAX", 5);
    writer.Int("FIR_B_TREE_ON", 0);
    writer.Int("TREE_ALPHASORT", 0);
}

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
    for (int nation = 0; nation < 5; ++nation) {
        files.push_back({std::string("data/base/") + NameListFileName(nation), NameListFile(SampleNames(nation))});
    }
    files.push_back({"data/base/animdatabase.azz", AnimationFile(SampleAnimations())});
    files.push_back({"data/base/3d_elements.txt", ElementFile(SampleElements())});
    files.push_back({"data/base/mini_data.txt", MiniDataFile({0, 100, 150, 250, 300, 200})});
    return files;
}

} // namespace datakit
