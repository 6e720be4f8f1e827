/*
 * Points a shooter at a soldier or a ground point and prepares his first burst. engage_unit and
 * engage_point clear the target record, then work out geometry, weapon, turn, rounds, range and
 * burst in that order, since later steps read what earlier ones put in the record. engage_unit
 * falls back to engage_point for a target that cannot be aimed at directly, and goes to
 * react_to_enemy when the chosen slot is bare hands. react_to_enemy may in turn call engage_unit
 * for the enemy, so the two are mutually recursive. Vehicles skip all this and pass the target to
 * their team.
 */
#include "combat/Engagement.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/CoverSearch.h"
#include "combat/FireAim.h"
#include "combat/FireResolution.h"
#include "combat/SoldierPaths.h"
#include "combat/SoldierSight.h"
#include "combat/TargetGeometry.h"
#include "combat/TeamEngagement.h"
#include "combat/UnitMovement.h"
#include "combat/UnitTurning.h"
#include "combat/WeaponChoice.h"
#include "combat/WeaponData.h"
#include "combat/WeaponRatings.h"
#include "engine/world/toolkits/Spline.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>

namespace combat {
namespace {

constexpr std::int32_t kFireAction = 13;
constexpr std::int32_t kCloseAssaultAction = 23;
constexpr std::int32_t kMoveAction = 21;
constexpr std::uint32_t kManUnderFirePeriod = 120000;
constexpr std::uint32_t kGroupUnderFirePeriod = 180000;
constexpr std::int32_t kCloseBurst = 6;
constexpr std::int32_t kLongestBurst = 6;
constexpr std::int32_t kStandUpWait = 1000;
constexpr std::int32_t kStanding = 2;
constexpr float kChargeDistance = 10.0f;
constexpr float kBlowDistance = 5.0f;

bool has_queued(const battle::soldier& member, std::int32_t type) {
    return std::any_of(member.pending_actions.begin(), member.pending_actions.end(),
                       [type](const battle::PendingAction& entry) { return entry.type == type; });
}

// A crew member's vehicle record while it can still fight, else null.
battle::team_record* usable_record(const battle::soldier& member) {
    battle::team_record* record = battle::team_record_at(member.identity.team_record_index);
    return record != nullptr && !record->out_of_the_fight() ? record : nullptr;
}

// Ready to fire: the fire timer has run out, a crew member has his position's weapon and a usable vehicle, and he
// is fit or wounded.
bool ready_to_fire(const battle::soldier& shooter) {
    // A timer of 0 or more still counts as running; only a negative value lets him fire.
    if (shooter.fire_timer >= 0 || !battle::IsActive(shooter.life_state)) {
        return false;
    }
    return shooter.riding == 0 || (battle::weapon_instance_at(shooter.weapons[0]) != nullptr && usable_record(shooter));
}

std::int32_t selected_row(const battle::soldier& shooter) {
    return battle::weapon_of_slot(shooter, shooter.target.slot);
}

// Both limits are inclusive, and the upper one also depends on the ammunition kind in the target
// record, so the weapon must have been chosen before this is asked.
bool within_weapon_range(const battle::soldier& shooter) {
    const std::int32_t row = selected_row(shooter);
    const std::int32_t distance = shooter.target.distance;
    return distance >= weapon_minimum_range(row) && distance <= weapon_maximum_range(row, shooter.target.kind);
}

void turn_to_target(battle::soldier& shooter) {
    if (shooter.riding != 0) {
        turn_vehicle_to_target(shooter);
    } else {
        turn_towards(shooter, shooter.target_point, 0);
    }
}

// Clears the half-filled target record, so that a refused engagement leaves no target behind, and
// answers false for the caller to return.
bool fails(battle::soldier& shooter) {
    shooter.target.Clear();
    return false;
}

// The burst before the rounds cap: a draw (general) only for the classes that fire a chosen number of rounds.
std::int32_t burst_before_cap(const battle::soldier& shooter, bool pointFire, bool smoke) {
    const std::int32_t row = selected_row(shooter);
    const battle::team_record* record = battle::team_record_at(shooter.identity.team_record_index);
    const bool vehicleGunner = shooter.riding != 0 && record != nullptr &&
                               record->crew_class == battle::team_record::kHalfTrackCrewClass &&
                               record->vehicle_object != nullptr;
    if (fires_single_shots(row) || smoke) {
        return 1;
    }
    if (vehicleGunner) {
        // A draw of 9 gives 1 + 9 % 5 = 5 rounds here. In the last line of this function the same
        // draw gives 2 for point fire and 3 against a soldier.
        return 1 + general_draw() % 5;
    }
    if (fires_bursts(row)) {
        // At one round left the burst is 0: the shot already queued is the only one.
        const std::int32_t rounds = shooter.rounds_available;
        // With 10 rounds the burst is 6, with exactly 6 it is 5, and with none the old burst
        // length stays.
        return rounds > kLongestBurst ? kLongestBurst : (rounds == 0 ? shooter.burst_length : rounds - 1);
    }
    return pointFire ? 1 + (general_draw() & 3) : 1 + general_draw() % 7;
}

void set_burst_length(battle::soldier& shooter, bool pointFire, bool smoke) {
    shooter.burst_length = burst_before_cap(shooter, pointFire, smoke);
    const std::int32_t perShot = weapon_rounds_per_shot(selected_row(shooter));
    // Cuts the burst to what the ammunition allows: 10 rounds at 2 per shot cannot feed a burst of
    // 6, so it becomes 5. A per-shot figure below 1 takes the other branch, which avoids dividing
    // by zero.
    if (shooter.rounds_available < perShot * shooter.burst_length) {
        shooter.burst_length = perShot < 1 ? shooter.rounds_available : shooter.rounds_available / perShot;
    }
}

// The first shot's aim: the target point scattered by the shooter's accuracy.
void first_aim_point(battle::soldier& shooter) {
    // The scatter grows with distance and shrinks as the hit chance factor rises: a factor of 0.5
    // at distance 40 gives 1.0 * 0.25 * 40 = 10.
    scatter_aim_point(shooter, (1.5f - hit_chance_factor(shooter)) * 0.25f * shooter.aim_distance);
}

void mark_under_fire(const battle::soldier& shooter, battle::soldier& target) {
    // Fire marked as indirect leaves the target's engaged count and timers, and those of his
    // group, untouched.
    if (shooter.target.indirect != 1) {
        ++target.engaged_by;
        target.engaged_timer.period = kManUnderFirePeriod;
        target.engaged_timer.Reset();
        if (battle::full_group* group = battle::group_at(target.identity.group_index)) {
            group->under_fire = 1;
            group->under_fire_timer.period = kGroupUnderFirePeriod;
            group->under_fire_timer.Reset();
        }
    }
    if (!target.is_vehicle()) {
        const battle::team_record* record = battle::team_record_at(shooter.identity.team_record_index);
        // A riding shooter is reported as his vehicle's object, so the threat points to the
        // vehicle and not to the man inside. Without a vehicle record the shooter's own index is
        // used.
        target.threat_source =
            shooter.riding != 0 && record != nullptr ? record->vehicle_object_index : shooter.identity.soldier_index;
    }
}

void stand_up(battle::soldier& member) {
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr) {
        UnitMovement(*grids).set_posture(member, kStanding);
    }
}

} // namespace

bool engage_unit(battle::soldier& shooter, battle::SoldierIndex targetIndex, bool /*reserved*/, bool grenadesAllowed) {
    // Tested before the record is cleared, so an action already queued keeps the target it was
    // queued for.
    if (has_queued(shooter, kFireAction) || has_queued(shooter, kCloseAssaultAction)) {
        return false;
    }
    shooter.target.Clear();
    battle::soldier* target = battle::soldier_at(targetIndex);
    if (target == nullptr) {
        return false;
    }
    if (shooter.is_vehicle()) {
        stop_moving(shooter);
        if (battle::team* own = battle::team_at(shooter.identity.team_index)) {
            engage_target(*own, *target);
        }
        return true;
    }
    if (!ready_to_fire(shooter)) {
        return false;
    }
    // This comes before the riding test, so a rider who cannot be seen still draws fire at his
    // position, while one in plain sight is refused below.
    if (target->building_index >= 0 || target->spotted == 0 || !can_see_soldier(shooter, *target)) {
        return engage_point(shooter, target->position, false, grenadesAllowed);
    }
    if (target->riding != 0) {
        return false;
    }
    battle::TargetRecord& record = shooter.target;
    const bool targetIsVehicle = target->is_vehicle();
    record.target_vehicle = targetIsVehicle ? target->own_record : battle::kNone;
    record.target_soldier = targetIndex;
    record.target_side = target->identity.side;
    record.target_team = target->identity.team_index;
    record.target_group = target->identity.group_index;
    record.burst_shots = 0;
    // The record must name the target before this line, and the slot and kind must be settled
    // after it: penetration, rounds and range below are all looked up through them.
    if (!update_geometry(shooter, false) || !choose_weapon(shooter, false, targetIsVehicle, false, grenadesAllowed)) {
        return fails(shooter);
    }
    record.penetration = weapon_penetration(selected_row(shooter), record.kind, record.distance);
    if (!update_target_cover(shooter)) {
        return false;
    }
    mark_under_fire(shooter, *target);
    turn_to_target(shooter);
    // Must be filled before set_burst_length, which caps the burst by it.
    shooter.rounds_available = shooter.ammunition_of_slot(record.slot, record.kind);
    record.engaged = 1;
    // Bare hands have no range test, fire cycle or aim point. The assault is forced, so the
    // distance limit for a charge does not apply, and it can still be refused, for example against
    // a vehicle.
    if (record.slot == battle::kBareHandsSlot) {
        if (!react_to_enemy(shooter, true)) {
            return fails(shooter);
        }
        shooter.fire_timer = fire_delay(shooter);
        shooter.burst_length = kCloseBurst;
        return true;
    }
    // Burst weapons are also barred from firing out of a building, once the battlefield knows its buildings.
    if (!within_weapon_range(shooter)) {
        return fails(shooter);
    }
    start_fire_cycle(shooter);
    set_burst_length(shooter, false, false);
    first_aim_point(shooter);
    return true;
}

bool engage_point(battle::soldier& shooter, const engine::Vector3& point, bool smoke, bool grenadesAllowed) {
    if (has_queued(shooter, kFireAction)) {
        return false;
    }
    shooter.target.Clear();
    if (shooter.is_vehicle()) {
        stop_moving(shooter);
        battle::team* own = battle::team_at(shooter.identity.team_index);
        if (own == nullptr) {
            return false;
        }
        // For smoke a vehicle only gets the answer whether its team can engage the point; no
        // target is handed over here.
        if (smoke) {
            return can_engage_point(*own, point);
        }
        engage_target(*own, point);
        return true;
    }
    if (!ready_to_fire(shooter)) {
        return false;
    }
    battle::TargetRecord& record = shooter.target;
    // A ground point has no soldier whose cover could be measured, so both cover values are set to
    // none.
    record.target_concealment = battle::kNone;
    record.target_protection = battle::kNone;
    // Set before the geometry call, because the cleared record names no soldier to take a position
    // from.
    shooter.target_point = point;
    if (!update_geometry(shooter, true) || !choose_weapon(shooter, true, false, smoke, grenadesAllowed)) {
        return fails(shooter);
    }
    turn_to_target(shooter);
    shooter.rounds_available = shooter.ammunition_of_slot(record.slot, record.kind);
    record.engaged = 1;
    // Burst weapons are also barred from firing out of a building, once the battlefield knows its buildings.
    if (!within_weapon_range(shooter)) {
        return fails(shooter);
    }
    start_fire_cycle(shooter);
    set_burst_length(shooter, true, smoke);
    first_aim_point(shooter);
    return true;
}

bool react_to_enemy(battle::soldier& shooter, bool force) {
    battle::soldier* target = battle::soldier_at(shooter.target.target_soldier);
    if (target == nullptr || shooter.is_vehicle() || shooter.riding != 0 || target->is_vehicle() ||
        target->riding != 0 || !battle::IsPresent(target->life_state)) {
        return false;
    }
    const float distance = engine::Vector3Length(engine::Vector3Sub(target->position, shooter.position));
    if (distance > kChargeDistance && !force) {
        return false;
    }
    // The wait goes with the queued action: 0 for a man already standing, 1000 for one who must
    // first get up.
    const std::int32_t wait = shooter.animation.posture == kStanding ? 0 : kStandUpWait;
    if (shooter.animation.posture != kStanding) {
        stand_up(shooter);
    }
    // Beyond 5 units he only covers half the gap: from 8 units away the move aims 4 units ahead,
    // then shifts to a cover cell near there. The blow itself needs another call once he is
    // closer.
    if (distance > kBlowDistance) {
        shooter.close_assault = 1;
        if (shooter.path != nullptr) {
            // The old path would lead elsewhere. The pointer is cleared at once so that nothing
            // uses or destroys the spline a second time.
            engine::SplineDestroy(shooter.path);
            shooter.path = nullptr;
        }
        engine::Vector3 halfway = engine::Vector3Scale(engine::Vector3Add(shooter.position, target->position), 0.5f);
        halfway.y = TerrainHeight(halfway.x, halfway.z);
        // Moves halfway in place. When the search refuses, the plain midpoint stays and is used as
        // the destination.
        choose_cover_position(shooter, halfway, shooter.cover_search_size, shooter.heading, kStanding, kStanding);
        shooter.destination = halfway;
        shooter.move_target = halfway;
        if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->units != nullptr) {
            if (const GridUnit* unit = grids->units->Unit(shooter.identity.soldier_index)) {
                grids->occupancy.ClearMark(grids->cells.clamped_cell(halfway), *unit);
            }
        }
        shooter.queue_action(kMoveAction, battle::kNone, wait, 0);
        return true;
    }
    shooter.queue_action(kCloseAssaultAction, battle::kNone, wait, 0);
    // The enemy strikes back only if he is fit to, is not charging and does not already target
    // this shooter. The last test also ends the recursion: when the enemy's own bare-hands
    // reaction gets here, the shooter's record already names him.
    if (battle::IsActive(target->life_state) && target->close_assault == 0 &&
        target->target.target_soldier != shooter.identity.soldier_index) {
        // A negative timer makes him ready at once; otherwise ready_to_fire would refuse while his
        // last delay was running.
        target->fire_timer = -1;
        engage_unit(*target, shooter.identity.soldier_index, false, false);
    }
    // Ends the charge that the branch above may have marked in an earlier call.
    shooter.close_assault = 0;
    return true;
}

} // namespace combat
