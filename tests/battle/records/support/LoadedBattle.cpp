/*
 * Gives tests a battle state with the default data set loaded, and builds soldier chains by hand.
 * The constructor writes the data set before loading the databases, then makes the battle, and the
 * destructor frees it. Both chain builders append through a pointer to the link to be filled, so
 * an empty group needs no special case.
 */
#include "tests/battle/records/support/LoadedBattle.h"

#include "battle/records/BattleState.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "gamedata/GameTables.h"
#include "gamedata/SoldierSideList.h"

namespace battletest {

LoadedBattleTest::LoadedBattleTest() {
    fixture_.WriteDefaultDataSet();
    EXPECT_TRUE(RV_GameSystem::LoadDatabases());
    RenewBattle();
}

LoadedBattleTest::~LoadedBattleTest() {
    battle::free_battle_state();
    // The side lists thread through the soldiers just freed.
    RV_GameSystem::ClearSideSoldierLists();
}

void LoadedBattleTest::RenewBattle() {
    // Also runs from the constructor, before this fixture has made a battle of its own.
    battle::free_battle_state();
    battle::install_scenario(new battle::scenario());
    // The bank's refresh timer holds a function, as the game's does, so that the two hash alike; there are no grids
    // to refresh here.
    battle::reset_for_setup(*battle::scenario_instance, [](std::int32_t) {});
}

battle::full_group* CarriedGroup(battle::GroupIndex index, battle::GroupTypeId typeId, int members,
                                 battle::SoldierIndex first) {
    auto* group = new battle::full_group();
    group->group_index = index;
    group->type_id = typeId;
    // Strength and chain length differ on purpose of the sum: 2 members give 5.
    group->initial_strength = members + 3;
    battle::soldier** link = &group->first_soldier;
    for (int k = 0; k < members; ++k) {
        *link = new battle::soldier();
        (*link)->identity.soldier_index = first + k;
        link = &(*link)->next_in_group;
    }
    return group;
}

// The soldier must not be in the chain already, or linking him at its end would close it into a
// loop.
battle::SoldierIndex LoadedBattleTest::Join(battle::GroupIndex group, battle::SoldierIndex soldier) {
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
