#include "battle/BattleSetup.h"
#include "battle/records/Team.h"
#include "util/RandomDraws.h"

#include "tests/battle/support/ThinkingCombat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace battletest {
namespace {

using battle::soldier;

class SoldierReactionsTest : public ThinkingTest {
protected:
    std::vector<std::string> Engagements() {
        std::vector<std::string> found;
        for (const std::string& call : thinking_.calls) {
            if (call.rfind("engage_unit", 0) == 0) {
                found.push_back(call);
            }
        }
        thinking_.calls.clear();
        return found;
    }
    static std::string Engaged(const soldier& member, const soldier& target) {
        return "engage_unit " + std::to_string(member.identity.soldier_index) + " at " +
               std::to_string(target.identity.soldier_index);
    }
};

TEST_F(SoldierReactionsTest, FromAHundredToTwoHundredUnitsHeWithdrawsOneTimeInFour) {
    struct Case {
        float dx;
        bool draws;
    };
    for (const Case c : {Case{99.9f, false}, Case{100.0f, true}, Case{200.9f, true}, Case{201.0f, false}}) {
        SCOPED_TRACE(c.dx);
        soldier& member = NewMember(NewGroup(0), {300.0f, 0.0f, 300.0f});
        soldier& enemy = NewMember(NewGroup(1), {300.0f - c.dx, 0.0f, 300.0f});
        member.threat_source = enemy.identity.soldier_index;
        thinking_.moves.clear();
        Engagements();
        // Seeds whose first draw is and is not a multiple of four.
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            QN_Util::SeedCRand(seed);
            const bool withdraws = QN_Util::CountedCRand() % 4 == 0;
            QN_Util::SeedCRand(seed);
            const std::int32_t before = QN_Util::CRandDrawCount;
            ASSERT_TRUE(member.withdraw_or_engage());
            ASSERT_EQ(QN_Util::CRandDrawCount - before, c.draws ? 1 : 0);
            if (c.draws && withdraws) {
                ASSERT_EQ(thinking_.moves.size(), 1u);
                EXPECT_FLOAT_EQ(thinking_.moves[0].target.x, 350.0f) << "50 units straight away";
                EXPECT_FLOAT_EQ(thinking_.moves[0].target.z, 300.0f);
                EXPECT_EQ(thinking_.moves[0].mode, 0);
                EXPECT_TRUE(Engagements().empty());
            } else {
                EXPECT_TRUE(thinking_.moves.empty());
                EXPECT_EQ(Engagements(), std::vector<std::string>{Engaged(member, enemy)});
            }
            thinking_.moves.clear();
        }
    }
    soldier& alone = NewMember(NewGroup(0), {10.0f, 0.0f, 10.0f});
    EXPECT_FALSE(alone.withdraw_or_engage()) << "nobody engaged him";
}

TEST_F(SoldierReactionsTest, TheNearestVisibleEnemyIsEngagedWithinHisDefendRange) {
    soldier& member = NewMember(NewGroup(0), {100.0f, 0.0f, 100.0f});
    battle::full_group& enemies = NewGroup(1);
    // Further off, first in the list.
    NewMember(enemies, {100.0f, 0.0f, 140.0f});
    soldier& near = NewMember(enemies, {130.0f, 0.0f, 100.0f});
    soldier& fallen = NewMember(enemies, {105.0f, 0.0f, 100.0f});
    fallen.life_state = battle::kDead;
    struct Case {
        std::int32_t range;
        const soldier* target;
    };
    for (const Case c : {Case{29, nullptr}, Case{30, &near}, Case{100, &near}}) {
        SCOPED_TRACE(c.range);
        member.defend_range = c.range;
        EXPECT_EQ(member.engage_nearest_in_range(), c.target != nullptr);
        const std::vector<std::string> expected =
            c.target != nullptr ? std::vector<std::string>{Engaged(member, *c.target)} : std::vector<std::string>{};
        EXPECT_EQ(Engagements(), expected);
    }
    // In a training game nobody sees anyone.
    Battle().training_game = 1;
    EXPECT_FALSE(member.engage_nearest_in_range()) << "he sees nobody";
    Battle().training_game = 0;
}

TEST_F(SoldierReactionsTest, UnderFireHeAnswersTheNearestEnemyElseTheEngagersTeam) {
    soldier& member = NewMember(NewGroup(0), {100.0f, 0.0f, 100.0f});
    battle::full_group& enemies = NewGroup(1);
    battle::team& engagers = NewTeam(enemies, 2, kRifleman);
    soldier& engager = *engagers.first_soldier;
    soldier& mate = *engager.next_in_team;
    member.threat_source = engager.identity.soldier_index;
    soldier& nearest = NewMember(enemies, {120.0f, 0.0f, 100.0f});

    EXPECT_TRUE(member.react_to_engagement());
    EXPECT_EQ(Engagements(), std::vector<std::string>{Engaged(member, nearest)});

    // The engagers stand outside the side list, as men of a team the list does not reach; the first that can be
    // engaged is.
    nearest.life_state = battle::kDead;
    engager.out_of_action = 1;
    EXPECT_TRUE(member.react_to_engagement());
    EXPECT_EQ(Engagements(), std::vector<std::string>{Engaged(member, mate)});

    mate.life_state = battle::kDead;
    EXPECT_FALSE(member.react_to_engagement());
}

TEST_F(SoldierReactionsTest, HeIsReadyToThrowWithItemsInHandAndThrowsLeftToHisTeam) {
    struct Case {
        const char* what;
        std::int32_t items;
        std::int32_t budget;
        std::int32_t action;
        std::uint8_t riding;
        std::int32_t lifeState;
        bool ready;
    };
    const Case cases[] = {
        {"grenades and throws left", 2, 1, 0, 0, battle::kFit, true},
        {"wounded still throws", 1, 1, 0, 0, battle::kWounded, true},
        {"no grenades", 0, 1, 0, 0, battle::kFit, false},
        {"the team's throws spent", 2, 0, 0, 0, battle::kFit, false},
        {"throwing already", 2, 1, 12, 0, battle::kFit, false},
        {"riding", 2, 1, 0, 1, battle::kFit, false},
        {"incapacitated", 2, 1, 0, 0, battle::kIncapacitated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soldier& member = NewMember(NewGroup(0), {10.0f, 0.0f, 10.0f});
        member.ammunition[battle::kThrownSlot] = {0, 0, c.items, 0, 0};
        battle::team_at(member.identity.team_index)->throw_budget = c.budget;
        member.action = c.action;
        member.riding = c.riding;
        member.life_state = c.lifeState;
        EXPECT_EQ(member.ready_to_throw(), c.ready);
    }
    soldier& member = NewMember(NewGroup(0), {10.0f, 0.0f, 10.0f});
    member.ammunition[battle::kThrownSlot] = {1, 0, 0, 0, 0};
    battle::team_at(member.identity.team_index)->throw_budget = 1;
    member.pending_actions[0].type = 12;
    EXPECT_FALSE(member.ready_to_throw()) << "a throw already waits";
}

TEST_F(SoldierReactionsTest, FatigueFollowsTheActionsFactorDoubledWhenTired) {
    battle::reset_battle_factors();
    battle::battle_factors[5] = 700.0f;
    struct Case {
        std::int32_t action;
        std::int32_t status;
        float rate;
    };
    const Case cases[] = {
        {0, 0, 0.0f},   {3, 0, 1.0f},    {23, 0, 24.0f}, {23, 2, 48.0f},
        {22, 1, 16.0f}, {5, 2, 1000.0f}, {31, 0, 0.0f},  {-1, 2, 0.0f},
    };
    soldier& member = NewMember(NewGroup(0), {10.0f, 0.0f, 10.0f});
    for (const Case c : cases) {
        SCOPED_TRACE(c.action);
        member.action = c.action;
        member.status = c.status;
        EXPECT_FLOAT_EQ(member.fatigue_rate(), c.rate);
    }
    battle::battle_factors[5] = -3.0f;
    member.action = 5;
    EXPECT_FLOAT_EQ(member.fatigue_rate(), 0.0f);
    battle::reset_battle_factors();
}

} // namespace
} // namespace battletest
