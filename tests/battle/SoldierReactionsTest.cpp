/*
 * Checks what a soldier does on the spot when an enemy threatens him: withdraw or shoot back,
 * engage the nearest man in range, answer whoever fired, judge whether he can throw, and tire from
 * what he is doing. Each test places armed men through the thinking fixture, makes one decision
 * call, then reads the target he took and the actions he queued. The reading also clears both, so
 * one soldier can serve many cases in a row.
 */
#include "battle/BattleSetup.h"
#include "battle/SoldierActivity.h"
#include "battle/records/Team.h"
#include "battle/records/UnitActions.h"
#include "combat/LineOfSight.h"
#include "gamedata/DatabaseLookups.h"
#include "util/RandomDraws.h"

#include "tests/battle/support/ThinkingFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace battletest {
namespace {

using battle::soldier;

class SoldierReactionsTest : public ThinkingTest {
protected:
    // A rifleman at the point, ready to fire and spotted by the other side.
    soldier& Rifleman(battle::full_group& group, const engine::Vector3& at) {
        soldier& member = NewMember(group, at);
        ReadyToFire(member, RV_GameSystem::FindWeaponIndex(kRifleId), kRounds);
        member.spotted = 1;
        return member;
    }
    // The soldier he engaged since the last call, -1 for none; he is left ready to fire again.
    static battle::SoldierIndex TakeEngaged(soldier& member) {
        // The soldier is read only when the engaged flag is set, and before Clear wipes the
        // target.
        const battle::SoldierIndex engaged = member.target.engaged != 0 ? member.target.target_soldier : battle::kNone;
        member.target.Clear();
        member.clear_actions();
        member.fire_timer = -1;
        return engaged;
    }

    // The data set's rifle reaches 450 units.
    static constexpr std::int32_t kRifleId = 1;
    static constexpr std::int32_t kRounds = 50;
};

TEST_F(SoldierReactionsTest, FromAHundredToTwoHundredUnitsHeWithdrawsOneTimeInFour) {
    struct Case {
        float dx;
        bool draws;
    };
    // He withdraws over the ground, and sees his engager across it.
    LayOpenGround();
    // The distance counts in whole units and both ends are included: 99.9 becomes 99 and is too
    // near, 200.9 becomes 200 and still allows a withdrawal, 201 is too far. Outside the band he
    // fires back without a draw.
    for (const Case c : {Case{99.9f, false}, Case{100.0f, true}, Case{200.9f, true}, Case{201.0f, false}}) {
        SCOPED_TRACE(c.dx);
        soldier& member = Rifleman(NewGroup(0), {300.0f, kGround, 300.0f});
        // The enemy stands on the -x side, so straight away from him is +x.
        soldier& enemy = Rifleman(NewGroup(1), {300.0f - c.dx, kGround, 300.0f});
        member.threat_source = enemy.identity.soldier_index;
        // No land lies under the ground's cells, so every point's ground falls below them and no look at a point
        // is clear: a last look left opaque is what lets him fire at what he cannot see.
        member.line_obscuration = combat::SightWalk::kOpaque;
        // Seeds whose first draw is and is not a multiple of four.
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            // The first draw is looked at and then rewound, so the test knows which way this seed
            // must go.
            QN_Util::SeedCRand(seed);
            const bool withdraws = QN_Util::CountedCRand() % 4 == 0;
            QN_Util::SeedCRand(seed);
            const std::int32_t before = QN_Util::CRandDrawCount;
            // Cleared for each seed, so a target left by an earlier withdrawal cannot pass for a
            // new one.
            member.move_target = {};
            ASSERT_TRUE(member.withdraw_or_engage());
            if (c.draws && withdraws) {
                EXPECT_EQ(QN_Util::CRandDrawCount - before, 3)
                    << "the withdrawal's draw, then the move's: its cover search's start and its delay";
                EXPECT_NE(member.find_queued_action(battle::unit_action::kMove), battle::kNone);
                // He starts at x = 300 and gives 50 units of ground, which makes 350. The
                // tolerance allows for the cover he may pick nearby.
                EXPECT_NEAR(member.move_target.x, 350.0f, CoverReach(member)) << "50 units straight away";
                EXPECT_NEAR(member.move_target.z, 300.0f, CoverReach(member));
                EXPECT_EQ(member.move_mode, 0);
                // This also empties his queue, so it has to come after the move has been checked,
                // and it readies him for the next seed.
                EXPECT_EQ(TakeEngaged(member), battle::kNone);
            } else {
                // In the band the one draw that said no is still spent; outside it none is made.
                EXPECT_EQ(QN_Util::CRandDrawCount - before, c.draws ? 1 : 0);
                EXPECT_EQ(member.find_queued_action(battle::unit_action::kMove), battle::kNone);
                EXPECT_EQ(TakeEngaged(member), enemy.identity.soldier_index);
            }
        }
    }
    // His threat source was never set, so there is nobody to flee from or shoot at.
    soldier& alone = Rifleman(NewGroup(0), {10.0f, kGround, 10.0f});
    EXPECT_FALSE(alone.withdraw_or_engage()) << "nobody engaged him";
    EXPECT_EQ(TakeEngaged(alone), battle::kNone);
}

TEST_F(SoldierReactionsTest, TheNearestVisibleEnemyIsEngagedWithinHisDefendRange) {
    soldier& member = Rifleman(NewGroup(0), {100.0f, 0.0f, 100.0f});
    battle::full_group& enemies = NewGroup(1);
    // Further off, first in the list.
    Rifleman(enemies, {100.0f, 0.0f, 140.0f});
    soldier& near = Rifleman(enemies, {130.0f, 0.0f, 100.0f});
    // Only 5 units away, he would be the nearest by far, but the dead are passed over.
    soldier& fallen = Rifleman(enemies, {105.0f, 0.0f, 100.0f});
    fallen.life_state = battle::kDead;
    struct Case {
        std::int32_t range;
        const soldier* target;
    };
    // The living men stand 30 and 40 units off. A range of 29 reaches neither, while 30 just takes
    // in the nearer, so the limit is inclusive. At 100 both are in reach, and distance wins over
    // the order of the list.
    for (const Case c : {Case{29, nullptr}, Case{30, &near}, Case{100, &near}}) {
        SCOPED_TRACE(c.range);
        member.defend_range = c.range;
        EXPECT_EQ(member.engage_nearest_in_range(), c.target != nullptr);
        EXPECT_EQ(TakeEngaged(member), c.target != nullptr ? c.target->identity.soldier_index : battle::kNone);
    }
    // In a training game nobody sees anyone.
    Battle().training_game = 1;
    EXPECT_FALSE(member.engage_nearest_in_range()) << "he sees nobody";
    EXPECT_EQ(TakeEngaged(member), battle::kNone);
    // The flag belongs to the battle and not to this soldier, so it is put back. The checks before
    // it do not stop the test, so this line is reached even when one fails.
    Battle().training_game = 0;
}

TEST_F(SoldierReactionsTest, UnderFireHeAnswersTheNearestEnemyElseTheEngagersTeam) {
    soldier& member = Rifleman(NewGroup(0), {100.0f, 0.0f, 100.0f});
    battle::full_group& enemies = NewGroup(1);
    battle::team& engagers = NewTeam(enemies, 2, kRifleman);
    soldier& engager = *engagers.first_soldier;
    soldier& mate = *engager.next_in_team;
    // These two do not come from Rifleman, which would have marked them as spotted.
    engager.spotted = mate.spotted = 1;
    member.threat_source = engager.identity.soldier_index;
    soldier& nearest = Rifleman(enemies, {120.0f, 0.0f, 100.0f});

    EXPECT_TRUE(member.react_to_engagement());
    // The man 20 units off is chosen although the threat source names somebody else.
    EXPECT_EQ(TakeEngaged(member), nearest.identity.soldier_index);

    // The engagers stand outside the side list, as men of a team the list does not reach; the first that can be
    // engaged is.
    nearest.life_state = battle::kDead;
    // Being out of action rules the engager himself out, so the answer passes to the next man of
    // his team.
    engager.out_of_action = 1;
    EXPECT_TRUE(member.react_to_engagement());
    EXPECT_EQ(TakeEngaged(member), mate.identity.soldier_index);

    // With the nearest enemy dead, the engager out of action and now his mate dead, nobody is left
    // to answer.
    mate.life_state = battle::kDead;
    EXPECT_FALSE(member.react_to_engagement());
    EXPECT_EQ(TakeEngaged(member), battle::kNone);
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
    // The first two rows pass, and each later row breaks one condition of the first, so a failure
    // points at the rule concerned.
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
        // The items go in the third kind here, while the soldier after the loop has his in the
        // first: either kind makes him ready.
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
    // Written straight into the entry, because queue_action would store a 12 as an idle.
    member.pending_actions[0].type = 12;
    EXPECT_FALSE(member.ready_to_throw()) << "a throw already waits";
}

TEST_F(SoldierReactionsTest, FatigueFollowsTheActionsFactorDoubledWhenTired) {
    // The factors are shared by the whole program, so the test starts from the defaults and
    // restores them at the end.
    battle::reset_battle_factors();
    battle::battle_factors[5] = 700.0f;
    struct Case {
        std::int32_t action;
        std::int32_t status;
        float rate;
    };
    // Action 23 has a rate of 24, and status 2 doubles it to 48. Action 5 uses the factor set
    // above: 700 doubled is 1400, which is held to 1000. Actions 31 and -1 cost nothing.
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
    // The status is still 2 from the last row, so the product would be -6. The rate stops at 0, so
    // a negative factor cannot make him recover.
    battle::battle_factors[5] = -3.0f;
    member.action = 5;
    EXPECT_FLOAT_EQ(member.fatigue_rate(), 0.0f);
    battle::reset_battle_factors();
}

} // namespace
} // namespace battletest
