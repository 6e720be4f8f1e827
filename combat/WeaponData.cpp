/*
 * Turns a weapon-table row into typed answers for the combat rules and keeps no state of its own.
 * The plain accessors read one cell through a shared helper; those that depend on the ammunition
 * kind check the kind and then add it to the first column of a block. The predicates are built on
 * these accessors: they compare a cell with fixed classes, modes or flag bits, or look the row's
 * id up in the constant id lists. A change to a list or column constant therefore reaches every
 * rule that asks through it.
 */
#include "combat/WeaponData.h"

#include "battle/records/BattleLimits.h"
#include "battle/records/WeaponTable.h"

#include <algorithm>
#include <array>

namespace combat {
namespace {

// Both ends belong to the range, so a single id is written as the same number twice.
struct IdRange {
    std::int32_t first;
    std::int32_t last;
};

// Anti-armour weapons rate -1 against soldiers on foot.
constexpr std::array<IdRange, 10> kAntiArmour{{{1017, 1017},
                                               {1049, 1049},
                                               {1073, 1073},
                                               {1089, 1089},
                                               {1105, 1105},
                                               {1136, 1136},
                                               {12023, 12025},
                                               {12027, 12030},
                                               {12099, 12099},
                                               {12100, 12100}}};
// These ids also lie inside the 12027-12030 entry of the anti-armour list, so a weapon listed here
// passes both tests, while 12030 is anti-armour only.
constexpr std::array<IdRange, 1> kSpecialCloseRange{{{12027, 12029}}};
// Carried weapons that may go off when the bearer is hit; they also keep their full blast rating.
constexpr std::array<IdRange, 8> kCarriedExplosives{{{1021, 1021},
                                                     {1052, 1052},
                                                     {1076, 1076},
                                                     {1092, 1092},
                                                     {1108, 1108},
                                                     {1139, 1139},
                                                     {12034, 12036},
                                                     {12103, 12103}}};
// Besides the carried explosives, these set fires with the fire-spread chance of 800.
constexpr std::array<IdRange, 2> kIncendiaryOnly{{{1002, 1002}, {12002, 12002}}};

// Scans the ranges one by one, so a list needs no sorting. Id 12024 matches {12023, 12025}
// although it is not written out.
template <std::size_t N>
bool listed(const std::array<IdRange, N>& list, std::int32_t id) {
    return std::any_of(list.begin(), list.end(),
                       [id](const IdRange& range) { return id >= range.first && id <= range.last; });
}

std::int32_t value(std::int32_t row, int column) {
    return battle::weapon_value(row, column);
}

// The kind is checked because the blocks lie side by side: explosion sizes start at column 40, so
// kind 5 would read column 45, the grid damage of kind 0.
std::int32_t kind_value(std::int32_t row, int firstColumn, std::int32_t kind) {
    return valid_kind(kind) ? value(row, firstColumn + kind) : 0;
}

// A row outside the table reads as class 0, so it can match only a list that names 0.
bool class_is_one_of(std::int32_t row, std::initializer_list<std::int32_t> classes) {
    const std::int32_t weaponClass = weapon_class_of(row);
    return std::find(classes.begin(), classes.end(), weaponClass) != classes.end();
}

// The tests take an id, not a row. The row is checked first so that the 0 read for a row outside
// the table is not looked up as if it were an id.
bool listed_row(std::int32_t row, bool (*test)(std::int32_t)) {
    return battle::valid_weapon_row(row) && test(weapon_id(row));
}

} // namespace

bool valid_kind(std::int32_t kind) {
    return kind >= 0 && kind < battle::kAmmunitionKinds;
}

std::int32_t weapon_model_type(std::int32_t row) {
    return value(row, weapon_col::kModelType);
}

std::int32_t weapon_model_set(std::int32_t row) {
    return value(row, weapon_col::kModelSet);
}

std::int32_t weapon_id(std::int32_t row) {
    return value(row, weapon_col::kId);
}

std::int32_t weapon_class_of(std::int32_t row) {
    return value(row, weapon_col::kClass);
}

std::int32_t weapon_rating_flags(std::int32_t row) {
    return value(row, weapon_col::kRatingFlags);
}

std::int32_t weapon_impact_sound(std::int32_t row) {
    return value(row, weapon_col::kImpactSound);
}

std::int32_t weapon_fire_sound(std::int32_t row) {
    return value(row, weapon_col::kFireSound);
}

std::int32_t weapon_half_arc(std::int32_t row) {
    return value(row, weapon_col::kHalfArc);
}

std::int32_t weapon_minimum_range(std::int32_t row) {
    return value(row, weapon_col::kMinimumRange);
}

std::int32_t weapon_fire_mode(std::int32_t row) {
    return value(row, weapon_col::kFireMode);
}

std::int32_t weapon_magazine(std::int32_t row) {
    return value(row, weapon_col::kMagazine);
}

std::int32_t weapon_rounds_per_shot(std::int32_t row) {
    return value(row, weapon_col::kRoundsPerShot);
}

std::int32_t weapon_reload_time(std::int32_t row) {
    return value(row, weapon_col::kReloadTime);
}

std::int32_t weapon_close_combat_use(std::int32_t row) {
    return value(row, weapon_col::kCloseCombatUse);
}

std::int32_t weapon_smoke_sets_fires(std::int32_t row) {
    return value(row, weapon_col::kSmokeSetsFires);
}

std::int32_t weapon_explosion_size(std::int32_t row, std::int32_t kind) {
    return kind_value(row, weapon_col::kExplosionSize, kind);
}

std::int32_t weapon_grid_damage(std::int32_t row, std::int32_t kind) {
    return kind_value(row, weapon_col::kGridDamage, kind);
}

std::int32_t weapon_grid_reach(std::int32_t row, std::int32_t kind) {
    return kind_value(row, weapon_col::kGridReach, kind);
}

std::int32_t weapon_maximum_range(std::int32_t row, std::int32_t kind) {
    return kind_value(row, weapon_col::kMaximumRange, kind);
}

std::int32_t weapon_muzzle_flash(std::int32_t row) {
    return value(row, weapon_col::kMuzzleFlash);
}

// Takes a step, not a distance; weapon_penetration does the conversion. An unknown kind gives 0,
// the same answer as no penetration.
std::int32_t weapon_penetration_at_step(std::int32_t row, std::int32_t kind, std::int32_t step) {
    // Holding the step keeps the read inside the kind's own columns: step 25 of kind 0 becomes 19
    // and reads column 84, whereas column 85 already belongs to kind 1.
    const std::int32_t held = std::clamp(step, 0, weapon_col::kPenetrationSteps - 1);
    switch (kind) {
        case 0:
            return value(row, weapon_col::kPenetrationKind0 + held);
        case 1:
            return value(row, weapon_col::kPenetrationKind1 + held);
        case 2:
            // No step is added here, because the next column, 126, holds the value of kind 3.
            return value(row, weapon_col::kPenetrationKind2);
        case 3:
            return value(row, weapon_col::kPenetrationKind3);
        case 4:
            return value(row, weapon_col::kPenetrationKind4 + held);
        default:
            return 0;
    }
}

std::int32_t weapon_blast_radius(std::int32_t row, std::int32_t kind) {
    return kind_value(row, weapon_col::kBlastRadius, kind);
}

// The table stores all kinds of band 0, then all kinds of band 1, and so on. Band 2 of kind 1 is
// at 132 + 5 * 2 + 1 = column 143.
std::int32_t weapon_blast_band_damage(std::int32_t row, std::int32_t band, std::int32_t kind) {
    // Only the kind is checked further down, so the band must be stopped here; band 4 would read
    // past the blast columns.
    if (band < 0 || band >= weapon_col::kBlastBands) {
        return 0;
    }
    return kind_value(row, weapon_col::kBlastDamage + battle::kAmmunitionKinds * band, kind);
}

// Classes 4 and 5 are the anti-tank and flame classes, so those weapons count as firing single
// shots too.
bool fires_single_shots(std::int32_t row) {
    return class_is_one_of(row, {4, 5, 6, 10, 12});
}

bool fires_bursts(std::int32_t row) {
    return weapon_class_of(row) == weapon_class::kBurst;
}

bool marks_preferred_target(std::int32_t row) {
    return class_is_one_of(row, {7, 13});
}

bool gives_flame(std::int32_t row) {
    return class_is_one_of(row, {weapon_class::kFlame, 14});
}

// Class 14 also passes gives_flame but has no case here, so its shots fly at 75 like those of the
// remaining classes.
std::int32_t weapon_shot_speed(std::int32_t row) {
    constexpr std::int32_t kFlameSpeed = 20;
    constexpr std::int32_t kRocketSpeed = 30;
    constexpr std::int32_t kShellSpeed = 75;
    switch (weapon_class_of(row)) {
        case weapon_class::kFlame:
            return kFlameSpeed;
        case weapon_class::kAntiTank:
            return kRocketSpeed;
        default:
            return kShellSpeed;
    }
}

// A row outside the table reads as class 0 and so answers false, just like a real weapon without
// fall-off; check the row first where the difference matters.
bool falls_off_with_range(std::int32_t row) {
    return weapon_class_of(row) != weapon_class::kNoFallOff;
}

// Mode 3 passes both this test and the direct one, so the two do not exclude each other; mode 0
// passes neither.
bool allows_indirect_fire(std::int32_t row) {
    const std::int32_t mode = weapon_fire_mode(row);
    return mode == fire_mode::kIndirectOnly || mode == fire_mode::kEither;
}

bool allows_direct_fire(std::int32_t row) {
    const std::int32_t mode = weapon_fire_mode(row);
    return mode == fire_mode::kDirectOnly || mode == fire_mode::kEither;
}

// Use 1 gives the bonus alone, 2 allows close range alone, and 3 does both.
bool gives_assault_bonus(std::int32_t row) {
    const std::int32_t use = weapon_close_combat_use(row);
    return use == 1 || use == 3;
}

bool usable_at_close_range(std::int32_t row) {
    const std::int32_t use = weapon_close_combat_use(row);
    return use == 2 || use == 3;
}

// The flags are separate bits, so a value of 5 passes this test and the blast test. The rating
// against soldiers asks this one first, and its penetration formula then wins.
bool rates_by_penetration(std::int32_t row) {
    return (weapon_rating_flags(row) & 1) != 0;
}

bool rates_by_blast(std::int32_t row) {
    return (weapon_rating_flags(row) & 4) != 0;
}

// The limit itself still belongs to the fire step: flash 20 answers false, 21 true.
bool fired_by_animation(std::int32_t row) {
    constexpr std::int32_t kLastStepFiredFlash = 20;
    return weapon_muzzle_flash(row) > kLastStepFiredFlash;
}

bool is_anti_armour_id(std::int32_t id) {
    return listed(kAntiArmour, id);
}

bool is_special_close_range_id(std::int32_t id) {
    return listed(kSpecialCloseRange, id);
}

bool is_carried_explosive_id(std::int32_t id) {
    return listed(kCarriedExplosives, id);
}

// An id added to the carried explosives becomes incendiary as well, without an entry in the second
// list.
bool is_incendiary_id(std::int32_t id) {
    return is_carried_explosive_id(id) || listed(kIncendiaryOnly, id);
}

bool is_anti_armour(std::int32_t row) {
    return listed_row(row, is_anti_armour_id);
}

bool is_special_close_range(std::int32_t row) {
    return listed_row(row, is_special_close_range_id);
}

bool is_carried_explosive(std::int32_t row) {
    return listed_row(row, is_carried_explosive_id);
}

bool is_incendiary(std::int32_t row) {
    return listed_row(row, is_incendiary_id);
}

} // namespace combat
