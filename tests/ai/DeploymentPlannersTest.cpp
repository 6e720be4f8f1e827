#include "net/NetManager.h"
#include "world/cover/CoverMap.h"

#include "tests/ai/TaskForceFixture.h"
#include "tests/net/support/KeptRoles.h"
#include "tests/world/support/CellsOnlyCoverGrid.h"

#include <gtest/gtest.h>

#include <utility>

namespace aitest {
namespace {

using Place = std::pair<std::int32_t, std::int32_t>;
// Each cell that holds groups, with its list.
using Placement = std::map<Place, std::vector<battle::GroupIndex>>;

// A 12 x 12 map: side 0 holds columns 0-5 and side 1 columns 6-11, so the pair nearest each other is (5, 0) and
// (6, 0) and side 0's frontline is column 5. Deploy moves are caught in a network manager of the test's own.
class DeploymentPlannersTest : public TaskForceTest {
protected:
    static constexpr float kCellUnits = 10.0f;

    DeploymentPlannersTest() : net_(QN_Net::NetLinks{.roles = &roles_, .seedSource = {}}), active_(net_) {}

    void SetUp() override {
        TaskForceTest::SetUp();
        // Cells of 10 x 10 units: cell (c, r) has its centre at (10 c + 5, 10 r + 5).
        for (RVI::CMapCell& cell : FreshMap(12).cells) {
            cell.cornerMin = {kCellUnits * static_cast<float>(cell.GetColumn()), 0.0f,
                              kCellUnits * static_cast<float>(cell.GetRow())};
            cell.cornerMax = {cell.cornerMin.x + kCellUnits, 0.0f, cell.cornerMin.z + kCellUnits};
        }
        SplitZones(6);
    }

    static RVI::COwnershipMap& Map() { return *RVI::theMapManager->GetMap(); }
    // Side 0 holds the columns before the first of side 1, and of the first column the rows before `rowsOfSide0`.
    void SplitZones(std::int32_t firstColumnOfSide1, std::int32_t rowsOfSide0 = 12) {
        for (RVI::CMapCell& cell : Map().cells) {
            const bool side0 =
                cell.GetColumn() < firstColumnOfSide1 || (cell.GetColumn() == 0 && cell.GetRow() < rowsOfSide0);
            cell.SetInfluence({cell.GetColumn(), cell.GetRow(), 1, side0 ? 0 : 1});
        }
        Map().RecomputeOwners();
        Map().RecomputeFrontlines();
    }
    // Side 0's groups from `first`, one task force of them.
    RVI::CTaskForce& Planned(battle::GroupIndex first, int count, std::int32_t defensive = 0) {
        Owner(0).defensive = defensive;
        std::vector<battle::GroupIndex> members;
        for (int k = 0; k < count; ++k) {
            members.push_back(first + k);
            AddBattleGroup({members.back(), 0, 1, 0.0f, 0.0f});
        }
        RVI::CTaskForce& taskForce = NewTaskForce(members, 0);
        taskForce.Plan();
        return taskForce;
    }
    Placement Placed() {
        Placement placed;
        for (const RVI::CMapCell& cell : Map().cells) {
            if (!cell.assignedGroups.empty()) {
                placed[{cell.GetColumn(), cell.GetRow()}] = cell.assignedGroups;
            }
        }
        return placed;
    }
    // The deploy moves posted, in order: which group, to which cell.
    std::vector<std::pair<battle::GroupIndex, Place>> Moves() {
        std::vector<std::pair<battle::GroupIndex, Place>> moves;
        QN_Net::EventQueue& queue = net_.queues[QN_Net::Event::kDeploymentPhase];
        while (queue.Front() != nullptr) {
            const auto* move = dynamic_cast<const QN_Net::OrderMove*>(queue.Front());
            EXPECT_NE(move, nullptr);
            EXPECT_EQ(move->kind, QN_Net::OrderMove::kDeploy);
            EXPECT_EQ(move->append, 0);
            EXPECT_EQ(move->selection.GetGroupCount(), 1);
            EXPECT_EQ(move->player, 0);
            moves.push_back({move->selection.GetGroupAt(0),
                             {static_cast<std::int32_t>(move->target.x / kCellUnits),
                              static_cast<std::int32_t>(move->target.z / kCellUnits)}});
            queue.Pop();
        }
        EXPECT_EQ(net_.replay.GetCount(), static_cast<int>(moves.size()) + recorded_);
        recorded_ = net_.replay.GetCount();
        return moves;
    }

    nettest::KeptRoles roles_;
    QN_Net::NetManager net_;
    QN_Net::ActiveManager active_;
    int recorded_ = 0;
};

TEST_F(DeploymentPlannersTest, AnAttackerCrowdsTheFrontlineInPairsNearestTheEnemy) {
    const struct {
        int members;
        Placement placed;
    } cases[] = {
        {1, {{{5, 0}, {0}}}},
        // The pair's second goes to the first own ring neighbour in ring order: column -1 first, row ascending.
        {2, {{{5, 0}, {0}}, {{4, 0}, {1}}}},
        // The second pair goes by the lists as copied first: the same cell again, then a neighbour still empty.
        {4, {{{5, 0}, {0, 2}}, {{4, 0}, {1}}, {{4, 1}, {3}}}},
    };
    for (const auto& c : cases) {
        Planned(0, c.members);
        EXPECT_EQ(Placed(), c.placed) << c.members;
        EXPECT_EQ(Moves().size(), static_cast<std::size_t>(c.members));
        Map().ClearAssignedGroups();
        ResetBattle();
    }
}

// In a network game both machines plan both slots alike, but only the slot's own machine posts its deploy moves: the
// other's would order groups that are not its own.
TEST_F(DeploymentPlannersTest, AMachinePlansASlotItDoesNotOrderButPostsNoMoveForIt) {
    players_.ordered[0] = false;
    Planned(0, 2);
    EXPECT_EQ(Placed(), (Placement{{{5, 0}, {0}}, {{4, 0}, {1}}}));
    EXPECT_TRUE(Moves().empty());
    Map().ClearAssignedGroups();
    ResetBattle();
    players_.ordered[0] = true;
    Planned(0, 2);
    EXPECT_EQ(Moves().size(), 2U);
}

TEST_F(DeploymentPlannersTest, ALaterTaskForceKeepsTwoCellsAwayFromEarlierOnes) {
    Planned(0, 1);
    Planned(1, 1);
    EXPECT_EQ(Placed(), (Placement{{{5, 0}, {0}}, {{5, 3}, {1}}}));
    const auto moves = Moves();
    ASSERT_EQ(moves.size(), 2U);
    EXPECT_EQ(moves[1], (std::pair<battle::GroupIndex, Place>{1, {5, 3}}));
}

TEST_F(DeploymentPlannersTest, WhatFindsNoFreeOwnCellGoesToTheOwnCellNearestTheEnemy) {
    // Side 0 holds four cells of column 0, all within two of each other; the own cell nearest the enemy is (0, 3).
    SplitZones(0, 4);
    Planned(0, 5);
    EXPECT_EQ(Placed(), (Placement{{{0, 3}, {0, 2, 3, 4}}, {{0, 2}, {1}}}));
    EXPECT_EQ(Moves().size(), 5U);
}

TEST_F(DeploymentPlannersTest, WithoutBothZonesNothingNeedingTheOwnCellIsPlanned) {
    SplitZones(12);
    Planned(0, 2);
    EXPECT_TRUE(Placed().empty());
    EXPECT_TRUE(Moves().empty());
}

TEST_F(DeploymentPlannersTest, ADefenderHoldsItsLocationsThenTheFrontThenMovesEveryGroupForCover) {
    // Two locations side 0 may hold, far apart, and one of the enemy's.
    Map().SetLocation({1, 1}, {0, 0, 1});
    Map().SetLocation({1, 8}, {0, RVI::CMapCell::kNobody, 1});
    Map().SetLocation({8, 8}, {1, 1, 3});
    const struct {
        const char* what;
        int members;
        Placement placed;
        std::vector<std::pair<battle::GroupIndex, Place>> moves;
    } cases[] = {
        {"three: two locations, then the front; every group moved again in map order",
         3,
         {{{1, 1}, {0}}, {{1, 8}, {1}}, {{5, 0}, {2}}},
         {{0, {1, 1}}, {1, {1, 8}}, {2, {5, 0}}, {0, {1, 1}}, {1, {1, 8}}, {2, {5, 0}}}},
        {"the last member on the last location still gets the cover pass",
         2,
         {{{1, 1}, {0}}, {{1, 8}, {1}}},
         {{0, {1, 1}}, {1, {1, 8}}, {0, {1, 1}}, {1, {1, 8}}}},
        {"out of members before a free location: the pass ends there", 1, {{{1, 1}, {0}}}, {{0, {1, 1}}}},
    };
    for (const auto& c : cases) {
        Planned(0, c.members, 1);
        EXPECT_EQ(Placed(), c.placed) << c.what;
        EXPECT_EQ(Moves(), c.moves) << c.what;
        Map().ClearAssignedGroups();
        ResetBattle();
    }
}

TEST_F(DeploymentPlannersTest, ADefenderSkipsALocationNearAnEarlierOneAndMovesOthersGroupsToo) {
    Map().SetLocation({1, 1}, {0, 0, 1});
    Map().SetLocation({2, 3}, {0, 0, 1});
    Planned(0, 1, 1);
    Moves();
    // The second location is within two cells of the first: the group goes to the front instead, and the cover
    // pass moves the first task force's group once more as well.
    Planned(1, 1, 1);
    EXPECT_EQ(Placed(), (Placement{{{1, 1}, {0}}, {{5, 0}, {1}}}));
    EXPECT_EQ(Moves(), (std::vector<std::pair<battle::GroupIndex, Place>>{{1, {5, 0}}, {0, {1, 1}}, {1, {5, 0}}}));
}

// The battle grid under the 12 x 12 map, 4 x 4 cells to a map cell: every cell under map cell (c, r) has element
// value v in both slots the cover blocks average, so that map cell's cover score is 2 v.
class CoverUnderMap : public worldtest::CellsOnlyCoverGrid {
public:
    static constexpr std::int32_t kLine = 48;
    std::int32_t LineLength() const override { return kLine; }
    std::int32_t LineCount() const override { return kLine; }
    std::int32_t ElementValue(std::int32_t cell, std::int32_t /*slot*/) const override {
        const auto found = values.find({cell / kLine / 4, cell % kLine / 4});
        return found != values.end() ? found->second : 0;
    }
    std::map<Place, std::int32_t> values;
};

TEST_F(DeploymentPlannersTest, ADefenderMovesEachGroupToTheFirstBestCoveredFreeNeighbour) {
    CoverUnderMap grid;
    // Two neighbours of 30 above the location's 25: the first in ring order wins.
    grid.values = {{{1, 1}, 25}, {{0, 2}, 30}, {{2, 0}, 30}};
    ASSERT_TRUE(TheCoverMap.Allocate(grid, nullptr));
    TheCoverMap.BuildBlocks();
    Map().SetLocation({1, 1}, {0, 0, 1});
    Planned(0, 1, 1);
    EXPECT_EQ(Placed(), (Placement{{{0, 2}, {0}}}));
    EXPECT_EQ(Moves(), (std::vector<std::pair<battle::GroupIndex, Place>>{{0, {1, 1}}, {0, {0, 2}}}));
    TheCoverMap.Clear();
}

} // namespace
} // namespace aitest
