#pragma once

#include "tools/datakit/scenarios/SampleDatabases.h"

#include <array>
#include <cstdint>

namespace datakit {

// What the sample tables share: each side's type code and id bases, and its vehicles, whose rows the vehicle table
// holds and whose models' numbers the animation table lists.

constexpr std::int32_t kAlliedCode = 1001;
constexpr std::int32_t kGermanCode = 12001;

inline std::int32_t CodeOf(Side side) {
    return side == Side::Allied ? kAlliedCode : kGermanCode;
}

// Ids of the sample types by side: weapons, units, vehicles, groups.
struct SideIds {
    std::int32_t weapon;
    std::int32_t unit;
    std::int32_t vehicle;
    std::int32_t group;
};

inline SideIds IdsOf(Side side) {
    return side == Side::Allied ? SideIds{0, 1000, 100, 0} : SideIds{6000, 12000, 6100, 100};
}

struct VehicleSample {
    const char* name;
    const char* secondName;
    std::int32_t kind;
    // Weapons by their place in the side's list from 1 (0 none): the main gun and the machine gun beside it, on
    // the turret when the vehicle has one, and a hull weapon.
    int mainWeapon;
    int secondWeapon;
    int hullWeapon;
    // What it stows for each in the weapon's stock units: a gun's rounds, armour-piercing (kind 0) and high
    // explosive (kind 1); a machine gun's belts or boxes (kind 0).
    std::int32_t mainArmourPiercing;
    std::int32_t mainHighExplosive;
    std::int32_t secondLoads;
    std::int32_t hullLoads;
    std::int32_t crew;
    bool turret;
    // Its first animation number, which names its model (models/vehicle/<model>.dff, written by the model kit).
    std::int32_t model;
};

// Tank, half-track, anti-tank gun, truck. As they went to war in 1944: the Sherman's 90 rounds of 75 mm, three
// 105-round boxes for the .50 on its turret and the 4,750 rounds of .30 in 19 belts of 250 for its bow gun; the
// Panzer IV's 87 rounds and 3,150 rounds in belts of 50 for its two machine guns; the M3's seven boxes of .50 and
// the SdKfz 251's 2,000 rounds in belts of 50; the guns' 60 rounds brought up with them.
constexpr std::array<VehicleSample, 4> kAlliedVehicles = {{
    {"M4A1 Sherman", "Sherman", 0, 5, 6, 2, 60, 30, 3, 19, 4, true, 8001},
    {"M3 Half-track", "Half-track", 4, 6, 0, 0, 7, 0, 0, 0, 2, false, 8031},
    {"57mm Gun M1", "57mm Gun", 6, 4, 0, 0, 40, 20, 0, 0, 4, false, 8061},
    {"GMC CCKW", "Truck", 6, 0, 0, 0, 0, 0, 0, 0, 1, false, 8091},
}};
constexpr std::array<VehicleSample, 4> kGermanVehicles = {{
    {"PzKpfw IV Ausf H", "Panzer IV", 0, 5, 6, 2, 58, 29, 32, 31, 4, true, 8121},
    {"SdKfz 251/1", "SdKfz 251", 4, 6, 0, 0, 40, 0, 0, 0, 2, false, 8151},
    {"7.5cm PaK 40", "PaK 40", 6, 4, 0, 0, 40, 20, 0, 0, 4, false, 8181},
    {"Opel Blitz", "Blitz", 6, 0, 0, 0, 0, 0, 0, 0, 1, false, 8211},
}};

} // namespace datakit
