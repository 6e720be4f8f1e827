/*
 * Answers what a soldier can see and keeps the marks that follow from it. The two sight tests
 * settle near cases by distance and walk the grid from his eye to the target for the rest.
 * spot_enemies marks the enemies he sees, and drop_engagements undoes the links between a soldier,
 * the enemy he tracks and whoever threatens him.
 */
#include "combat/SoldierSight.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "combat/CombatGrids.h"
#include "combat/FireResolution.h"
#include "combat/LineOfSight.h"
#include "combat/Spotting.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>

namespace combat {
namespace {

constexpr std::int32_t kSpottedMs = 2000;
constexpr float kPointRaise = 3.0f;
constexpr float kPointWithinReach = 5.0f;

engine::Vector3 eye_point(const battle::soldier& member) {
    // The clamp keeps a posture outside 0 to 3 from reading past the eye heights.
    const auto posture = static_cast<std::size_t>(std::clamp(member.animation.posture, 0, 3));
    return {member.position.x, member.position.y + member.eye_height[posture], member.position.z};
}

} // namespace

// The sight tests take the lock-step walk but keep their opacity to themselves: they are asked of a soldier the
// asker may only read, and the spotting pass is what stores each soldier's last opacity.
bool can_see_soldier(const battle::soldier& member, const battle::soldier& other) {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle != nullptr && battle->training_game != 0) {
        return false;
    }
    // Within engaging distance he sees the other without a line being walked, so nothing between
    // them counts.
    if (within_engage_distance(member, other,
                               engine::Vector3Length(engine::Vector3Sub(other.position, member.position)))) {
        return true;
    }
    const CombatGrids& grids = installed_grids();
    return !grids.Exists() || WalkSightLine(grids.cells, eye_point(member), eye_point(other), true).clear;
}

bool can_see_point(const battle::soldier& member, const engine::Vector3& point) {
    // The height passed in is ignored: the point is looked for 3 above the terrain, and within 5
    // of him it is seen outright.
    const engine::Vector3 raised{point.x, TerrainHeight(point.x, point.z) + kPointRaise, point.z};
    if (engine::Vector3Length(engine::Vector3Sub(raised, member.position)) <= kPointWithinReach) {
        return true;
    }
    if (const CombatGrids& grids = installed_grids();
        !grids.Exists() || WalkSightLine(grids.cells, eye_point(member), raised, true).clear) {
        return true;
    }
    return member.line_obscuration >= SightWalk::kOpaque;
}

void spot_enemies(battle::soldier& member) {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr) {
        return;
    }
    for (battle::soldier* other = battle->soldier_list; other != nullptr; other = other->next_in_battle) {
        // The sight test comes last, as it may walk a line; men already spotted do not reach it.
        if (other->identity.side == member.identity.side || other->spotted != 0 || !can_see(member, *other)) {
            continue;
        }
        other->spotted = 1;
        if (!shell::SpottingEveryStepOn()) {
            // update_visibility runs this timer down and treats him as seen while it is above 0.
            other->spotted_timer = kSpottedMs;
        }
    }
}

void drop_engagements(battle::soldier& member) {
    battle::soldier* threat = battle::soldier_at(member.threat_source);
    // The count is guarded at 0 so that a second release cannot take it negative.
    if (battle::soldier* enemy = battle::soldier_at(member.tracked_enemy); enemy != nullptr && enemy->engaged_by > 0) {
        --enemy->engaged_by;
    }
    member.tracked_enemy = battle::kNone;
    member.closing_in = {};
    if (threat != nullptr) {
        release_target(*threat);
        member.threat_source = battle::kNone;
    }
}

} // namespace combat
