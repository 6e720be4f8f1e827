/*
 * Creates a battle from task forces for each test and frees it afterwards. The data set must be
 * written and the databases loaded before the battle is created.
 */
#include "tests/battle/support/BattleFixture.h"

#include "battle/BattleCreation.h"
#include "battle/FullGroup.h"
#include "battle/Soldier.h"
#include "gamedata/GameTables.h"

namespace battletest {

BattleTest::BattleTest() {
    fixture_.WriteDefaultDataSet();
    EXPECT_TRUE(RV_GameSystem::LoadDatabases());
    battle::create_battle_from_task_forces(0, 0);
}

BattleTest::~BattleTest() {
    battle::free_battle();
}

// Appends at the null link; a soldier already in the chain would make it loop.
battle::SoldierIndex BattleTest::Join(battle::GroupIndex group, battle::SoldierIndex soldier) {
    battle::full_group* owner = battle::group_at(group);
    battle::soldier* member = battle::soldier_at(soldier);
    member->identity.group_index = group;
    member->life_state = battle::kFit;
    battle::soldier** link = &owner->first_soldier;
    while (*link != nullptr) {
        link = &(*link)->next_in_group;
    }
    *link = member;
    ++owner->soldier_count;
    return soldier;
}

} // namespace battletest
