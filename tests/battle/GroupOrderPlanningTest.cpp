/*
 * Follows a group's order from planning to completion. An order comes from the default for the
 * morale state, from a reaction to the group that caused the morale, or from the order list.
 * hand_down_order then turns the group's current order into orders for the men. Completion is
 * judged from the distance to the point, the men's done flags or the contact flag, and finish_list
 * moves the list on. Several functions that look like queries also write to the group, and the
 * tests pin down which ones do.
 */
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/GroupOrders.h"

#include "tests/battle/support/GroupFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace battletest {
namespace {

using GroupPlanningTest = GroupFixture;

TEST_F(GroupPlanningTest, TheDefaultOrderIsTheDefenceTheMoraleStateTurnsItInto) {
    struct Case {
        battle::GroupMorale state;
        std::int32_t kind;
        std::int32_t radius;
    };
    // The radius shrinks as morale falls, from 150 to 50 to 25, while facing and arc stay the same
    // for every state.
    const Case cases[] = {
        {battle::Normal, battle::Defend, 150},   {battle::Berserk, battle::Defend, 150},
        {battle::Broken, battle::Ambush, 50},    {battle::Routed, battle::Hide, 25},
        {battle::Surrendered, battle::Hide, 25}, {battle::Eliminated, battle::Hide, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        battle::full_group& group = Group(50.0f, 50.0f);
        group.orders.morale.state = c.state;
        // No threat seen yet: side 0 faces along +x.
        combat::plan_default_order(group);
        const battle::AIGroupOrder& order = group.orders.current_order;
        EXPECT_EQ(order.kind, c.kind);
        EXPECT_EQ(order.radius, c.radius);
        // Order facings are in degrees with 90 along +x, whereas threat_heading is in radians,
        // where the same direction is 1.5707964.
        EXPECT_EQ(order.facing, 90);
        EXPECT_EQ(order.arc, 90);
    }
}

TEST_F(GroupPlanningTest, AGroupWithoutOrdersPlansOnlyWhenAskedToAndADisplayNeverPlans) {
    battle::full_group& group = Group(50.0f, 50.0f);
    EXPECT_EQ(combat::shown_order_kind(group), battle::kNone);
    EXPECT_EQ(combat::current_order_kind(group, false), battle::kNone);
    // Neither of the two queries above planned anything, so the order is still invalid.
    EXPECT_EQ(group.orders.current_order.valid, 0);

    // With true the missing order is planned and handed down in the same call: the man's
    // defend_range already holds the plan's radius of 150.
    EXPECT_EQ(combat::current_order_kind(group, true), battle::Defend);
    EXPECT_EQ(group.orders.current_order.valid, 1);
    EXPECT_EQ(Man(group, 0).defend_range, 150);
    EXPECT_EQ(combat::shown_order_kind(group), battle::Defend);

    // The group still had a valid Defend order a moment ago, yet both readers now refuse, even
    // with planning allowed. The group's state counts as well as the order's valid flag.
    group.group_state = battle::full_group::kOutOfBattle;
    battle::AIGroupOrder order;
    EXPECT_FALSE(combat::current_order(group, order, true));
    EXPECT_FALSE(combat::shown_order(group, order));
}

TEST_F(GroupPlanningTest, ADisplayReadingAListPositionOutOfUseLeavesTheGroupFollowingIt) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.orders.AddPointOrder(false, battle::March, 1, {70.0f, 0.0f, 50.0f});
    // The list holds one order, so position 1 is just past its end.
    group.orders.current = 1;
    group.orders.follow_list = 1;

    EXPECT_EQ(combat::shown_order_kind(group), battle::kNone);
    EXPECT_EQ(group.orders.follow_list, 1);

    // Even with planning off this is no plain read: a list position out of use makes it switch
    // follow_list off. A display that called it would change the game, which is why
    // shown_order_kind exists.
    EXPECT_EQ(combat::current_order_kind(group, false), battle::kNone);
    EXPECT_EQ(group.orders.follow_list, 0);

    group.orders.current = 0;
    group.orders.follow_list = 1;
    EXPECT_EQ(combat::shown_order_kind(group), battle::March);
    EXPECT_EQ(combat::current_order_kind(group, true), battle::March);
}

TEST_F(GroupPlanningTest, MoraleOrdersRunAmbushOrAssaultByStateAndPlace) {
    struct Case {
        const char* what;
        battle::GroupMorale state;
        float x;
        bool causeInAction;
        std::int32_t kind;
        // radius is compared only for orders that stay in place and pointX only for moves, so the
        // -1 in the other column is never checked.
        std::int32_t radius;
        float pointX;
    };
    const Case cases[] = {
        // The cause group's centre is at x 71: a broken group runs from it, a berserk one charges it.
        {"broken in the open", battle::Broken, 50.0f, true, battle::Assault, -1, 31.0f},
        {"broken at the map's edge", battle::Broken, 1.0f, true, battle::Ambush, 50, -1.0f},
        {"berserk", battle::Berserk, 50.0f, true, battle::Assault, -1, 71.0f},
        {"berserk without a cause in action", battle::Berserk, 50.0f, false, battle::Defend, 150, -1.0f},
        // Routing runs along the reference of the cause's side (side 1: -x).
        {"routed", battle::Routed, 50.0f, true, battle::Assault, -1, 31.0f},
        {"routed at the map's edge", battle::Routed, 98.0f, true, battle::Hide, 25, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::full_group& group = Group(c.x, 50.0f, 0, 1, 3);
        battle::full_group& cause = Group(70.0f, 50.0f, 1, 1, 3);
        // With the cause destroyed there is nothing to charge, so the berserk group falls back on
        // its default Defend with radius 150.
        cause.group_state = c.causeInAction ? battle::full_group::kInAction : battle::full_group::kDestroyed;
        group.orders.morale.state = c.state;
        group.orders.morale.cause_group = cause.group_index;
        group.threat_heading = 1.5707964f;

        EXPECT_TRUE(group.plan_morale_order());
        const battle::AIGroupOrder& order = group.orders.current_order;
        EXPECT_EQ(order.kind, c.kind);
        if (order.IsMove()) {
            // Three men one unit apart from x 50 put the group's centre at 51, and a run of 20
            // along -x ends at 31. The berserk group instead heads for the cause group's centre at
            // 71.
            EXPECT_NEAR(order.point.x, c.pointX, 0.01f);
            EXPECT_NEAR(order.point.z, group.centre.z, 0.01f);
        } else {
            EXPECT_EQ(order.radius, c.radius);
        }
    }
}

TEST_F(GroupPlanningTest, ASurrenderedGroupPlansNothing) {
    battle::full_group& group = Group(50.0f, 50.0f);
    // A valid march is put in first, so that valid 0 at the end shows the planning removed it.
    group.orders.current_order.SetPointOrder(battle::March, 1, {60.0f, 0.0f, 50.0f});
    group.orders.morale.state = battle::Surrendered;
    // The result is true although no order comes out of it, so true does not promise a valid
    // order.
    EXPECT_TRUE(group.plan_morale_order());
    EXPECT_EQ(group.orders.current_order.valid, 0);
}

// A man's facing is the group's plus an offset chosen by his place in the chain. From 90, place 1
// gets -45 and faces 45, and place 4 gets +15 and faces 105. The offsets repeat after twelve
// places, so man 12 is back at 90 and man 13 faces 45 like man 1.
TEST_F(GroupPlanningTest, TheFacingOffsetsCountEveryManOfTheChainAndStartAgainAtTheThirteenth) {
    battle::full_group& group = Group(10.0f, 50.0f, 0, 1, 14);
    // The dead man gets no order but still uses up his place; skipping him would shift the offsets
    // of the men behind him.
    Man(group, 3).life_state = battle::kDead;
    group.orders.current_order.SetAroundTargetOrder(battle::Defend, 5, 90, 150, 90);
    EXPECT_TRUE(group.hand_down_order());

    EXPECT_EQ(Man(group, 1).orders.current_order.facing, 45);
    EXPECT_EQ(Man(group, 3).orders.current_order.valid, 0);
    EXPECT_EQ(Man(group, 4).orders.current_order.facing, 105);
    EXPECT_EQ(Man(group, 11).orders.current_order.facing, 105);
    EXPECT_EQ(Man(group, 12).orders.current_order.facing, 90);
    EXPECT_EQ(Man(group, 13).orders.current_order.facing, 45);
    EXPECT_EQ(group.first_team->orders.current_order.facing, 90);
    EXPECT_EQ(group.orders.done, 0);
}

TEST_F(GroupPlanningTest, ADefenceWithACauseGroupWatchesThatGroupAndAnAmbushItsOwnPoint) {
    battle::full_group& group = Group(10.0f, 50.0f);
    battle::full_group& cause = Group(50.0f, 50.0f, 1);
    group.orders.morale.cause_group = cause.group_index;

    group.orders.current_order.SetAroundTargetOrder(battle::Defend, 5, 90, 150, 90);
    group.hand_down_order();
    // Both groups are laid out alike, 40 units apart, and that distance replaces the order's own
    // radius of 150.
    EXPECT_EQ(Man(group, 0).defend_range, 40);

    group.orders.current_order.SetAroundTargetOrder(battle::Ambush, 5, 90, 50, 90);
    group.hand_down_order();
    // The cause group is still set, but an Ambush keeps the radius from its order.
    EXPECT_EQ(Man(group, 0).defend_range, 50);
}

TEST_F(GroupPlanningTest, AHandedDownMoveSendsEveryManByTheGroupsDisplacement) {
    battle::full_group& group = Group(10.0f, 50.0f, 0, 2, 2);
    const float startX = group.centre.x;
    group.orders.current_order.SetPointOrder(battle::Caution, 5, {startX + 20.0f, 0.0f, group.centre.z});
    EXPECT_TRUE(group.hand_down_order());

    EXPECT_EQ(group.waypoint_count, 1);
    EXPECT_EQ(group.waypoints[0].mode, battle::Caution);
    // destination keeps the point as ordered, while the point in current_order is rewritten below
    // to the mean of the men's targets.
    EXPECT_FLOAT_EQ(group.destination.x, startX + 20.0f);
    // Each man set off; his order and the group's remember where the men really head.
    float meanX = 0.0f;
    for (int n = 0; n < 4; ++n) {
        EXPECT_GE(QueuedMoveDelay(Man(group, n)), 0) << n;
        EXPECT_EQ(Man(group, n).orders.current_order.kind, battle::Caution);
        EXPECT_EQ(Man(group, n).orders.current_order.point.x, Man(group, n).move_target.x);
        meanX += Man(group, n).move_target.x / 4.0f;
    }
    EXPECT_NEAR(group.orders.current_order.point.x, meanX, 0.01f);
}

TEST_F(GroupPlanningTest, AMoveIsDoneWithinPlanDistanceThreeOfItsPoint) {
    struct Case {
        float offset;
        bool done;
    };
    // The limit is strict and works on both sides of the point: 2.9 is near enough, exactly 3.0 is
    // not.
    for (const Case c : {Case{2.9f, true}, Case{3.0f, false}, Case{-2.9f, true}}) {
        SCOPED_TRACE(c.offset);
        battle::full_group& group = Group(10.0f, 50.0f);
        group.orders.current_order.SetPointOrder(battle::March, 5, {group.centre.x + c.offset, 0.0f, group.centre.z});
        // The list is empty here, so following it is switched off and the order set by hand is the
        // one judged.
        group.orders.follow_list = 0;
        EXPECT_EQ(group.is_order_done(), c.done);
        // The query also stores its answer in orders.done.
        EXPECT_EQ(group.orders.done, c.done ? 1 : 0);
    }
}

TEST_F(GroupPlanningTest, AnOrderIsDoneWhenEveryActiveManIsDoneOrTheContactHasEnded) {
    battle::full_group& group = Group(10.0f, 50.0f);
    group.orders.current_order.SetAroundTargetOrder(battle::Defend, 5, 90, 150, 90);
    group.orders.follow_list = 0;
    EXPECT_FALSE(group.is_order_done());

    group.orders.contact = 1;
    // The contact flag alone does not finish the order: one man with an action still queued holds
    // it open until his queue is cleared.
    Man(group, 1).queue_action(13, battle::kNone, 0, 0);
    EXPECT_FALSE(group.is_order_done());
    Man(group, 1).clear_actions();
    EXPECT_TRUE(group.is_order_done());

    // The successful query above left done at 1, so both flags are reset before the other way of
    // finishing is tried.
    group.orders.done = 0;
    group.orders.contact = 0;
    // Man 2 never reports done, but a dead man is not waited for, so the two others are enough.
    Man(group, 2).life_state = battle::kDead;
    Man(group, 0).orders.done = 1;
    Man(group, 1).orders.done = 1;
    EXPECT_TRUE(group.is_order_done());
}

TEST_F(GroupPlanningTest, FinishingTheLastListOrderEmptiesTheListAndDefendsFacingTheThreat) {
    battle::full_group& group = Group(10.0f, 50.0f);
    group.threat_heading = 3.1415927f;
    group.orders.AddPointOrder(false, battle::March, 1, {30.0f, 0.0f, 50.0f});
    group.orders.AddPointOrder(true, battle::March, 1, {40.0f, 0.0f, 50.0f});
    group.set_follow_list(true);
    ASSERT_TRUE(group.start_list_order(true));
    group.orders.contact = 1;

    // The first finish only steps from order 0 to order 1 and keeps both in the list.
    group.finish_list();
    EXPECT_EQ(group.orders.current, 1);
    EXPECT_EQ(group.orders.count, 2);

    // Finishing the last order empties the list, ends the contact and plans a Defend from the
    // threat heading: 3.1415927 radians becomes a facing of 180 degrees.
    group.finish_list();
    EXPECT_EQ(group.orders.count, 0);
    EXPECT_EQ(group.orders.current, battle::kNone);
    // The emptied list is followed again, so that orders added later take effect.
    EXPECT_EQ(group.orders.follow_list, 1);
    EXPECT_EQ(group.orders.contact, 0);
    EXPECT_EQ(group.orders.current_order.kind, battle::Defend);
    EXPECT_EQ(group.orders.current_order.facing, 180);
    EXPECT_EQ(recorded_.ready, (std::vector<battle::GroupIndex>{group.group_index, group.group_index}));
}

TEST_F(GroupPlanningTest, AJudgedMoraleReplansAndANonNormalGroupStopsFollowingItsList) {
    battle::full_group& group = Group(50.0f, 50.0f);
    group.orders.AddPointOrder(false, battle::March, 1, {30.0f, 0.0f, 50.0f});
    group.set_follow_list(true);
    group.orders.morale.state = battle::Broken;
    group.orders.replan = 1;

    group.order_step();
    EXPECT_EQ(group.orders.replan, 0);
    EXPECT_EQ(group.orders.follow_list, 0);
    // The march stays in the list and is merely no longer followed.
    EXPECT_EQ(group.orders.count, 1);
    // No cause group is set, so the broken group gets its default Ambush and does not run.
    EXPECT_EQ(group.orders.current_order.kind, battle::Ambush);
    EXPECT_EQ(combat::current_order_kind(group, false), battle::Ambush);
}

} // namespace
} // namespace battletest
