/*
 * Pins down the rules of a single group order and of the list that holds such orders, using the
 * plain records without a battle. A setter wipes the order and fills it only for a kind it
 * accepts, and the list's Add methods refuse kinds in the same way while they keep count and
 * current up to date. Reading a position out of use gives a fallback answer instead of failing, so
 * callers have to check validity separately.
 */
#include "battle/records/AIGroupOrderList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using battle::AIGroupOrder;
using battle::AIGroupOrderList;

constexpr engine::Vector3 kPoint{10.0f, 0.0f, 20.0f};
// Lies outside the kinds tried below, -1 to 9, so the extra comparison never matches for setters
// with a single range.
constexpr std::int32_t kNoOtherKind = 100;

TEST(GroupOrdersTest, EachSetterFillsOnlyTheKindsItAccepts) {
    struct Case {
        const char* setter;
        bool (*set)(AIGroupOrder&, std::int32_t kind);
        std::int32_t firstKind;
        std::int32_t lastKind;
        std::int32_t alsoAccepted;
    };
    // Kind 6 is accepted by both fire setters: for a point beside 8, and for a group beside 7.
    const Case cases[] = {
        {"point", [](AIGroupOrder& o, std::int32_t k) { return o.SetPointOrder(k, 4, kPoint); }, 0, 2, kNoOtherKind},
        {"fire at point", [](AIGroupOrder& o, std::int32_t k) { return o.SetFireAtPointOrder(k, 4, kPoint); }, 8, 8, 6},
        {"fire at group", [](AIGroupOrder& o, std::int32_t k) { return o.SetFireAtGroupOrder(k, 4, 9); }, 6, 7,
         kNoOtherKind},
        {"around target", [](AIGroupOrder& o, std::int32_t k) { return o.SetAroundTargetOrder(k, 4, 90, 30, 90); }, 3,
         5, kNoOtherKind},
    };
    for (const Case& c : cases) {
        for (std::int32_t kind = -1; kind <= 9; ++kind) {
            SCOPED_TRACE(std::string(c.setter) + " kind " + std::to_string(kind));
            AIGroupOrder order;
            // A valid order from turn 1 goes in first, so a refused kind has to be seen wiping it:
            // kind and issue_turn become -1 and do not keep 0 and 1.
            order.SetPointOrder(0, 1, {1.0f, 1.0f, 1.0f});
            const bool accepted = (kind >= c.firstKind && kind <= c.lastKind) || kind == c.alsoAccepted;
            EXPECT_EQ(c.set(order, kind), accepted);
            EXPECT_EQ(order.valid, accepted ? 1 : 0);
            EXPECT_EQ(order.kind, accepted ? kind : -1);
            EXPECT_EQ(order.issue_turn, accepted ? 4 : -1);
        }
    }
}

TEST(GroupOrdersTest, OrdersKeepTheFieldsOfTheirKind) {
    // One order is set three times in a row, so the -1 checks show that fields of the previous
    // kind do not linger.
    AIGroupOrder order;
    ASSERT_TRUE(order.SetFireAtGroupOrder(6, 3, 12));
    EXPECT_EQ(order.target_group, 12);
    EXPECT_EQ(order.point.x, -1.0f);

    ASSERT_TRUE(order.SetAroundTargetOrder(4, 3, 270, 50, 90));
    EXPECT_EQ(order.facing, 270);
    EXPECT_EQ(order.radius, 50);
    EXPECT_EQ(order.arc, 90);
    EXPECT_EQ(order.target_group, -1);

    ASSERT_TRUE(order.SetPointOrder(1, 3, kPoint));
    EXPECT_EQ(order.goal_point.z, kPoint.z);
    EXPECT_EQ(order.point.z, kPoint.z);
    EXPECT_EQ(order.facing, -1);
}

TEST(GroupOrdersTest, AppendingKeepsOrderButTheListStartsAgainFromItsFirstOrder) {
    AIGroupOrderList list;
    EXPECT_EQ(list.current, -1);
    // The first argument decides between replacing the list (false) and appending to it (true).
    ASSERT_TRUE(list.AddPointOrder(false, 0, 1, kPoint));
    ASSERT_TRUE(list.AddPointOrder(true, 1, 2, {30.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(list.AddFireAtGroupOrder(true, 7, 3, 5));
    list.current = 2;

    ASSERT_TRUE(list.AddAroundTargetOrder(true, 3, 4, 0, 20, 90));
    EXPECT_EQ(list.count, 4);
    // The append moved current from 2 back to 0, so adding to a list that is under way makes it
    // run from the start again.
    EXPECT_EQ(list.current, 0);
    EXPECT_EQ(list.KindAt(1), 1);
    EXPECT_EQ(list.KindAt(3), 3);
    EXPECT_EQ(list.GetListOrder().kind, 0);
}

TEST(GroupOrdersTest, AFullListRefusesToGrowAndLeavesEverythingAsItWas) {
    AIGroupOrderList list;
    // k > 0 is false only for the first order, which starts the list. The issue turn equals the
    // position, so an order can be recognised by its place later.
    for (int k = 0; k < AIGroupOrderList::kCapacity; ++k) {
        ASSERT_TRUE(list.AddPointOrder(k > 0, 2, k, {static_cast<float>(k), 0.0f, 0.0f}));
    }
    // A successful append would set this to 0, so a surviving 7 shows the refusal changed nothing.
    list.current = 7;
    EXPECT_FALSE(list.AddPointOrder(true, 2, 99, kPoint));
    EXPECT_EQ(list.count, AIGroupOrderList::kCapacity);
    EXPECT_EQ(list.current, 7);
    // A position out of use would answer the first order, with turn 0; 19 shows the order itself
    // is still there.
    EXPECT_EQ(list.GetOrder(19).issue_turn, 19);

    EXPECT_TRUE(list.AddPointOrder(false, 2, 99, kPoint));
    EXPECT_EQ(list.count, 1);
}

TEST(GroupOrdersTest, ARefusedKindReplacingTheListLeavesItEmptyPointingAtItsStart) {
    AIGroupOrderList list;
    list.AddPointOrder(false, 0, 1, kPoint);
    list.AddPointOrder(true, 0, 2, kPoint);

    // The list is emptied before the kind is refused, so both old orders are lost, unlike with an
    // append to a full list.
    EXPECT_FALSE(list.AddPointOrder(false, 7, 3, kPoint));
    EXPECT_EQ(list.count, 0);
    // current is 0 here and not the -1 of a fresh list, so it cannot be used to tell whether the
    // list is empty.
    EXPECT_EQ(list.current, 0);
    EXPECT_FALSE(list.IsValidOrder(0));
}

TEST(GroupOrdersTest, PositionsOutsideTheListAnswerTheFirstOrderAndNoOrderReadsAsDefend) {
    AIGroupOrderList list;
    EXPECT_EQ(list.GetOrder(-1).valid, 0);
    EXPECT_EQ(list.KindAt(0), battle::Defend);

    list.AddFireAtPointOrder(false, 8, 1, kPoint);
    list.AddPointOrder(true, 2, 2, kPoint);
    // With two orders, 2 is the first position past the end. GetOrder falls back on the first
    // order, kind 8, while KindAt says Defend, so the two disagree there.
    for (const std::int32_t outside : {-1, 2, 20, 1000}) {
        EXPECT_EQ(list.GetOrder(outside).kind, 8) << outside;
        EXPECT_EQ(list.KindAt(outside), battle::Defend) << outside;
    }
}

TEST(GroupOrdersTest, ClearEmptiesTheOrdersButKeepsTheMorale) {
    AIGroupOrderList list;
    list.AddPointOrder(false, 0, 1, kPoint);
    list.current_order.SetPointOrder(1, 1, kPoint);
    list.follow_list = 0;
    list.done = 1;
    list.contact = 1;
    list.replan = 1;
    list.morale.state = 4;
    list.morale.cause_group = 2;

    list.Clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.current, -1);
    EXPECT_EQ(list.current_order.valid, 0);
    // Following the list is the resting state, so clearing sets this flag to 1 while the others go
    // to 0.
    EXPECT_EQ(list.follow_list, 1);
    EXPECT_EQ(list.done + list.contact + list.replan, 0);
    EXPECT_EQ(list.morale.state, 4);

    list.ResetMorale();
    EXPECT_EQ(list.morale.state, 0);
    EXPECT_EQ(list.morale.previous_state, -1);
    EXPECT_EQ(list.morale.cause_group, -1);
    EXPECT_FALSE(list.HasCauseGroup());
}

TEST(GroupOrdersTest, AChainedMoveContinuesFromTheLastMoveAndReplacesAnythingElse) {
    AIGroupOrderList list;
    list.AddPointOrder(false, 0, 1, kPoint);
    // The last order is a move to x 10, so the new point is 10 + 5 = 15 and the given start at 0
    // is ignored.
    ASSERT_TRUE(list.AddChainedPointOrder(true, 1, 2, {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.GetOrder(1).point.x, 15.0f);

    list.AddAroundTargetOrder(false, 3, 3, 0, 10, 90);
    // The last order is no move, so the list is replaced although appending was asked for, and the
    // given start counts: 100 + 5 = 105.
    ASSERT_TRUE(list.AddChainedPointOrder(true, 1, 4, {100.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.GetOrder(0).point.x, 105.0f);
}

} // namespace
