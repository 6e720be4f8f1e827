/*
 * Scores a weapon row with an ammunition kind at a distance, so that different weapons can be
 * compared as plain integers. The rating first derives penetration and range margin, passes them
 * to the formula of the target mode, and then discounts weapons with a blast. The range, blast and
 * engage functions can also be asked on their own. Results depend only on the arguments and the
 * weapon table, so the calls need no particular order.
 */
#include "combat/WeaponRatings.h"

#include "battle/records/BattleLimits.h"
#include "battle/records/WeaponTable.h"
#include "combat/WeaponData.h"
#include "util/SimMath.h"

#include <algorithm>

namespace combat {
namespace {

constexpr std::int32_t kNoKind = -1;

// Both limits are included. An invalid kind has maximum range 0, so no distance above 0 is in
// range for it.
bool in_range(std::int32_t row, std::int32_t kind, std::int32_t distance) {
    return distance <= weapon_maximum_range(row, kind) && distance >= weapon_minimum_range(row);
}

// The blast's share of a rating: its first band's damage times its reach on the square grid.
std::int32_t blast_term(std::int32_t row, std::int32_t kind) {
    return weapon_blast_band_damage(row, 0, kind) * weapon_grid_reach(row, kind);
}

// With 3 rounds per shot, penetration 40 and margin 80, the first formula gives 3 * (20 + 5) = 75
// plus the blast term. A row with neither rating flag scores 0.
std::int32_t soldiers_rating(std::int32_t row, std::int32_t kind, std::int32_t penetration, std::int32_t margin) {
    if (rates_by_penetration(row)) {
        return weapon_rounds_per_shot(row) * ((penetration >> 1) + (margin >> 4)) + blast_term(row, kind);
    }
    if (rates_by_blast(row)) {
        return (penetration >> 6) + (margin >> 6) + 2 * blast_term(row, kind);
    }
    return 0;
}

std::int32_t vehicles_rating(std::int32_t row, std::int32_t kind, std::int32_t distance, std::int32_t penetration) {
    if (weapon_can_engage(row, target_mode::kVehicles, kind, distance)) {
        // Penetration of 5 or less rates 0 here; 20 rates 150.
        return std::max(0, 10 * penetration - 50);
    }
    constexpr float kLargestRating = 2147483520.0f;
    // The base is held at 0 because a negative number has no real power of 1.1. The cap is the
    // largest float below 2^31, so the cast to a 32-bit integer stays in range.
    const float raised = QN_Util::SimPow(static_cast<float>(std::max(penetration - 10, 0)), 1.1f);
    return static_cast<std::int32_t>(std::min(raised, kLargestRating));
}

// Kind 1 is halved against vehicles, and the other kinds are quartered against soldiers or an
// area: 80 becomes 40 or 20. Shots without blast and carried explosives keep their rating.
std::int32_t blast_discounted(std::int32_t row, std::int32_t mode, std::int32_t kind, std::int32_t rating) {
    if (weapon_blast_radius(row, kind) <= 0 || is_carried_explosive(row)) {
        return rating;
    }
    if (mode == target_mode::kVehicles) {
        return kind == 1 ? rating / 2 : rating;
    }
    return kind != 1 ? rating / 4 : rating;
}

} // namespace

std::int32_t weapon_range_margin(std::int32_t row, std::int32_t kind, std::int32_t distance) {
    constexpr std::int32_t kNoFallOffMargin = 500;
    if (!in_range(row, kind, distance)) {
        return 0;
    }
    const std::int32_t range = weapon_maximum_range(row, kind);
    // A range of 0 can get this far at distance 0, so it must leave before the division below.
    if (!falls_off_with_range(row) || range <= 0) {
        return kNoFallOffMargin;
    }
    // Multiplying first keeps the percentage in integer arithmetic: range 400 at distance 100
    // gives 30000 / 400 = 75.
    return (range - distance) * 100 / range;
}

std::int32_t weapon_penetration(std::int32_t row, std::int32_t kind, std::int32_t distance) {
    if (!in_range(row, kind, distance)) {
        return 0;
    }
    if (!falls_off_with_range(row)) {
        // Without fall-off the first value of kind 0 serves for whichever kind was asked.
        return weapon_penetration_at_step(row, 0, 0);
    }
    // Rounds to the nearest step: 149 gives step 1, 150 gives step 2.
    const std::int32_t step = distance / 100 + (distance % 100 > 49 ? 1 : 0);
    return weapon_penetration_at_step(row, kind, step);
}

std::int32_t weapon_blast_damage(std::int32_t row, std::int32_t kind, std::int32_t distance) {
    // A hit at distance 0 takes the first band before the radius is looked at, so it counts even
    // when the radius is 0.
    if (distance == 0) {
        return weapon_blast_band_damage(row, 0, kind);
    }
    const std::int32_t radius = weapon_blast_radius(row, kind);
    if (distance > radius) {
        return 0;
    }
    for (std::int32_t band = 0; band < weapon_col::kBlastBands; ++band) {
        // Radius 40 ends its bands at 10, 20, 30 and 40, so distance 15 falls in band 1. The 2 *
        // band floor widens the outer bands of small radii: with radius 2, distance 2 is already
        // in band 1.
        if (std::max(radius * (band + 1) / 4, 2 * band) >= distance) {
            return weapon_blast_band_damage(row, band, kind);
        }
    }
    return 0;
}

bool weapon_can_engage(std::int32_t row, std::int32_t mode, std::int32_t kind, std::int32_t distance) {
    const std::int32_t fireMode = weapon_fire_mode(row);
    bool modeFits = false;
    switch (mode) {
        case target_mode::kSoldiers:
            modeFits = allows_direct_fire(row);
            break;
        case target_mode::kVehicles:
            modeFits = allows_indirect_fire(row);
            break;
        case target_mode::kAny:
        case target_mode::kAnyToo:
            modeFits = fireMode >= fire_mode::kIndirectOnly && fireMode <= fire_mode::kEither;
            break;
        default:
            break;
    }
    // Maximum range itself is refused here, although the range margin and penetration still accept
    // it.
    if (!modeFits || distance >= weapon_maximum_range(row, kind) || distance < weapon_minimum_range(row)) {
        return false;
    }
    // Smoke may be fired without any blast damage; other kinds need at least 1 in the first band.
    return kind == battle::kSmokeKind || weapon_blast_band_damage(row, 0, kind) >= 1;
}

std::int32_t weapon_rating(std::int32_t row, std::int32_t distance, std::int32_t mode, std::int32_t kind) {
    constexpr std::int32_t kNoRow = -2;
    if (!battle::valid_weapon_row(row)) {
        return kNoRow;
    }
    // Smoke and the absence of a kind rate 0, which still ranks above the -2 of an unknown row.
    if (kind == battle::kSmokeKind || kind == kNoKind) {
        return 0;
    }
    const std::int32_t penetration = weapon_penetration(row, kind, distance);
    const std::int32_t margin = weapon_range_margin(row, kind, distance);
    std::int32_t rating = 0;
    switch (mode) {
        case target_mode::kSoldiers:
            rating = soldiers_rating(row, kind, penetration, margin);
            break;
        case target_mode::kVehicles:
            rating = vehicles_rating(row, kind, distance, penetration);
            break;
        case target_mode::kArea:
            rating = weapon_rounds_per_shot(row) * (margin / 32 + penetration / 4) + blast_term(row, kind);
            break;
        default:
            return 0;
    }
    return blast_discounted(row, mode, kind, rating);
}

// A missing or negative table value still yields 1, so the result is never 0.
std::int32_t weapon_damage_value(std::int32_t row, std::int32_t kind) {
    constexpr std::int32_t kMostDamage = 999;
    const std::int32_t damage = weapon_grid_damage(row, kind);
    return damage > 0 ? std::min(damage, kMostDamage) : 1;
}

} // namespace combat
