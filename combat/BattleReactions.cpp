/*
 * Default reactions: the three post methods pass their event to the message queue of the current
 * scenario and drop it when there is none.
 */
#include "combat/BattleReactions.h"

#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"

namespace combat {

void BattleReactions::post_soldier_event(std::int32_t type, std::int32_t soldierIndex) {
    if (battle::scenario_instance != nullptr) {
        battle::scenario_instance->messages.PostSoldierEvent(type, soldierIndex);
    }
}

void BattleReactions::post_vehicle_event(std::int32_t type, std::int32_t teamRecord) {
    if (battle::scenario_instance != nullptr) {
        battle::scenario_instance->messages.PostVehicleEvent(type, teamRecord);
    }
}

// The soldier's index is ignored here: the queued message carries the type and the group alone, so
// an override that needs the man must take him from this call.
void BattleReactions::post_group_event(std::int32_t type, std::int32_t groupIndex, std::int32_t /*soldierIndex*/) {
    if (battle::scenario_instance != nullptr) {
        battle::scenario_instance->messages.PostGroupEvent(type, groupIndex);
    }
}

void BattleReactions::set_speed_level(battle::soldier& member, std::int32_t level) {
    member.speed_level = level;
}

BattleReactions& battle_reactions() {
    return QN_Util::InstalledOrStandIn(battleReactions);
}

} // namespace combat
