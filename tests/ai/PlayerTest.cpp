/*
 * Drives a computer player through set-up, waking, fighting and release, and checks what it
 * exposes after each step. The fixture puts classed groups into the battle, SetUp turns one slot's
 * groups into task forces, and Update then advances the state by one step. Groups have to be in
 * place before SetUp, and Clock has to be moved before the Update that is to see the new time.
 * ByBuildOrder reduces task forces to plain Built values, so that a whole build can be compared at
 * once.
 */
#include "ai/TaskForces.h"
#include "net/Order.h"
#include "util/RandomDraws.h"

#include "tests/ai/PlayerFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace aitest {
namespace {

using RVI::CPlayer;
using RVI::CTaskForce;

// A plain copy of what matters about a task force. Equality compares the kind and the groups in
// their order, so both sides of a comparison must list groups the same way.
struct Built {
    std::string kind;
    std::vector<battle::GroupIndex> groups;
    friend bool operator==(const Built&, const Built&) = default;
    // GoogleTest finds this by argument-dependent lookup and uses it in failure messages, for
    // example "tank { 0 5 }".
    friend void PrintTo(const Built& built, std::ostream* out) {
        *out << built.kind << " {";
        for (const battle::GroupIndex group : built.groups) {
            *out << " " << group;
        }
        *out << " }";
    }
};

// Infantry is the fallback and not a test of its own: a class that matches none of the three casts
// is also reported as infantry.
std::string KindOf(const CTaskForce& force) {
    if (dynamic_cast<const RVI::CTankTF*>(&force) != nullptr) {
        return "tank";
    }
    if (dynamic_cast<const RVI::CCommanderTF*>(&force) != nullptr) {
        return "commander";
    }
    if (dynamic_cast<const RVI::CIndirectFireTF*>(&force) != nullptr) {
        return "indirect";
    }
    return "infantry";
}

// The task forces by id (build order), each with its groups.
std::vector<Built> ByBuildOrder(const CPlayer& player, std::int32_t groupCount) {
    std::vector<Built> built;
    // Ids start at 1 and the walk ends at the first id not found, so a gap would hide the task
    // forces after it. Ids are used because the shuffle in SetUp reorders GetTaskForces but leaves
    // the ids alone.
    for (std::int32_t id = 1; const CTaskForce* force = player.FindTaskForce(id); ++id) {
        Built entry{KindOf(*force), {}};
        // Asking in rising index order lists the groups sorted, whatever order they joined in.
        for (battle::GroupIndex group = 0; group < groupCount; ++group) {
            if (force->HasGroup(group)) {
                entry.groups.push_back(group);
            }
        }
        built.push_back(entry);
    }
    return built;
}

// Only x differs between these orders, so it serves as the mark that tells which one left the
// queue.
QN_Util::RefPtr<QN_Net::Order> SupportOrder(float x) {
    return QN_Util::RefPtr<QN_Net::Order>(new QN_Net::OrderSupport(1, 0, 0, engine::Vector3{x, 0.0f, 0.0f}));
}

TEST_F(PlayerTest, TheSetUpBuildsTaskForcesFromThePoolsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> classes; // by group index
        std::vector<Built> expected;
    };
    // In the second case each tank group takes one infantry group, 5 with 0 and 6 with 1. Of the
    // infantry left over, 2 and 3 pair up and 4 stays alone.
    const std::vector<Case> cases = {
        {"tanks only", {11, 12, 13}, {{"tank", {0}}, {"tank", {1}}, {"tank", {2}}}},
        {"five infantry and two tanks",
         {3, 3, 3, 3, 3, 12, 12},
         {{"tank", {0, 5}}, {"tank", {1, 6}}, {"infantry", {2, 3}}, {"infantry", {4}}}},
        {"every pool",
         {21, 8, 17, 7, 20, 7, 14, 2},
         {{"commander", {2}},
          {"indirect", {3, 4}},
          {"indirect", {5}},
          {"tank", {0, 1}},
          {"tank", {6}},
          {"infantry", {7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The players are made anew after the groups are freed, so no case inherits groups or task
        // forces from the one before.
        Battle().free_groups();
        Manager().CreatePlayers();
        for (std::size_t k = 0; k < c.classes.size(); ++k) {
            ClassGroup(0, static_cast<std::int32_t>(k), c.classes[k]);
        }
        ClassGroup(1, 0, c.classes[0]);
        SetUp(0);
        EXPECT_EQ(Player(0).GetState(), CPlayer::kSettingUp);
        EXPECT_EQ(Player(0).GetInput(), CPlayer::kSetUpDoneInput);
        // One index beyond the player's own groups is asked for too, so a group taken by mistake
        // would show up in the result.
        EXPECT_EQ(ByBuildOrder(Player(0), static_cast<std::int32_t>(c.classes.size()) + 1), c.expected);
        EXPECT_EQ(Player(0).GetTaskForces().size(), c.expected.size());
        Player(0).Update();
        EXPECT_EQ(Player(0).GetState(), CPlayer::kIdle) << "back to idle at the next update";
    }
}

TEST_F(PlayerTest, TheShuffleSwapsTwoTaskForcesWithOneDraw) {
    ClassGroup(0, 0, 11);
    ClassGroup(0, 1, 11);
    // Only the growth of this shared counter is checked, so draws made before SetUp do not matter.
    const std::int32_t before = QN_Util::CRandDrawCount;
    SetUp(0);
    ASSERT_EQ(Player(0).GetTaskForces().size(), 2u);
    EXPECT_EQ(Player(0).GetTaskForces()[0]->GetId(), 2) << "rand() mod 1 is always 0";
    EXPECT_EQ(Player(0).GetTaskForces()[1]->GetId(), 1);
    EXPECT_EQ(QN_Util::CRandDrawCount - before, 3) << "a think delay per task force and one for the swap";
}

TEST_F(PlayerTest, OneQueuedOrderLeavesPerUpdateOnTheGameClock) {
    Player(1).Start();
    Clock(3001);
    // This update only records the input. The state changes to fighting in the next one.
    Player(1).Update();
    EXPECT_EQ(Player(1).GetState(), CPlayer::kWaiting);
    EXPECT_EQ(Player(1).GetInput(), CPlayer::kWokenInput) << "woken after more than 3000 ms";
    for (float x : {1.0f, 2.0f, 3.0f}) {
        Player(1).QueueOrder(SupportOrder(x));
    }
    // The replay may already hold entries, so the new order is looked up at the old count.
    const int recorded = net_.replay.GetCount();
    Player(1).Update();
    EXPECT_EQ(Player(1).GetState(), CPlayer::kFighting);
    EXPECT_EQ(Player(1).GetPendingOrderCount(), 2) << "the first leaves in the update that queued it";
    ASSERT_EQ(net_.replay.GetCount(), recorded + 1);
    const auto* first = static_cast<const QN_Net::Order*>(net_.replay.Get(recorded));
    EXPECT_EQ(static_cast<const QN_Net::OrderSupport*>(first)->target.x, 1.0f) << "oldest first";
    EXPECT_EQ(first->turn, net_.nextFrameTurn);
    Player(1).Update();
    EXPECT_EQ(Player(1).GetPendingOrderCount(), 2) << "none while the game clock stands still";
    Clock(3011);
    Player(1).Update();
    EXPECT_EQ(Player(1).GetPendingOrderCount(), 2) << "10 ms is not more than 10 ms";
    // The last order left at 3001, so 21 ms have passed. That is over twice the interval, yet a
    // single order leaves.
    Clock(3022);
    Player(1).Update();
    EXPECT_EQ(Player(1).GetPendingOrderCount(), 1);
}

TEST_F(PlayerTest, TheComputerWaitsMoreThanThreeSecondsToWake) {
    Player(1).Start();
    // One player goes through all three steps, so the times have to rise. The state stays at
    // waiting throughout and the input alone shows the waking.
    for (const auto& [ms, input] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {0, CPlayer::kStartInput}, {3000, CPlayer::kStartInput}, {3001, CPlayer::kWokenInput}}) {
        Clock(ms);
        Player(1).Update();
        EXPECT_EQ(Player(1).GetState(), CPlayer::kWaiting) << ms;
        EXPECT_EQ(Player(1).GetInput(), input) << ms;
    }
}

TEST_F(PlayerTest, TheEnemyIsWeakenedBelowHalfOrBelowThreeInPlay) {
    struct Case {
        int groups;
        int inPlay;
        bool weakened;
    };
    // Exactly half does not count as weakened, as 3 of 6 and 4 of 8 show, while 2 of 6 is under
    // both limits. An enemy that had no groups at all is not weakened either, although 0 is below
    // three.
    for (const Case& c : std::vector<Case>{{6, 3, false}, {6, 2, true}, {0, 0, false}, {8, 4, false}}) {
        Battle().free_groups();
        Manager().CreatePlayers();
        for (int k = 0; k < c.groups; ++k) {
            // The first inPlay groups are in action. The rest get state 3, which does not count as
            // in play.
            ClassGroup(1, 0, 3).group_state = k < c.inPlay ? battle::full_group::kInAction : 3;
        }
        // The enemy's slot is the one set up here, while the question goes to player 0.
        SetUp(1);
        EXPECT_EQ(Player(0).IsEnemyWeakened(), c.weakened) << c.inPlay << " of " << c.groups;
    }
}

TEST_F(PlayerTest, WithoutOpposingZonesTheBasePointAndDirectionAreZero) {
    ClassGroup(0, 0, 3);
    SetUp(0);
    // The zeros alone could be a real corner of the map; HasBasePoint is what tells the two apart.
    EXPECT_FALSE(Player(0).HasBasePoint());
    EXPECT_EQ(Player(0).basePoint[0], 0.0f);
    EXPECT_EQ(Player(0).basePoint[1], 0.0f);
    EXPECT_EQ(Player(0).enemyDirection[0], 0.0f);
    EXPECT_EQ(Player(0).enemyDirection[1], 0.0f);
}

TEST_F(PlayerTest, TheStrongerEnemyMakesThePlayerDefensive) {
    // A lead of one is enough: 11 against 10.
    ClassGroup(0, 0, 3, 10);
    ClassGroup(1, 1, 3, 11);
    SetUp(0);
    EXPECT_EQ(Player(0).defensive, 1) << "the enemy's battle groups count before its own set-up";
    SetUp(1);
    EXPECT_EQ(Player(1).defensive, 0);
}

TEST_F(PlayerTest, ReadinessReachesOnlyGroupsOfThePlayer) {
    ClassGroup(0, 0, 3);
    SetUp(0);
    // An own group that has not reported gives the same -1 as a foreign one. Once it has reported,
    // clearing gives 0 and does not return to -1.
    EXPECT_EQ(Player(0).IsGroupReady(0), -1);
    EXPECT_EQ(Player(0).IsGroupReady(7), -1) << "not the player's";
    Manager().ReportGroupReady(0);
    EXPECT_EQ(Player(0).IsGroupReady(0), 1);
    Player(0).ClearGroupReady(0);
    EXPECT_EQ(Player(0).IsGroupReady(0), 0);
}

TEST_F(PlayerTest, HelpCallsForSupportOnlyAfterTwoMinutesAndPrefersVehicles) {
    ClassGroup(0, 0, 3);
    ClassGroup(1, 1, 3);
    // This tank group comes first but is out of play, so the choice has to pass over it as well as
    // over the infantry group before it.
    ClassGroup(1, 2, 12).group_state = 3;
    const battle::GroupIndex tank = ClassGroup(1, 3, 12).group_index;
    SetUp(0);
    SetUp(1);
    Clock(120000);
    Player(0).RequestHelp(99, 0);
    EXPECT_EQ(Player(0).GetSupportTarget(), battle::kNone) << "120000 ms is not more than 120000 ms";
    Clock(120001);
    Player(0).RequestHelp(99, 0);
    EXPECT_EQ(Player(0).GetSupportTarget(), tank) << "the first vehicle group still in play";
}

TEST_F(PlayerTest, ReleaseDropsTaskForcesAndPendingOrders) {
    ClassGroup(0, 0, 3);
    SetUp(0);
    // An order is queued and a task force built first, so that the empty results below prove
    // something was dropped.
    Player(0).QueueOrder(SupportOrder(1.0f));
    Player(0).ReleasePlayer();
    EXPECT_FALSE(Player(0).IsActive());
    EXPECT_TRUE(Player(0).GetTaskForces().empty());
    EXPECT_EQ(Player(0).GetPendingOrderCount(), 0);
    EXPECT_EQ(Player(0).GetInput(), CPlayer::kStopInput);
}

} // namespace
} // namespace aitest
