/*
 * Carries an engagement from one shot to the next. `start_fire_cycle` sets the timer and queues
 * the fire action, whose frames then call one of the shot functions. A shot checks that the fight
 * can go on, turns to the target, and compares one draw with a chance built from accuracy and
 * distance. A hit is applied at once, except a main gun's, which waits in a flag for
 * `apply_main_gun_hit`. Ranged shots then end in `finish_shot`, which sends the round and may arm
 * the next. The shooter's target record is the state they share; clearing it ends the engagement.
 */
#include "combat/FireResolution.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/Casualties.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/Engagement.h"
#include "combat/FireAim.h"
#include "combat/GridRules.h"
#include "combat/ShotLaunch.h"
#include "combat/SoldierPaths.h"
#include "combat/SoldierRatings.h"
#include "combat/SoldierSight.h"
#include "combat/TeamRecordOps.h"
#include "combat/UnitTurning.h"
#include "combat/VehicleDamage.h"
#include "combat/WeaponData.h"
#include "util/SimMath.h"

#include <algorithm>
#include <limits>

namespace combat {
namespace {

constexpr std::int32_t kRestingAction = 2;
constexpr std::int32_t kFireAction = 13;
constexpr std::int32_t kCrewIdleAction = 1;
constexpr std::int32_t kCrewIdleDelay = 1000;
constexpr std::int32_t kStopFiringWait = 3000;
constexpr std::int32_t kMortarSet = 9;
constexpr std::int32_t kBazookaSet = 8;
constexpr std::int32_t kMortarAim = 1500;
constexpr std::int32_t kAim = 500;
constexpr std::int32_t kBazookaReload = 9000;
constexpr std::int32_t kReload = 1000;
constexpr std::int32_t kReloadTenthsToMs = 100;
// Skill scales the reload as (1499 - handling) / 999: a handling of 0 gives about 1.5 times the
// reload, 500 the plain reload and 999 about half of it.
constexpr std::int64_t kSkillCeiling = 1499;
constexpr std::int64_t kPerMilleDivisor = 999;
constexpr std::int32_t kGunClass = 1;
constexpr float kShortestReach = 100.0f;
// exp(-4.6) is about 0.01, so at full reach the chance has fallen to about 1% of the accuracy
// factor.
constexpr float kFallOff = -4.6f;
constexpr float kReachPerExtraRound = 0.05f;
constexpr float kSteadiestFactor = 1.5f;

bool is_heavy_machine_gun_set(std::int32_t set) {
    return set == 5 || set == 7 || (set >= 11 && set <= 19);
}

std::int32_t selected_slot(const battle::soldier& shooter) {
    return shooter.slot_in_use(1);
}

battle::weapon_instance* slot_instance(const battle::soldier& shooter, std::int32_t slot) {
    // Thrown weapons have no weapon instance. Callers must accept null, which they take as neither
    // a main gun nor a weapon with extra rounds.
    if (slot < 0 || slot >= battle::kThrownSlot) {
        return nullptr;
    }
    return battle::weapon_instance_at(shooter.weapons[static_cast<std::size_t>(slot)]);
}

// A crew member's record while his vehicle can still fight, else null.
battle::team_record* usable_record(const battle::soldier& crewMember) {
    battle::team_record* record = battle::team_record_at(crewMember.identity.team_record_index);
    return record != nullptr && !record->out_of_the_fight() ? record : nullptr;
}

bool can_fight(const battle::soldier& shooter) {
    return battle::IsActive(shooter.life_state) && (shooter.riding == 0 || usable_record(shooter) != nullptr);
}

bool target_gone(const battle::soldier& shooter) {
    const battle::TargetRecord& record = shooter.target;
    // A vehicle index takes precedence over a soldier index. With neither set there is nobody to
    // lose, so the target does not count as gone.
    if (record.target_vehicle >= 0) {
        const battle::team_record* vehicle = battle::team_record_at(record.target_vehicle);
        return vehicle == nullptr || vehicle->out_of_the_fight() || is_out_of_action(*vehicle);
    }
    if (record.target_soldier < 0) {
        return false;
    }
    const battle::soldier* target = battle::soldier_at(record.target_soldier);
    return target == nullptr || !battle::IsActive(target->life_state) || target->out_of_action != 0;
}

// Unless the weapon fires blind: sight of the target point and, for a man on foot, of the man.
bool sees_target(const battle::soldier& shooter) {
    if (shooter.target.indirect == 1) {
        return true;
    }
    if (!can_see_point(shooter, shooter.target_point)) {
        return false;
    }
    if (shooter.target.target_vehicle >= 0 || shooter.target.target_soldier < 0) {
        return true;
    }
    const battle::soldier* target = battle::soldier_at(shooter.target.target_soldier);
    return target != nullptr && can_see_soldier(shooter, *target);
}

bool end_engagement(battle::soldier& shooter) {
    shooter.target.Clear();
    return false;
}

float weapon_reach(std::int32_t row, std::int32_t kind) {
    // The floor keeps the later divisions by reach away from zero, and gives a very short-ranged
    // weapon a gentler fall-off.
    return std::max(static_cast<float>(weapon_maximum_range(row, kind)), kShortestReach);
}

float per_mille_draw() {
    // Steps of 0.001 up to 0.999. The shots compare with `<=`, so a draw of 0 passes even at a
    // chance of 0, and a chance of 0.999 or more cannot miss.
    return static_cast<float>((fire_draw() % 1000) * 0.001);
}

void turn_to_target(battle::soldier& shooter) {
    if (shooter.riding != 0) {
        turn_vehicle_to_target(shooter);
    } else {
        turn_towards(shooter, shooter.target_point, 0);
    }
}

// The shot is out: what it leaves behind, and the next shot of the burst armed.
bool finish_shot(battle::soldier& shooter) {
    fire_weapon(shooter);
    if (shooter.is_vehicle()) {
        return true;
    }
    // Only a man on foot is rearmed here, and only while his burst has shots left. For a vehicle
    // or a crew member the function ends with the round.
    if (shooter.riding == 0 && shooter.target.burst_shots < shooter.burst_length) {
        start_fire_cycle(shooter);
    }
    return true;
}

float experience_step(std::int32_t experience) {
    if (experience < 200 || experience >= 1000) {
        return -0.2f;
    }
    if (experience < 400) {
        return -0.1f;
    }
    if (experience < 600) {
        return 0.0f;
    }
    return experience < 800 ? 0.1f : 0.2f;
}

float motion_step(std::int32_t speedLevel) {
    if (speedLevel <= 1) {
        return 0.15f;
    }
    if (speedLevel == 2) {
        return 0.0f;
    }
    return speedLevel <= 4 ? -0.1f : -0.2f;
}

float posture_step(std::int32_t posture) {
    switch (posture) {
        case 0:
            return 0.1f;
        case 1:
            return 0.05f;
        default:
            return 0.0f;
    }
}

bool conceals_vehicles(std::int32_t element) {
    const CombatGrids* grids = battleGrids.Get();
    return grids != nullptr && grids->cells.element_value(element, element_slot::kConcealsVehicles) != 0;
}

float target_step(const battle::soldier& shooter) {
    const battle::soldier* target = battle::soldier_at(shooter.target.target_soldier);
    if (target == nullptr) {
        return 0.0f;
    }
    if (target->is_vehicle()) {
        // Without a battle grid no cell conceals, so a vehicle then counts as the easier target.
        return conceals_vehicles(target->cell_element) ? -0.1f : 0.1f;
    }
    // Posture 0 is best on both sides: it lowers the chance of being hit here and raises the
    // shooter's own accuracy in `posture_step`.
    switch (target->animation.posture) {
        case 0:
            return -0.1f;
        case 1:
            return 0.0f;
        case 2:
            return 0.1f;
        default:
            return 0.2f;
    }
}

} // namespace

// The delay is aim time plus the reload scaled by skill and then by the delay factor; the aim part
// is never scaled. A man on foot with handling 500, a reload of 1000 and a delay factor of 999
// needs 999 * 1000 / 999 = 1000 ms, or 1500 ms with the ordinary aim time. The divisions are
// whole-number ones, so their order affects the result.
std::int32_t fire_delay(const battle::soldier& shooter) {
    std::int64_t aim = 0;
    // Aim time is charged only outside the resting action and only to a soldier without a team
    // record.
    if (shooter.action != kRestingAction && shooter.identity.team_record_index < 0) {
        aim = shooter.model_set == kMortarSet ? kMortarAim : kAim;
    }
    std::int64_t reload = 0;
    if (shooter.riding != 0 || shooter.is_vehicle()) {
        const battle::weapon_instance* instance = slot_instance(shooter, 0);
        const battle::team_record* record = battle::team_record_at(shooter.identity.team_record_index);
        // Other vehicle weapons keep a reload of 0. The main gun's table value is in tenths of a
        // second: 80 becomes 8000 ms before skill is applied.
        if (instance != nullptr && record != nullptr && is_main_gun(*record, *instance)) {
            reload = static_cast<std::int64_t>(weapon_reload_time(instance->weapon_row)) * kReloadTenthsToMs;
        }
    } else {
        reload = shooter.model_set == kBazookaSet ? kBazookaReload : kReload;
    }
    // Wide enough for any reload column; within the 32-bit range the result is the 32-bit one.
    const std::int64_t delay = aim + ((kSkillCeiling - handling_of(shooter)) * reload / kPerMilleDivisor) *
                                         shooter.delay_factor / kPerMilleDivisor;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(delay, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool start_fire_cycle(battle::soldier& shooter) {
    shooter.fire_timer = fire_delay(shooter);
    if (shooter.action != kRestingAction && is_heavy_machine_gun_set(shooter.model_set)) {
        shooter.queue_action(kFireAction, battle::kNone, shooter.fire_timer, 0);
    } else if (shooter.model_set == kMortarSet || shooter.riding == 0) {
        shooter.queue_action(kFireAction, battle::kNone, shooter.fire_timer, 0);
    } else {
        // A crew member gets no fire action of his own. If the weapon is not the main gun of a
        // vehicle of the gun class, only his timer has been set.
        const battle::team_record* record = battle::team_record_at(shooter.identity.team_record_index);
        battle::soldier* vehicle = record != nullptr ? record->vehicle_object : nullptr;
        const std::int32_t slot = selected_slot(shooter);
        const battle::weapon_instance* instance = slot_instance(shooter, slot);
        if (vehicle != nullptr && vehicle->kind == kGunClass && slot != battle::kThrownSlot && instance != nullptr &&
            is_main_gun(*record, *instance)) {
            // The gun's own firing animation fires it.
            vehicle->queue_action(kFireAction, battle::kNone, shooter.fire_timer, 0);
            shooter.shot_pending = 1;
        }
    }
    return true;
}

// The steps are added, not multiplied. Experience 700 (+0.1), speed level 0 (+0.15), posture 0
// (+0.1), concealment 500 (-0.1) and a target on foot in posture 2 (+0.1) give 1.35. The result
// can pass 1.5, which the scatter code has to allow for.
float hit_chance_factor(const battle::soldier& shooter) {
    float sum = experience_step(experience_of(shooter));
    sum += motion_step(shooter.speed_level);
    sum += posture_step(shooter.animation.posture);
    sum += static_cast<float>(shooter.target.target_concealment) * -0.0002f;
    sum += target_step(shooter);
    return 1.0f + sum;
}

bool fire_at_target(battle::soldier& shooter) {
    if (shooter.target.engaged == 0) {
        return false;
    }
    const std::int32_t slot = selected_slot(shooter);
    const std::int32_t row = battle::weapon_of_slot(shooter, slot);
    const battle::weapon_instance* instance = slot_instance(shooter, slot);
    // These tests precede the turn and the hit draw, so a shot that ends here fires no round and
    // takes no hit draw.
    if (target_gone(shooter) || !sees_target(shooter) || !can_fight(shooter)) {
        return end_engagement(shooter);
    }
    const std::int32_t kind = shooter.kind_in_use();
    const float reach = weapon_reach(row, kind);
    turn_to_target(shooter);
    const std::int32_t perShot = weapon_rounds_per_shot(row);
    const std::int32_t extraRounds =
        perShot > 0 && instance != nullptr ? std::min(perShot, instance->loaded_rounds) - 1 : 0;
    const float factor = hit_chance_factor(shooter);
    // Each extra round counts as being 5% of the reach closer. With reach 400, distance 200 and
    // two extra rounds, the distance becomes 160 and the chance is factor * exp(-1.84), about 0.16
    // at a factor of 1, against 0.10 without them.
    const float chance =
        factor *
        QN_Util::SimExp(kFallOff *
                        (shooter.aim_distance - kReachPerExtraRound * reach * static_cast<float>(extraRounds)) / reach);
    if (per_mille_draw() <= chance) {
        const battle::team_record* record = battle::team_record_at(shooter.identity.team_record_index);
        // The main gun's hit is only noted, because its damage belongs to the moment the round
        // lands. Applying it here as well would strike the target twice.
        if (shooter.riding != 0 && record != nullptr && instance != nullptr && is_main_gun(*record, *instance)) {
            shooter.main_gun_hit_pending = 1;
        } else if (shooter.target.target_vehicle >= 0) {
            hit_target_vehicle(shooter);
        } else {
            hit_target_soldier(shooter);
        }
    } else {
        // Sight is tested again after the turn; losing it now ends the engagement before a round
        // is fired.
        if (!sees_target(shooter)) {
            return end_engagement(shooter);
        }
        // At factor 1 and distance 200 the scale is 0.5 * 0.2 * 200 = 20, so a miss lands less
        // than 20 away on each axis. From factor 1.5 on, the fixed 0.02 replaces a product that
        // would reach zero or turn negative.
        const float spread = factor < kSteadiestFactor ? (kSteadiestFactor - factor) * 0.2f : 0.02f;
        scatter_aim_point(shooter, spread * shooter.aim_distance);
    }
    return finish_shot(shooter);
}

bool fire_at_area(battle::soldier& shooter) {
    if (shooter.target.engaged == 0) {
        return false;
    }
    const std::int32_t row = battle::weapon_of_slot(shooter, selected_slot(shooter));
    // Area fire must not name a soldier; a record that does is ended. Sight of the point is not
    // tested here.
    if (shooter.target.target_soldier >= 0 || !can_fight(shooter)) {
        return end_engagement(shooter);
    }
    const float reach = weapon_reach(row, shooter.kind_in_use());
    const float factor = hit_chance_factor(shooter);
    const float chance = factor * QN_Util::SimExp(kFallOff * shooter.aim_distance / reach);
    // The draw decides only how tight the scatter is, never a direct hit. At factor 1 and distance
    // 200 the scale is 25 after a failed draw and 10 after a good one.
    const float spread = per_mille_draw() > chance ? 0.25f : 0.1f;
    // Above a factor of 1.5 the scale turns negative, which mirrors the scatter without narrowing it.
    scatter_aim_point(shooter, shooter.aim_distance * (kSteadiestFactor - factor) * spread);
    return finish_shot(shooter);
}

bool check_can_fire(battle::soldier& shooter) {
    if (!can_fight(shooter)) {
        return end_engagement(shooter);
    }
    turn_to_target(shooter);
    float chance = static_cast<float>(close_combat_of(shooter) * 0.001);
    // Either weapon slot can give the bonus, but it is added once: a close-combat rating of 450
    // gives 0.45, or 0.55 with it. No round is launched and no further blow is armed.
    if (gives_assault_bonus(battle::weapon_of_slot(shooter, 1)) ||
        gives_assault_bonus(battle::weapon_of_slot(shooter, 2))) {
        chance += 0.1f;
    }
    if (per_mille_draw() <= chance) {
        hit_target_soldier(shooter);
    }
    return true;
}

void release_target(battle::soldier& shooter) {
    battle::soldier* target = battle::soldier_at(shooter.target.target_soldier);
    // Blind fire leaves the count alone, and the count never drops below zero. It is settled
    // before `stop_firing` so that the target is still the one looked up above.
    if (target != nullptr && target->engaged_by > 0 && shooter.target.indirect != 1) {
        --target->engaged_by;
    }
    stop_firing(shooter);
}

void stop_firing(battle::soldier& shooter) {
    shooter.target.engaged = 0;
    // `engaged` is already 0 at this point, so the path code sees a shooter who is no longer
    // firing.
    advance_path(shooter, 1);
    shooter.fire_timer = kStopFiringWait;
    if (shooter.riding == 0) {
        shooter.queue_action(kRestingAction, battle::kNone, 0, 0);
    } else if (const battle::team_record* record = battle::team_record_at(shooter.identity.team_record_index);
               record != nullptr && record->vehicle_object != nullptr) {
        // For a crew member the idle action goes to the vehicle object, since that is what plays
        // the gun's animation.
        record->vehicle_object->queue_action(kCrewIdleAction, battle::kNone, kCrewIdleDelay, 0);
    }
}

void hit_target_soldier(battle::soldier& shooter) {
    battle::soldier* target = battle::soldier_at(shooter.target.target_soldier);
    if (target == nullptr || !battle::IsPresent(target->life_state)) {
        return;
    }
    // Losing sight cancels the hit and clears the record, but a caller already firing still sends
    // its round.
    if (shooter.target.indirect != 1 && !can_see_soldier(shooter, *target)) {
        shooter.target.Clear();
        return;
    }
    const std::int32_t location = draw_hit_location();
    // The location is drawn first because both the save and the severity depend on it. Severity is
    // drawn only when the save fails, so moving that draw up would shift later results.
    if (protection_save(*target, location, shooter.target.penetration, shooter.target.target_protection)) {
        return;
    }
    take_hit(*target, location, draw_severity(location, kAimedFireBand), &shooter);
}

void hit_target_vehicle(battle::soldier& shooter) {
    battle::team_record* record = battle::team_record_at(shooter.target.target_vehicle);
    if (record == nullptr) {
        return;
    }
    if (shooter.target.indirect != 1) {
        // The vehicle object's position is preferred; the record's own serves when there is no
        // object.
        const engine::Vector3& position =
            record->vehicle_object != nullptr ? record->vehicle_object->position : record->position;
        if (!can_see_point(shooter, position)) {
            shooter.target.Clear();
            return;
        }
    }
    std::int32_t component = 0;
    std::int32_t aspect = 0;
    draw_hit_aspect(*record, shooter.aim_vector, shooter.target.heading, component, aspect);
    strike_vehicle(*record, component, aspect, shooter.kind_in_use(), shooter.target.penetration,
                   shooter.target.target_protection, &shooter);
}

void apply_main_gun_hit(battle::soldier& shooter) {
    if (shooter.main_gun_hit_pending == 0) {
        return;
    }
    // Cleared before the hit is applied, so one trigger pull cannot count twice.
    shooter.main_gun_hit_pending = 0;
    // The target is read now, not at the trigger, so a record changed in between redirects the
    // hit. A vehicle index without a team record falls through to the soldier.
    if (shooter.target.target_vehicle >= 0 && battle::team_record_at(shooter.target.target_vehicle) != nullptr) {
        hit_target_vehicle(shooter);
    } else {
        hit_target_soldier(shooter);
    }
}

} // namespace combat
