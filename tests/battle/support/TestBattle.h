#pragma once

#include "battle/BattleTables.h"
#include "battle/FullGroup.h"
#include "battle/Soldier.h"
#include "battle/Team.h"
#include "battle/TeamRecord.h"
#include "battle/WeaponInstance.h"

#include "tests/battle/support/RecordingCombatLink.h"
#include "tests/gamedata/support/DataFolder.h"

#include <array>
#include <cstdint>
#include <map>

namespace battletest {

// The battle's tables for a test: objects go into the lowest free slot, as the battle state puts them, and the
// tables are emptied afterwards. Soldiers are made from the unit and vehicle tables.
class TestObjectMaker : public battle::BattleObjectMaker {
public:
    TestObjectMaker() { battle::battleObjectMaker.Install(*this); }
    ~TestObjectMaker() override;
    TestObjectMaker(const TestObjectMaker&) = delete;
    TestObjectMaker& operator=(const TestObjectMaker&) = delete;

    battle::GroupIndex new_group();
    battle::TeamIndex new_team() override;
    battle::SoldierIndex new_soldier(std::int32_t unitId, bool isVehicle) override;
    battle::TeamRecordIndex new_team_record() override;
    battle::WeaponInstanceIndex new_weapon_instance() override;
    std::int32_t supply_of_side(battle::Side side) override { return supplyStatus[side == 1 ? 1 : 0]; }
    battle::soldier* find_carried_soldier(battle::SoldierIndex index) override;

    std::array<std::int32_t, 2> supplyStatus{1, 1};
    std::map<battle::SoldierIndex, battle::soldier*> carried;
};

// A test with the default data set's tables loaded, empty battle tables and a recording combat.
class BattleTest : public gamedatatest::DataFolderTest {
protected:
    BattleTest();

    battle::full_group& NewGroup(battle::Side side = 0);
    // A team of that group with `members` soldiers of the unit id, standing along x from `x`.
    battle::team& NewTeam(battle::full_group& group, int members, std::int32_t unitId = 2, float x = 0.0f);
    battle::soldier& Soldier(battle::SoldierIndex index) {
        return *battle::soldier_table[static_cast<std::size_t>(index)];
    }

    RecordingCombatLink combat_;
    TestObjectMaker maker_;
};

} // namespace battletest
