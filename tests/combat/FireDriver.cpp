/*
 * Plays one battle step of shooting for the tests, running down timers over the shared soldier
 * table and calling the real fire routines. A man on foot needs a timer below zero and a queued
 * fire action; a riding man needs to be engaged instead. Shots go off in table order, so an
 * earlier shot can change what a later man finds.
 */
#include "tests/combat/FireDriver.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "combat/FireResolution.h"
#include "combat/ShotLaunch.h"

#include <algorithm>

namespace combat::test {
namespace {

constexpr std::int32_t kFireAction = 13;

// Takes the soldier's queued fire action off his queue; false when he has none.
bool take_fire_action(battle::soldier& member) {
    auto& queue = member.pending_actions;
    const auto entry = std::find_if(queue.begin(), queue.end(),
                                    [](const battle::PendingAction& action) { return action.type == kFireAction; });
    if (entry == queue.end()) {
        return false;
    }
    std::move(entry + 1, queue.end(), entry);
    // The later entries have moved up one place; without this the last would stand twice.
    queue.back() = battle::PendingAction{};
    return true;
}

bool shoot(battle::soldier& member) {
    return member.target.target_soldier >= 0 ? fire_at_target(member) : fire_at_area(member);
}

} // namespace

void run_fire_actions(std::int32_t elapsedMs) {
    for (battle::soldier* member : battle::soldier_table) {
        if (member == nullptr) {
            continue;
        }
        member->fire_timer -= elapsedMs;
        if (member->fire_timer >= 0) {
            continue;
        }
        if (member->riding != 0) {
            // Read again after the shot, because the shot itself can end the engagement.
            if (member->target.engaged != 0 && shoot(*member) && member->target.engaged != 0) {
                start_fire_cycle(*member);
            }
            continue;
        }
        // The action is taken before the vehicle test, so a vehicle's is used up without a shot.
        if (!take_fire_action(*member) || member->is_vehicle()) {
            continue;
        }
        heavy_weapon_fire_step(*member);
        shoot(*member);
        if (++member->target.burst_shots >= member->burst_length) {
            member->target.burst_shots = 0;
            if (member->target.target_soldier >= 0) {
                release_target(*member);
            } else {
                stop_firing(*member);
            }
        }
    }
}

} // namespace combat::test
