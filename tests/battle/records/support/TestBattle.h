#pragma once

#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"

#include "tests/battle/records/support/LoadedBattle.h"

namespace battletest {

// A test with the default data set's tables loaded and an empty battle.
class BattleTest : public LoadedBattleTest {
protected:
    battle::full_group& NewGroup(battle::Side side = 0);
    // A team of that group with `members` soldiers of the unit id, standing along x from `x`.
    battle::team& NewTeam(battle::full_group& group, int members, std::int32_t unitId = 2, float x = 0.0f);
    battle::soldier& Soldier(battle::SoldierIndex index) {
        return *battle::soldier_table[static_cast<std::size_t>(index)];
    }
};

} // namespace battletest
