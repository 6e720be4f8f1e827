#pragma once

#include <cstdint>

namespace battle {

// Weapons grouped by the posture their crews take; crouch E also holds the area weapons, whose fire at a point
// the whole group shares.
enum class WeaponGroup : std::int32_t { None, ProneA, ProneB, CrouchC, CrouchD, CrouchE, CrouchF };

// By the weapon database id (weapon table column 9).
WeaponGroup weapon_group_of_id(std::int32_t weaponId);
// 0 prone, 1 crouched; -1 for a weapon of no group.
std::int32_t posture_for_weapon_group(WeaponGroup group);

} // namespace battle
