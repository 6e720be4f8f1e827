/*
 * Checks how a group reacts to its fortunes: judge_morale moves it between morale states, think
 * ages its contact and picks a threat, answer_member_event turns one man's report into group
 * orders and shown messages, and hand_over_weapon passes on a fallen man's weapon. The tests write
 * the records directly and move clock_ by hand, so time limits can be hit exactly. Shown lines
 * pile up until TakeShown collects them, which is why several tests call it once and drop the
 * result before the step they check. Random draws are counted, because a draw too many would shift
 * the sequence for whatever draws next.
 */
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/WeaponInstance.h"
#include "combat/GroupOrders.h"
#include "combat/GroupReactions.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "util/RandomDraws.h"

#include "tests/battle/support/GroupFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace battletest {
namespace {

namespace message = battle::battle_message;
namespace event = battle::member_event;

class GroupThinkingTest : public GroupFixture {
protected:
    // Gives each man the same number as his level and as his own morale state. Tests that need a
    // mixed group change morale_level of single men afterwards.
    static void SetLevels(const battle::full_group& group, std::int32_t level) {
        for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->morale_level = level;
            member->orders.morale.state = level;
        }
    }
    // Contact is a flag with a time beside it. Setting the flag alone would leave an old time, and
    // the limits of half a minute and a minute are measured from that time.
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
    // The timer starts at the clock's present 1000, so with a period of 15000 it runs until 16000.
    EXPECT_EQ(group.orders.morale.timer.start, 1000);
    // Without contact the state is settled without touching the random sequence.
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(GroupThinkingTest, AGroupInContactHoldsOrDrawsToBreakByItsMensMorale) {
    struct Case {
        const char* what;
        // A higher level is worse: 3 still counts as steady, and 6 is the worst used here.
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
        // Seeding also has to set the draw count back to zero, since the check below compares the
        // count itself and not a difference.
        QN_Util::SeedCRand(7);
        group.judge_morale();
        const std::int32_t state = group.orders.morale.state;
        // A break takes one more draw for the berserk test.
        EXPECT_EQ(QN_Util::CRandDrawCount, c.draws + (state != battle::Normal ? 1 : 0));
        // Only the rows without a draw have a fixed outcome. Where a draw is made, holding and
        // breaking are both accepted, as long as the count fits: one draw for holding, two for
        // breaking.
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
    // The group stands at x 50. An enemy at 90 is 40 away and does not count, one at 65 is 15 away
    // and does; a friend at 10 is too far off, one at 40 is 10 away and near enough to prevent the
    // surrender.
    const Case cases[] = {
        {"no enemy near", 90.0f, 10.0f, battle::Routed},
        {"an enemy within 20 and no friend", 65.0f, 10.0f, battle::Surrendered},
        {"an enemy and a friend within 20", 65.0f, 40.0f, battle::Routed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance between the element's address and the array's start is the row number, so
        // the rows stand at z 20, 50 and 80. That keeps each row's groups more than 20 units from
        // the others, outside the range that decides between rout and surrender.
        battle::full_group& group = Group(50.0f, 20.0f + static_cast<float>(&c - cases) * 30.0f);
        Group(c.enemyX, group.centre.z, 1);
        Group(c.friendX, group.centre.z, 0);
        group.orders.morale.state = battle::Broken;
        SetLevels(group, 6);
        InContact(group);
        TakeShown();

        group.judge_morale();
        EXPECT_EQ(group.orders.morale.state, c.state);
        EXPECT_EQ(group.orders.morale.previous_state, battle::Broken);
        // The judgement only asks for a new plan; order_step is what carries it out and clears the
        // flag.
        EXPECT_EQ(group.orders.replan, 1);
        const bool surrendered = c.state == battle::Surrendered;
        // Surrender also takes the group out of the battle, whereas a routed group stays in
        // action.
        EXPECT_EQ(group.group_state, surrendered ? battle::full_group::kOutOfBattle : battle::full_group::kInAction);
        EXPECT_EQ(TakeShown(),
                  ShownOf({{surrendered ? message::kGroupSurrendered : message::kGroupRouted, group.group_index}}));
    }
}

TEST_F(GroupThinkingTest, ABrokenGroupRalliesOnlyAfterAMinuteWithoutContact) {
    struct Case {
        std::int32_t quietMs;
        battle::GroupMorale state;
    };
    // Exactly a minute is not enough: the quiet time has to be longer than 60000 milliseconds.
    for (const Case c : {Case{61000, battle::Normal}, Case{60000, battle::Broken}}) {
        SCOPED_TRACE(c.quietMs);
        battle::full_group& group = Group(50.0f, 50.0f);
        group.orders.morale.state = battle::Broken;
        SetLevels(group, 6);
        Man(group, 1).morale_level = 3;
        // The clock runs on from one case to the next, so the quiet time is measured from its
        // present value and not from zero.
        group.last_contact_time = clock_.now;
        clock_.now += c.quietMs;
        TakeShown();

        group.judge_morale();
        EXPECT_EQ(group.orders.morale.state, c.state);
        if (c.state == battle::Normal) {
            // The rally lifts the man from level 6 to 2, so the group is not judged by its old
            // levels next time.
            EXPECT_EQ(Man(group, 0).morale_level, 2);
            EXPECT_EQ(group.orders.morale.cause_group, battle::kNone);
            EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupRallied, group.group_index}}));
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
    // Men who leave berserk end at level 1, not at the 2 that men of a rallied broken group get.
    EXPECT_EQ(Man(group, 2).morale_level, 1);
    EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupNoLongerBerserk, group.group_index}}));
}

TEST_F(GroupThinkingTest, ABerserkGroupThatLostItsVehicleStaysBerserkAndSaysSoAgain) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.orders.morale.state = battle::Berserk;
    group.orders.morale.previous_state = battle::Normal;
    group.group_state = battle::full_group::kVehicleDestroyed;
    SetLevels(group, 0);
    // Nothing but the clock changes between the two judgements, so the second line shows that the
    // message comes with each judgement and not only on entering the state.
    for (int judgement = 0; judgement < 2; ++judgement) {
        group.judge_morale();
        clock_.now += 15000;
    }
    EXPECT_EQ(group.orders.morale.state, battle::Berserk);
    EXPECT_EQ(group.group_state, battle::full_group::kVehicleDestroyed);
    EXPECT_EQ(TakeShown(),
              ShownOf({{message::kGroupBerserk, group.group_index}, {message::kGroupBerserk, group.group_index}}));
}

TEST_F(GroupThinkingTest, ADestroyedGroupIsEliminatedAndJudgedAgainOnlyAfterAnHour) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.group_state = battle::full_group::kDestroyed;
    group.think();
    EXPECT_EQ(group.orders.morale.state, battle::Eliminated);
    // An hour in milliseconds, in place of the usual 15000, as there is little left to judge.
    EXPECT_EQ(group.orders.morale.timer.period, 3600000U);
    // The judgement itself stays silent; the line about a destroyed group comes from the event of
    // its last man's fall.
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(GroupThinkingTest, FixedMoraleOrATrainingBattleKeepTheState) {
    battle::full_group& group = Group(50.0f, 50.0f);
    SetLevels(group, 6);
    InContact(group);
    // Men at level 6 in contact would otherwise lead to a draw, so the unchanged draw count shows
    // that the training flag stops the judgement before it.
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
    // The two enemies are known in different ways, one as a man's threat source and one as his
    // chosen target. Both are considered, and strength 9 wins over 5.
    Man(group, 0).threat_source = Man(weak, 0).identity.soldier_index;
    Man(group, 0).chosen_target = Man(strong, 0).identity.soldier_index;
    group.orders.morale.timer.period = 15000;
    group.orders.morale.timer.Reset();
    InContact(group);
    // Exactly 30 seconds is already enough to end the contact, unlike the rally's minute, which
    // has to be exceeded.
    clock_.now += 30000;

    group.think();
    EXPECT_EQ(group.in_contact, 0);
    // The weaker group lies along z and the stronger along x, so the heading below also shows
    // which of them was chosen.
    EXPECT_EQ(group.threat_group, &strong);
    EXPECT_EQ(group.threat_point.x, strong.centre.x);
    // Along +x.
    EXPECT_NEAR(group.threat_heading, 1.5707964f, 1e-5f);
}

TEST_F(GroupThinkingTest, ComingUnderFireStopsMarchingMenButNotAnAssaultOrAWound) {
    struct Case {
        const char* what;
        std::int32_t event;
        std::int32_t kind;
        // The value answer_member_event is expected to return, kNone when the event calls for no
        // action.
        std::int32_t action;
        bool stopped;
    };
    const Case cases[] = {
        {"under fire while marching", event::kUnderFire, battle::March, 12, true},
        {"under fire while assaulting", event::kUnderFire, battle::Assault, battle::kNone, false},
        {"wounded while marching", event::kWounded, battle::March, battle::kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::full_group& group = Group(50.0f, 50.0f);
        battle::full_group& enemy = Group(80.0f, 50.0f, 1);
        group.orders.AddPointOrder(false, c.kind, 1, {70.0f, 0.0f, 50.0f});
        group.set_follow_list(true);
        Man(group, 0).threat_source = Man(enemy, 0).identity.soldier_index;
        // Waypoints stand for a man on the march. Man 2 carries them while man 0 reports the
        // event, so losing them shows that the halt reaches the rest of the group.
        Man(group, 2).waypoint_count = 3;
        TakeShown();

        EXPECT_EQ(combat::answer_member_event(group, Man(group, 0), c.event), c.action);
        EXPECT_EQ(group.in_contact, 1);
        // The attacker is found through the reporting man's threat_source, which names an enemy
        // soldier and so leads to that soldier's team.
        EXPECT_EQ(group.attacking_team, enemy.first_team);
        EXPECT_EQ(Man(group, 2).waypoint_count, c.stopped ? 0 : 3);
        EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupUnderFire, group.group_index}}));
        EXPECT_EQ(combat::answer_member_event(group, Man(group, 0), 5), battle::kNone) << "an unknown event";
    }
}

TEST_F(GroupThinkingTest, LossesAreAnnouncedAndTheLastOneCreditsTheEnemyGroup) {
    // Each side's machine shows the lines about its own groups.
    for (const battle::Side localSide : {0, 1}) {
        SCOPED_TRACE(localSide);
        // Declared before useOptions and therefore destroyed after it, so the options object is
        // still held when the installation ends.
        QN_Util::RefPtr<QN_AI::AIOptionsC> options{new QN_AI::AIOptionsC()};
        options->localSide = localSide;
        const QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions{QN_AI::TheOptions, *options};
        battle::full_group& group = Group(50.0f, 50.0f + static_cast<float>(localSide) * 20.0f, 0, 1, 2);
        battle::full_group& enemy = Group(80.0f, 50.0f + static_cast<float>(localSide) * 20.0f, 1);
        battle::soldier& first = Man(group, 0);
        first.life_state = battle::kDead;
        // One man of two is still fighting, so this loss brings messages but does not destroy the
        // group.
        EXPECT_EQ(combat::answer_member_event(group, first, event::kOutOfAction), battle::kNone);

        battle::soldier& last = Man(group, 1);
        last.life_state = battle::kDead;
        // The credit follows the killer: his soldier index leads to the enemy group named in the
        // last line.
        last.killer = Man(enemy, 1).identity.soldier_index;
        combat::answer_member_event(group, last, event::kOutOfAction);
        const ShownLines shown = ShownOf({{message::kGroupUnderFire, group.group_index},
                                          {message::kGroupTakingLosses, group.group_index},
                                          {message::kGroupDestroyed, group.group_index},
                                          {message::kGroupDestroysTarget, enemy.group_index}});
        // ShownOf leaves out lines of the other side, so the size is checked as well. Side 0 sees
        // the three lines about its own group, side 1 only the line about the group that destroyed
        // it.
        EXPECT_EQ(shown.size(), localSide == 0 ? 3U : 1U);
        EXPECT_EQ(TakeShown(), shown);
    }
}

// A group is destroyed with the fall of its last fighter, and once only: a man who was already down when he died
// leaves it as it was.
TEST_F(GroupThinkingTest, AGroupIsDestroyedOnceWithItsLastFighter) {
    battle::full_group& group = Group(50.0f, 50.0f, 0, 1, 2);
    battle::full_group& enemy = Group(80.0f, 50.0f, 1);
    battle::soldier& down = Man(group, 0);
    down.life_state = battle::kIncapacitated;
    // An incapacitated man counts as fallen here, with true telling that he was still fighting
    // until now. The second man's fall is then the one that destroys the group.
    combat::answer_member_event(group, down, event::kOutOfAction, true);
    battle::soldier& last = Man(group, 1);
    last.life_state = battle::kDead;
    last.killer = Man(enemy, 0).identity.soldier_index;
    combat::answer_member_event(group, last, event::kOutOfAction, true);
    EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupUnderFire, group.group_index},
                                    {message::kGroupTakingLosses, group.group_index},
                                    {message::kGroupDestroyed, group.group_index}}));

    down.life_state = battle::kDead;
    // A killer is named on purpose: even so, the later death of a man already down brings no line
    // and no second destruction.
    down.killer = Man(enemy, 1).identity.soldier_index;
    EXPECT_EQ(combat::answer_member_event(group, down, event::kOutOfAction, false), battle::kNone);
    EXPECT_EQ(TakeShown(), ShownLines{});
    EXPECT_EQ(group.in_contact, 1);
}

TEST_F(GroupThinkingTest, ReportsOfDoneStepsFinishTheGroupsStepUnlessItsTargetStillFights) {
    battle::full_group& group = Group(50.0f, 50.0f, 0, 1, 2);
    battle::full_group& enemy = Group(80.0f, 50.0f, 1);
    Man(group, 0).orders.done = 1;
    EXPECT_EQ(combat::answer_member_event(group, Man(group, 0), event::kStepDone), 1);
    // One of the two men is still busy, so the group's step stays open although the report was
    // answered.
    EXPECT_EQ(group.orders.done, 0);
    Man(group, 1).orders.done = 1;
    EXPECT_EQ(combat::answer_member_event(group, Man(group, 1), event::kStepDone), 1);
    EXPECT_EQ(group.orders.done, 1);
    EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupAtObjective, group.group_index}}));

    group.orders.done = 0;
    group.in_contact = 1;
    // The group's order is now to fire at a group that is still in action, so the end of one man's
    // fire task does not finish the step.
    group.orders.AddFireAtGroupOrder(false, battle::FireAtGroup, 1, enemy.group_index);
    group.orders.follow_list = 1;
    EXPECT_EQ(combat::answer_member_event(group, Man(group, 1), event::kFireTaskEnded), 2);
    EXPECT_EQ(group.orders.done, 0);
    // With the target destroyed, the same report from the same man finishes it.
    enemy.group_state = battle::full_group::kDestroyed;
    combat::answer_member_event(group, Man(group, 1), event::kFireTaskEnded);
    EXPECT_EQ(group.orders.done, 1);
}

// A stopped man whose order is still a move reports his step done every step: his group says it is at its objective
// once, when the report makes it done, and again only after a new order has made it not done.
TEST_F(GroupThinkingTest, AGroupAtItsObjectiveSaysSoOnceHoweverOftenItsMenReport) {
    constexpr std::int32_t kHalfTrackGroup = 6;
    for (const bool vehicle : {false, true}) {
        SCOPED_TRACE(vehicle ? "a half-track" : "a rifle squad");
        // The half-track has a crew of one and the squad two men, so man 1 exists only for the
        // squad; the check on vehicle further down depends on this.
        battle::full_group& group = Group(50.0f, 50.0f + (vehicle ? 20.0f : 0.0f), 0, 1, vehicle ? 1 : 2);
        if (vehicle) {
            group.type_index = RV_GameSystem::FindGroupIndex(kHalfTrackGroup);
            ASSERT_TRUE(group.is_vehicle_group());
            Man(group, 0).kind = 2;
        }
        // Everybody is done before the first report, so that report completes the step and the
        // other four find it complete already.
        for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->orders.done = 1;
        }
        for (int report = 0; report < 5; ++report) {
            combat::answer_member_event(group, Man(group, 0), event::kStepDone);
        }
        EXPECT_EQ(group.orders.done, 1);
        EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupAtObjective, group.group_index}}));
        // Takes the place of a new order: with the group's step open again, the next completed
        // report may announce the objective once more.
        combat::set_done(group, false);
        Man(group, 0).orders.done = 1;
        if (!vehicle) {
            Man(group, 1).orders.done = 1;
        }
        // Two reports but one line: the first sets the group done, and the second finds it so.
        combat::answer_member_event(group, Man(group, 0), event::kStepDone);
        combat::answer_member_event(group, Man(group, 0), event::kStepDone);
        EXPECT_EQ(TakeShown(), ShownOf({{message::kGroupAtObjective, group.group_index}})) << "after a new order";
    }
}

// Two teams of three along z = 50 and 51; the fallen man is the first of the first team, a rifle in his first slot
// with its ammunition. Everybody else starts empty-handed; each case arms, moves or benches some of them.
class HandOverTest : public GroupThinkingTest {
protected:
    // The pointers are borrowed from the battle's records, and the tests read them again after the
    // hand-over to see both sides of it.
    struct Setup {
        battle::full_group* group;
        battle::soldier* fallen;
        battle::weapon_instance* rifle;
    };
    // Builds the squad afresh for each case, since a successful hand-over changes the fallen man,
    // the receiver and the rifle. The fallen man's own weapon is added only after the whole group
    // has been stripped.
    Setup Squad() {
        battle::full_group& group = Group(50.0f, 50.0f, 0, 2, 3);
        for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->weapons[0] = member->weapons[1] = member->weapons[2] = battle::kNone;
            member->ammunition = {};
        }
        battle::soldier& fallen = Man(group, 0);
        fallen.life_state = battle::kDead;
        fallen.weapons[0] = Battle().new_weapon_instance();
        battle::weapon_instance& rifle = *battle::weapon_instance_at(fallen.weapons[0]);
        // The instance is reset with its own index, which the tests later compare with the
        // receiver's slot. The owner fields come after the reset, or it could wipe them.
        rifle.reset(fallen.weapons[0]);
        rifle.owner_soldier = fallen.identity.soldier_index;
        rifle.owner_team = fallen.identity.team_index;
        // Uneven counts, so comparing the whole row shows whether each kind of ammunition went
        // over to its right place.
        fallen.ammunition[0] = {30, 2, 0, 1, 0};
        // Starts non-zero so that a hand-over can be seen clearing it.
        fallen.forced_kind = 3;
        return {&group, &fallen, &rifle};
    }
};

TEST_F(HandOverTest, TheNearestEmptyHandedComradeTakesTheRifleOwnTeamFirst) {
    // Men 1-2 are the fallen man's team (1 and 2 units off), men 3-5 the other team (1, 1 and 2 units off).
    struct Case {
        const char* what;
        std::vector<int> armed;
        std::vector<std::pair<int, float>> movedToX;
        int receiver;
    };
    // Reach is counted in whole units. From x 50 to 60.9 is 10.9, which counts as 10 and is in
    // reach, while 61.0 gives 11 and is not. In the second row man 2 at 2 units is preferred to
    // man 3 at 1, because his own team goes first. Men 3 and 4 are level at 1, and the earlier one
    // in the chain gets the rifle.
    const Case cases[] = {
        {"the nearest of his own team", {}, {}, 1},
        {"his own team before a nearer man of the other", {}, {{1, 70.0f}}, 2},
        {"the other team when his own is armed", {1, 2}, {}, 3},
        {"the other team when his own is out of reach", {}, {{1, 61.0f}, {2, 61.0f}}, 3},
        {"exactly 10 units is in reach", {2, 3, 4, 5}, {{1, 60.9f}}, 1},
        {"nobody empty-handed within 10", {2, 3, 4, 5}, {{1, 61.0f}}, -1},
        {"nobody empty-handed at all", {1, 2, 3, 4, 5}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Setup squad = Squad();
        for (const int n : c.armed) {
            // 999 merely fills the slot, which is enough for the man to count as armed.
            Man(*squad.group, n).weapons[0] = 999;
        }
        for (const auto& [n, x] : c.movedToX) {
            Man(*squad.group, n).position.x = x;
        }
        // Kept beforehand, because a successful hand-over empties the fallen man's slot.
        const battle::WeaponInstanceIndex rifleIndex = squad.fallen->weapons[0];
        ASSERT_EQ(combat::hand_over_weapon(*squad.group, *squad.fallen), c.receiver >= 0);
        if (c.receiver < 0) {
            // A refusal moves nothing: weapon and ammunition are still with the fallen man.
            EXPECT_EQ(squad.fallen->weapons[0], rifleIndex);
            EXPECT_EQ(squad.fallen->ammunition[0][0], 30);
            continue;
        }
        const battle::soldier& receiver = Man(*squad.group, c.receiver);
        EXPECT_EQ(receiver.weapons[0], rifleIndex);
        EXPECT_EQ(receiver.ammunition[0], (std::array<std::int32_t, battle::kAmmunitionKinds>{30, 2, 0, 1, 0}));
        EXPECT_EQ(receiver.preferred_slot, 0);
        // The link runs both ways, so the weapon's owner and team have to change together with the
        // receiver's slot.
        EXPECT_EQ(squad.rifle->owner_soldier, receiver.identity.soldier_index);
        EXPECT_EQ(squad.rifle->owner_team, receiver.identity.team_index);
        EXPECT_EQ(squad.fallen->weapons[0], battle::kNone);
        // The ammunition is moved and not copied; otherwise the same rounds would exist twice.
        EXPECT_EQ(squad.fallen->ammunition[0], (std::array<std::int32_t, battle::kAmmunitionKinds>{}));
    }
}

TEST_F(HandOverTest, OnlyAFitOrWoundedManInActionMayTakeIt) {
    struct Case {
        const char* what;
        void (*bench)(battle::soldier&);
    };
    const Case cases[] = {
        {"dead", [](battle::soldier& m) { m.life_state = battle::kDead; }},
        {"out of action", [](battle::soldier& m) { m.out_of_action = 1; }},
        {"out of play", [](battle::soldier& m) { m.out_of_play = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Setup squad = Squad();
        // Man 1 would be the first choice, so the rifle going to man 2 shows that the bench alone
        // ruled man 1 out.
        c.bench(Man(*squad.group, 1));
        ASSERT_TRUE(combat::hand_over_weapon(*squad.group, *squad.fallen));
        EXPECT_EQ(Man(*squad.group, 2).weapons[0], squad.rifle->index);
    }
    const Setup squad = Squad();
    Man(*squad.group, 1).life_state = battle::kWounded;
    ASSERT_TRUE(combat::hand_over_weapon(*squad.group, *squad.fallen));
    EXPECT_EQ(Man(*squad.group, 1).weapons[0], squad.rifle->index) << "a wounded man still takes it";
}

TEST_F(HandOverTest, ASpentOrUnusableRifleStaysWithTheFallen) {
    struct Case {
        const char* what;
        void (*spoil)(battle::weapon_instance&);
    };
    // Each row sets a single mark on an otherwise usable rifle, so one of them is enough to keep
    // it with the fallen man.
    const Case cases[] = {
        {"out of ammunition", [](battle::weapon_instance& w) { w.out_mark = 1; }},
        {"not resupplied", [](battle::weapon_instance& w) { w.flags |= battle::weapon_instance::kNotResupplied; }},
        {"out of use", [](battle::weapon_instance& w) { w.flags |= battle::weapon_instance::kOutOfUse; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Setup squad = Squad();
        c.spoil(*squad.rifle);
        EXPECT_FALSE(combat::hand_over_weapon(*squad.group, *squad.fallen));
        EXPECT_EQ(squad.fallen->weapons[0], squad.rifle->index);
        EXPECT_EQ(Man(*squad.group, 1).weapons[0], battle::kNone);
    }
    const Setup squad = Squad();
    squad.fallen->weapons[0] = battle::kNone;
    EXPECT_FALSE(combat::hand_over_weapon(*squad.group, *squad.fallen)) << "no rifle at all";
}

TEST_F(HandOverTest, TheFallenManFallsBackOnHisNextWeaponOrHisHands) {
    struct Case {
        const char* what;
        bool second;
        bool third;
        std::int32_t slot;
    };
    // The slots are tried in order: slot 1 wins even when slot 2 is filled as well, slot 2 comes
    // next, and bare hands are left when both are empty.
    const Case cases[] = {
        {"a pistol in the second slot", true, true, 1},
        {"only a third weapon", false, true, 2},
        {"nothing else", false, false, battle::kBareHandsSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Setup squad = Squad();
        squad.fallen->weapons[1] = c.second ? 998 : battle::kNone;
        squad.fallen->weapons[2] = c.third ? 997 : battle::kNone;
        ASSERT_TRUE(combat::hand_over_weapon(*squad.group, *squad.fallen));
        // Both slot fields have to change, or one of them would still point at slot 0, which the
        // hand-over has just emptied.
        EXPECT_EQ(squad.fallen->forced_slot, c.slot);
        EXPECT_EQ(squad.fallen->preferred_slot, c.slot);
        EXPECT_EQ(squad.fallen->forced_kind, 0);
    }
}

TEST_F(HandOverTest, AHitRiflemanHandsOverButAVehicleCrewKeepsItsGun) {
    const Setup squad = Squad();
    // Goes through the event this time, which shows that a man's fall starts the hand-over without
    // a separate call.
    combat::answer_member_event(*squad.group, *squad.fallen, event::kOutOfAction);
    EXPECT_EQ(Man(*squad.group, 1).weapons[0], squad.rifle->index);

    const Setup crew = Squad();
    // The data set's anti-tank gun group.
    crew.group->type_index = RV_GameSystem::FindGroupIndex(4);
    // Guards the setup: if the type were no vehicle group, the check below would test an ordinary
    // squad.
    ASSERT_TRUE(crew.group->is_vehicle_group());
    combat::answer_member_event(*crew.group, *crew.fallen, event::kOutOfAction);
    // Empty-handed comrades stand within reach, so it is the group's type alone that keeps the
    // weapon where it is.
    EXPECT_EQ(crew.fallen->weapons[0], crew.rifle->index);
}

} // namespace
} // namespace battletest
