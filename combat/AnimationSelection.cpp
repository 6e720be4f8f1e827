/*
 * Turns a unit's action type and posture into an animation number. The number is a base, taken
 * from the model set or, for vehicles, from the team record, plus an offset picked by the infantry
 * or vehicle switch. The offset is written back to the soldier and read as the current one on the
 * next call, which is how a drawn variant keeps playing instead of being drawn anew each time.
 * Since the base of infantry comes from the model set, that set has to be chosen from the weapons
 * before an animation is asked for.
 */
#include "combat/AnimationSelection.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "combat/CombatDraws.h"
#include "combat/FireResolution.h"
#include "combat/GridUnits.h"
#include "combat/WeaponData.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace combat {
namespace {

using battle::posture::kCrouching;
using battle::posture::kProne;

constexpr std::int32_t kSetBlock = 500;
constexpr std::int32_t kLateSets = 16;
constexpr std::int32_t kLateSetOffset = 8000;
// Soldiers with neither weapon nor grenade play the bare-handed models of their side.
constexpr std::array<std::int32_t, 2> kUnarmedModel{1001, 12001};
constexpr battle::WeaponInstanceIndex kGrenadeInstance = 10;
constexpr std::array<std::int32_t, 3> kSetKeepingWeapons{12027, 12028, 12029};
// Not a playable offset: animation_for_action must catch it before adding the base, or it would
// name the number just below the set's block.
constexpr std::int32_t kNoOffset = -1;

// Offsets of the firing hook.
constexpr std::int32_t kHookDelayMs = 560;
constexpr float kHookFactor = 0.56f;

bool is_any(std::int32_t value, std::initializer_list<std::int32_t> listed) {
    return std::ranges::find(listed, value) != listed.end();
}

bool in_range(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// P, C or S by his posture; anything but prone and crouching counts as standing.
std::int32_t by_posture(std::int32_t stance, std::int32_t prone, std::int32_t crouching, std::int32_t standing) {
    if (stance == kProne) {
        return prone;
    }
    return stance == kCrouching ? crouching : standing;
}

// Action types and animation offsets share these numbers, so the same test serves for the action
// asked for and for the offset now playing.
bool moving_offset(std::int32_t offset) {
    return is_any(offset, {2, 15, 19, 25}) || in_range(offset, 138, 143);
}

bool turning_action(std::int32_t type) {
    return is_any(type, {4, 5, 30, 31, 50, 51, 207});
}

// His crouch while he turns or moves ends upright: the crouching wound and death take the standing ones.
bool crouch_in_motion(const battle::soldier& member) {
    return member.action == battle::unit_action::kTurning ||
           in_range(member.action, battle::unit_action::kFirstMoving, battle::unit_action::kLastMoving);
}

// A gait already playing is kept whatever the posture is now, and no draw is spent on it.
// Otherwise one of three offsets of the posture's row is drawn. The draw must not be negative,
// because its remainder is used as an array index.
std::int32_t gait(std::int32_t stance, std::int32_t current) {
    if (moving_offset(current)) {
        return current;
    }
    constexpr std::array<std::array<std::int32_t, 3>, 3> kGaits{{{25, 142, 143}, {2, 138, 139}, {19, 140, 141}}};
    const std::size_t pick = static_cast<std::size_t>(general_draw() % 3);
    return kGaits[static_cast<std::size_t>(by_posture(stance, 0, 1, 2))][pick];
}

// The early return covers the whole span 67 to 96 that the branches below can produce, so a wound
// once drawn stays. Prone draws 87 to 96, crouching 67 to 74, crouching in motion 75 or 76,
// standing 77 to 86. A new variant outside that span would be drawn again on each call.
std::int32_t wound(const battle::soldier& member, std::int32_t stance, std::int32_t current) {
    if (in_range(current, 67, 96)) {
        return current;
    }
    if (stance == kProne) {
        return 87 + general_draw() % 10;
    }
    if (stance == kCrouching) {
        if (crouch_in_motion(member)) {
            return (general_draw() & 1) != 0 ? 76 : 75;
        }
        return 67 + (general_draw() & 7);
    }
    return 77 + general_draw() % 10;
}

// One draw of 0 to 5 picks among six variants: prone 22 or 133 to 137, crouching 1, 17 or 124 to
// 127, standing 41 or 128 to 132. A crouching pick of 2 gives 122 + 2 = 124. The keep test above
// the draw lists exactly these results and ignores posture.
std::int32_t idle_variant(std::int32_t stance, std::int32_t current) {
    if (is_any(current, {1, 17, 22, 41}) || in_range(current, 124, 137)) {
        return current;
    }
    const std::int32_t pick = general_draw() % 6;
    if (stance == kProne) {
        return pick == 0 ? 22 : 132 + pick;
    }
    if (stance == kCrouching) {
        return pick == 0 ? 1 : (pick == 1 ? 17 : 122 + pick);
    }
    return pick == 0 ? 41 : 127 + pick;
}

std::int32_t close_combat(std::int32_t current) {
    if (is_any(current, {36, 37, 38, 66})) {
        return current;
    }
    constexpr std::array<std::int32_t, 4> kBlows{36, 37, 38, 66};
    return kBlows[static_cast<std::size_t>(general_draw() & 3)];
}

// Only the prone and the still crouching cases spend a draw; standing and crouching in motion both
// give 46 directly. An offset already in the list is kept even if the posture has changed since.
std::int32_t death(const battle::soldier& member, std::int32_t stance, std::int32_t current) {
    if (is_any(current, {12, 13, 35, 39, 46})) {
        return current;
    }
    if (stance == kProne) {
        return (general_draw() & 1) == 0 ? 35 : 39;
    }
    if (stance == kCrouching) {
        if (crouch_in_motion(member)) {
            return 46;
        }
        return (general_draw() & 1) == 0 ? 12 : 13;
    }
    return 46;
}

// Here the offset follows the soldier's animation_code rather than the action type. Codes 56 and
// 57 have a prone form two numbers higher, 58 and 59.
std::int32_t inserted(const battle::soldier& member, std::int32_t stance, std::int32_t current) {
    switch (member.animation_code) {
        case 53:
        case 55:
            return 53;
        case 54:
            return 54;
        case 56:
            return stance == kProne ? 58 : 56;
        case 57:
            return stance == kProne ? 59 : 57;
        case 204:
            return wound(member, stance, current);
        default:
            return kNoOffset;
    }
}

// The infantry column of the offset table; the vehicle columns that say "by posture" take it too.
std::int32_t infantry_offset(battle::soldier& member, std::int32_t type) {
    const battle::UnitAnimationRecord& a = member.animation;
    const std::int32_t stance = a.posture;
    // Read before animation_offset_for_action overwrites it, so this is still the offset of the
    // previous call.
    const std::int32_t current = a.animation_offset;
    if (moving_offset(type)) {
        return gait(stance, current);
    }
    // The turning direction comes from turn_decreasing, not from which turning type was asked for:
    // types 4 and 5 give the same result for the same soldier.
    if (turning_action(type)) {
        return member.turn_decreasing != 0 ? by_posture(stance, 31, 4, 51) : by_posture(stance, 30, 5, 50);
    }
    switch (type) {
        case 3:
        case 20:
        case 26:
            return by_posture(stance, 26, 3, 20);
        case 6:
        case 33:
        case 47:
            return by_posture(stance, 33, 6, 47);
        case 8:
        case 32:
        case 48:
            return by_posture(stance, 32, 8, 48);
        case 11:
        case 29:
        case 45:
            return by_posture(stance, 29, 11, 45);
        case 14:
        case 18:
        case 24:
            return by_posture(stance, 24, 14, 18);
        case 121:
        case 122:
        case 123:
            return member.model_set == 0 || member.model_set == 1 ? by_posture(stance, 122, 121, 123) : 1;
        case 197:
            return 29;
        case 198:
            return 13;
        case 199:
            return in_range(current, 109, 114) ? current : by_posture(stance, 111, 109, 113);
        case 200:
            return is_any(current, {100, 103, 106}) ? current : by_posture(stance, 100, 103, 106);
        case 201:
            // While a posture change is pending, the posture he is leaving decides. A soldier with
            // previous_posture prone thus gets 29 until the change is done.
            return by_posture(a.pending_posture != battle::kNone ? a.previous_posture : stance, 29, 11, 45);
        case 202:
            return is_any(current, {9, 27, 43, 100, 103, 106}) ? current : by_posture(stance, 27, 9, 43);
        case 203:
            return by_posture(stance, 28, 10, 44);
        case 204:
            return wound(member, stance, current);
        case 205:
            return is_any(current, {61, 64}) ? current : by_posture(stance, 63, 60, 60);
        case battle::unit_action::kInsertAction:
            return inserted(member, stance, current);
        case 208:
            return idle_variant(stance, current);
        case 209:
            return close_combat(current);
        case battle::unit_action::kStanceChange:
            // The posture here is the new one and previous_posture the old. Going prone is 21 from
            // either height; leaving prone is 23 whether he ends crouching or standing; between
            // the two upright postures it is 42 down and 40 up.
            return by_posture(stance, 21, a.previous_posture != kProne ? 42 : 23,
                              a.previous_posture != kProne ? 40 : 23);
        case 211:
            return death(member, stance, current);
        default:
            return type;
    }
}

// The vehicle columns: kind 2 (and the kind-1 column where it differs); what they leave open goes by posture.
std::int32_t vehicle_offset(battle::soldier& member, std::int32_t type) {
    // Units that count as vehicles but are of another kind share most cases; they part from
    // kVehicle at types 14, 18 and 24 and at 203.
    const bool hullTurner = member.kind == kVehicle;
    if (moving_offset(type)) {
        return 2;
    }
    if (turning_action(type)) {
        return member.turn_decreasing != 0 ? 4 : 5;
    }
    switch (type) {
        case 8:
        case 32:
        case 48:
            return 8;
        case 11:
        case 29:
        case 45:
        case 121:
        case 122:
        case 123:
        case 199:
        case 208:
            return 1;
        case 14:
        case 18:
        case 24:
            return hullTurner ? 2 : infantry_offset(member, type);
        case 197:
            return 29;
        case 198:
            return 13;
        case 200:
        case 202:
            return 9;
        case 203: {
            // The record is looked up only for its damage state. Destroyed is tested before
            // immobilized, so a vehicle with both flags gets 29, not 28; without a record it gets
            // the undamaged 10.
            const battle::team_record* record = battle::team_record_at(member.own_record);
            if (!hullTurner || record == nullptr) {
                return 10;
            }
            if (record->destroyed != 0) {
                return 29;
            }
            return record->immobilized != 0 ? 28 : 10;
        }
        case 211:
            return 12;
        default:
            return infantry_offset(member, type);
    }
}

std::int32_t weapon_row_of(battle::WeaponInstanceIndex instance) {
    const battle::weapon_instance* weapon = battle::weapon_instance_at(instance);
    return weapon != nullptr ? weapon->weapon_row : battle::kNone;
}

void take_weapon_model(battle::soldier& member, std::int32_t row) {
    member.model_set = weapon_model_set(row);
    member.unit_model_type = weapon_model_type(row);
}

} // namespace

// The first filled slot of 0 to 2 wins, not the slot in use. With those empty, the thrown slot's
// ammunition decides between the grenade's model and the unarmed one of his side, so one grenade
// is enough to count as armed.
void choose_model_set(battle::soldier& member) {
    if (member.kind != 0) {
        return;
    }
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (member.weapons[slot] >= 0) {
            take_weapon_model(member, weapon_row_of(member.weapons[slot]));
            return;
        }
    }
    if (member.ammunition[battle::kThrownSlot][0] < 1) {
        const bool axis = member.identity.side == 1;
        member.unit_model_type = kUnarmedModel[axis ? 1 : 0];
        member.model_set = 0;
        return;
    }
    take_weapon_model(member, weapon_row_of(kGrenadeInstance));
}

// Riders and non-infantry are left alone. A weapon listed in kSetKeepingWeapons leaves the model
// set and type as they were, yet its slot is still returned.
std::int32_t apply_weapon_model_set(battle::soldier& member) {
    if (member.kind != 0 || member.riding != 0) {
        return battle::kNone;
    }
    // The range test on slot has to come before it indexes member.weapons.
    const std::int32_t slot = member.slot_in_use(1);
    if (slot == battle::kThrownSlot || slot == battle::kBareHandsSlot || slot < 0 || slot >= battle::kWeaponSlots) {
        return battle::kNone;
    }
    const battle::WeaponInstanceIndex instance = member.weapons[static_cast<std::size_t>(slot)];
    if (instance < 0) {
        return battle::kNone;
    }
    const std::int32_t row = weapon_row_of(instance);
    if (std::ranges::find(kSetKeepingWeapons, weapon_id(row)) == kSetKeepingWeapons.end()) {
        take_weapon_model(member, row);
    }
    return slot;
}

// Set 3 starts at 3 * 500 = 1500 and set 15 at 7500, but set 16 at 8000 + 8000 = 16000. A
// vehicle's base is one below model_base so that offset 1 lands on model_base itself.
std::int32_t animation_base(const battle::soldier& member) {
    if (member.is_vehicle()) {
        const battle::team_record* record = battle::team_record_at(member.own_record);
        return record != nullptr ? record->model_base - 1 : battle::kNone;
    }
    const std::int32_t base = member.model_set * kSetBlock;
    return member.model_set >= kLateSets ? base + kLateSetOffset : base;
}

// Not a pure query: it stores the offset and may spend a draw, so calling it an extra time with
// another action changes what the next call keeps. A stored -1 matches no variant list, which
// means the next request chooses afresh.
std::int32_t animation_offset_for_action(battle::soldier& member, std::int32_t actionType) {
    const std::int32_t offset =
        member.is_vehicle() ? vehicle_offset(member, actionType) : infantry_offset(member, actionType);
    member.animation.animation_offset = offset;
    return offset;
}

std::int32_t animation_for_action(battle::soldier& member, std::int32_t actionType) {
    const std::int32_t offset = animation_offset_for_action(member, actionType);
    return offset == kNoOffset ? kFallbackAnimation : animation_base(member) + offset;
}

std::int32_t stop_offset(const battle::soldier& member) {
    return member.animation.posture == kProne ? 26 : 3;
}

void delay_shot_for_animation(battle::soldier& member, std::int32_t offset) {
    if (member.kind != 0) {
        return;
    }
    // A turn counts as the start of firing only when the queue holds a move followed by idle.
    const bool firingStart = turning_action(offset) && member.pending_actions[0].type == battle::unit_action::kMove &&
                             member.pending_actions[1].type == battle::unit_action::kIdle;
    const bool afterStop = is_any(member.previous_action, {3, 20, 26});
    if (firingStart || afterStop || is_any(offset, {14, 18, 24})) {
        // The timer is replaced, not extended, so time already waited is lost.
        member.fire_timer = fire_delay(member) + kHookDelayMs;
        member.animation.speed_factor = kHookFactor;
    }
}

} // namespace combat
