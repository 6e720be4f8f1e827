#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/units/UnitAnimations.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace datakit {
namespace {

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
constexpr int kModelType = 7;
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
// The size of the flash at a vehicle's or gun's muzzle when the weapon fires there.
constexpr int kMuzzleFlash = 60;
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

// Weapon classes (column 11), which are also the kinds of tracer their shots show. Both fire single shots: a rifle's
// round shows a bullet's streak trailing its head, the anti-tank rocket's a trail growing from the launcher.
constexpr std::int32_t kRifleClass = 10;
constexpr std::int32_t kAntiTankClass = 4;
// Muzzle flash sizes: a machine gun's a little star (0.6 units long), a gun's a great one (1.8); both at most 20, so
// that the fire step fires a main gun rather than leaving it to the crew's animation.
constexpr std::int32_t kSmallArmFlash = 4;
constexpr std::int32_t kGunFlash = 12;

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
                    {kHalfArc, 30},
                    {kMuzzleFlash, kSmallArmFlash}},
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
                    {kGridReach + kHighExplosive, 2},
                    {kMuzzleFlash, kGunFlash}},
                   Penetration(kKind0Penetration, penetration, penetration / 25),
                   Penetration(kKind1Penetration, penetration / 4, 0),
                   Blast(kHighExplosive, 6, {30, 20, 10, 5})});
}

// The soldier model that carries a weapon held so, and the model set whose animations hold it; a weapon without
// them is carried as the rifle is.
std::vector<WeaponValue> HeldAs(WeaponKind weapon, Side side) {
    const KitModelSet& set = KitModelSetOf(weapon);
    return {{kModelType, side == Side::Allied ? set.alliedModel : set.germanModel}, {kModelSet, set.set}};
}

// A mortar firing high explosive (kind 0) and smoke that sets fires (kind 3), indirect only.
std::vector<WeaponValue> Mortar(std::int32_t range, Side side) {
    return Joined({HeldAs(WeaponKind::Mortar, side),
                   {{kClass, 6},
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
    return Joined({{{kClass, kAntiTankClass},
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
        {"M1 Garand", 1, SmallArm(kRifleClass, 8, 1, 450, 10)},
        {"M1919A4 MG", 2, Joined({SmallArm(8, 250, 5, 600, 12), HeldAs(WeaponKind::MachineGun, Side::Allied)})},
        {"M2 60mm Mortar", 3, Mortar(900, Side::Allied)},
        {"57mm Gun M1", 4, Gun(750, 90, 40, 30)},
        {"75mm Gun M3", 5, Gun(750, 80, 50, 180)},
        {"M2HB .50 cal", 6, SmallArm(8, 105, 5, 600, 25)},
        {"M1A1 Thompson", 7, Joined({SmallArm(8, 30, 3, 150, 5), HeldAs(WeaponKind::SubmachineGun, Side::Allied)})},
        {"P-47 Guns", 1038, SupportRound(0, 3, {60, 40, 20, 10}, 10)},
        {"500 lb Bomb", 1039, SupportRound(2, 12, {120, 80, 40, 20}, 60)},
        {"105mm Howitzer", 1040, SupportRound(kHighExplosive, 10, {80, 50, 25, 12}, 40)},
        {"155mm Howitzer", 1041, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"4.5in Gun", 1042, SupportRound(kHighExplosive, 11, {90, 55, 28, 14}, 45)},
        {"Naval 5in Gun", 1043, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"105mm Smoke", 1044, SupportSmoke()},
        // Weapons whose crews lie down or crouch to fire them.
        {"M1919A6 LMG", 1014, Joined({SmallArm(8, 250, 5, 600, 12), HeldAs(WeaponKind::MachineGun, Side::Allied)})},
        {"M1917A1 MG", 1015, Joined({SmallArm(8, 250, 5, 600, 12), HeldAs(WeaponKind::MachineGun, Side::Allied)})},
    };
}

std::vector<WeaponSample> GermanWeapons() {
    return {
        {"Nahkampf", 12000, CloseCombat()},
        {"Stielhandgranate 24", 12001, Thrown(35, 8, {55, 35, 20, 10}, 15)},
        {"Flammenwerfer 41", 12002, Flame(8, 35)},
        {"Panzerfaust 30", 12027, AntiTank(30, 200, 0)},
        {"Geballte Ladung", 12034, Thrown(15, 10, {150, 100, 50, 25}, 60)},
        {"Kar98k", 6001, SmallArm(kRifleClass, 5, 1, 450, 10)},
        {"MG42", 6002, Joined({SmallArm(8, 50, 6, 600, 12), HeldAs(WeaponKind::MachineGun, Side::German)})},
        {"8cm GrW 34", 6003, Mortar(900, Side::German)},
        {"7.5cm PaK 40", 6004, Gun(900, 120, 40, 30)},
        {"7.5cm KwK 40", 6005, Gun(900, 110, 50, 180)},
        {"MG34", 6006, SmallArm(8, 50, 5, 600, 12)},
        {"MP40", 6007, Joined({SmallArm(8, 32, 3, 150, 5), HeldAs(WeaponKind::SubmachineGun, Side::German)})},
        {"Bf 109 Guns", 12065, SupportRound(0, 3, {60, 40, 20, 10}, 10)},
        {"250 kg Bomb", 12066, SupportRound(0, 12, {120, 80, 40, 20}, 60)},
        {"10.5cm leFH 18", 12075, SupportRound(kHighExplosive, 10, {80, 50, 25, 12}, 40)},
        {"15cm sFH 18", 12076, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"8.8cm FlaK", 12077, SupportRound(kHighExplosive, 10, {80, 50, 25, 12}, 40)},
        {"15cm Nebelwerfer", 12078, SupportRound(kHighExplosive, 12, {100, 60, 30, 15}, 50)},
        {"10.5cm Nebel", 12079, SupportSmoke()},
        {"sMG 42 Lafette", 12015, Joined({SmallArm(8, 50, 6, 600, 12), HeldAs(WeaponKind::MachineGun, Side::German)})},
        {"Ofenrohr", 12023, AntiTank(150, 160, 2)},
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

DataRow WeaponRow(const std::string& name, std::int32_t id) {
    DataRow row(kWeaponColumns);
    return row.Set(0, name).Set(1, -1).Set(2, id);
}

std::vector<DataRow> SampleWeapons(Side side) {
    std::vector<DataRow> rows;
    for (const WeaponSample& weapon : side == Side::Allied ? AlliedWeapons() : GermanWeapons()) {
        rows.push_back(WeaponSampleRow(weapon));
    }
    return rows;
}

} // namespace datakit
