#pragma once

#include "battle/records/Soldier.h"
#include "battle/records/UnitActions.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// What a soldier is busy with, as thinking asks it: his action and the actions waiting in his queue.
namespace battle::activity {

using unit_action::kFiring;
using unit_action::kFirstMoving;
using unit_action::kLastMoving;
using unit_action::kTurning;
// The two actions besides firing that count as shooting.
constexpr std::int32_t kThrowing = 12;
constexpr std::int32_t kCloseAssault = 23;

constexpr bool MovingOrTurning(std::int32_t action) {
    return action == kTurning || (action >= kFirstMoving && action <= kLastMoving);
}

constexpr bool Shooting(std::int32_t action) {
    return action == kThrowing || action == kFiring || action == kCloseAssault;
}

inline bool any_pending(const soldier& member, std::initializer_list<std::int32_t> types) {
    return std::any_of(types.begin(), types.end(),
                       [&](std::int32_t type) { return member.find_queued_action(type) != kNone; });
}

inline bool move_pending(const soldier& member) {
    return any_pending(member, {kFirstMoving, unit_action::kMove, kLastMoving});
}

inline bool move_or_turn_pending(const soldier& member) {
    return move_pending(member) || any_pending(member, {kTurning});
}

inline bool shooting_pending(const soldier& member) {
    return any_pending(member, {kThrowing, kFiring, kCloseAssault});
}

} // namespace battle::activity
