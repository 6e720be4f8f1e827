#pragma once

#include "engine/world/atomic/Atomic.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/units/ArmedSoldiers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelkit {

// The units' models of the default data set, named as the game names them by model id: soldiers in
// "models/unit_dff/", vehicles and guns in "models/vehicle/", and the two models a failed load falls back to. The
// texture names a soldier's model carries are placeholders with room for two digits, which the game rewrites for
// each soldier (his nationality's skin and variant, his face).

constexpr std::int32_t kAlliedSoldierModel = kKitSoldierModels[0].allied;
constexpr std::int32_t kGermanSoldierModel = kKitSoldierModels[0].german;
constexpr std::int32_t kFallbackModel = 22001;
constexpr std::int32_t kSecondFallbackModel = 22002;

// A tank, carrier or gun whose frames carry the codes that name wheels, turret, mounts, muzzles (by the weapon ids of
// the data set's vehicle of that side), sight, crew and hidden parts. Its id is the model number the data set gives
// the vehicle type.
struct KitVehicleModel {
    std::int32_t id;
    bool turret;
    // Weapon ids: the turret's gun and the machine gun beside it, and the hull's weapon (0 none).
    std::int32_t mainGun;
    std::int32_t coaxialGun;
    std::int32_t hullGun;
};
// The Allied tank, half-track, gun and truck, then the German ones.
inline constexpr std::array<KitVehicleModel, 8> kKitVehicleModels = {{
    {8001, true, 5, 6, 2},
    {8031, false, 0, 0, 6},
    {8061, false, 0, 0, 4},
    {8091, false, 0, 0, 0},
    {8121, true, 6005, 6006, 6002},
    {8151, false, 0, 0, 6006},
    {8181, false, 0, 0, 6004},
    {8211, false, 0, 0, 0},
}};

// The skinned soldier (on a frame-list chunk's contents) with his skin and face placeholders: "us_skin_export00" or
// "ge_skin_export00" on the body, "Qn_face_export00" on the head (the farthest detail level, whose face the game
// leaves as written, names the first face, "Qn_face_export1"); and his weapon.
engine::Clump* MakeUnitSoldier(const std::string& skeletonFrameList, bool german,
                               SoldierWeapon weapon = SoldierWeapon::Rifle, bool farthest = false);
// A tank, half-track, gun or truck by its place in the list, in its side's paint with its side's marking.
engine::Clump* MakeCodedVehicle(const KitVehicleModel& model);
// The pictures the vehicles' materials name, besides the soldiers' skins and faces.
const std::vector<std::string>& UnitModelTextureNames();

// Every unit model as the engine writes it, the soldiers on the skeleton's frame-list chunk (header included); empty
// when the engine cannot start.
std::vector<ModelFile> UnitModelFiles(const std::string& skeletonFrameListChunk);
// The soldiers (each weapon's on both sides, with nine detail files each), the vehicles and the two fallbacks.
constexpr std::size_t kUnitModelCount = kKitSoldierModels.size() * 2 * 10 + kKitVehicleModels.size() + 2;

} // namespace modelkit
