/*
 * Tests the single actions of a task force by the orders they produce. Each test adds battle
 * groups around the origin, builds a task force from some of them and calls one action directly.
 * The orders then collect in the list of the owning player, where OrderAt reads them back by type.
 * Tests that loop over cases call ResetBattle at the end of each pass, because groups, task forces
 * and orders would otherwise carry over into the next.
 */
#include "ai/PlayerLinks.h"
#include "ai/PlayerManager.h"
#include "net/BattleOrders.h"

#include "tests/ai/TaskForceFixture.h"

#include <gtest/gtest.h>

namespace aitest {
namespace {

using RVI::CTaskForce;

class TaskForceActionsTest : public TaskForceTest {
protected:
    // Returned by reference, so a test can clear the list between two steps and count afresh.
    std::vector<QN_Util::RefPtr<QN_Net::Order>>& Orders() { return Owner(1).orders; }

    // Reads the nth order as the type the test expects. An index past the end throws from at() and
    // so fails the test. The reference is good for as long as the list holds the order.
    template <class OrderClass>
    const OrderClass& OrderAt(std::size_t n) {
        const auto* order = dynamic_cast<const OrderClass*>(Orders().at(n).Get());
        EXPECT_NE(order, nullptr) << n;
        return *order;
    }
};

TEST_F(TaskForceActionsTest, TheNearestActiveEnemyGroupIsChosenByWholeUnitsFirstFoundOnTies) {
    // Distances are compared after dropping the fraction. 40.9 and 40.2 both become 40 and the
    // group found first stays, while 41 against 40 goes to the second.
    const struct {
        const char* what;
        float first;
        float second;
        std::int32_t secondState;
        battle::GroupIndex chosen;
    } cases[] = {
        {"40.9 and 40.2 are both 40", 40.9f, 40.2f, 0, 10},
        {"41.5 is farther than 40.2", 41.5f, 40.2f, 0, 11},
        {"an inactive group is never chosen", 60.0f, 10.0f, battle::full_group::kDestroyed, 10},
    };
    for (const auto& c : cases) {
        AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
        // One enemy lies on the x axis and the other on the z axis, so each number is directly the
        // distance from group 0 at the origin.
        AddBattleGroup({10, 0, 1, c.first, 0.0f});
        AddBattleGroup({11, 0, 1, 0.0f, c.second}).group_state = c.secondState;
        CTaskForce& taskForce = NewTaskForce({0});
        taskForce.ChooseTargetGroup();
        EXPECT_EQ(taskForce.targetGroup, c.chosen) << c.what;
        ResetBattle();
    }
}

TEST_F(TaskForceActionsTest, AnAdvanceGoesForVehiclesFirstAndCarriesItsPointBetweenMembers) {
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({1, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({10, 0, 1, 20.0f, 0.0f});
    AddBattleGroup({11, 0, 10, 0.0f, 300.0f});
    CTaskForce& taskForce = NewTaskForce({0, 1});
    taskForce.AdvanceOrDefend();
    ASSERT_EQ(Orders().size(), 2U);
    // The tank is far and the infantry near, yet both members march 100 units toward the tank.
    EXPECT_EQ(taskForce.targetGroup, 11);
    const auto& first = OrderAt<QN_Net::OrderMove>(0);
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(first.append, 0);
    EXPECT_EQ(first.player, 1);
    EXPECT_TRUE(first.selection.ContainsGroup(0));
    // Each member gets an order of its own instead of one order for the whole task force.
    EXPECT_EQ(first.selection.GetGroupCount(), 1);
    EXPECT_FLOAT_EQ(first.target.z, 100.0f);

    // Without a vehicle to go for it takes the nearest group; a member too near to work out a point defends facing
    // the point the member before it worked out.
    Orders().clear();
    // groups_ is in the order of adding: back() is the tank, group 11, and [1] is the second
    // member.
    groups_.back()->group_state = battle::full_group::kDestroyed;
    // Only 5 units from the enemy at 20, which is too near for a march point.
    groups_[1]->centre = {15.0f, 0.0f, 0.0f};
    taskForce.AdvanceOrDefend();
    ASSERT_EQ(Orders().size(), 2U);
    const auto& march = OrderAt<QN_Net::OrderMove>(0);
    const auto& defend = OrderAt<QN_Net::OrderDefend>(1);
    EXPECT_EQ(defend.kind, 0);
    EXPECT_EQ(defend.phase, QN_Net::Event::kBattlePhase);
    // A near target is approached by 0.667 of the way, here about 13.3 of 20. The tank at 300
    // above drew a march of 100, which is less than that share.
    EXPECT_FLOAT_EQ(march.target.x, 20.0f * 0.667f);
    EXPECT_FLOAT_EQ(defend.target.x, march.target.x);
}

// Whatever slot a computer plays and whichever side that slot has, the battle reads its orders as commanding its own
// side: in a network game the battle takes every order's player for a slot.
TEST_F(TaskForceActionsTest, EveryRoleReadsAComputersOrderAsCommandingItsOwnSide) {
    // The host's side and the slot vary separately, so the table includes slots whose number
    // differs from their side. Code that mixed the two up would pass only where they are equal.
    const struct {
        const char* what;
        void (RVI::CPlayerManager::*setUp)();
        battle::Side hostSide;
        std::int32_t slot;
    } cases[] = {
        {"single play, the computer's slot", &RVI::CPlayerManager::SetupSinglePlayer, 0, 1},
        {"single play, the computer's slot on side 0", &RVI::CPlayerManager::SetupSinglePlayer, 1, 1},
        {"single play, the person's slot", &RVI::CPlayerManager::SetupSinglePlayer, 1, 0},
        {"the host on side 0", &RVI::CPlayerManager::SetupHost, 0, 0},
        {"the host on side 1", &RVI::CPlayerManager::SetupHost, 1, 0},
        {"a client, the host on side 0", &RVI::CPlayerManager::SetupClient, 0, 1},
        {"a client, the host on side 1", &RVI::CPlayerManager::SetupClient, 1, 1},
    };
    for (const auto& c : cases) {
        RVI::CPlayerManager manager;
        manager.CreatePlayers();
        (manager.*c.setUp)();
        // The sides of the slots follow from this call, so GetPlayerSide is read after it.
        manager.SetHostPlayer(QN_Util::String("Host"), c.hostSide);
        const RVI::PlayerLinks links(manager);
        players_.roles = &links;
        const battle::Side side = manager.GetPlayerSide(c.slot);
        AddBattleGroup({0, side, 1, 0.0f, 0.0f});
        AddBattleGroup({10, 1 - side, 1, 200.0f, 0.0f});
        // Built by hand and not through NewTaskForce, since slot and side change with each case.
        RVI::CInfantryTF taskForce;
        taskForce.AddGroup(0);
        taskForce.Init(1, 1, c.slot, side);
        taskForce.AdvanceOrDefend();
        const std::vector<QN_Util::RefPtr<QN_Net::Order>>& orders = Owner(c.slot).orders;
        ASSERT_EQ(orders.size(), 1U) << c.what;
        // The order is converted with the same links the task force was given, so both ends agree
        // on the roles.
        const std::array<battle::Side, 2> commanded = QN_Net::ToOrderEvent(*orders.front(), links).commanded_sides;
        // Either of the two entries may name the side, so the whole array is searched.
        EXPECT_NE(std::ranges::find(commanded, side), commanded.end()) << c.what;
        // links and manager end with this pass, so the pointer to them must not stay behind.
        players_.roles = nullptr;
        ResetBattle();
    }
}

TEST_F(TaskForceActionsTest, OnlyAVisibleNearestTargetIsAttacked) {
    for (const std::int32_t visible : {0, 3}) {
        AddBattleGroup({0, 1, 15, 0.0f, 0.0f});
        AddBattleGroup({10, 0, 1, 20.0f, 0.0f}).engaged_status = visible;
        // Visible in both passes, so that an empty order list shows the action does not turn to
        // the next target.
        AddBattleGroup({11, 0, 1, 40.0f, 0.0f}).engaged_status = 3;
        CTaskForce& taskForce = NewTaskForce({0});
        taskForce.AttackGroup();
        if (visible == 0) {
            EXPECT_TRUE(Orders().empty()) << "no other target instead";
        } else {
            ASSERT_EQ(Orders().size(), 1U);
            EXPECT_EQ(OrderAt<QN_Net::OrderAttackGroup>(0).target_group, 10);
            EXPECT_EQ(OrderAt<QN_Net::OrderAttackGroup>(0).kind, 0);
        }
        ResetBattle();
    }
}

TEST_F(TaskForceActionsTest, ADefenderRalliesOnItsFirstDamagedGroup) {
    Owner(1).defensive = 1;
    // 950 permille still passes as healthy, so the second group, at 500, is the first damaged one.
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f, 950});
    AddBattleGroup({1, 1, 1, 30.0f, 0.0f, 500});
    CTaskForce& taskForce = NewTaskForce({0, 1});
    taskForce.RallyOnDamagedGroup();
    EXPECT_EQ(taskForce.approachGroup, 1);
    EXPECT_EQ(taskForce.goalInput, CTaskForce::kCloseUp);
    ASSERT_EQ(Orders().size(), 2U);
    const auto& march = OrderAt<QN_Net::OrderMove>(0);
    EXPECT_TRUE(march.selection.ContainsGroup(0));
    EXPECT_FLOAT_EQ(march.target.x, 30.0f * 0.667f);
    // The damaged group already stands at the rally point and has nowhere to march, so it defends
    // facing the point worked out for group 0.
    const auto& defend = OrderAt<QN_Net::OrderDefend>(1);
    EXPECT_TRUE(defend.selection.ContainsGroup(1));
    EXPECT_FLOAT_EQ(defend.target.x, march.target.x);

    // All healthy or lost: back to seeking, no orders.
    Orders().clear();
    // A strength of 0 means lost, not damaged, and the other group is healthy, so there is nothing
    // left to rally on.
    groups_[1]->strength_permille = 0;
    taskForce.RallyOnDamagedGroup();
    EXPECT_EQ(taskForce.goalInput, CTaskForce::kToSeek);
    EXPECT_TRUE(Orders().empty());
}

TEST_F(TaskForceActionsTest, HelpIsCalledOnlyStrictlyBetweenAQuarterAndNinetyNineHundredths) {
    // Both limits are excluded: 250 and 990 call nobody, 260 and 980 do. The pair 300 and 200
    // averages 250, right on the lower limit.
    const struct {
        std::vector<std::int32_t> permilles;
        bool help;
    } cases[] = {{{250}, false}, {{990}, false}, {{500}, true},   {{300, 200}, false},
                 {{260}, true},  {{980}, true},  {{1000}, false}, {{0}, false}};
    for (const auto& c : cases) {
        std::vector<battle::GroupIndex> members;
        for (const std::int32_t permille : c.permilles) {
            // Indices start at 3, so a group index cannot be confused with a position in the list.
            // The call is expected to name the first member.
            members.push_back(static_cast<battle::GroupIndex>(members.size()) + 3);
            AddBattleGroup({members.back(), 1, 1, 0.0f, 0.0f, permille});
        }
        CTaskForce& taskForce = NewTaskForce(members);
        taskForce.CallForHelp();
        ASSERT_EQ(Owner(1).helpCalls.size(), c.help ? 1U : 0U) << c.permilles.front();
        if (c.help) {
            EXPECT_EQ(Owner(1).helpCalls[0].caller, taskForce.GetId());
            EXPECT_EQ(Owner(1).helpCalls[0].group, 3);
        }
        ResetBattle();
    }
}

TEST_F(TaskForceActionsTest, IndirectFireWaitsTwoMinutesFromActivationThenFiresAtSpottedTargets) {
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({10, 0, 1, 200.0f, 0.0f}).exposed_status = 3;
    auto& battery = NewTaskForce<RVI::CIndirectFireTF>({0});
    // Activation at a time other than 0 proves the wait runs from it: 125000 - 5000 is exactly
    // 120000 and not yet enough, and one more millisecond is.
    clock_.now = 5000;
    battery.OnActivate();
    clock_.now = 125000;
    battery.FireAtLocation();
    EXPECT_TRUE(Orders().empty());
    clock_.now = 125001;
    battery.FireAtLocation();
    ASSERT_EQ(Orders().size(), 1U);
    // Fire goes to the centre of the target itself, without the 0.667 share used for marches.
    EXPECT_FLOAT_EQ(OrderAt<QN_Net::OrderAttackLocation>(0).target.x, 200.0f);
    EXPECT_EQ(OrderAt<QN_Net::OrderAttackLocation>(0).kind, 0);
    groups_.back()->exposed_status = 0;
    battery.FireAtLocation();
    EXPECT_EQ(Orders().size(), 1U) << "an unspotted target draws no fire";
}

TEST_F(TaskForceActionsTest, ACommanderFollowsTheFirstUnclaimedTaskForcesFirstLiveGroup) {
    // With 0 the followed task force has no live group; with 400 it has one.
    for (const std::int32_t permille : {0, 400}) {
        AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
        AddBattleGroup({1, 1, 1, 50.0f, 0.0f, permille});
        auto& followed = NewTaskForce({1});
        auto& commander = NewTaskForce<RVI::CCommanderTF>({0});
        commander.FollowCommanded();
        // The claim is made even when there is no live group to follow, but then no approach group
        // is set and no order is given.
        EXPECT_TRUE(followed.IsClaimed());
        EXPECT_EQ(commander.GetCommandedTaskForce(), followed.GetId());
        if (permille == 0) {
            EXPECT_EQ(commander.approachGroup, -1);
            EXPECT_TRUE(Orders().empty());
        } else {
            EXPECT_EQ(commander.approachGroup, 1);
            ASSERT_EQ(Orders().size(), 1U);
            EXPECT_FLOAT_EQ(OrderAt<QN_Net::OrderMove>(0).target.x, 50.0f * 0.667f);
        }
        ResetBattle();
    }
}

TEST_F(TaskForceActionsTest, ADefenderSeekingItsObjectiveOnlyMarksAPoint) {
    RVI::COwnershipMap& map = FreshMap(12);
    Owner(1).defensive = 1;
    Owner(1).basePoint = {6.0f, 0.0f, 1.0f};
    Owner(1).enemyDirection = {-1.0f, 0.0f, -1.0f};
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({10, 0, 1, 40.0f, 0.0f});
    CTaskForce& taskForce = NewTaskForce({0});
    taskForce.SeekObjective();
    EXPECT_TRUE(Orders().empty());
    // The point lies three times the enemy direction away from the base, on the far side from the
    // enemy: 6 + 3 = 9 and 1 + 3 = 4.
    EXPECT_FLOAT_EQ(taskForce.targetColumn, 9.0f);
    EXPECT_FLOAT_EQ(taskForce.targetRow, 4.0f);

    // Held into the map; then a location the side holds comes first.
    Owner(1).enemyDirection = {-3.0f, 0.0f, 0.0f};
    taskForce.SeekObjective();
    // 6 + 9 would be 15, beyond the last column of a map 12 wide, so it is held at 11.
    EXPECT_FLOAT_EQ(taskForce.targetColumn, 11.0f);
    // Gives the whole map to side 1, so the location set below lies on ground the defender owns.
    for (RVI::CMapCell& cell : map.cells) {
        cell.SetInfluence({cell.GetColumn(), cell.GetRow(), 1, 1});
    }
    map.RecomputeOwners();
    map.SetLocation({2, 7}, {1, 1, 1});
    taskForce.SeekObjective();
    EXPECT_FLOAT_EQ(taskForce.targetColumn, 2.0f);
    EXPECT_FLOAT_EQ(taskForce.targetRow, 7.0f);
    EXPECT_TRUE(Orders().empty());

    // With another initial goal, or as an attacker, it advances.
    CTaskForce& other = NewTaskForce({0}, 1, 3);
    // The player is still defensive here, so the different goal alone brings about the order.
    other.SeekObjective();
    EXPECT_EQ(Orders().size(), 1U);
}

} // namespace
} // namespace aitest
