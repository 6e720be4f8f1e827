/*
 * Checks what a team does with its members and orders, and how it shares out targets when told to
 * engage. The first tests add soldiers or orders to a team and read the values passed down to
 * them. The engagement tests stand armed groups on open ground, call one combat function and look
 * for firing actions queued on the shooters, so no shot has to land. The last test needs no battle
 * and calls the supply function directly.
 */
#include "battle/records/Team.h"

#include "battle/SoldierPreparation.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "combat/TeamEngagement.h"
#include "gamedata/DatabaseLookups.h"
#include "util/VectorAngles.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/support/GroupFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace battletest {
namespace {

using battle::team;

class TeamTest : public BattleTest {};

// Seven men give 2 and nine give 3, while a team of two still gets 1 and not none. A vehicle team
// of three gets 0 where the same number on foot would have one.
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
        // Thinking is what fills the budget, so it has to follow the change of vehicle kind.
        made.think();
        EXPECT_EQ(made.throw_budget, c.budget) << c.members;
        // Four uses are more than the largest budget here, 3, so the count must stop at zero and
        // not go negative.
        made.use_throw_budget();
        made.use_throw_budget();
        made.use_throw_budget();
        made.use_throw_budget();
        EXPECT_EQ(made.throw_budget, 0);
    }
}

TEST_F(TeamTest, JoiningSoldiersTakeTheTeamsValuesAndANewOneANameFromHisNationsList) {
    battle::full_group& group = NewGroup(1);
    // Set before anyone joins, because a soldier takes over the group's values at the moment he is
    // added. The first entry, 4, is the nationality expected of him below.
    group.type_values = {4, 6, -1};
    group.player_slot = 1;
    team& made = NewTeam(group, 0);
    const battle::SoldierIndex index = Battle().new_soldier(12002, false);
    battle::soldier& member = Soldier(index);

    // The null template means that there is no earlier record to take over, so a name has to be
    // found for him.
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
    // The name is held both in the soldier and in his unit row, and the two must stay the same.
    EXPECT_EQ(member.unit_row.GetText(0, 25), member.name());
    // Joining the team also updates the group above it: its head count and the start of its
    // soldier chain.
    EXPECT_EQ(group.soldier_count, 1);
    EXPECT_EQ(group.first_soldier, &member);
}

TEST_F(TeamTest, ANewSoldierOfTheSameUnitTakesHisTemplatesRecord) {
    battle::full_group& group = NewGroup();
    team& made = NewTeam(group, 0);
    // A free-standing record, not a member of the battle; it only serves as the source to copy
    // from.
    battle::soldier veteran;
    veteran.facts.unit_id = 1002;
    veteran.set_name("Dawes");
    veteran.facts.ratings = {4, 1, 2, 3, 4, 5, 6, 7};
    veteran.facts.medals[1] = 2;
    const battle::SoldierIndex index = Battle().new_soldier(1002, false);
    battle::add_new_soldier(made, index, &veteran);
    EXPECT_EQ(Soldier(index).name(), "Dawes");
    // The template's 4 must survive the preparation, which would otherwise set the ratings from
    // the unit's profile.
    EXPECT_EQ(Soldier(index).facts.ratings[0], 4);
    EXPECT_EQ(Soldier(index).facts.medals[1], 2);

    // Unit 1003 differs from the template's 1002, so the record is passed over even though it was
    // supplied.
    const battle::SoldierIndex other = Battle().new_soldier(1003, false);
    battle::add_new_soldier(made, other, &veteran);
    EXPECT_NE(Soldier(other).name(), "Dawes");
}

// Both calls ask to append, but the first finds an around-target order and takes its place,
// leaving a count of 1. The second finds the team's own move and goes behind it. Points are
// relative: the first is 50 + 10 = 60 from the team's position, the second 60 + 10 = 70 from the
// end of the first move.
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

// Teams on the open ground of GroupsOnGrid armed with the data set's mortar: it fires without sight of its target,
// from 50 units out, high explosive (kind 0) and smoke.
class TeamEngagementTest : public GroupsOnGrid {
protected:
    static constexpr std::int32_t kMortarId = 3;
    static constexpr std::int32_t kHighExplosive = 0;

    // A mortar with rounds of the kind, ready to fire.
    static void Arm(battle::team& shooters, std::int32_t kind) {
        // Each member gets his own weapon instance in slot 0 and five rounds of one kind. The
        // weapon is looked up by its id because the instance stores a row index.
        for (battle::soldier* member = shooters.first_soldier; member != nullptr; member = member->next_in_team) {
            const battle::WeaponInstanceIndex index = Battle().new_weapon_instance();
            battle::weapon_instance_at(index)->weapon_row = RV_GameSystem::FindWeaponIndex(kMortarId);
            member->weapons[0] = index;
            member->ammunition[0][static_cast<std::size_t>(kind)] = 5;
            member->fire_timer = -1;
        }
    }
    static std::vector<battle::soldier*> Members(const battle::team& squad) {
        std::vector<battle::soldier*> chain;
        for (battle::soldier* member = squad.first_soldier; member != nullptr; member = member->next_in_team) {
            chain.push_back(member);
        }
        return chain;
    }
    // True once a firing action is queued, which is as far as these tests follow a shot.
    static bool Fires(const battle::soldier& member) {
        return member.find_queued_action(battle::unit_action::kFiring) != battle::kNone;
    }
    // The height is left out, so the heading is taken flat in the x-z plane from where this man
    // stands.
    static float HeadingTo(const battle::soldier& member, const engine::Vector3& point) {
        return QN_Util::VectorYaw({point.x - member.position.x, 0.0f, point.z - member.position.z});
    }
};

TEST_F(TeamEngagementTest, SmokeFromAnInfantryTeamOfEightTakesAtMostTwoMembers) {
    struct Case {
        float distance;
        int smoking;
    };
    // Within the mortar's reach two of the eight lay smoke; short of its least range nobody does. Either way the
    // team faces the point, watching twice its distance.
    for (const Case c : {Case{60.0f, 2}, Case{40.0f, 0}}) {
        SCOPED_TRACE(c.distance);
        battle::team& squad = *Group(10.0f, 50.0f, 0, 1, 8).first_team;
        Arm(squad, battle::kSmokeKind);
        const engine::Vector3 point{squad.position.x + c.distance, 0.0f, squad.position.z};
        // Although it reads like a question, this call also gives the orders: the firing actions,
        // headings and ranges checked below are all its work.
        EXPECT_EQ(combat::can_engage_point(squad, point), c.smoking > 0);
        int smoking = 0;
        for (const battle::soldier* member : Members(squad)) {
            smoking += Fires(*member) && member->target.kind == battle::kSmokeKind ? 1 : 0;
            // Measured from each man's own place, since the members do not stand on one spot. The
            // range is 120 for a point at 60 and 80 for one at 40, whether or not anybody fires.
            EXPECT_FLOAT_EQ(member->target_heading, HeadingTo(*member, point));
            EXPECT_EQ(member->defend_range, 2 * static_cast<std::int32_t>(c.distance));
        }
        EXPECT_EQ(smoking, c.smoking);
    }
}

TEST_F(TeamEngagementTest, EngagingACrewMemberRedirectsEveryShooterToHisVehicle) {
    battle::team& shooters = *Group(10.0f, 50.0f, 0, 1, 3).first_team;
    Arm(shooters, kHighExplosive);
    battle::full_group& enemy = *battle::group_at(Battle().new_group());
    enemy.side = 1;
    battle::team& tankTeam = *battle::team_at(Battle().new_team());
    enemy.add_team(tankTeam.team_index);
    const battle::SoldierIndex tank = Battle().new_soldier(kPanzer, true);
    tankTeam.add_soldier(tank);
    const battle::SoldierIndex crew = Battle().new_soldier(12006, false);
    tankTeam.add_soldier(crew);
    // Tank and crewman share x and differ in z, 20 against 80, so the target's z tells which of
    // them is being fired at.
    battle::soldier_at(tank)->position = {80.0f, 0.0f, 20.0f};
    battle::soldier_at(crew)->position = {80.0f, 0.0f, 80.0f};
    tankTeam.vehicle_kind = battle::soldier_at(tank)->kind;
    // The team record is the link from the crewman's team to its vehicle, and the redirection
    // needs it filled in.
    tankTeam.vehicle_team_record = battle::team_record_table[static_cast<std::size_t>(Battle().new_team_record())];
    tankTeam.vehicle_team_record->vehicle_object = battle::soldier_at(tank);

    shooters.think();
    combat::engage_target(shooters, *battle::soldier_at(crew));
    // The vehicle is not spotted: every shooter fires at its place.
    for (const battle::soldier* member : Members(shooters)) {
        EXPECT_TRUE(Fires(*member)) << member->identity.soldier_index;
        EXPECT_EQ(member->target_point.x, 80.0f);
        EXPECT_EQ(member->target_point.z, 20.0f);
    }
    EXPECT_EQ(shooters.current_task.kind, battle::TeamTask::kEngaging);
    // The task names the target's team and not the single man who was passed in.
    EXPECT_EQ(shooters.current_task.team, tankTeam.team_index);
}

TEST_F(TeamEngagementTest, ShootersWithoutAVisibleTargetTakeTheEnemyTeamInTurn) {
    battle::team& shooters = *Group(10.0f, 50.0f, 0, 1, 3).first_team;
    Arm(shooters, kHighExplosive);
    // Two men unspotted, at x 80 and 81.
    const battle::team& enemies = *Group(80.0f, 20.0f, 1, 1, 2).first_team;
    combat::engage_target(shooters, *enemies.first_soldier);
    // Three shooters share two enemies in turn: first, second, then the first again, giving target
    // x values of 80, 81 and 80.
    const std::vector<battle::SoldierIndex> expected = {enemies.members[0], enemies.members[1], enemies.members[0]};
    const std::vector<battle::soldier*> chain = Members(shooters);
    // Asserted, not just expected, because the loop below indexes the chain by the length of this
    // list.
    ASSERT_EQ(chain.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_TRUE(Fires(*chain[k])) << k;
        EXPECT_EQ(chain[k]->target_point.x, battle::soldier_at(expected[k])->position.x) << k;
    }
}

// Status 0 gives 1000, 1 gives 900, and 2 or more gives 600. Values beyond the ends count as the
// nearest end, so -2 acts as 0 and 7 as 3. A side other than 0 or 1 has no status to follow and
// gets 900 whatever is passed.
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
