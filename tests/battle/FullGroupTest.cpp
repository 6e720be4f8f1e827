/*
 * Exercises a group through its life: streaming and checksum, copying, linking teams and soldiers,
 * strength, and building from a database type. A group reaches its teams through first_team and
 * its men through first_soldier, and each man is also on his team's own chain, so the tests check
 * counts and links together. Building reads the shared type tables and the battle's supply status,
 * which must be in place before setup_from_type is called. Groups made by NewGroup belong to the
 * fixture's battle, while the stream tests make theirs directly.
 */
#include "battle/records/FullGroup.h"

#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "util/ObjectStream.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace battletest {
namespace {

using battle::full_group;

// Takes a group made with new. The caller asks for its serialized size beforehand and does not
// touch the group after this call.
std::vector<std::uint8_t> Streamed(full_group* group) {
    QN_Util::ObjectStream stream;
    stream.AddObject(group);
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    return bytes;
}

// Copies the bytes because the offset need not be a multiple of four: the first value lies at byte
// 18. The caller must leave four bytes from there on, as nothing checks the end.
std::int32_t DwordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

TEST(FullGroupStreamTest, AGroupStreamsFourValuesAfterItsNameTheFirstZero) {
    auto* group = new full_group();
    // Set to a value other than zero so that the zero found in the stream, and again after
    // reading, shows that this field's content is not written.
    group->reserved = 77;
    group->type_id = 5;
    group->group_index = 9;
    group->initial_strength = 4;
    group->centre = {1.0f, 2.0f, 3.0f};
    const int size = group->GetSerializedSize();
    const std::vector<std::uint8_t> bytes = Streamed(group);
    ASSERT_EQ(static_cast<int>(bytes.size()), size);
    // Class name "full_group" and an empty object name, each with its length.
    const std::size_t fields = 4 + 10 + 4;
    // 18 bytes of names and 16 of values make 34, which leaves no room for the centre.
    ASSERT_EQ(bytes.size(), fields + 16);
    EXPECT_EQ(DwordAt(bytes, fields), 0);
    EXPECT_EQ(DwordAt(bytes, fields + 4), 5);
    EXPECT_EQ(DwordAt(bytes, fields + 8), 9);
    EXPECT_EQ(DwordAt(bytes, fields + 12), 4);

    QN_Util::ObjectStream read;
    ASSERT_TRUE(read.Parse(bytes));
    // The cast holds because the one object in the stream is a full_group. The reference points
    // into the stream's object, so the stream has to stay alive while it is used.
    const auto& back = static_cast<const full_group&>(*read.GetObject(0));
    EXPECT_EQ(back.reserved, 0);
    EXPECT_EQ(back.group_index, 9);
    EXPECT_EQ(back.initial_strength, 4);
}

TEST(FullGroupStreamTest, GroupsThatStreamAlikeHaveOneChecksumAndTheIndexChangesIt) {
    full_group first;
    full_group same;
    first.group_index = same.group_index = 3;
    // The centre and the fit count are not streamed, so making them differ must not move the
    // checksum.
    same.centre = {40.0f, 0.0f, 40.0f};
    same.fit_count = 6;
    EXPECT_EQ(first.GetChecksum(), same.GetChecksum());
    same.group_index = 4;
    EXPECT_NE(first.GetChecksum(), same.GetChecksum());
}

class FullGroupTest : public BattleTest {};

TEST_F(FullGroupTest, ACopyHasTheCountsTypeAndStatisticsButNoMembers) {
    full_group& group = NewGroup(1);
    NewTeam(group, 3);
    group.type_id = 105;
    group.initial_strength = 3;
    group.strength_permille = 660;
    // The waypoint and the order are there to be dropped: the copy must show zero for both.
    group.waypoint_count = 2;
    group.orders.AddPointOrder(false, 0, 1, {1.0f, 0.0f, 1.0f});

    const full_group copy(group);
    // The copy keeps counts of 1 team and 3 soldiers although its chains are empty, so code that
    // walks a copy must go by the pointers and not by the counts.
    EXPECT_EQ(copy.first_team, nullptr);
    EXPECT_EQ(copy.first_soldier, nullptr);
    EXPECT_EQ(copy.team_count, 1);
    EXPECT_EQ(copy.soldier_count, 3);
    EXPECT_EQ(copy.type_id, 105);
    EXPECT_EQ(copy.side, 1);
    EXPECT_EQ(copy.strength_permille, 660);
    EXPECT_EQ(copy.waypoint_count, 0);
    EXPECT_EQ(copy.orders.count, 0);
}

TEST_F(FullGroupTest, TheLastTeamStaysAndAStrangersTeamIsNotRemoved) {
    full_group& group = NewGroup();
    battle::team& only = NewTeam(group, 1);
    // A group keeps at least one team, so removing its sole team is refused and the chain is
    // unchanged.
    EXPECT_FALSE(group.remove_team(only));
    EXPECT_EQ(group.first_team, &only);

    battle::team& second = NewTeam(group, 1);
    battle::team& stranger = NewTeam(NewGroup(), 1);
    EXPECT_FALSE(group.remove_team(stranger));
    EXPECT_EQ(group.team_count, 2);
    // The same team can go now that a second one exists. The head of the chain moves on to the
    // second, and the removed team's own link is cleared.
    EXPECT_TRUE(group.remove_team(only));
    EXPECT_EQ(group.first_team, &second);
    EXPECT_EQ(group.team_count, 1);
    EXPECT_EQ(only.next_in_group, nullptr);
}

TEST_F(FullGroupTest, AnUnlinkedSoldierLeavesTheGroupsChain) {
    full_group& group = NewGroup();
    battle::team& made = NewTeam(group, 3);
    battle::soldier* middle = made.first_soldier->next_in_team;
    group.unlink_soldier(*middle);
    EXPECT_EQ(group.soldier_count, 2);
    // The unlinked man's team link still leads to the third soldier, and the first man's group
    // link must now lead there too.
    EXPECT_EQ(group.first_soldier->next_in_group, middle->next_in_team);
}

TEST_F(FullGroupTest, APointTowardAnotherGroupStepsAtMostAHundredUnits) {
    full_group& group = NewGroup();
    full_group& other = NewGroup(1);
    // By distance: 9 is too near and gives no point, 99 gives 0.667 of the way, about 66, and from
    // 100 on the step is 100 units, which at 400 is a quarter of the way.
    const struct {
        float x;
        bool found;
        float pointX;
    } cases[] = {{9.0f, false, 0.0f}, {100.0f, true, 100.0f}, {99.0f, true, 0.667f * 99.0f}, {400.0f, true, 100.0f}};
    for (const auto& c : cases) {
        other.centre = {c.x, 0.0f, 0.0f};
        // Starts at -5 so that the z of 0 checked below must have been written by the call.
        engine::Vector3 point{-5.0f, -5.0f, -5.0f};
        EXPECT_EQ(group.point_toward_group(other.group_index, point), c.found) << c.x;
        if (c.found) {
            EXPECT_FLOAT_EQ(point.x, c.pointX) << c.x;
            EXPECT_FLOAT_EQ(point.z, 0.0f);
        }
    }
    // A destroyed group gives no point even though its index is valid, and neither does an index
    // below zero or one equal to kMaxGroups.
    other.group_state = full_group::kDestroyed;
    engine::Vector3 point{};
    EXPECT_FALSE(group.point_toward_group(other.group_index, point));
    EXPECT_FALSE(group.point_toward_group(-3, point));
    EXPECT_FALSE(group.point_toward_group(battle::kMaxGroups, point));
}

TEST_F(FullGroupTest, AGroupWhoseLastFitMemberFallsIsDestroyedAndWorthlessTypesGiveNoShare) {
    full_group& group = NewGroup();
    battle::team& made = NewTeam(group, 3);
    // The type has to be known first, because init_strength takes the base points from it.
    group.type_index = RV_GameSystem::FindGroupIndex(2);
    group.init_strength();
    const std::int32_t base = group.base_strength_points;
    ASSERT_GT(base, 0);
    EXPECT_EQ(group.initial_strength, 3);
    EXPECT_EQ(group.strength_permille, 1000);

    made.first_soldier->life_state = battle::kDead;
    group.update_strength();
    EXPECT_EQ(group.fit_count, 2);
    EXPECT_EQ(group.strength_points, base - 1);
    EXPECT_EQ(group.group_state, full_group::kInAction);

    // Starts from the second man, as the first is already dead. The two incapacitated men still
    // count as present but not as fit, and with no fit man left the group is destroyed.
    for (battle::soldier* member = made.first_soldier->next_in_team; member != nullptr; member = member->next_in_team) {
        member->life_state = battle::kIncapacitated;
    }
    group.update_strength();
    EXPECT_EQ(group.present_count, 2);
    EXPECT_EQ(group.strength_points, 0);
    EXPECT_EQ(group.group_state, full_group::kDestroyed);

    // With a base of zero there is nothing to take a share of, so the result is 0 although one man
    // is fit again.
    group.base_strength_points = 0;
    made.first_soldier->life_state = battle::kFit;
    group.update_strength();
    EXPECT_EQ(group.strength_permille, 0);
}

TEST_F(FullGroupTest, ATankGroupIsBuiltWithItsVehicleCrewAndTheSidesSupply) {
    // Its own side's status, not the other's, supplies the tank: at the ordinary supply its turret's .50 keeps a box
    // in stock besides the one it loads, and a crewman mans it (a mount with nothing left in stock is not manned).
    Battle().supply_status = {1, 3};
    full_group& group = NewGroup(0);
    ASSERT_TRUE(group.setup_from_type(5));
    EXPECT_EQ(group.type_name_text(), "Tank");
    EXPECT_TRUE(group.is_vehicle_group());
    EXPECT_EQ(group.team_count, 1);
    // The tank is itself a soldier at the head of the team's chain, so five crewmen make six
    // soldiers, while the initial strength counts the five men.
    EXPECT_EQ(group.soldier_count, 6);
    EXPECT_EQ(group.initial_strength, 5);
    ASSERT_NE(group.vehicle, nullptr);

    battle::team& tankTeam = *group.first_team;
    battle::soldier& tank = *tankTeam.first_soldier;
    EXPECT_TRUE(tank.is_vehicle());
    // The links run in a ring: the team points to the vehicle record, the record to the tank, and
    // the tank holds the record's index. Code that changes one has to keep the others in step.
    EXPECT_EQ(tankTeam.vehicle_team_record, group.vehicle);
    EXPECT_EQ(group.vehicle->vehicle_object, &tank);
    EXPECT_EQ(tank.own_record, group.vehicle->index);
    EXPECT_EQ(tankTeam.vehicle_kind, tank.kind);
    for (battle::soldier* crew = tank.next_in_team; crew != nullptr; crew = crew->next_in_team) {
        EXPECT_EQ(crew->riding, 1);
        EXPECT_EQ(crew->vehicle_id, tank.identity.soldier_index);
        EXPECT_EQ(crew->identity.team_record_index, group.vehicle->index);
    }
    // The record takes the team, and the crew man the mounts in the order the vehicle's weapons give.
    EXPECT_EQ(group.vehicle->team_id, tankTeam.team_index);
    EXPECT_EQ(group.vehicle->side, group.side);
    std::vector<std::int32_t> positions;
    for (battle::soldier* crew = tank.next_in_team; crew != nullptr; crew = crew->next_in_team) {
        positions.push_back(crew->weapon_position);
    }
    // Five crewmen in chain order: three take positions 4, 0 and 5, and the last two have none.
    EXPECT_EQ(positions, (std::vector<std::int32_t>{4, 0, 5, battle::kNone, battle::kNone}));
}

// A group takes its type's sub-class and role, the record's last two values, and the value after the record (the next
// record's first); the last type of the table has none after it. The sub-class is the nationality every member draws
// his name from: a German squad's men carry names of the German list.
TEST_F(FullGroupTest, AGroupTakesItsTypesSubClassAndRoleAndItsMenNamesOfTheirNation) {
    namespace group_slot = RV_GameSystem::group_slot;
    const struct {
        const char* what;
        battle::GroupTypeId type;
        std::int32_t subClass;
        int nameList;
    } cases[] = {
        {"American rifle squad", kRifleSquad, 0, 0},
        {"German rifle squad", kGermanRifleSquad, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        full_group& squad = NewGroup(0);
        ASSERT_TRUE(squad.setup_from_type(c.type));
        EXPECT_EQ(squad.team_count, 1);
        EXPECT_EQ(squad.soldier_count, 12);
        EXPECT_EQ(squad.initial_strength, 12);
        const auto index = static_cast<std::size_t>(squad.type_index);
        const auto& type = RV_GameSystem::Group_data_base.records[index];
        EXPECT_EQ(squad.type_values[0], c.subClass);
        EXPECT_EQ(squad.type_values[1], type[group_slot::kRole]);
        // Reads the row after the type's own, which works here because neither squad is the last
        // type in the table.
        EXPECT_EQ(squad.type_values[2], RV_GameSystem::Group_data_base.records[index + 1][0]);
        const std::vector<std::string> names = datakit::SampleNames(c.nameList);
        for (const battle::soldier* man = squad.first_soldier; man != nullptr; man = man->next_in_group) {
            EXPECT_EQ(man->identity.nationality, c.subClass);
            EXPECT_NE(std::find(names.begin(), names.end(), man->name()), names.end()) << man->name();
        }
        // Every new member is prepared for battle with his unit's weapons.
        EXPECT_EQ(squad.first_team->armed, 1);
        EXPECT_EQ(squad.first_soldier->cover_search_size, 5);
    }

    // The last type has no following row, so the third value must come out as -1.
    const std::int32_t last = RV_GameSystem::Group_data_base.count - 1;
    full_group& tail = NewGroup(1);
    ASSERT_TRUE(tail.setup_from_type(
        RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(last)][group_slot::kTypeId]));
    EXPECT_EQ(tail.type_values[2], -1);
}

TEST_F(FullGroupTest, ATeamIsArmedOnceAMemberHoldsAWeaponInHisFirstSlot) {
    full_group& squad = NewGroup(0);
    squad.type_index = RV_GameSystem::FindGroupIndex(1);
    battle::team& made = NewTeam(squad, 2);
    made.check_armament();
    EXPECT_EQ(made.armed, 0);
    EXPECT_EQ(made.group_class, 0);
    EXPECT_EQ(made.first_soldier->cover_search_size, 0);

    const battle::WeaponInstanceIndex rifleIndex = Battle().new_weapon_instance();
    battle::weapon_instance& rifle = *battle::weapon_instance_table[static_cast<std::size_t>(rifleIndex)];
    rifle.weapon_row = RV_GameSystem::FindWeaponIndex(1);
    // The rifle goes to the second man, yet the first man's cover search size changes as well: one
    // armed member is enough for the whole team.
    made.first_soldier->next_in_team->weapons[0] = rifleIndex;
    made.check_armament();
    EXPECT_EQ(made.armed, 1);
    EXPECT_EQ(made.first_soldier->cover_search_size, 5);

    // A row equal to the count is the first one past the table and does not count as a weapon. The
    // flag is cleared by hand so that the 1 from the earlier check cannot pass for a new result.
    rifle.weapon_row = RV_GameSystem::Weapon_data_base.count;
    made.armed = 0;
    made.check_armament();
    EXPECT_EQ(made.armed, 0);
}

TEST_F(FullGroupTest, AGroupStopsBuildingWhenTheSoldierTableIsFull) {
    // Leaves room for four soldiers. The build then fails, but the four men it made stay counted
    // in the group.
    for (int k = 0; k < battle::kMaxSoldiers - 4; ++k) {
        Battle().new_soldier(1002, false);
    }
    full_group& squad = NewGroup(0);
    EXPECT_FALSE(squad.setup_from_type(1));
    EXPECT_EQ(squad.soldier_count, 4);
}

TEST(GroupTypeTest, SpottingClassesAreHeldWithinZeroToThree) {
    // Writes straight into the shared type table without a fixture, so the row and the count are
    // put back at the end for the tests that follow.
    RV_GameSystem::Group_data_base.count = 1;
    RV_GameSystem::GroupRecord& type = RV_GameSystem::Group_data_base.records[0];
    for (const auto& [stored, expected] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {2, 2}, {3, 3}, {10, 3}, {-4, 0}}) {
        type[battle::group_type_slot::kSpottingClass] = stored;
        EXPECT_EQ(battle::group_spotting_class(0), expected) << stored;
    }
    // With a count of 1, index 0 is the only valid one; an index on either side of it gives class
    // 0.
    EXPECT_EQ(battle::group_spotting_class(1), 0);
    EXPECT_EQ(battle::group_spotting_class(-1), 0);
    type = RV_GameSystem::GroupRecord();
    RV_GameSystem::Group_data_base.count = 0;
}

} // namespace
} // namespace battletest
