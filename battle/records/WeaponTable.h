#pragma once

#include <cstdint>
#include <string>

namespace battle {

// The weapon table's columns that the battle's records read.
namespace weapon_column {
constexpr int kId = 9;
constexpr int kEntry = 10;
constexpr int kMinimumRange = 19;
constexpr int kWeaponType = 20;
constexpr int kRoundsPerStockUnit = 21;
constexpr int kRoundsPerShot = 22;
// The range a soldier's target choice weighs distances by.
constexpr int kRange = 32;
constexpr int kFirstDamage = 45;
constexpr int kFirstMaximumRange = 55;
} // namespace weapon_column

// Rows and ids the rules name: slot 4's close-combat weapon, slot 3's grenade, the wreck's explosion and the mine.
constexpr std::int32_t kCloseCombatRow = 0;
constexpr std::int32_t kGrenadeRow = 1;
constexpr std::int32_t kWreckShotRow = 4;
constexpr std::int32_t kMineShotId = 1018;
// The weapon types (fire classes) of support weapons.
constexpr std::int32_t kFirstSupportType = 1;
constexpr std::int32_t kSecondSupportType = 3;

bool valid_weapon_row(std::int32_t row);
// Empty when the table holds every row and id the rules name; else the message that refuses the battle.
std::string weapon_table_fault();
// The row's value in the column; 0 for a row outside the table.
std::int32_t weapon_value(std::int32_t row, int column);
std::int32_t weapon_smoke_range(std::int32_t row);
// The largest of the row's five damage values.
std::int32_t weapon_top_damage(std::int32_t row);
// The largest of the row's five maximum ranges, one for each ammunition kind.
std::int32_t weapon_maximum_range(std::int32_t row);
// A support weapon: its weapon type (fire class) is 1 or 3.
bool weapon_is_support(std::int32_t row);

} // namespace battle
