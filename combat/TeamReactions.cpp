/*
 * Passes queued actions on to the battle's own function and answers mode queries from the group's
 * morale state.
 */
#include "combat/TeamReactions.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Team.h"

namespace combat {

void TeamReactions::queue_team_action(battle::soldier& member, std::int32_t step) {
    battle::queue_team_action(member, step);
}

std::int32_t TeamReactions::group_mode(std::int32_t groupIndex) {
    const battle::full_group* group = battle::group_at(groupIndex);
    // An index without a group gets the base class's answer.
    return group != nullptr ? group->orders.morale.state : BattleReactions::group_mode(groupIndex);
}

} // namespace combat
