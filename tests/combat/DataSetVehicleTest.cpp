#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/TeamRecordOps.h"
#include "gamedata/DatabaseLookups.h"
#include "util/RandomDraws.h"

#include "tests/battle/records/support/LoadedBattle.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using battle::team_record;

// The default data set's Panzer IV group built by the battle's own set-up, with combat's record operations.
using DataSetVehicleTest = battletest::LoadedBattleTest;

TEST_F(DataSetVehicleTest, TheTanksTurretGunIsMannedFirstThenItsHullAndTurretMachineGuns) {
    const std::int32_t draws = QN_Util::CRandDrawCount;
    const battle::GroupIndex index = Battle().new_group();
    battle::full_group& group = *battle::group_at(index);
    ASSERT_TRUE(group.setup_from_type(battletest::kPanzerGroup));
    ASSERT_NE(group.vehicle, nullptr);
    const team_record& record = *group.vehicle;
    // Two draws for each of the four stocked kinds: the main gun's two, the coaxial and the hull machine guns.
    EXPECT_GE(QN_Util::CRandDrawCount - draws, 8);
    EXPECT_EQ(record.crew_class, 2);
    EXPECT_EQ(record.vehicle[team_record::kMainSetColumn], 1);

    const battle::weapon_instance* main = battle::weapon_instance_at(record.slot_weapon(1, 0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->weapon_row, RV_GameSystem::FindWeaponIndex(6005));
    EXPECT_EQ(main->owner_soldier, record.vehicle_object_index);
    EXPECT_TRUE(main->is_loaded());
    EXPECT_EQ(main->loaded_kind, 0);

    // Prepared for battle, the crew are fit and man mount 0 of the main set, mount 0 of the hull's set, then
    // mount 1 of the main set.
    const battle::soldier* crew = record.vehicle_object->next_in_group;
    for (const int position : {4, 0, 5}) {
        ASSERT_NE(crew, nullptr);
        EXPECT_EQ(record.crew_positions[static_cast<std::size_t>(position)], crew->identity.soldier_index) << position;
        EXPECT_EQ(crew->weapon_position, position);
        EXPECT_EQ(crew->forced_slot, 0);
        crew = crew->next_in_group;
    }
    EXPECT_EQ(record.crew_positions[1], battle::kNone);

    // The turret gun turns all round; the hull machine gun keeps to its 30 degrees.
    EXPECT_TRUE(combat::weapon_can_bear(record, record.hull_heading + 3.0f, record.slot_weapon(1, 0)));
    EXPECT_FALSE(combat::weapon_can_bear(record, record.hull_heading + 1.0f, record.slot_weapon(0, 0)));
}

} // namespace
