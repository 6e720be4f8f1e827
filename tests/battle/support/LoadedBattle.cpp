/*
 * Writes and loads the default data set, creates a battle from it for each test and frees that
 * battle afterwards. Join puts an existing soldier straight into a group's list, without a team.
 */
#include "tests/battle/support/LoadedBattle.h"

#include "battle/BattleCreation.h"
#include "battle/FullGroup.h"
#include "battle/Soldier.h"
#include "gamedata/GameTables.h"

namespace battletest {

LoadedBattleTest::LoadedBattleTest() {
    fixture_.WriteDefaultDataSet();
    EXPECT_TRUE(RV_GameSystem::LoadDatabases());
    battle::create_battle_from_task_forces(0, 0);
}

LoadedBattleTest::~LoadedBattleTest() {
    battle::free_battle();
}

battle::SoldierIndex LoadedBattleTest::Join(battle::GroupIndex group, battle::SoldierIndex soldier) {
    battle::full_group* owner = battle::group_at(group);
    battle::soldier* member = battle::soldier_at(soldier);
    member->identity.group_index = group;
    member->life_state = battle::kFit;
    battle::soldier** link = &owner->first_soldier;
    // Following the links instead of the soldiers treats an empty list like any other: the link to
    // fill is then first_soldier itself.
    while (*link != nullptr) {
        link = &(*link)->next_in_group;
    }
    *link = member;
    ++owner->soldier_count;
    return soldier;
}

} // namespace battletest
