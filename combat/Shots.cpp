/*
 * Keeps the list of shots in flight, from launch to landing. create_shot appends a shot with its
 * flight time in milliseconds, and update_shots runs the times down, then lands and removes those
 * that fall below zero. Landing applies the impact, shows effects where there are any, damages
 * buildings and raises danger on the squares. The list is battle state and goes into the state
 * hash in its own order, so shots must be added and removed in the same order wherever hashes are
 * compared.
 */
#include "combat/Shots.h"

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/WeaponTable.h"
#include "combat/CombatGrids.h"
#include "combat/FireEffects.h"
#include "combat/WeaponData.h"
#include "combat/WeaponRatings.h"
#include "util/StateHash.h"
#include "util/VectorAngles.h"
#include "world/buildings/Buildings.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>
#include <cmath>

namespace combat {
namespace {

// The time step of a shot's flight, taken as the single-precision value it has always had: 70 units come to
// 99 steps, not 100 (the products are formed in double).
constexpr float kFlightStep = 1.0f / 700.0f;
// The flight step turned over as a whole number, so the countdown can be worked out in integers.
constexpr std::int64_t kStepsPerSpeedUnit = 700;
constexpr float kHandHeight = 1.5f;
constexpr float kGrenadeArc = 8.0f;
constexpr float kGravity = 9.8f;
// -1 / 9.8 as the projectile's flight time is formed.
constexpr float kInverseGravity = -0.10204081f;

// Explosion types of the landing.
constexpr std::int32_t kPlainBlast = 0;
constexpr std::int32_t kShellBlast = 1;
constexpr std::int32_t kFlameBlast = 2;
constexpr std::int32_t kSmokeBlast = 3;
constexpr std::int32_t kFlameClass = 5;
constexpr std::int32_t kFlameThrowerClass = 14;
constexpr std::int32_t kSmokeCloud = 1;
constexpr float kSmokeSpread = 6.0f;
constexpr float kSmokeParticlesPerSize = 4.0f;

std::int32_t explosion_type(std::int32_t weaponRow, std::int32_t kind) {
    const std::int32_t weaponClass = weapon_class_of(weaponRow);
    // The class is asked before the kind, so a flame weapon gives a flame blast even with kind 0
    // or smoke.
    if (weaponClass == kFlameClass || weaponClass == kFlameThrowerClass) {
        return kFlameBlast;
    }
    if (kind == 0) {
        return kPlainBlast;
    }
    // The smoke-effect setting is on from start-up and nothing turns it off.
    return kind == battle::kSmokeKind ? kSmokeBlast : kShellBlast;
}

void land(const shot& landed) {
    apply_impact(landed.to, landed.shooter, landed.weapon_row, landed.kind);
    engine::Vector3 point = landed.to;
    // The impact used the aimed height; the sound, explosion, smoke and building search use the
    // point on the ground below or above it.
    point.y = TerrainHeight(point.x, point.z);
    FireEffects* effects = fireEffects.Get();
    const auto size = static_cast<float>(weapon_explosion_size(landed.weapon_row, landed.kind));
    if (effects != nullptr) {
        effects->play_sound_at(weapon_impact_sound(landed.weapon_row), point, false);
        const engine::Vector3 path{landed.to.x - landed.from.x, landed.to.y - landed.from.y,
                                   landed.to.z - landed.from.z};
        effects->add_explosion(landed.weapon_row, point, size, explosion_type(landed.weapon_row, landed.kind),
                               QN_Util::VectorYaw(path));
    }
    // Buildings take their damage on every machine alike: it is battle state, not an effect.
    FindNearestBuilding(point, size, 0);
    if (landed.kind == battle::kSmokeKind && effects != nullptr) {
        // A size of 3 gives 12 particles and a spread of 18.
        const auto count = static_cast<std::int32_t>(size * kSmokeParticlesPerSize);
        effects->add_smoke(count, point, size * kSmokeSpread, count, size, 2.0f * size, kSmokeCloud);
    }
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        grids->squares.raise_danger(grids->cells, &landed.to, weapon_damage_value(landed.weapon_row, landed.kind),
                                    weapon_grid_reach(landed.weapon_row, landed.kind));
    }
}

} // namespace

std::int32_t grenade_flight_ms(const engine::Vector3& from, const engine::Vector3& to) {
    // The top is at least 8 above the start, so the root below never gets a negative number; a
    // target higher than that raises it.
    const float top = std::max(to.y, from.y + kGrenadeArc);
    const float rise = std::sqrt(2.0f * kGravity * (top - from.y));
    // This is the time up to the top and back down to the starting height. From 1.5 to 0 the top
    // is 9.5, the rise speed about 12.52 and the result 2555 ms; a lower target adds no time.
    const float seconds = rise * -2.0f * kInverseGravity;
    return static_cast<std::int32_t>(seconds * 1000.0f);
}

std::int32_t create_shot(std::int32_t weaponRow, const engine::Vector3& from, const engine::Vector3& to,
                         std::int32_t kind, bool flash, battle::SoldierIndex shooter) {
    // Nothing is added for an invalid row, and the 0 returned is no flight time.
    if (!battle::valid_weapon_row(weaponRow)) {
        return 0;
    }
    shot& added = shot_list.emplace_back(shot{from, to, flash ? 1 : 0, 0, weaponRow, kind, shooter});
    if (weaponRow == battle::kGrenadeRow) {
        // The flight is shown and timed from the hand, while the stored shot keeps the original
        // start.
        const engine::Vector3 hand{from.x, from.y + kHandHeight, from.z};
        const battle::soldier* thrower = battle::soldier_at(shooter);
        if (FireEffects* effects = fireEffects.Get()) {
            effects->launch_grenade(thrower != nullptr ? thrower->identity.side : battle::kNone, hand, to, kGrenadeArc);
        }
        added.countdown = grenade_flight_ms(hand, to);
        return added.countdown;
    }
    const engine::Vector3 path{to.x - from.x, to.y - from.y, to.z - from.z};
    const double steps = static_cast<double>(engine::Vector3Length(path)) * static_cast<double>(kFlightStep) * 1000.0;
    const auto b = static_cast<std::int64_t>(steps);
    // (700 / speed) x b in whole numbers: a step takes 700 / speed ms, and no rounding of that share is carried.
    added.countdown = static_cast<std::int32_t>(kStepsPerSpeedUnit * b / weapon_shot_speed(weaponRow));
    return added.countdown;
}

void update_shots(std::int32_t elapsedMs) {
    for (auto it = shot_list.begin(); it != shot_list.end();) {
        it->countdown -= elapsedMs;
        // A countdown of exactly 0 still waits for a later call. A shot added during a landing is
        // reached in this same pass and loses the elapsed time too.
        if (it->countdown >= 0) {
            ++it;
            continue;
        }
        // Landing may add shots at the tail (a wreck's explosion, a mine); the list keeps this one's place.
        land(*it);
        // Erased only after landing, which reads the shot by reference; erase hands back the next
        // one.
        it = shot_list.erase(it);
    }
}

void free_shots() {
    // Shots still in flight vanish without landing, so they do no damage.
    shot_list.clear();
}

void add_shots_to_state_hash(QN_Util::StateHasher& hasher) {
    // The count goes in first, so an empty list also leaves its mark on the hash.
    hasher.AddInt32(static_cast<std::int32_t>(shot_list.size()));
    for (const shot& each : shot_list) {
        hasher.AddFloat(each.from.x);
        hasher.AddFloat(each.from.y);
        hasher.AddFloat(each.from.z);
        hasher.AddFloat(each.to.x);
        hasher.AddFloat(each.to.y);
        hasher.AddFloat(each.to.z);
        for (const std::int32_t value : {each.flash, each.countdown, each.weapon_row, each.kind, each.shooter}) {
            hasher.AddInt32(value);
        }
    }
}

} // namespace combat
