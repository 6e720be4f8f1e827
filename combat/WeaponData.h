#pragma once

#include <cstdint>

// What each column of a weapon-table row means to combat. Every accessor takes the row first and answers 0 for a
// row outside the table; those that take an ammunition kind answer 0 for a kind outside 0-4. The rows the rules
// name (close combat, grenade, wreck shot, mine shot) are in battle/records/WeaponTable.h, with the row's name.
namespace combat {

namespace weapon_col {
constexpr int kName = 0;
constexpr int kNameChars = 25;
constexpr int kModelType = 7;
constexpr int kModelSet = 8;
constexpr int kId = 9;
constexpr int kClass = 11;
constexpr int kRatingFlags = 13;
constexpr int kImpactSound = 14;
constexpr int kFireSound = 15;
constexpr int kHalfArc = 18;
constexpr int kMinimumRange = 19;
constexpr int kFireMode = 20;
constexpr int kMagazine = 21;
constexpr int kRoundsPerShot = 22;
constexpr int kReloadTime = 26;
constexpr int kCloseCombatUse = 34;
constexpr int kSmokeSetsFires = 36;
// Columns by ammunition kind: the first of five.
constexpr int kExplosionSize = 40;
constexpr int kGridDamage = 45;
constexpr int kGridReach = 50;
constexpr int kMaximumRange = 55;
constexpr int kMuzzleFlash = 60;
// Penetration of kinds 0, 1 and 4 by 100-unit range step, and the single values of kinds 2 and 3.
constexpr int kPenetrationKind0 = 65;
constexpr int kPenetrationKind1 = 85;
constexpr int kPenetrationKind4 = 105;
constexpr int kPenetrationKind2 = 125;
constexpr int kPenetrationKind3 = 126;
constexpr int kPenetrationSteps = 20;
constexpr int kBlastRadius = 127;
// Band i of kind k at kBlastDamage + 5 i + k.
constexpr int kBlastDamage = 132;
constexpr int kBlastBands = 4;
constexpr int kIdCopy = 157;
} // namespace weapon_col

namespace weapon_class {
constexpr std::int32_t kNoFallOff = 0;
// The anti-tank rocket's class: its shots fly slower and show the rocket's tracer.
constexpr std::int32_t kAntiTank = 4;
constexpr std::int32_t kFlame = 5;
constexpr std::int32_t kBurst = 8;
} // namespace weapon_class

// Fire modes of column 20.
namespace fire_mode {
constexpr std::int32_t kIndirectOnly = 1;
constexpr std::int32_t kDirectOnly = 2;
constexpr std::int32_t kEither = 3;
} // namespace fire_mode

bool valid_kind(std::int32_t kind);

std::int32_t weapon_model_type(std::int32_t row);
std::int32_t weapon_model_set(std::int32_t row);
std::int32_t weapon_id(std::int32_t row);
std::int32_t weapon_class_of(std::int32_t row);
std::int32_t weapon_rating_flags(std::int32_t row);
std::int32_t weapon_impact_sound(std::int32_t row);
std::int32_t weapon_fire_sound(std::int32_t row);
// Degrees to either side a mounted weapon can bear.
std::int32_t weapon_half_arc(std::int32_t row);
std::int32_t weapon_minimum_range(std::int32_t row);
std::int32_t weapon_fire_mode(std::int32_t row);
// Rounds per stock unit.
std::int32_t weapon_magazine(std::int32_t row);
std::int32_t weapon_rounds_per_shot(std::int32_t row);
// A vehicle main gun's reload, tenths of a second.
std::int32_t weapon_reload_time(std::int32_t row);
std::int32_t weapon_close_combat_use(std::int32_t row);
std::int32_t weapon_smoke_sets_fires(std::int32_t row);
std::int32_t weapon_explosion_size(std::int32_t row, std::int32_t kind);
std::int32_t weapon_grid_damage(std::int32_t row, std::int32_t kind);
std::int32_t weapon_grid_reach(std::int32_t row, std::int32_t kind);
std::int32_t weapon_maximum_range(std::int32_t row, std::int32_t kind);
std::int32_t weapon_muzzle_flash(std::int32_t row);
// Kinds 0, 1 and 4 by range step 0-19 (a step outside holds the nearest); kinds 2 and 3 at any step.
std::int32_t weapon_penetration_at_step(std::int32_t row, std::int32_t kind, std::int32_t step);
// 0 or less: the shot has no blast.
std::int32_t weapon_blast_radius(std::int32_t row, std::int32_t kind);
// Band 0-3 of the blast radius, quarter by quarter.
std::int32_t weapon_blast_band_damage(std::int32_t row, std::int32_t band, std::int32_t kind);

// Readings of the class column.
bool fires_single_shots(std::int32_t row);
// Counted bursts; such weapons are barred from buildings.
bool fires_bursts(std::int32_t row);
bool marks_preferred_target(std::int32_t row);
bool gives_flame(std::int32_t row);
// Units per second.
std::int32_t weapon_shot_speed(std::int32_t row);
bool falls_off_with_range(std::int32_t row);

bool allows_indirect_fire(std::int32_t row);
bool allows_direct_fire(std::int32_t row);
bool gives_assault_bonus(std::int32_t row);
bool usable_at_close_range(std::int32_t row);
bool rates_by_penetration(std::int32_t row);
bool rates_by_blast(std::int32_t row);
// A main gun whose crew's animation fires it rather than the fire step.
bool fired_by_animation(std::int32_t row);

// The id lists the rules test.
bool is_anti_armour_id(std::int32_t id);
bool is_special_close_range_id(std::int32_t id);
bool is_carried_explosive_id(std::int32_t id);
bool is_incendiary_id(std::int32_t id);
// The same tests of a row's id; false for a row outside the table.
bool is_anti_armour(std::int32_t row);
bool is_special_close_range(std::int32_t row);
bool is_carried_explosive(std::int32_t row);
bool is_incendiary(std::int32_t row);

} // namespace combat
