#pragma once

#include "combat/BattleReactions.h"

namespace combat {

// Combat's outcomes reach the soldier's team and group: the action his group answers an event with is queued for him.
class TeamReactions : public BattleReactions {
public:
    void queue_team_action(battle::soldier& member, std::int32_t step) override;
};

} // namespace combat
