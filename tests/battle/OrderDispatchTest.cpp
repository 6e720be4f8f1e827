/*
 * Checks what battle::apply_order_event makes of an order: which groups take it, what ends up in
 * the order lists of group, team and soldier, and what the call returns. A test places groups on
 * the grid, builds an event with the fixture's helpers, applies it and reads the last entry of
 * those lists. The flags Battle().started and Battle().finished have to be set before the event is
 * applied, since the outcome turns on them: a deploy, for one, works before the start and is
 * refused after it. The last test plays a timed log of events through two fresh battles and
 * compares their state hashes step by step.
 */
#include "battle/OrderDispatch.h"
#include "battle/BattleCreation.h"
#include "battle/records/BattleMessageTexts.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "shell/base/SharedState.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/records/support/TwoPlayers.h"
#include "tests/battle/support/GroupFixture.h"
#include "tests/battle/support/OpenBattlefield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace battletest {
namespace {

// Where the fixture's grid holds a point beyond its far edges along x and z: the near side of the last cell.
constexpr float kEdge = 97.5f;

// Builds the events the tests apply, with side 0 as the commanding side unless a test changes
// that. Groups go into an event by index, so an event holds no pointer to the groups it was built
// from.
class OrderDispatchTest : public GroupsOnGrid {
protected:
    // Fills in the fields common to every order class. Those only some classes read, such as
    // target_group and player, are left for the test to set on the returned event.
    static battle::OrderEvent Event(battle::OrderClass type, std::int32_t kind, const engine::Vector3& position,
                                    std::initializer_list<battle::full_group*> groups, std::uint8_t append = 0) {
        battle::OrderEvent event;
        event.order_class = type;
        event.kind = kind;
        event.position = position;
        event.append = append;
        // Deliberately wider than 32 bits: 0x100000007 is 2^32 + 7, and the append test expects
        // issue_turn 7, so a stored order keeps just the low 32 bits of the turn.
        event.turn = 0x100000007;
        for (battle::full_group* group : groups) {
            event.selection.AddGroup(group->group_index);
        }
        // Only side 0 is commanded. A side 1 group in the selection is passed over, so a test that
        // wants to order one must overwrite this field.
        event.commanded_sides = {0, battle::kNone};
        return event;
    }

    // A fresh march unless told otherwise: append 1 asks for a further leg behind the existing
    // orders, and kind can turn the move into a deploy.
    static battle::OrderEvent Move(std::initializer_list<battle::full_group*> groups, const engine::Vector3& position,
                                   std::uint8_t append = 0, std::int32_t kind = battle::March) {
        return Event(battle::OrderClass::Move, kind, position, groups, append);
    }

    // The point is not a destination: the group's facing and radius are worked out from the
    // direction and distance between its centre and this point.
    static battle::OrderEvent Defend(std::initializer_list<battle::full_group*> groups, std::int32_t kind,
                                     const engine::Vector3& position) {
        return Event(battle::OrderClass::Defend, kind, position, groups);
    }

    // Needs a list with at least one order. With count 0 the index -1 would turn into a huge
    // size_t and read far outside the array, so tests check the count or the applied event first.
    static const battle::AIGroupOrder& Last(const battle::AIGroupOrderList& list) {
        return list.orders[static_cast<std::size_t>(list.count - 1)];
    }

    // Declared before usePlayers_, which refers to it: members are destroyed in reverse order, so
    // the installation ends while players_ still exists.
    battletest::TwoPlayers players_;
    const QN_Util::ScopedInstall<decltype(battle::forceManagers)> usePlayers_{battle::forceManagers, players_};
};

// The return value and the effect are checked apart, because they don't go together: a support
// call before the start and a selection holding only the other side's group both return true, yet
// store nothing.
TEST_F(OrderDispatchTest, EventsThatCannotBeCarriedOutChangeNothing) {
    battle::full_group& group = Group(10.0f, 10.0f);
    battle::full_group& enemy = Group(60.0f, 60.0f, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        battle::OrderEvent event;
        bool ended;
        bool started;
        bool result;
    };
    // A support call selects no groups, so the empty list here is its ordinary form, unlike the
    // move with no group selected further down, which returns false.
    battle::OrderEvent support = Event(battle::OrderClass::Support, 0, {20.0f, 0.0f, 20.0f}, {});
    battle::OrderEvent ownSide = Event(battle::OrderClass::AttackGroup, 0, {}, {&group});
    ownSide.target_group = group.group_index;
    // Kinds 0 and 1 are the fire and smoke attacks used elsewhere in these tests; 2 is the first
    // value past them.
    battle::OrderEvent badKind = Event(battle::OrderClass::AttackLocation, 2, {20.0f, 0.0f, 20.0f}, {&group});
    battle::OrderEvent otherSide = Move({&enemy}, {20.0f, 0.0f, 20.0f});
    const Case cases[] = {
        {"a move after the end", Move({&group}, {30.0f, 0.0f, 10.0f}), true, true, false},
        {"a support call before the start", support, false, false, true},
        {"a support call once started", support, false, true, false},
        {"a point that is no number", Move({&group}, {nan, 0.0f, 10.0f}), false, true, false},
        {"an infinite defend point", Defend({&group}, 0, {std::numeric_limits<float>::infinity(), 0.0f, 0.0f}), false,
         true, false},
        {"an attack on its own side", ownSide, false, true, false},
        {"a fire kind it does not know", badKind, false, true, false},
        {"no group selected", Move({}, {20.0f, 0.0f, 20.0f}), false, true, false},
        {"only a group of the other side", otherSide, false, true, true},
    };
    // All cases share the same two groups, so each relies on the earlier ones having left the
    // lists empty. Both flags are set anew every time so that no case inherits them from the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle().finished = c.ended ? 1 : 0;
        Battle().started = c.started ? 1 : 0;
        EXPECT_EQ(battle::apply_order_event(c.event), c.result);
        for (const battle::full_group* g : {&group, &enemy}) {
            EXPECT_EQ(g->orders.count, 0);
            EXPECT_EQ(g->first_team->orders.count, 0);
            EXPECT_EQ(g->first_soldier->orders.count, 0);
        }
    }
}

// Legs is the length of the list after both orders. The appended move gives 2, the fresh one wipes
// the first and gives 1, and behind a defence the append is treated as a fresh order, so again 1.
// That last result holds for a group selected alone; a later test shows a defending group
// appending when it is selected with a moving one.
TEST_F(OrderDispatchTest, AnAppendChainsOnlyBehindAMove) {
    struct Case {
        const char* what;
        bool firstIsMove;
        std::uint8_t append;
        std::int32_t legs;
    };
    const Case cases[] = {
        {"a move appended to a move", true, 1, 2},
        {"a move given afresh after a move", true, 0, 1},
        {"a move appended to a defence", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::full_group& group = Group(10.0f, 10.0f);
        const battle::OrderEvent first =
            c.firstIsMove ? Move({&group}, {30.0f, 0.0f, 10.0f}) : Defend({&group}, 0, {10.0f, 0.0f, 0.0f});
        ASSERT_TRUE(battle::apply_order_event(first));
        ASSERT_TRUE(battle::apply_order_event(Move({&group}, {30.0f, 0.0f, 40.0f}, c.append)));
        // Group, team and soldier keep separate lists, and an append has to treat all three alike,
        // or the men would walk a different route from their group.
        for (const battle::AIGroupOrderList* list :
             {&group.orders, &group.first_team->orders, &group.first_soldier->orders}) {
            EXPECT_EQ(list->count, c.legs);
            EXPECT_EQ(Last(*list).kind, battle::March);
            EXPECT_EQ(Last(*list).issue_turn, 7);
        }
    }
}

// The group named first goes to the point itself and the other keeps its offset. With centres 10
// apart along x, a first leg to x 40 puts a at 40 and b at 50; the appended leg, 5 further on,
// takes them to 45 and 55.
TEST_F(OrderDispatchTest, AppendedLegsKeepEachGroupsPlace) {
    battle::full_group& a = Group(10.0f, 10.0f);
    battle::full_group& b = Group(20.0f, 30.0f);
    ASSERT_TRUE(battle::apply_order_event(Move({&a, &b}, {40.0f, 0.0f, 10.0f})));
    const engine::Vector3 aFirst = Last(a.orders).point;
    const engine::Vector3 bFirst = Last(b.orders).point;
    EXPECT_FLOAT_EQ(bFirst.x - aFirst.x, b.centre.x - a.centre.x);

    // The new leg is measured from the primary group's last leg: both move on by the same step.
    ASSERT_TRUE(battle::apply_order_event(Move({&a, &b}, {aFirst.x + 5.0f, 0.0f, aFirst.z + 20.0f}, 1)));
    ASSERT_EQ(a.orders.count, 2);
    ASSERT_EQ(b.orders.count, 2);
    EXPECT_FLOAT_EQ(Last(a.orders).point.x, aFirst.x + 5.0f);
    EXPECT_FLOAT_EQ(Last(b.orders).point.x, bFirst.x + 5.0f);
    EXPECT_FLOAT_EQ(Last(b.orders).point.z, bFirst.z + 20.0f);
    // Each soldier's leg continues from his own last point by the same step.
    const battle::soldier& man = Man(b, 2);
    EXPECT_FLOAT_EQ(Last(man.orders).point.x, man.orders.orders[0].point.x + 5.0f);
}

// Whether to append or replace is settled separately for the group and for each member, from the
// end of his own list. The selection holds a moving group, a defending group, and one man of the
// moving group who is defending.
TEST_F(OrderDispatchTest, AChainedLegStartsFromWhereAMemberStandsWhenHisListEndsInADefence) {
    battle::full_group& a = Group(10.0f, 10.0f);
    battle::full_group& b = Group(50.0f, 10.0f);
    ASSERT_TRUE(battle::apply_order_event(Move({&a}, {30.0f, 0.0f, 10.0f})));
    ASSERT_TRUE(battle::apply_order_event(Defend({&b}, 0, {50.0f, 0.0f, 0.0f})));
    battle::soldier& man = Man(a, 1);
    // Cleared first so that the defence is the only entry. A count of 1 after the move then shows
    // that the defence was replaced; appending would have given 2.
    man.orders.Clear();
    ASSERT_TRUE(man.add_around_target_order(false, battle::Defend, 1, 0, 10, 90));

    const engine::Vector3 aLeg = Last(a.orders).point;
    // The step from a's last leg to the new point. It is carried over to those without a leg to
    // continue from: a group centred at x 50 gets a leg to x 60.
    const engine::Vector3 d{10.0f, 0.0f, 5.0f};
    ASSERT_TRUE(battle::apply_order_event(Move({&a, &b}, {aLeg.x + d.x, 0.0f, aLeg.z + d.z}, 1)));
    // The group behind a defence appends its leg at its centre moved by the step.
    ASSERT_EQ(b.orders.count, 2);
    EXPECT_FLOAT_EQ(Last(b.orders).point.x, b.centre.x + d.x);
    // Its members' lists end in the defence too: theirs are replaced, from where they stand.
    EXPECT_EQ(b.first_soldier->orders.count, 1);
    EXPECT_FLOAT_EQ(Last(b.first_soldier->orders).point.x, b.first_soldier->position.x + d.x);
    // In the moving group, the one man whose list ends in a defence is replaced while the group appends.
    EXPECT_EQ(a.orders.count, 2);
    EXPECT_EQ(man.orders.count, 1);
    EXPECT_FLOAT_EQ(Last(man.orders).point.x, man.position.x + d.x);
    EXPECT_EQ(Man(a, 0).orders.count, 2);
}

// Clamping the clicked point alone would not do, since an offset group can still land outside.
// With b centred at x 80, a step of 40 aims at 120 and is cut to 97.5, so its members are moved by
// the remaining 17.5, not by 40.
TEST_F(OrderDispatchTest, EachGroupsTargetIsClampedIntoTheGridOnItsOwn) {
    battle::full_group& a = Group(10.0f, 10.0f);
    battle::full_group& b = Group(80.0f, 10.0f);
    const float dx = 40.0f;
    ASSERT_TRUE(battle::apply_order_event(Move({&a, &b}, {a.centre.x + dx, 0.0f, a.centre.z})));
    EXPECT_FLOAT_EQ(Last(a.orders).point.x, a.centre.x + dx);
    EXPECT_FLOAT_EQ(Last(b.orders).point.x, kEdge);
    // The members move by what is left of the step after their group's clamp.
    const float left = kEdge - b.centre.x;
    EXPECT_FLOAT_EQ(Last(b.first_soldier->orders).point.x, b.first_soldier->position.x + left);
}

// What a peer may send: points far off the map but finite. Held to the grid's edge, a defence faces and measures to
// the edge, and a support call warns (and stirs the men) there; a point on the grid is kept to the last bit.
TEST_F(OrderDispatchTest, TargetsOffTheGridAreHeldToItsEdgeAndThoseOnItKeptExactly) {
    ManualClock clock;
    const QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> useClock{QN_Util::gameClock, clock};
    battle::full_group& group = Group(10.0f, 10.0f);
    // The point shares the centre's z, so it lies straight along +x and the facing is 90. For a
    // centre at x 10 the radius comes to about 87, the distance to the edge.
    ASSERT_TRUE(battle::apply_order_event(Defend({&group}, 0, {1e30f, 0.0f, group.centre.z})));
    EXPECT_EQ(Last(group.orders).facing, 90);
    EXPECT_NEAR(Last(group.orders).radius, kEdge - group.centre.x, 1);

    // Placed close to the corner where the first case's warning lands. From (90, 2) to (97.5, 0)
    // is about 8 units, while the other two points are about 131 and 80 away, so only the first
    // should stir the man.
    battle::full_group& nearEdge = Group(90.0f, 2.0f);
    struct Case {
        engine::Vector3 aim;
        engine::Vector3 warned;
        bool stirred;
    };
    // Height follows the same split: a point off the grid gets y 0, even from an aim at height 5,
    // while the point on the grid keeps its 5.1.
    const Case cases[] = {
        {{1e30f, 0.0f, -1e30f}, {kEdge, 0.0f, 0.0f}, true},
        {{-3e38f, 5.0f, 3e38f}, {0.0f, 0.0f, kEdge}, false},
        {{37.3f, 5.1f, 61.7f}, {37.3f, 5.1f, 61.7f}, false},
    };
    Battle().started = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim.x);
        // Emptied so that the mission found below belongs to this case, and the counts are
        // refilled so that every strike starts from the same supply.
        Battle().support_fire_queue.clear();
        Battle().support_counts[0] = {0, 0, 0, 0, 0, 1, 0, 0, 0};
        battle::soldier& man = Man(nearEdge, 0);
        // A running timer makes the effect visible: being stirred sets the period to 0, and 5000
        // left in place means the man was not reached. It is set again each time because all cases
        // use the same man.
        man.posture_timer.period = 5000;
        battle::OrderEvent strike = Event(battle::OrderClass::Support, battle::OrderEvent::kLineStrike, c.aim, {});
        strike.player = 0;
        battle::apply_order_event(strike);
        const std::vector<battle::AISupportFireC> missions = Battle().support_fire_queue.in_due_order();
        const auto warning =
            std::find_if(missions.begin(), missions.end(), [](const battle::AISupportFireC& m) { return m.side == 0; });
        ASSERT_NE(warning, missions.end());
        EXPECT_EQ(warning->target.x, c.warned.x);
        EXPECT_EQ(warning->target.y, c.warned.y);
        EXPECT_EQ(warning->target.z, c.warned.z);
        // The warning takes effect only when it falls due, so the clock is put straight to that
        // moment before the queue is updated.
        clock.now = static_cast<std::int32_t>(warning->due());
        Battle().update_support_fire();
        EXPECT_EQ(man.posture_timer.period == 0, c.stirred);
    }
}

// The same aim 40 units away gives each kind its own radius: a defence keeps 40, an ambush gets 50
// and hiding 25. Kind 7, which matches none of them, falls back to a plain defence.
TEST_F(OrderDispatchTest, DefenceKindsGiveTheirRadiusAndMessage) {
    struct Case {
        std::int32_t kind;
        std::int32_t orderKind;
        std::int32_t radius;
        std::int32_t message;
    };
    const Case cases[] = {{0, battle::Defend, 40, 23},
                          {1, battle::Ambush, 50, 24},
                          {2, battle::Hide, 25, 25},
                          {7, battle::Defend, 40, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        battle::full_group& group = Group(10.0f, 10.0f);
        // 40 units straight along +x from the centre: facing 90.
        ASSERT_TRUE(battle::apply_order_event(
            Defend({&group}, c.kind, {group.centre.x + 40.0f, group.centre.y, group.centre.z})));
        const battle::AIGroupOrder& order = Last(group.orders);
        EXPECT_EQ(order.kind, c.orderKind);
        // The engine's square root may fall just short of a whole length.
        EXPECT_NEAR(order.radius, c.radius, 1);
        EXPECT_EQ(order.arc, 90);
        EXPECT_EQ(order.facing, 90);
        // The group's own line: " defending.", " ambushing." or " hiding.".
        const int suffix = c.message == 23   ? battle::message_text::kDefending
                           : c.message == 24 ? battle::message_text::kAmbushing
                                             : battle::message_text::kHiding;
        QN_Util::String line;
        battle::GroupIndex about = battle::kNone;
        std::int32_t importance = 0;
        ASSERT_TRUE(Battle().messages.PopMessage(line, about, importance));
        EXPECT_TRUE(std::string(line.ToChars()).ends_with(battle::battle_message_text(suffix).ToChars()))
            << line.ToChars();
        EXPECT_EQ(about, group.group_index);
        // One order gives one message however many men the group has. The empty queue also matters
        // to the next case, which would otherwise pop this one's line.
        EXPECT_FALSE(Battle().messages.PopMessage(line, about, importance));
    }
}

// The aim lies straight along -z, which is facing 0, so the expected values are the spread itself.
// It is counted over living men: soldier 3 is dead, gets no order and uses up no place, which
// makes soldier 13 the thirteenth living man and brings him back to 0.
TEST_F(OrderDispatchTest, DefendersWatchASpreadAndTheThirteenthFacesLikeTheFirst) {
    battle::full_group& group = Group(10.0f, 10.0f, 0, 2, 7);
    Man(group, 3).life_state = battle::kDead;
    ASSERT_TRUE(battle::apply_order_event(Defend({&group}, 0, {group.centre.x, 0.0f, group.centre.z - 30.0f})));
    const std::int32_t expected[] = {0, -45, 45, battle::kNone, -15, 15, -60, 60, 0, -30, 30, -15, 15, 0};
    for (int n = 0; n < 14; ++n) {
        SCOPED_TRACE("soldier " + std::to_string(n));
        const battle::soldier& man = Man(group, n);
        if (expected[n] == battle::kNone) {
            EXPECT_EQ(man.orders.count, 0);
        } else {
            EXPECT_EQ(Last(man.orders).facing, expected[n]);
        }
    }
}

// False here does not mean that nothing happened: the call reports a failure while the groups able
// to take the order still have it stored, so a caller can't read the result as all or nothing.
TEST_F(OrderDispatchTest, AGroupThatCannotTakeTheOrderFailsAlone) {
    battle::full_group& stuck = Group(10.0f, 10.0f);
    battle::full_group& free = Group(20.0f, 10.0f);
    battle::full_group& broken = Group(30.0f, 10.0f);
    battle::full_group& gone = Group(40.0f, 10.0f);
    // Selected, but of a side the order does not command: passed over like a group out of action.
    battle::full_group& enemy = Group(50.0f, 10.0f, 1);
    stuck.can_move = 0;
    broken.orders.morale.state = 1;
    gone.group_state = battle::full_group::kOutOfBattle;
    Battle().started = 1;
    EXPECT_FALSE(battle::apply_order_event(Move({&stuck, &free, &broken, &gone, &enemy}, {20.0f, 0.0f, 50.0f})));
    EXPECT_EQ(stuck.orders.count, 0);
    EXPECT_EQ(gone.orders.count, 0);
    EXPECT_EQ(enemy.orders.count, 0);
    EXPECT_EQ(enemy.first_soldier->orders.count, 0);
    EXPECT_EQ(free.orders.count, 1);
    EXPECT_EQ(free.orders.follow_list, 1);
    // Broken: the order is stored, but the group goes its own way.
    EXPECT_EQ(broken.orders.count, 1);
    EXPECT_EQ(broken.orders.follow_list, 0);
    EXPECT_EQ(broken.first_soldier->orders.follow_list, 0);
    // Only the group that follows its list set off: its teams and men were sent.
    for (const battle::full_group* group : {&stuck, &free, &broken, &gone, &enemy}) {
        for (int n = 0; n < 3; ++n) {
            // A delay of 0 or more means a move is queued for the man, a negative one that none
            // is. Just the men of the free group may have one.
            EXPECT_EQ(QueuedMoveDelay(Man(*group, n)) >= 0, group == &free) << group->group_index << " man " << n;
        }
    }
}

TEST_F(OrderDispatchTest, AStartedMoveSendsTeamsTwoSecondsApartAndRemembersWhereTheyHead) {
    battle::full_group& group = Group(10.0f, 10.0f, 0, 3, 2);
    Battle().started = 1;
    ASSERT_TRUE(battle::apply_order_event(Move({&group}, {40.0f, 0.0f, 40.0f})));
    ASSERT_EQ(group.waypoint_count, 1);
    EXPECT_EQ(group.waypoints[0].mode, battle::March);
    EXPECT_FLOAT_EQ(group.destination.x, 40.0f);
    // A team's first man sets off first.
    std::array<std::int32_t, 3> firstDelay{-1, -1, -1};
    for (int n = 0; n < 6; ++n) {
        const battle::soldier& man = Man(group, n);
        const std::int32_t delay = QueuedMoveDelay(man);
        ASSERT_GE(delay, 0) << n;
        std::int32_t& first =
            firstDelay[static_cast<std::size_t>(man.identity.team_index - group.first_team->team_index)];
        first = first < 0 ? delay : std::min(first, delay);
        // The man walks to the point in his list, so what he is doing and what he was ordered
        // can't drift apart.
        EXPECT_FLOAT_EQ(man.orders.GetListOrder().point.x, man.move_target.x);
    }
    // Delays are in milliseconds and are compared with the first team's, so the test does not
    // depend on when that team itself sets off.
    EXPECT_EQ(firstDelay[1] - firstDelay[0], 2000);
    EXPECT_EQ(firstDelay[2] - firstDelay[0], 4000);
    EXPECT_EQ(group.orders.done, 0);
}

// Before the start a deploy puts the group in its new place at once: the centre is checked without
// any battle update in between. The group then holds a defence of radius 150 facing its threat
// heading, here 0, with the second man at -45 as in the defenders' spread.
TEST_F(OrderDispatchTest, ADeployBeforeTheStartDefendsAtTheNewPlace) {
    battle::full_group& group = Group(10.0f, 10.0f);
    group.threat_heading = 0.0f;
    const engine::Vector3 centre = group.centre;
    ASSERT_TRUE(battle::apply_order_event(
        Move({&group}, {centre.x + 30.0f, 0.0f, centre.z + 20.0f}, 1, battle::OrderEvent::kDeploy)));
    EXPECT_FLOAT_EQ(group.destination.x, centre.x + 30.0f);
    EXPECT_FLOAT_EQ(group.destination.z, centre.z + 20.0f);
    EXPECT_NEAR(group.centre.x, centre.x + 30.0f, 3.0f + kCoverReach);
    EXPECT_EQ(group.orders.current_order.kind, battle::Defend);
    EXPECT_EQ(group.orders.current_order.radius, 150);
    EXPECT_EQ(group.orders.current_order.facing, 0);
    EXPECT_EQ(group.first_soldier->next_in_group->orders.current_order.facing, -45);

    // Once the battle runs the same order is refused, and the destination stays where the first
    // deploy put it.
    Battle().started = 1;
    EXPECT_FALSE(battle::apply_order_event(Move({&group}, {centre.x, 0.0f, centre.z}, 0, battle::OrderEvent::kDeploy)));
    EXPECT_FLOAT_EQ(group.destination.x, centre.x + 30.0f);
}

// Each refusal grants the other capability, which shows that smoke does not stand in for fire or
// fire for smoke. An attack with smoke on a group is stored as smoke at a point, so no order to
// follow that group is kept.
TEST_F(OrderDispatchTest, AttackOrdersNeedTheirCapability) {
    battle::full_group& group = Group(10.0f, 10.0f);
    battle::full_group& enemy = Group(60.0f, 60.0f, 1);
    struct Case {
        const char* what;
        battle::OrderClass type;
        std::int32_t kind;
        bool canFire;
        bool canSmoke;
        bool result;
        std::int32_t orderKind;
    };
    const Case cases[] = {
        {"fire at a point", battle::OrderClass::AttackLocation, 0, true, false, true, battle::FireAtPoint},
        {"fire at a point unarmed", battle::OrderClass::AttackLocation, 0, false, true, false, battle::kNone},
        {"smoke at a point", battle::OrderClass::AttackLocation, 1, false, true, true, battle::SmokeAtPoint},
        {"smoke without smoke", battle::OrderClass::AttackLocation, 1, true, false, false, battle::kNone},
        {"fire at a group", battle::OrderClass::AttackGroup, 0, true, false, true, battle::FireAtGroup},
        {"smoke on a group", battle::OrderClass::AttackGroup, 1, false, true, true, battle::SmokeAtPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a refused order would still find the previous case's entry, and the
        // expected count of 0 would fail.
        group.orders.Clear();
        group.can_fire = c.canFire ? 1 : 0;
        group.can_fire_smoke = c.canSmoke ? 1 : 0;
        battle::OrderEvent event = Event(c.type, c.kind, {150.0f, 0.0f, 30.0f}, {&group});
        event.target_group = enemy.group_index;
        EXPECT_EQ(battle::apply_order_event(event), c.result);
        EXPECT_EQ(group.orders.count, c.result ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(Last(group.orders).kind, c.orderKind);
            EXPECT_EQ(Last(group.first_soldier->orders).kind, c.orderKind);
        }
    }
    // A point order aims inside the grid; smoke on a group aims at its centre.
    EXPECT_FLOAT_EQ(Last(group.orders).point.x, enemy.centre.x);
}

// Guards replay: the same start and the same events must lead to the same state at every step, not
// merely at the end, so that a difference shows up at the step where it begins.
TEST_F(OrderDispatchTest, OneEventLogTwiceGivesOneHashAtEveryStep) {
    shell::StepMs = 35;
    const auto run = [this] {
        // Both runs begin with a battle built anew, so the first does not start from the fixture's
        // one. The seed is set before the groups are made, so any draws spent on creating them are
        // repeated as well.
        battle::free_battle();
        battle::create_battle_from_task_forces(0, 0);
        QN_Util::SeedCRand(1944);
        battle::full_group& a = Group(10.0f, 10.0f, 0, 2, 4);
        battle::full_group& b = Group(30.0f, 10.0f, 0, 1, 5);
        battle::full_group& enemy = Group(70.0f, 70.0f, 1, 2, 3);
        Battle().side_count = 2;
        battle::OrderEvent attack = Event(battle::OrderClass::AttackGroup, 0, {}, {&a});
        attack.target_group = enemy.group_index;
        struct Timed {
            int step;
            battle::OrderEvent event;
        };
        // Built inside the run because the events hold indexes of the groups just created. Step 0
        // comes before the start at step 2, as a deploy requires; the others follow it.
        std::vector<Timed> log{
            {0, Move({&a}, {20.0f, 0.0f, 25.0f}, 0, battle::OrderEvent::kDeploy)},
            {4, Move({&a, &b}, {50.0f, 0.0f, 40.0f})},
            {6, Move({&a, &b}, {60.0f, 0.0f, 60.0f}, 1)},
            {8, Defend({&b}, 1, {40.0f, 0.0f, 90.0f})},
            {11, attack},
            {13, Event(battle::OrderClass::AttackLocation, 1, {65.0f, 0.0f, 75.0f}, {&b})},
            {15, Defend({&enemy}, 2, {10.0f, 0.0f, 10.0f})},
        };
        // The last event orders the side 1 group, which would be passed over under the default
        // commanded side.
        log.back().event.commanded_sides = {1, battle::kNone};
        std::vector<std::uint64_t> digests;
        for (int step = 0; step < 40; ++step) {
            if (step == 2) {
                Battle().start();
            }
            for (Timed& timed : log) {
                if (timed.step == step) {
                    // Replaces the builder's fixed turn with the step at which the event is
                    // applied. The result of the call is left unread, since a refused event must
                    // replay just as exactly as an accepted one.
                    timed.event.turn = step;
                    battle::apply_order_event(timed.event);
                }
            }
            Battle().update_ai();
            QN_Util::StateHasher hasher;
            Battle().AddToStateHash(hasher);
            // Counting the draws catches a run that uses one random number more than the other,
            // even before the difference has reached the battle's state.
            hasher.AddInt32(QN_Util::CRandDrawCount);
            digests.push_back(hasher.Value());
        }
        return digests;
    };
    const std::vector<std::uint64_t> first = run();
    const std::vector<std::uint64_t> second = run();
    EXPECT_EQ(first, second);
    // A hash that never changed would pass the comparison above. These pairs lie on either side of
    // applied orders, the move at step 4 and the orders at steps 13 and 15, so the digest has to
    // differ.
    EXPECT_NE(first[3], first[5]);
    EXPECT_NE(first[12], first[16]);
}

} // namespace
} // namespace battletest
