#include "combat/TeamReactions.h"

#include "battle/Team.h"

namespace combat {

void TeamReactions::queue_team_action(battle::soldier& member, std::int32_t step) {
    battle::queue_team_action(member, step);
}

} // namespace combat
