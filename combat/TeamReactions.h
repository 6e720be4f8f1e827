#pragma once

#include "combat/BattleReactions.h"

namespace combat {

// Combat's outcomes reach the soldier's team and group: the action his group answers an event with is queued for him,
// and his group's morale state is the mode a wound reads.
class TeamReactions : public BattleReactions {
public:
    void queue_team_action(battle::soldier& member, std::int32_t step) override;
    std::int32_t group_mode(std::int32_t groupIndex) override;
};

} // namespace combat
