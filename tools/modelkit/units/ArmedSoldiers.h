#pragma once

#include "tools/modelkit/KitModels.h"

#include <array>
#include <cstdint>
#include <vector>

namespace modelkit {

// The kit's soldiers by the weapon they carry, each a model of his own on each side, his weapon on the bones its
// model set's animations move: the rifle and the machine gun in the right hand (the rifle bone, node id 13, its flash
// 14), the submachine gun and the mortar's tube on the heavy-weapon bone (node id 21, its flash 22), where both hands
// hold them.

enum class SoldierWeapon { Rifle, SubmachineGun, MachineGun, Mortar };

struct KitSoldierModel {
    SoldierWeapon weapon;
    // Model ids: the file's name in "models/unit_dff/".
    std::int32_t allied;
    std::int32_t german;
};
inline constexpr std::array<KitSoldierModel, 4> kKitSoldierModels = {{
    {SoldierWeapon::Rifle, 1001, 12001},
    {SoldierWeapon::SubmachineGun, 1002, 12002},
    {SoldierWeapon::MachineGun, 1003, 12003},
    {SoldierWeapon::Mortar, 1004, 12004},
}};

// The body's boxes (the rifleman's) with the rifle replaced by the weapon.
std::vector<FigureBox> Armed(std::vector<FigureBox> body, SoldierWeapon weapon);

} // namespace modelkit
