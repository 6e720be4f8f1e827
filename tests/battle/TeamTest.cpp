#include "battle/records/Team.h"

#include "battle/SoldierPreparation.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battletest {
namespace {

using battle::team;

class TeamTest : public BattleTest {};

TEST_F(TeamTest, TheThrowBudgetIsOneMemberInThreeAndNoneForAVehicle) {
    battle::full_group& group = NewGroup();
    const struct {
        int members;
        std::int32_t vehicleKind;
        std::int32_t budget;
    } cases[] = {{7, 0, 2}, {2, 0, 1}, {9, 0, 3}, {3, 2, 0}};
    for (const auto& c : cases) {
        team& made = NewTeam(group, c.members);
        made.vehicle_kind = c.vehicleKind;
        made.think();
        EXPECT_EQ(made.throw_budget, c.budget) << c.members;
        made.use_throw_budget();
        made.use_throw_budget();
        made.use_throw_budget();
        made.use_throw_budget();
        EXPECT_EQ(made.throw_budget, 0);
    }
}

TEST_F(TeamTest, JoiningSoldiersTakeTheTeamsValuesAndANewOneANameFromHisNationsList) {
    battle::full_group& group = NewGroup(1);
    group.type_values = {4, 6, -1};
    group.player_slot = 1;
    team& made = NewTeam(group, 0);
    const battle::SoldierIndex index = Battle().new_soldier(12002, false);
    battle::soldier& member = Soldier(index);

    EXPECT_TRUE(battle::add_new_soldier(made, index, nullptr));
    EXPECT_EQ(made.member_count, 1);
    EXPECT_EQ(member.identity.team_index, made.team_index);
    EXPECT_EQ(member.identity.group_index, group.group_index);
    EXPECT_EQ(member.identity.side, 1);
    EXPECT_EQ(member.identity.player_slot, 1);
    EXPECT_EQ(member.identity.nationality, 4);
    EXPECT_EQ(member.identity.soldier_index, index);
    EXPECT_EQ(member.facts.unit_id, 12002);
    // The unit's profile gives his rank; his ratings are varied from it as he is prepared.
    EXPECT_EQ(member.facts.ratings[0], 1);
    EXPECT_FALSE(member.name().empty());
    EXPECT_EQ(member.unit_row.GetText(0, 25), member.name());
    EXPECT_EQ(group.soldier_count, 1);
    EXPECT_EQ(group.first_soldier, &member);
}

TEST_F(TeamTest, ANewSoldierOfTheSameUnitTakesHisTemplatesRecord) {
    battle::full_group& group = NewGroup();
    team& made = NewTeam(group, 0);
    battle::soldier veteran;
    veteran.facts.unit_id = 1002;
    veteran.set_name("Dawes");
    veteran.facts.ratings = {4, 1, 2, 3, 4, 5, 6, 7};
    veteran.facts.medals[1] = 2;
    const battle::SoldierIndex index = Battle().new_soldier(1002, false);
    battle::add_new_soldier(made, index, &veteran);
    EXPECT_EQ(Soldier(index).name(), "Dawes");
    EXPECT_EQ(Soldier(index).facts.ratings[0], 4);
    EXPECT_EQ(Soldier(index).facts.medals[1], 2);

    const battle::SoldierIndex other = Battle().new_soldier(1003, false);
    battle::add_new_soldier(made, other, &veteran);
    EXPECT_NE(Soldier(other).name(), "Dawes");
}

TEST_F(TeamTest, APointOrderAppendsOnlyBehindTheTeamsOwnMove) {
    team& made = NewTeam(NewGroup(), 2);
    made.position = {50.0f, 0.0f, 50.0f};
    made.add_around_target_order(false, 3, 1, 0, 20, 90);
    ASSERT_TRUE(made.add_point_order(true, 0, 2, {10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(made.orders.count, 1);
    EXPECT_EQ(made.orders.GetOrder(0).point.x, 60.0f);
    ASSERT_TRUE(made.add_point_order(true, 1, 3, {10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(made.orders.count, 2);
    EXPECT_EQ(made.orders.GetOrder(1).point.x, 70.0f);
}

TEST_F(TeamTest, SmokeFromAnInfantryTeamOfEightTakesAtMostTwoMembers) {
    team& made = NewTeam(NewGroup(), 8);
    for (battle::soldier* member = made.first_soldier; member != nullptr; member = member->next_in_team) {
        member->ammunition[3][battle::kSmokeKind] = 1;
    }
    combat_.reach = 1000;
    EXPECT_TRUE(made.can_engage_point({40.0f, 0.0f, 0.0f}));
    int smoke = 0;
    int turns = 0;
    for (const std::string& call : combat_.calls) {
        smoke += call.starts_with("engage_point") ? 1 : 0;
        turns += call.find(" mode 0") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(smoke, 2);
    EXPECT_EQ(turns, 8);
    EXPECT_EQ(made.first_soldier->defend_range, 80);

    combat_.calls.clear();
    combat_.reach = 0;
    EXPECT_FALSE(made.can_engage_point({40.0f, 0.0f, 0.0f}));
    EXPECT_EQ(made.first_soldier->defend_range, 80);
    EXPECT_EQ(combat_.calls.size(), 8u);
}

TEST_F(TeamTest, EngagingACrewMemberRedirectsEveryShooterToHisVehicle) {
    team& shooters = NewTeam(NewGroup(0), 3);
    battle::full_group& enemy = NewGroup(1);
    team& tankTeam = NewTeam(enemy, 0);
    const battle::SoldierIndex tank = Battle().new_soldier(6101, true);
    tankTeam.add_soldier(tank);
    const battle::SoldierIndex crew = Battle().new_soldier(12006, false);
    tankTeam.add_soldier(crew);
    tankTeam.vehicle_kind = Soldier(tank).kind;
    tankTeam.vehicle_team_record = battle::team_record_table[static_cast<std::size_t>(Battle().new_team_record())];
    tankTeam.vehicle_team_record->vehicle_object = &Soldier(tank);

    shooters.think();
    shooters.engage_target(Soldier(crew));
    const std::string expected = " at " + std::to_string(tank) + " vehicle";
    ASSERT_EQ(combat_.calls.size(), 3u);
    for (const std::string& call : combat_.calls) {
        EXPECT_NE(call.find(expected), std::string::npos) << call;
    }
    EXPECT_EQ(shooters.current_task.kind, battle::TeamTask::kEngaging);
    EXPECT_EQ(shooters.current_task.team, tankTeam.team_index);
}

TEST_F(TeamTest, ShootersWithoutAVisibleTargetTakeTheEnemyTeamInTurn) {
    team& shooters = NewTeam(NewGroup(0), 3);
    team& enemies = NewTeam(NewGroup(1), 2);
    combat_.visibleTarget = battle::kNone;
    shooters.engage_target(*enemies.first_soldier);
    const std::vector<battle::SoldierIndex> expected = {enemies.members[0], enemies.members[1], enemies.members[0]};
    ASSERT_EQ(combat_.calls.size(), 3u);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NE(combat_.calls[k].find(" at " + std::to_string(expected[k])), std::string::npos) << combat_.calls[k];
    }
}

TEST(TeamSupplyTest, AVehicleRecordsSupplyLevelFollowsItsSidesStatus) {
    const struct {
        battle::Side side;
        std::int32_t status;
        std::int32_t level;
    } cases[] = {{0, 0, 1000}, {0, 1, 900},   {1, 2, 600}, {1, 3, 600},
                 {0, 7, 600},  {0, -2, 1000}, {2, 0, 900}, {-1, 2, 900}};
    for (const auto& c : cases) {
        EXPECT_EQ(battle::vehicle_supply_level(c.side, c.status), c.level) << c.side << " " << c.status;
    }
}

} // namespace
} // namespace battletest
