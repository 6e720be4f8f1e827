#include "battle/BattleMessages.h"
#include "battle/BattleTables.h"
#include "battle/FullGroup.h"
#include "battle/GroupMorale.h"
#include "battle/Soldier.h"
#include "battle/Team.h"
#include "gamedata/AIOptionsC.h"
#include "util/RandomDraws.h"

#include "tests/battle/support/GroupFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace battletest {
namespace {

namespace message = battle::battle_message;
using Events = std::vector<std::pair<std::int32_t, battle::GroupIndex>>;

class GroupThinkingTest : public GroupFixture {
protected:
    static void SetLevels(const battle::full_group& group, std::int32_t level) {
        for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->morale_level = level;
            member->orders.morale.state = level;
        }
    }
    void InContact(battle::full_group& group) {
        group.in_contact = 1;
        group.last_contact_time = clock_.now;
    }
};

TEST_F(GroupThinkingTest, AGroupFirstJudgedAtItsFirstThinkHoldsWithoutContactAndWaitsFifteenSeconds) {
    battle::full_group& group = Group(50.0f, 50.0f);
    SetLevels(group, 2);
    clock_.now = 1000;
    const std::int32_t draws = QN_Util::CRandDrawCount;
    group.think();
    EXPECT_EQ(group.orders.morale.state, battle::Normal);
    EXPECT_EQ(group.orders.morale.timer.period, 15000U);
    EXPECT_EQ(group.orders.morale.timer.start, 1000);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);
    EXPECT_TRUE(recorded_.events.empty());
}

TEST_F(GroupThinkingTest, AGroupInContactHoldsOrDrawsToBreakByItsMensMorale) {
    struct Case {
        const char* what;
        std::int32_t level;
        int shaken;
        bool vehicleGroup;
        std::int32_t draws;
    };
    const Case cases[] = {
        {"steady men hold without a draw", 3, 0, false, 0},
        {"nobody at level 3 or better: a draw", 4, 0, false, 1},
        {"half of four at level 6: a draw", 2, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::full_group& group = Group(50.0f, 50.0f, 0, 1, 4);
        SetLevels(group, c.level);
        for (int n = 0; n < c.shaken; ++n) {
            Man(group, n).morale_level = 6;
        }
        InContact(group);
        QN_Util::SeedCRand(7);
        group.judge_morale();
        const std::int32_t state = group.orders.morale.state;
        // A break takes one more draw for the berserk test.
        EXPECT_EQ(QN_Util::CRandDrawCount, c.draws + (state != battle::Normal ? 1 : 0));
        if (c.draws == 0) {
            EXPECT_EQ(state, battle::Normal);
        }
    }
}

TEST_F(GroupThinkingTest, BrokenMenAtTheWorstLevelRoutOrSurrenderWhenCornered) {
    struct Case {
        const char* what;
        float enemyX;
        float friendX;
        battle::GroupMorale state;
    };
    const Case cases[] = {
        {"no enemy near", 90.0f, 10.0f, battle::Routed},
        {"an enemy within 20 and no friend", 65.0f, 10.0f, battle::Surrendered},
        {"an enemy and a friend within 20", 65.0f, 40.0f, battle::Routed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::full_group& group = Group(50.0f, 20.0f + static_cast<float>(&c - cases) * 30.0f);
        Group(c.enemyX, group.centre.z, 1);
        Group(c.friendX, group.centre.z, 0);
        group.orders.morale.state = battle::Broken;
        SetLevels(group, 6);
        InContact(group);
        recorded_.events.clear();

        group.judge_morale();
        EXPECT_EQ(group.orders.morale.state, c.state);
        EXPECT_EQ(group.orders.morale.previous_state, battle::Broken);
        EXPECT_EQ(group.orders.replan, 1);
        const bool surrendered = c.state == battle::Surrendered;
        EXPECT_EQ(group.group_state, surrendered ? battle::full_group::kOutOfBattle : battle::full_group::kInAction);
        EXPECT_EQ(recorded_.events,
                  (Events{{surrendered ? message::kGroupSurrendered : message::kGroupRouted, group.group_index}}));
    }
}

TEST_F(GroupThinkingTest, ABrokenGroupRalliesOnlyAfterAMinuteWithoutContact) {
    struct Case {
        std::int32_t quietMs;
        battle::GroupMorale state;
    };
    for (const Case c : {Case{61000, battle::Normal}, Case{60000, battle::Broken}}) {
        SCOPED_TRACE(c.quietMs);
        battle::full_group& group = Group(50.0f, 50.0f);
        group.orders.morale.state = battle::Broken;
        SetLevels(group, 6);
        Man(group, 1).morale_level = 3;
        group.last_contact_time = clock_.now;
        clock_.now += c.quietMs;
        recorded_.events.clear();

        group.judge_morale();
        EXPECT_EQ(group.orders.morale.state, c.state);
        if (c.state == battle::Normal) {
            EXPECT_EQ(Man(group, 0).morale_level, 2);
            EXPECT_EQ(group.orders.morale.cause_group, battle::kNone);
            EXPECT_EQ(recorded_.events, (Events{{message::kGroupRallied, group.group_index}}));
        }
    }
}

TEST_F(GroupThinkingTest, LeavingBerserkGivesLevelOneAndItsOwnMessage) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.orders.morale.state = battle::Berserk;
    SetLevels(group, 0);
    group.last_contact_time = clock_.now;
    clock_.now += 61000;
    group.judge_morale();
    EXPECT_EQ(group.orders.morale.state, battle::Normal);
    EXPECT_EQ(Man(group, 2).morale_level, 1);
    EXPECT_EQ(recorded_.events, (Events{{message::kGroupNoLongerBerserk, group.group_index}}));
}

TEST_F(GroupThinkingTest, ABerserkGroupThatLostItsVehicleStaysBerserkAndSaysSoAgain) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.orders.morale.state = battle::Berserk;
    group.orders.morale.previous_state = battle::Normal;
    group.group_state = battle::full_group::kVehicleDestroyed;
    SetLevels(group, 0);
    for (int judgement = 0; judgement < 2; ++judgement) {
        group.judge_morale();
        clock_.now += 15000;
    }
    EXPECT_EQ(group.orders.morale.state, battle::Berserk);
    EXPECT_EQ(group.group_state, battle::full_group::kVehicleDestroyed);
    EXPECT_EQ(recorded_.events,
              (Events{{message::kGroupBerserk, group.group_index}, {message::kGroupBerserk, group.group_index}}));
}

TEST_F(GroupThinkingTest, ADestroyedGroupIsEliminatedAndJudgedAgainOnlyAfterAnHour) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.group_state = battle::full_group::kDestroyed;
    group.think();
    EXPECT_EQ(group.orders.morale.state, battle::Eliminated);
    EXPECT_EQ(group.orders.morale.timer.period, 3600000U);
    EXPECT_TRUE(recorded_.events.empty());
}

TEST_F(GroupThinkingTest, FixedMoraleOrATrainingBattleKeepTheState) {
    battle::full_group& group = Group(50.0f, 50.0f);
    SetLevels(group, 6);
    InContact(group);
    Battle().training_game = 1;
    const std::int32_t draws = QN_Util::CRandDrawCount;
    group.judge_morale();
    EXPECT_EQ(group.orders.morale.state, battle::Normal);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);
    EXPECT_EQ(group.orders.replan, 0);
}

TEST_F(GroupThinkingTest, ThinkingForgetsAContactThirtySecondsOldAndFacesTheStrongestThreat) {
    battle::full_group& group = Group(50.0f, 50.0f);
    battle::full_group& weak = Group(50.0f, 80.0f, 1);
    battle::full_group& strong = Group(80.0f, 50.0f, 1);
    weak.strength_points = 5;
    strong.strength_points = 9;
    Man(group, 0).threat_source = Man(weak, 0).identity.soldier_index;
    Man(group, 0).chosen_target = Man(strong, 0).identity.soldier_index;
    group.orders.morale.timer.period = 15000;
    group.orders.morale.timer.Reset();
    InContact(group);
    clock_.now += 30000;

    group.think();
    EXPECT_EQ(group.in_contact, 0);
    EXPECT_EQ(group.threat_group, &strong);
    EXPECT_EQ(group.threat_point.x, strong.centre.x);
    // Along +x.
    EXPECT_NEAR(group.threat_heading, 1.5707964f, 1e-5f);
}

TEST_F(GroupThinkingTest, ComingUnderFireStopsMarchingMenButNotAnAssault) {
    struct Case {
        std::int32_t kind;
        std::int32_t action;
    };
    for (const Case c : {Case{battle::Assault, battle::kNone}, Case{battle::March, 12}}) {
        SCOPED_TRACE(c.kind);
        battle::full_group& group = Group(50.0f, 50.0f);
        battle::full_group& enemy = Group(80.0f, 50.0f, 1);
        group.orders.AddPointOrder(false, c.kind, 1, {70.0f, 0.0f, 50.0f});
        group.set_follow_list(true);
        Man(group, 0).threat_source = Man(enemy, 0).identity.soldier_index;
        recorded_.events.clear();

        EXPECT_EQ(group.on_member_event(*group.first_team, Man(group, 0), 1), c.action);
        EXPECT_EQ(group.in_contact, 1);
        EXPECT_EQ(group.attacking_team, enemy.first_team);
        EXPECT_EQ(recorded_.events, (Events{{message::kGroupUnderFire, group.group_index}}));
    }
}

TEST_F(GroupThinkingTest, LossesAreAnnouncedAndTheLastOneCreditsTheEnemyGroup) {
    battle::full_group& group = Group(50.0f, 50.0f, 0, 1, 2);
    battle::full_group& enemy = Group(80.0f, 50.0f, 1);
    battle::soldier& first = Man(group, 0);
    first.life_state = battle::kDead;
    EXPECT_EQ(group.on_member_event(*group.first_team, first, 6), battle::kNone);

    battle::soldier& last = Man(group, 1);
    last.life_state = battle::kDead;
    last.killer = Man(enemy, 1).identity.soldier_index;
    group.on_member_event(*group.first_team, last, 6);
    EXPECT_EQ(recorded_.events, (Events{{message::kGroupUnderFire, group.group_index},
                                        {message::kGroupTakingLosses, group.group_index},
                                        {message::kGroupDestroyed, group.group_index},
                                        {message::kGroupDestroysTarget, enemy.group_index}}));
}

TEST_F(GroupThinkingTest, ReportsOfDoneStepsFinishTheGroupsStepUnlessItsTargetStillFights) {
    battle::full_group& group = Group(50.0f, 50.0f, 0, 1, 2);
    battle::full_group& enemy = Group(80.0f, 50.0f, 1);
    Man(group, 0).orders.done = 1;
    EXPECT_EQ(group.on_member_event(*group.first_team, Man(group, 0), 0), 1);
    EXPECT_EQ(group.orders.done, 0);
    Man(group, 1).orders.done = 1;
    EXPECT_EQ(group.on_member_event(*group.first_team, Man(group, 1), 0), 1);
    EXPECT_EQ(group.orders.done, 1);
    EXPECT_EQ(recorded_.events, (Events{{message::kGroupAtObjective, group.group_index}}));

    group.orders.done = 0;
    group.in_contact = 1;
    group.orders.AddFireAtGroupOrder(false, battle::FireAtGroup, 1, enemy.group_index);
    group.orders.follow_list = 1;
    EXPECT_EQ(group.on_member_event(*group.first_team, Man(group, 1), 9), 2);
    EXPECT_EQ(group.orders.done, 0);
    enemy.group_state = battle::full_group::kDestroyed;
    group.on_member_event(*group.first_team, Man(group, 1), 9);
    EXPECT_EQ(group.orders.done, 1);
}

} // namespace
} // namespace battletest
