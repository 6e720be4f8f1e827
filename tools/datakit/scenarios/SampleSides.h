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

} // namespace datakit
