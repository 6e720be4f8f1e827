/*
 * Carries one soldier through one battle step. update_soldier runs the timers, then queues
 * movement or a crew shot, then lets action_step take the front entry of the pending queue, and
 * after that animates, moves and turns him. The queue links these parts: keep_moving,
 * crew_fire_request and take_move add entries, and action_step waits out an entry's delay before
 * take_action turns it into the current action. Riders skip the queue, movement and visibility;
 * the firing action for their main gun goes to the vehicle that carries them.
 */
#include "combat/SoldierStep.h"

#include "battle/records/BattleTables.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "combat/ActionAnimation.h"
#include "combat/CombatGrids.h"
#include "combat/FireAim.h"
#include "combat/FireResolution.h"
#include "combat/GroupReactions.h"
#include "combat/IdleStepping.h"
#include "combat/ShotLaunch.h"
#include "combat/SoldierPaths.h"
#include "combat/SoldierPlacement.h"
#include "combat/SoldierView.h"
#include "combat/TeamRecordOps.h"
#include "combat/UnitMovement.h"
#include "combat/UnitTurning.h"
#include "combat/VehicleAngles.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace combat {
namespace {

constexpr std::int32_t kOutOfAction = 3;
constexpr std::int32_t kLastPresentState = 3;
// The retarget delay counts on below 0 and stops once it is under this, far short of overflow.
constexpr std::int32_t kRetargetFloor = -999999;
constexpr std::uint32_t kEngagedCalm = 120000;
// An entry that waits for the next one to decide it.
constexpr std::int32_t kUndecided = -2;
constexpr std::int32_t kResting = 2;
constexpr std::int32_t kTakeCover = 12;
constexpr std::int32_t kSignalSound = 801;
constexpr std::int32_t kMoveDelayMs = 1000;
constexpr float kKeepMovingDistance = 3.0f;
constexpr std::int32_t kFacingTurn = 100;
constexpr std::int32_t kMovePendingWithin = 3;
// Animations, counted from his base, that belong to walking: he must not stand in one.
constexpr std::array<std::int32_t, 4> kWalkingAnimations{2, 15, 19, 25};
constexpr std::int32_t kFirstCrawlTurn = 138;
constexpr std::int32_t kLastCrawlTurn = 143;

bool moving_or_turning(std::int32_t action) {
    return action == battle::unit_action::kTurning ||
           (action >= battle::unit_action::kFirstMoving && action <= battle::unit_action::kLastMoving);
}

bool walking_animation(std::int32_t offset) {
    return std::find(kWalkingAnimations.begin(), kWalkingAnimations.end(), offset) != kWalkingAnimations.end() ||
           (offset >= kFirstCrawlTurn && offset <= kLastCrawlTurn);
}

// A step of 0 or less, or a battle not running, counts as no time passing.
bool timed_step(std::int32_t stepMs) {
    const battle::scenario* battle = battle::scenario_instance;
    return battle != nullptr && battle->running != 0 && stepMs >= 1;
}

// The soldier his record tracks is gone: an empty slot, or a man no longer fighting.
bool tracked_gone(const battle::soldier& member) {
    const battle::SoldierIndex index = member.tracked_enemy;
    // An index outside the table means he tracks nobody, which is not the same as a tracked man
    // who is gone.
    if (index < 0 || index >= static_cast<battle::SoldierIndex>(battle::soldier_table.size())) {
        return false;
    }
    const battle::soldier* enemy = battle::soldier_at(index);
    return enemy == nullptr || enemy->life_state < battle::kFit || enemy->life_state > kLastPresentState ||
           enemy->out_of_action != 0 || enemy->out_of_play != 0;
}

engine::Vector3 aim_point_of(const battle::soldier& member) {
    const battle::soldier* enemy = battle::soldier_at(member.tracked_enemy);
    return enemy != nullptr ? enemy->position : member.target_point;
}

bool aim(battle::soldier& member) {
    return member.tracked_enemy == battle::kNone ? fire_at_area(member) : fire_at_target(member);
}

void step_timers(battle::soldier& member, std::int32_t stepMs) {
    if (member.riding == 0) {
        count_down_idle_step(member, stepMs);
    }
    // A firing soldier whose enemy has gone lets him go. The threat is compared first because
    // tracked_enemy still holds the index until the end of the block.
    if (member.firing != 0 && tracked_gone(member)) {
        if (member.threat_source == member.tracked_enemy) {
            member.threat_source = battle::kNone;
        }
        if (battle::soldier* enemy = battle::soldier_at(member.tracked_enemy)) {
            release_target(*enemy);
        }
        member.tracked_enemy = battle::kNone;
    }
    if (member.retarget_delay >= kRetargetFloor) {
        member.retarget_delay -= stepMs;
    }
    // Below 0 he may open fire again; counting on past that would only wrap the value.
    if (member.fire_timer >= 0) {
        // A timer of 50 with a step of 100 goes to -50 and stays there.
        member.fire_timer -= stepMs;
    }
    if (member.pending_actions[0].type != battle::kNone) {
        return;
    }
    const bool unanswered = member.engaged_by > 0 && member.tracked_enemy == battle::kNone;
    // Engaged while moving, with nobody tracked in return, he is told he is under fire. If the
    // threat is missing or no longer active, the engagement is wiped and the calm timer starts
    // afresh with a period of 120000.
    if (moving_or_turning(member.action) && unanswered) {
        queue_team_action(member, battle::member_event::kUnderFire);
        const battle::soldier* threat = battle::soldier_at(member.threat_source);
        if (threat == nullptr || !battle::IsActive(threat->life_state)) {
            member.threat_source = battle::kNone;
            member.engaged_by = 0;
            member.engaged_timer.period = kEngagedCalm;
            member.engaged_timer.Reset();
            return;
        }
    }
    const std::int32_t action = member.action;
    if (action == kTakeCover || action == battle::unit_action::kFiring || action == battle::unit_action::kMove ||
        action == battle::unit_action::kSignal) {
        return;
    }
    if (member.engaged_by > 0 && member.tracked_enemy == battle::kNone) {
        queue_team_action(member, battle::member_event::kUnderFire);
    }
}

void keep_moving(battle::soldier& member) {
    if (walking_animation(member.animation.animation_offset) &&
        (member.path == nullptr || member.animation.ground_speed == 0.0f)) {
        member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
        return;
    }
    // The larger of the two axis distances: 2.5 along x and 2.5 along z count as 2.5, which is
    // within 3, so no new move is queued.
    const float away = std::max(std::fabs(member.move_target.x - member.position.x),
                                std::fabs(member.move_target.z - member.position.z));
    // He has speed but no path and is still short of his target, so a move is queued with a delay
    // of 1000 ms, unless one is current or in the first two entries.
    if (member.animation.ground_speed != 0.0f && member.path == nullptr &&
        member.action != battle::unit_action::kMove && member.pending_actions[0].type != battle::unit_action::kMove &&
        member.pending_actions[1].type != battle::unit_action::kMove && away > kKeepMovingDistance) {
        member.queue_action(battle::unit_action::kMove, battle::kNone, kMoveDelayMs, 0);
    }
}

// Serves riders whose weapon is to fire. A secondary weapon goes straight to aim; the main gun
// also needs a vehicle with no firing action queued, so that the crew does not aim for a second
// shot while the first waits.
void crew_fire_request(battle::soldier& member) {
    if (member.riding == 0 || !battle::IsActive(member.life_state) || member.firing == 0) {
        return;
    }
    battle::team_record* record = team_record_of(member);
    if (record == nullptr || record->knocked_out != 0 || record->abandoned != 0) {
        return;
    }
    battle::soldier* vehicle = record->vehicle_object;
    const battle::weapon_instance* weapon = battle::weapon_instance_at(member.weapons[0]);
    if (weapon == nullptr || weapon->weapon_row < 0) {
        return;
    }
    const float direction = WrapHeading(HeadingOf(engine::Vector3Sub(aim_point_of(member), member.position)));
    if (!weapon_can_bear(*record, direction, weapon->index)) {
        return;
    }
    if (!is_main_gun(*record, *weapon)) {
        aim(member);
        return;
    }
    if (vehicle == nullptr || vehicle->find_queued_action(battle::unit_action::kFiring) != battle::kNone) {
        return;
    }
    // A gun's own fire queues its firing already: one fire action is enough.
    if (aim(member) && vehicle->find_queued_action(battle::unit_action::kFiring) == battle::kNone) {
        vehicle->queue_action(battle::unit_action::kFiring, battle::kNone, fire_delay(member), 0);
        // update_soldier picks this flag up later in the same call and fires the weapon.
        member.shot_pending = 1;
    }
}

void take_move(battle::soldier& member) {
    member.action = battle::unit_action::kMove;
    const battle::team_record* record = battle::team_record_at(member.own_record);
    if (member.kind == kVehicle && record != nullptr && record->immobilized != 0) {
        member.previous_action = battle::unit_action::kMove;
        member.action = battle::unit_action::kIdle;
        return;
    }
    // With no path yet, one is planned and he turns to face its first point; the move queued after
    // the turn brings him back here with the path in place.
    if (member.path == nullptr) {
        UnitMovement(installed_grids()).move_towards(member, member.position, member.move_target);
        if (member.path != nullptr) {
            const engine::Vector3 start = member.next_point;
            // A side step of -1 faces the point mirrored through his position, so he turns his
            // back to the way he goes: at (10, 10) with the next point at (12, 10) he faces (8,
            // 10).
            const engine::Vector3 faced =
                member.animation.side_step == -1
                    ? engine::Vector3{2.0f * member.position.x - start.x, start.y, 2.0f * member.position.z - start.z}
                    : start;
            turn_towards(member, faced, 0);
            member.queue_action(battle::unit_action::kMove, battle::kNone, 0, 0);
        } else {
            stop_and_wait(member);
        }
    }
    set_destination(member, member.move_target);
}

void take_action(battle::soldier& member, const battle::PendingAction& entry) {
    switch (entry.type) {
        case battle::unit_action::kIdle:
            // action_step has just copied the action he was in to previous_action, so an idle
            // taken while resting leaves him resting.
            member.action = member.previous_action == kResting ? kResting : battle::unit_action::kIdle;
            break;
        case 2:
        case 3:
        case battle::unit_action::kTurning:
        case kTakeCover:
        case battle::unit_action::kFiring:
        case 16:
            member.action = entry.type;
            break;
        case battle::unit_action::kGoingDown:
        case battle::unit_action::kImmobilized:
        case battle::unit_action::kDestroyed:
            member.action = entry.type;
            member.previous_action = entry.type;
            break;
        case battle::unit_action::kMove:
            take_move(member);
            break;
        case battle::unit_action::kSignal:
            member.action = battle::unit_action::kSignal;
            if (shell::SoundSystem* sounds = shell::TheSoundSystem.Get()) {
                sounds->PlaySoundAt(kSignalSound, member.position, false, false, 0);
            }
            break;
        case battle::unit_action::kFalling:
            member.action = battle::unit_action::kFalling;
            member.previous_action = battle::unit_action::kFalling;
            // Nothing already queued may follow a fall: the queue is emptied, and action_step
            // takes no more entries while he is falling.
            member.clear_actions();
            break;
        // Other types, requests among them, are used up without changing his action.
        default:
            break;
    }
}

void action_step(battle::soldier& member, std::int32_t stepMs) {
    serve_idle_requests(member, stepMs);
    battle::PendingAction& first = member.pending_actions[0];
    const battle::PendingAction& second = member.pending_actions[1];
    // An undecided entry becomes a request once the entry after it is known, either a real action
    // or a request with an animation.
    if (first.type == kUndecided &&
        (second.type >= 0 || (second.type == battle::unit_action::kRequest && second.animation != battle::kNone))) {
        first.type = battle::unit_action::kRequest;
    }
    // value and work[0] run down together and the entry waits until neither is above 0: a value of
    // 250 with steps of 100 goes to 150, 50 and -50, and the entry is taken on the fourth call.
    if (first.value > 0 || first.work[0] > 0) {
        first.value -= stepMs;
        first.work[0] -= stepMs;
        return;
    }
    if (first.type == battle::unit_action::kRequest) {
        if (first.animation == battle::kNone) {
            return;
        }
        member.animation.forced_code = first.animation;
        member.animation.forced = 1;
        if (first.value < 0) {
            battle::PendingAction& next = member.pending_actions[1];
            (next.value > 0 ? next.value : next.work[0]) += -first.value;
        }
    } else {
        member.animation.forced = 0;
    }
    // A man going down can still fall; no other entry gets past here.
    if (member.action == battle::unit_action::kGoingDown && first.type != battle::unit_action::kFalling) {
        return;
    }
    if (member.action == battle::unit_action::kDestroyed || member.action == battle::unit_action::kFalling) {
        return;
    }
    // The flag carries a heading in its bits. An integer 0 has the same bits as 0.0f and so means
    // no turn to finish.
    const float turnedTo = std::bit_cast<float>(first.flag);
    if (member.action == battle::unit_action::kTurning && turnedTo != 0.0f && member.kind != kVehicle) {
        // The end of a turn sets him exactly on the heading, on the spot. Unless a move is among
        // the first three entries, the entry in hand becomes idle so that he stands.
        place(member, member.position, turnedTo);
        bool movePending = false;
        for (std::int32_t i = 0; i < kMovePendingWithin; ++i) {
            movePending =
                movePending || member.pending_actions[static_cast<std::size_t>(i)].type == battle::unit_action::kMove;
        }
        if (!movePending) {
            first.type = battle::unit_action::kIdle;
        }
    }
    // Copied because first refers into the queue, which pop_action changes. The pop comes before
    // take_action so that what take_action queues is not removed in its place.
    const battle::PendingAction taken = first;
    member.previous_action = member.action;
    member.pop_action();
    take_action(member, taken);
}

void face_target(battle::soldier& member) {
    if (member.action == battle::unit_action::kMove || member.action == battle::unit_action::kTurning) {
        return;
    }
    // A tracked enemy comes first. An area target leaves his facing alone, and the one threatening
    // him is turned to when neither is set.
    if (const battle::soldier* enemy = battle::soldier_at(member.tracked_enemy)) {
        turn_towards(member, enemy->position, 0);
        return;
    }
    if (member.area_target[0] != -1.0f) {
        return;
    }
    if (member.engaged_by > 0) {
        if (const battle::soldier* threat = battle::soldier_at(member.threat_source)) {
            turn_towards(member, threat->position, kFacingTurn);
        }
    }
}

} // namespace

void update_soldier(battle::soldier& member, std::int32_t stepMs) {
    if (member.status >= kOutOfAction) {
        return;
    }
    if (shell::ThinkingSwitchedOn() && timed_step(stepMs)) {
        step_timers(member, stepMs);
    }
    if (member.riding == 0 && timed_step(stepMs) && member.action != battle::unit_action::kFiring &&
        member.find_queued_action(battle::unit_action::kFiring) == battle::kNone) {
        keep_moving(member);
    }
    crew_fire_request(member);
    if (member.riding == 0) {
        action_step(member, stepMs);
        choose_action_animation(member);
        UnitMovement(installed_grids()).move_step(member, static_cast<float>(stepMs) / 1000.0f);
    }
    face_target(member);
    if (member.riding == 0) {
        update_visibility(member, stepMs);
    }
    if (member.shot_pending != 0) {
        // Cleared before firing, so one request gives one shot.
        member.shot_pending = 0;
        fire_weapon(member);
    }
    update_engine_sound(member);
}

} // namespace combat
