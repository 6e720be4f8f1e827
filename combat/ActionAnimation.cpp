/*
 * Translates what a soldier is doing into the animation his model plays, and turns the end of an
 * animation back into new actions and shots. On the way in, choose_action_animation maps the
 * current action to a code; on the way out, update_animation lets react_to_end queue actions or
 * fire before it plays the follow-up. Both switch through play_action_animation, which deals in
 * absolute numbers, while chosen_animation holds the offset from the soldier's animation base. The
 * burst counter in the soldier carries a burst across several animation ends.
 */
#include "combat/ActionAnimation.h"

#include "battle/records/BattleLog.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/FireResolution.h"
#include "combat/ShotLaunch.h"
#include "combat/SoldierMoves.h"
#include "combat/SoldierSight.h"
#include "combat/UnitAnimation.h"
#include "combat/WeaponData.h"
#include "gamedata/AnimationTable.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace combat {
namespace {

using battle::kNone;

// Action numbers.
constexpr std::int32_t kIdle = 1;
constexpr std::int32_t kWait = 2;
constexpr std::int32_t kAimedFire = 3;
constexpr std::int32_t kPause = 12;
constexpr std::int32_t kThrow = 13;
constexpr std::int32_t kGoDown = 14;
constexpr std::int32_t kReload = 16;
constexpr std::int32_t kNextShot = 23;
constexpr std::int32_t kStuck = 24;
constexpr std::int32_t kWrecked = 25;

// Animation codes.
constexpr std::int32_t kStop = 3;
constexpr std::int32_t kWalk = 2;
constexpr std::int32_t kHeavyRest = 14;
constexpr std::int32_t kIdleCode = 208;
constexpr std::int32_t kWaitCode = 200;
constexpr std::int32_t kAimCode = 205;
constexpr std::int32_t kTurnCode = 207;
constexpr std::int32_t kSpecialFire = 121;
constexpr std::int32_t kThrownFire = 8;
constexpr std::int32_t kPauseFire = 202;
constexpr std::int32_t kThrowFire = 203;
constexpr std::int32_t kGoDownCode = 199;
constexpr std::int32_t kReloadCode = 6;
constexpr std::int32_t kNextShotCode = 209;
constexpr std::int32_t kStuckCode = 198;
constexpr std::int32_t kWreckedCode = 197;
constexpr std::int32_t kFallCode = 211;

constexpr std::int32_t kHullTurner = 2;
constexpr std::int32_t kGunKind = 1;
constexpr std::int32_t kOutOfAction = 3;
constexpr std::int32_t kNextShotDelay = 50;
constexpr std::int32_t kAfterBurstWait = 1200;

// Works on offsets from the animation base, not absolute numbers. choose_action_animation uses
// this narrower group to bring a soldier to a stop once his action is no longer a move.
bool is_moving_code(std::int32_t rel) {
    return rel == 2 || rel == 15 || rel == 19 || rel == 25 || (rel >= 138 && rel <= 143);
}

// Codes a mover keeps while he walks on.
bool keeps_while_moving(std::int32_t rel) {
    // The extra codes let a move go on undisturbed but do not trigger the stop. They include 3 and
    // 14, the values of kStop and kHeavyRest, so a mover already playing one of those is not
    // switched to kWalk.
    return is_moving_code(rel) || rel == 3 || rel == 14 || rel == 18 || rel == 20 || rel == 24 || rel == 26;
}

std::int32_t weapon_row_in_use(const battle::soldier& member) {
    // A soldier with no weapon slot at all counts slot 1, which is not the thrown items' slot.
    return battle::weapon_of_slot(member, member.slot_in_use(1));
}

// The firing code of the weapon in use: special weapons, thrown items, or the action's own.
std::int32_t firing_code(const battle::soldier& member, std::int32_t ownCode) {
    // The weapon id is tested before the slot, so one of these weapons gives 121 even from the
    // thrown items' slot. With the pause action, 202 thus becomes 121 for these ids, 8 for another
    // thrown item, and stays 202 otherwise.
    constexpr std::array<std::int32_t, 3> kSpecialIds{12027, 12028, 12029};
    if (std::ranges::find(kSpecialIds, weapon_id(weapon_row_in_use(member))) != kSpecialIds.end()) {
        return kSpecialFire;
    }
    return member.slot_in_use(1) == battle::kThrownSlot ? kThrownFire : ownCode;
}

// The order of the tests decides. A pending turn returns the offset now playing, so the turn is
// not interrupted by a walk; a hull turner then gets the walk whatever he plays. Others start
// walking from a code such as 208, and once the offset is 2 they keep what was chosen.
std::int32_t code_for_move(const battle::soldier& member, std::int32_t rel, std::int32_t chosen) {
    if (member.pending_actions[0].type == battle::unit_action::kTurning) {
        return rel;
    }
    if (member.kind == kHullTurner) {
        return kWalk;
    }
    if (keeps_while_moving(rel)) {
        return chosen;
    }
    return battle::unit_action::IsHeavyWeaponSet(member.model_set) ? kHeavyRest : kWalk;
}

// Actions listed here override whatever the caller prepared. The default hands `chosen` back,
// which is how the caller's kStop and kWaitCode survive: kWait has no case of its own.
std::int32_t code_for_action(const battle::soldier& member, std::int32_t rel, std::int32_t chosen) {
    switch (member.action) {
        case kIdle:
            return kIdleCode;
        case kAimedFire:
            return kAimCode;
        case battle::unit_action::kTurning:
            return kTurnCode;
        case kPause:
            return firing_code(member, kPauseFire);
        case kThrow:
            return firing_code(member, kThrowFire);
        case kGoDown:
            return kGoDownCode;
        case kReload:
            return kReloadCode;
        case battle::unit_action::kMove:
            return code_for_move(member, rel, chosen);
        case kNextShot:
            return kNextShotCode;
        case kStuck:
            return kStuckCode;
        case kWrecked:
            return kWreckedCode;
        case battle::unit_action::kFalling:
            return kFallCode;
        default:
            return chosen;
    }
}

void queue(battle::soldier& member, std::int32_t action, std::int32_t value = 0, std::int32_t flag = 0) {
    member.queue_action(action, battle::unit_action::kRequest, value, flag);
}

// The tracked enemy is read afresh for each shot, so a burst whose target has been dropped
// continues against the area.
void fire_once(battle::soldier& member) {
    if (member.tracked_enemy != kNone) {
        fire_at_target(member);
    } else {
        fire_at_area(member);
    }
}

// The counter must return to 0 here, or the next burst would start part way through its length.
void end_burst(battle::soldier& member) {
    member.burst_count = 0;
    if (member.tracked_enemy != kNone) {
        release_target(member);
    } else {
        stop_firing(member);
    }
}

// A burst of length 0 ends at its first shot rather than never.
void next_shot_of_burst(battle::soldier& member) {
    // One call is one shot, made when a firing animation ends. With a burst_length of 3, the first
    // two calls only fire and the third fires and then ends the burst.
    ++member.burst_count;
    fire_once(member);
    if (member.burst_count >= member.burst_length) {
        end_burst(member);
    }
}

// The listed weapon classes fire once on each call in addition to the shot that depends on the
// count. With a burst_length of 3, fire_once runs 2, 2 and 1 times for those classes and 1, 1 and
// 0 times for the others, since the call that reaches the length ends the burst instead of firing.
void heavy_weapon_shot(battle::soldier& member) {
    constexpr std::array<std::int32_t, 5> kFireAtOnce{4, 5, 6, 10, 12};
    heavy_weapon_fire_step(member);
    if (std::ranges::find(kFireAtOnce, weapon_class_of(weapon_row_in_use(member))) != kFireAtOnce.end()) {
        fire_once(member);
    }
    ++member.burst_count;
    if (member.burst_count < member.burst_length) {
        fire_once(member);
    } else {
        end_burst(member);
    }
}

// Within the soldier table: a soldier's index may lie past the live count once others were removed.
bool in_battle(battle::SoldierIndex index) {
    return index >= 0 && index < battle::kMaxSoldiers;
}

// Decides whether a burst may continue, and asks for an active target. The test in aimed_shot that
// comes before the shot goes by a range of life states instead.
bool fightable(const battle::soldier* target) {
    return target != nullptr && battle::IsActive(target->life_state) && target->out_of_action == 0 &&
           target->out_of_play == 0;
}

// Makes one shot of an aimed burst, then queues what follows: kNextShot while shots remain and the
// target is still fightable, otherwise idle with a longer value. With a burst_length of 3, shots 1
// and 2 queue the next shot and shot 3 closes the burst. A soldier who is not firing or tracks
// nobody only stops, and a target that is gone is released without a shot.
void aimed_shot(battle::soldier& member) {
    if (member.firing == 0 || member.tracked_enemy == kNone) {
        stop_firing(member);
        return;
    }
    const battle::soldier* target = battle::soldier_at(member.tracked_enemy);
    const bool stillThere = target != nullptr && target->life_state >= battle::kFit &&
                            target->life_state <= battle::kIncapacitated && target->out_of_action == 0 &&
                            target->out_of_play == 0;
    if (!in_battle(member.tracked_enemy) || !stillThere) {
        release_target(member);
        return;
    }
    check_can_fire(member);
    ++member.burst_count;
    // The index is tested again because check_can_fire receives the soldier by reference and may
    // have altered it. Nothing is queued for an index outside the table.
    if (!in_battle(member.tracked_enemy)) {
        return;
    }
    if (member.burst_count < member.burst_length && fightable(battle::soldier_at(member.tracked_enemy))) {
        member.retarget_delay = fire_delay(member);
        queue(member, kNextShot, kNextShotDelay);
    } else {
        member.burst_count = 0;
        release_target(member);
        queue(member, kIdle, kAfterBurstWait);
    }
}

// Replaces the table's follow-up with the walk, so the model moves on in the same call that queues
// the move.
void go_on_after_obstacle(battle::soldier& member, std::int32_t& followUp) {
    queue(member, battle::unit_action::kMove, 0, 1);
    followUp = kWalk;
}

// A soldier without a team record counts as not firing through a turret, as does one whose
// turret_aim is exactly 0.
bool fires_through_turret(const battle::soldier& member) {
    const battle::team_record* record = battle::team_record_at(member.own_record);
    return member.kind == kHullTurner && record != nullptr && record->turret_aim != 0.0f;
}

void end_of_heavy_fire(battle::soldier& member, std::int32_t& followUp) {
    if (member.kind == kHullTurner) {
        // Clearing first leaves idle as the one queued action. The action is also set directly
        // below, so the idle state holds at once and does not wait for the queue to be worked off.
        member.clear_actions();
        queue(member, kIdle);
        member.previous_action = member.action;
        member.action = kIdle;
        followUp = kIdleCode;
    } else if (member.kind == kGunKind) {
        queue(member, kIdle);
    } else {
        heavy_weapon_shot(member);
    }
}

// `rel` is the offset of the animation that ended. `followUp` arrives holding the table's
// follow-up; a case may leave it, replace it with a code, or set kNone so that update_animation
// plays nothing more.
void react_to_end(battle::soldier& member, std::int32_t rel, std::int32_t& followUp) {
    switch (rel) {
        case 3:
        case 20:
        case 26:
            queue(member, kIdle);
            break;
        case 4:
        case 5:
        case 30:
        case 31:
        case 50:
        case 51:
            // During a moving action the table's follow-up is dropped, which leaves the next
            // animation to choose_action_animation.
            if (member.action >= battle::unit_action::kFirstMoving &&
                member.action <= battle::unit_action::kLastMoving) {
                followUp = kNone;
            }
            break;
        case 6:
        case 33:
        case 47:
            // Offset 6 has the value of kReloadCode. The pause queued here makes code_for_action
            // ask for a firing code, so firing resumes after the reload.
            queue(member, kPause);
            break;
        case 8:
        case 32:
        case 48:
        case 121:
        case 122:
        case 123:
            // Offsets 8 and 121 have the values of kThrownFire and kSpecialFire. Each end of such
            // an animation yields one shot of the burst, except for a hull turner with an aimed
            // turret, who goes idle without a shot here.
            if (fires_through_turret(member)) {
                queue(member, kIdle);
            } else {
                next_shot_of_burst(member);
            }
            break;
        case 9:
        case 16:
        case 27:
        case 43:
            queue(member, kWait);
            break;
        case 10:
        case 28:
        case 44:
            end_of_heavy_fire(member, followUp);
            break;
        case 12:
        case 13:
        case 35:
        case 39:
        case 46:
            // The status held back during the fall takes effect only now that it has ended.
            // Without a follow-up the fall stays the current animation, and its speed ceiling of 0
            // lasts until another animation loads.
            if (member.action == battle::unit_action::kFalling) {
                member.status = member.pending_status;
                member.animation.speed_ceiling = 0.0f;
                drop_engagements(member);
                followUp = kNone;
            }
            break;
        case 29:
            if (member.kind == kHullTurner) {
                member.status = kOutOfAction;
            }
            break;
        case 36:
        case 37:
        case 38:
        case 66:
            aimed_shot(member);
            break;
        case 53:
        case 54:
            // The posture has to change before the follow-up is played, because
            // play_action_animation picks the animation by posture: the walk that follows is then
            // the prone one.
            if (member.animation.posture != battle::posture::kProne &&
                member.animation.pending_posture == battle::posture::kProne) {
                combat::set_posture(member, battle::posture::kProne);
            }
            go_on_after_obstacle(member, followUp);
            break;
        case 56:
        case 57:
        case 58:
        case 59:
            go_on_after_obstacle(member, followUp);
            break;
        default:
            // A soldier still on the move goes on walking; anyone else drops the follow-up and is
            // sent to idle, whose animation is then chosen by action.
            if ((rel >= 67 && rel <= 96) || rel == 204) {
                if (member.action == battle::unit_action::kMove) {
                    queue(member, battle::unit_action::kMove, 1);
                    followUp = kWalk;
                } else {
                    followUp = kNone;
                    queue(member, kIdle);
                }
            }
            break;
    }
}

// The follow-up code of an animation that does not loop, -1 for one that loops or lies outside the table.
std::int32_t follow_up_of(std::int32_t number) {
    if (number < 0 || number >= RV_GameSystem::kAnimationCount) {
        return kNone;
    }
    const RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[static_cast<std::size_t>(number)];
    return entry[RV_GameSystem::animation_slot::kLoops] != 0 ? kNone : entry[RV_GameSystem::animation_slot::kFollowOn];
}

// The numbers already reported: a model that cannot take an animation says so once, not every step it is asked.
std::set<std::int32_t>& reported_numbers() {
    // One set serves all soldiers for the whole run, so a number is logged once in total and not
    // once per soldier.
    static std::set<std::int32_t> reported;
    return reported;
}

} // namespace

std::int32_t play_action_animation(battle::soldier& member, std::int32_t code) {
    UnitAnimation& animations = unit_animation();
    const std::int32_t number = animations.animation_for_action(member, code);
    // Asking for the animation already playing neither restarts it nor touches its speeds, so
    // callers may repeat a request every step.
    if (number == member.animation.animation_number) {
        return number;
    }
    // On failure animation_number keeps its old value, so a repeated request tries to load again;
    // the set above keeps that from filling the log.
    if (!animations.set_animation(member, number)) {
        if (reported_numbers().insert(number).second) {
            battle::BattleLog("Load Anim Error: Couldn't load anim: which_anim = " + std::to_string(number));
        }
        return number;
    }
    // Speeds are reset only after a successful switch, which also lifts the ceiling of 0 left by a
    // fall.
    member.animation.speed_factor = 1.0f;
    member.animation.speed_ceiling = 1.0f;
    member.animation.animation_number = number;
    return number;
}

void choose_action_animation(battle::soldier& member) {
    const std::int32_t base = unit_animation().animation_base(member);
    const std::int32_t rel = member.animation.animation_number - base;
    std::int32_t chosen = member.animation.chosen_animation;
    // The stop comes before the wait: a soldier told to wait while his walk still plays gets kStop
    // first, and kWaitCode once his offset is no longer a moving one.
    if (is_moving_code(rel) && member.action != battle::unit_action::kMove) {
        chosen = kStop;
    } else if (member.action == kWait) {
        chosen = kWaitCode;
    }
    chosen = code_for_action(member, rel, chosen);
    // A forced code outranks the action and everything chosen above.
    if (member.animation.forced == 1) {
        chosen = member.animation.forced_code;
    }
    if (chosen != member.animation.chosen_animation) {
        // Stored as an offset: with a base of 500, an absolute 708 is kept as 208. If a code
        // resolves to a different offset, the comparison above fails again on the next step, and
        // the early return in play_action_animation keeps the animation running.
        member.animation.chosen_animation = play_action_animation(member, chosen) - base;
    }
}

// The table's follow-up is read first so that react_to_end can overrule it. A forced animation
// suppresses only the follow-up; queued actions and shots still happen.
void update_animation(battle::soldier& member) {
    const std::int32_t base = unit_animation().animation_base(member);
    std::int32_t followUp = follow_up_of(member.animation.animation_number);
    react_to_end(member, member.animation.animation_number - base, followUp);
    if (member.animation.forced != 1 && followUp != kNone) {
        member.animation.chosen_animation = play_action_animation(member, followUp) - base;
    }
}

} // namespace combat
