#include "combat/BattleReactions.h"

#include "battle/Soldier.h"

namespace combat {

void BattleReactions::set_speed_level(battle::soldier& member, std::int32_t level) {
    member.speed_level = level;
}

BattleReactions& battle_reactions() {
    return QN_Util::InstalledOrStandIn(battleReactions);
}

} // namespace combat
