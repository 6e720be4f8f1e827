/*
 * Decides which groups the battle maps show, without changing the battle. Current takes a snapshot
 * of the options and the phase, which DotShown and IconShown then apply group by group, so a later
 * change shows only in a new snapshot. The local side's groups are shown in both cases; enemies
 * may depend on GroupSpotted.
 */
#include "screens/MapGroups.h"

#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"

namespace screens {

MapViewRules MapViewRules::Current() {
    MapViewRules rules;
    if (const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        rules.localSide = options->localSide;
        rules.allEnemiesVisible = options->allEnemiesVisible;
    }
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    rules.deployment = manager != nullptr && manager->phase == QN_Net::Event::kDeploymentPhase;
    return rules;
}

bool MapViewRules::DotShown(const battle::full_group& group) const {
    if (group.side == localSide) {
        return true;
    }
    return !deployment && (allEnemiesVisible || GroupSpotted(group));
}

bool MapViewRules::IconShown(const battle::full_group& group) const {
    if (group.side == localSide) {
        return true;
    }
    // Deployment blocks only the spotted test here: with allEnemiesVisible off, a spotted enemy
    // stays hidden until deployment ends.
    return allEnemiesVisible || (!deployment && GroupSpotted(group));
}

std::int32_t BattleGroupCount() {
    const battle::scenario* battle = battle::scenario_instance;
    // A negative count is treated as 0, so callers can use the result as a loop bound.
    return battle != nullptr && battle->group_count > 0 ? battle->group_count : 0;
}

bool GroupSpotted(const battle::full_group& group) {
    // Stops at the first soldier with either mark: spotted at 0 with a timer of 3 still counts. A
    // group without soldiers is not spotted.
    for (const battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (member->spotted != 0 || member->spotted_timer > 0) {
            return true;
        }
    }
    return false;
}

bool GroupUnderFire(const battle::full_group& group) {
    return group.under_fire != 0;
}

} // namespace screens
