#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace battle {
class full_group;
}

namespace screens {

// What the battle maps show of the groups, read from this machine's options and the lock-step phase. The maps only
// read the battle.
struct MapViewRules {
    std::int32_t localSide = 0;
    bool allEnemiesVisible = false;
    bool deployment = false;

    // From the options record and the network manager: side 0, nothing revealed, no deployment without them.
    static MapViewRules Current();

    // The jump map hides every enemy during deployment, even with all enemies visible.
    bool DotShown(const battle::full_group& group) const;
    // The overlay map shows every enemy with all enemies visible, deployment or not.
    bool IconShown(const battle::full_group& group) const;
};

// The battle's group slots (entries may be empty); 0 without a battle.
std::int32_t BattleGroupCount();
// Whether the other side sees one of the group's soldiers now.
bool GroupSpotted(const battle::full_group& group);
// Whether the group has reported coming under fire and the mark has not yet run out.
bool GroupUnderFire(const battle::full_group& group);

} // namespace screens
