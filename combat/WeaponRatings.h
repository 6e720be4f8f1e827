#pragma once

#include <cstdint>

// What a weapon row, an ammunition kind and a distance in whole units amount to for the combat rules. No state,
// no draws.
namespace combat {

// Target modes of the ratings and the engage test; the test also takes either "any" mode.
namespace target_mode {
constexpr std::int32_t kSoldiers = 0;
constexpr std::int32_t kVehicles = 1;
constexpr std::int32_t kArea = 2;
constexpr std::int32_t kAny = 5000;
constexpr std::int32_t kAnyToo = -1;
} // namespace target_mode

// 100 at the muzzle falling to 0 at full range; 500 for a weapon without fall-off; 0 out of range.
std::int32_t weapon_range_margin(std::int32_t row, std::int32_t kind, std::int32_t distance);
// By the 100-unit step nearest the distance; from 1950 units on the last step holds.
std::int32_t weapon_penetration(std::int32_t row, std::int32_t kind, std::int32_t distance);
// The damage of the quarter band of the blast radius the distance falls in.
std::int32_t weapon_blast_damage(std::int32_t row, std::int32_t kind, std::int32_t distance);
bool weapon_can_engage(std::int32_t row, std::int32_t mode, std::int32_t kind, std::int32_t distance);
// How good the weapon and kind are against the target mode at that distance; -2 for a row outside the table.
std::int32_t weapon_rating(std::int32_t row, std::int32_t distance, std::int32_t mode, std::int32_t kind);
// Damage to the square grid, 1-999.
std::int32_t weapon_damage_value(std::int32_t row, std::int32_t kind);

} // namespace combat
