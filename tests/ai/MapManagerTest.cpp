/*
 * Drives a CMapManager through its public calls and checks the cells, victory points, zone
 * answers, sizes and state hash that come back. A test gives the manager a size, writes cells by
 * column and row, and reads the result back. Some results also depend on globals: the scenario,
 * the player manager, the terrain pointer and the played side. A test that points a global at a
 * local object sets it to null again before that object goes. The points checked here are the
 * location's value times 50, for a location the side both holds and may score.
 */
#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battle/records/Scenario.h"
#include "tests/shell/base/support/PlayedSide.h"
#include "util/DebugLog.h"
#include "util/StateHash.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include "tests/ai/MapFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace aitest {
namespace {

using RVI::CMapCell;
using RVI::CMapManager;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keeps the log lines it is handed in order, so that a test can count them and look at their text.
class LogLines : public QN_Util::DebugLogSink {
public:
    void DebugLogLine(const QN_Util::String& line) override { lines.push_back(line); }
    std::vector<QN_Util::String> lines;
};

// Each call starts a new hasher, so nothing carries over from an earlier call and two managers can
// be compared directly.
std::uint64_t HashOf(const CMapManager& manager) {
    QN_Util::StateHasher hasher;
    manager.AddToStateHash(hasher);
    return hasher.Value();
}

// The battle editor's toggle of a victory location: a second click with the same side and value clears it.
void Toggle(CMapManager& manager, const RVI::CellPosition& position, std::int32_t side, std::int32_t value) {
    // Side and value must both match for a clear: after side 0 with value 3, a click with side 0
    // and value 1 overwrites the location instead.
    if (manager.GetCell(position).locationControl == side && manager.GetCell(position).locationValue == value) {
        manager.ClearCell(position);
    } else {
        manager.SetCellValues(position, {side, side, value});
    }
}

TEST(MapManagerTest, WithoutAMapEveryQueryAnswersEmpty) {
    CMapManager manager;
    ASSERT_NE(manager.GetMap(), nullptr);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetColumns(), 0);
    manager.SetSize(36, 30);
    EXPECT_EQ(manager.GetCells().size(), 1080u);
    EXPECT_EQ(manager.GetRows(), 30);

    // From here on GetMap() is null, and the calls below must cope with that: queries answer -1,
    // zero, false or an empty list, and the calls without a checked result merely have to return.
    manager.Shutdown();
    EXPECT_EQ(manager.GetMap(), nullptr);
    EXPECT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.GetColumns(), 0);
    EXPECT_EQ(manager.GetRows(), 0);
    EXPECT_TRUE(manager.GetCells().empty());
    EXPECT_EQ(manager.GetCell({3, 3}).GetOwner(), -1);
    EXPECT_EQ(manager.GetCellOwner(3, 3), -1);
    EXPECT_FALSE(manager.CheckCell(15.0f, 0.0f, 15.0f));
    EXPECT_FALSE(manager.SetCell({3, 3, 1, 0}));
    EXPECT_FALSE(manager.OwnsAllListedCells(0));
    EXPECT_EQ(manager.GetVictoryPoints(0), 0);
    manager.Update();
    manager.SetSize(10, 10);
    manager.EnableOwnershipUpdates();
    manager.DrawOutlines();

    // A fresh map forgets what the last battle's planners claimed.
    manager.Init();
    manager.SetSize(10, 10);
    manager.GetMap()->claimedTargets.push_back(4);
    manager.Init();
    EXPECT_TRUE(manager.GetMap()->claimedTargets.empty());
    EXPECT_EQ(manager.GetColumns(), 0);
}

// Values come as owner, control, value. Control 0 lets side 0 alone score the location, control 2
// lets either side. Side 0 holding both gets (2 + 1) * 50 = 150; side 1 holding both gets 1 * 50,
// as the location of value 2 is closed to it.
TEST(MapManagerTest, VictoryPointsCountHeldLocationsTheSideMayScore) {
    const struct {
        const char* name;
        std::int32_t ownerOfControl0;
        std::int32_t ownerOfEither;
        std::int32_t points0;
        std::int32_t points1;
    } cases[] = {
        {"side 0 holds both", 0, 0, 150, 0},
        {"side 1 takes the one it may not score", 1, 0, 50, 0},
        {"side 1 holds both", 1, 1, 0, 50},
        {"nobody and contested", 2, -1, 0, 0},
    };
    for (const auto& c : cases) {
        CMapManager manager;
        manager.SetSize(36, 36);
        manager.SetCellValues({3, 4}, {c.ownerOfControl0, 0, 2});
        manager.SetCellValues({20, 9}, {c.ownerOfEither, 2, 1});
        EXPECT_EQ(manager.GetVictoryPoints(0), c.points0) << c.name;
        EXPECT_EQ(manager.GetVictoryPoints(1), c.points1) << c.name;
        EXPECT_EQ(manager.GetVictoryValue(0) * CMapManager::kPointsPerValue, c.points0) << c.name;
    }
}

TEST(MapManagerTest, ADefeatedSideScoresNothingOnceTheBattleIsOver) {
    CMapManager manager;
    manager.SetSize(36, 36);
    manager.SetCellValues({3, 4}, {1, 1, 2});
    manager.SetCellValues({5, 4}, {0, 2, 1});
    manager.SetCellValues({7, 4}, {0, 2, 2147483647});
    battle::scenario battle;
    // The score depends on the battle through this global. It points at a local, so it has to be
    // null again before the test returns.
    battle::scenario_instance = &battle;
    // Side 1 holds a value of 2, hence 100 points. They drop to zero only when the battle is
    // finished and the losing side is 1; a finished battle without a loser, or with side 0 as
    // loser, changes nothing.
    const struct {
        std::uint8_t finished;
        std::int32_t losingSide;
        std::int32_t points1;
    } cases[] = {{0, -1, 100}, {0, 1, 100}, {1, -1, 100}, {1, 1, 0}, {1, 0, 100}};
    for (const auto& c : cases) {
        battle.finished = c.finished;
        battle.losing_side = c.losingSide;
        EXPECT_EQ(manager.GetVictoryPoints(1), c.points1)
            << "finished " << int{c.finished} << " losing " << c.losingSide;
    }
    // A sum beyond 32 bits stops at the limit instead of turning negative.
    battle.losing_side = 1;
    // Side 0's values add up to 2147483648 even before the factor of 50. The battle is still
    // finished from the last case, but side 1 is the loser, so side 0's score is not cut to zero.
    EXPECT_EQ(manager.GetVictoryPoints(0), 2147483647);
    battle::scenario_instance = nullptr;
}

TEST(MapManagerTest, TheEditorsToggleClearsASecondClickAndKeepsTheCellListed) {
    CMapManager manager;
    manager.SetSize(36, 36);
    // The first click sets side 1 with value 3 and its repeat clears to -1 and 0. Side 0 then sets
    // value 3, changes it to 1 in place, and clears it by repeating 1.
    const struct {
        std::int32_t side;
        std::int32_t value;
        std::int32_t control;
        std::int32_t heldValue;
    } clicks[] = {{1, 3, 1, 3}, {1, 3, -1, 0}, {0, 3, 0, 3}, {0, 1, 0, 1}, {0, 1, -1, 0}};
    for (const auto& click : clicks) {
        Toggle(manager, {6, 7}, click.side, click.value);
        const CMapCell cell = manager.GetCell({6, 7});
        EXPECT_EQ(cell.locationControl, click.control) << "side " << click.side << " value " << click.value;
        EXPECT_EQ(cell.locationOwner, click.control);
        EXPECT_EQ(cell.locationValue, click.heldValue);
    }
    // Cells are indexed column by column, column * rows + row, which gives 223 here. The five
    // clicks, clearing ones included, each left the index in the list, so it can hold duplicates
    // and cells whose location is gone.
    EXPECT_EQ(manager.GetMap()->locationCells, std::vector<std::int32_t>(5, 6 * 36 + 7));
    // The order here is column, row, value, side, unlike the owner, control, value of
    // SetCellValues.
    EXPECT_TRUE(manager.SetCellRecord({1, 2, 4, 1}));
    EXPECT_EQ(manager.GetCell({1, 2}).locationOwner, 1);
    EXPECT_EQ(manager.GetCell({1, 2}).locationValue, 4);
}

TEST(MapManagerTest, CheckCellAsksWhetherThePointLiesInTheLocalSidesZone) {
    CMapManager manager;
    manager.SetSize(36, 36);
    // Row 0 becomes side 0's zone and row 35 side 1's, with nobody's rows between them, so z alone
    // decides the answers below.
    for (std::int32_t column = 0; column < 36; ++column) {
        manager.SetCell({column, 0, 1, 0});
        manager.SetCell({column, 35, 1, 1});
    }
    ASSERT_EQ(manager.GetCellOwner(20, 35), 1);
    // 36 cells over 358 units: cell 0 ends just short of 10 units.
    const struct {
        float x, z;
        bool side0, side1;
    } cases[] = {
        {15.0f, 5.0f, true, false},
        {15.0f, 10.0f, false, false},
        {-50.0f, -3.0f, true, false},
        {200.0f, 355.0f, false, true},
        {9e9f, 9e9f, false, true},
        {200.0f, 100.0f, false, false},
        // Beyond every number: the far corner; no number at all: the first cell.
        {kInf, kInf, false, true},
        {kNaN, kNaN, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.CheckCell(c.x, 0.0f, c.z), c.side0) << c.x << ", " << c.z;
        // Side 0 is the local side until this object exists, and again in the next pass once it
        // has gone out of scope. The height of 1000 shows that y has no influence.
        const shell::test::PlayedSide sideOne(1);
        EXPECT_EQ(manager.CheckCell(c.x, 1000.0f, c.z), c.side1) << c.x << ", " << c.z;
    }
}

TEST(MapManagerTest, EveryFieldOfTheMapEntersTheHash) {
    const auto build = [](CMapManager& manager) {
        manager.SetSize(12, 12);
        manager.SetCell({2, 2, 1, 0});
        manager.SetCell({9, 9, 1, 1});
        manager.SetCellValues({5, 5}, {2, 2, 1});
        // Fills the frontlines, so that clearing frontline[1] below is a real change.
        manager.RecomputeFrontlines();
    };
    CMapManager reference;
    build(reference);
    CMapManager same;
    build(same);
    // Without this check the differences below would prove nothing, as two equal builds might
    // already hash apart.
    ASSERT_EQ(HashOf(reference), HashOf(same));

    const struct {
        const char* name;
        void (*change)(RVI::COwnershipMap&);
    } changes[] = {
        {"zone owner",
         [](RVI::COwnershipMap& map) {
             map.ApplyInfluence({4, 4, 1, 1});
         }},
        {"influence", [](RVI::COwnershipMap& map) { map.GetCell(2, 2)->influence[0].strength = 2; }},
        {"location owner", [](RVI::COwnershipMap& map) { map.GetCell(5, 5)->locationOwner = 0; }},
        {"location control", [](RVI::COwnershipMap& map) { map.GetCell(5, 5)->locationControl = 0; }},
        {"location value", [](RVI::COwnershipMap& map) { map.GetCell(5, 5)->locationValue = 3; }},
        {"deploy zone", [](RVI::COwnershipMap& map) { map.LabelDeployZones(); }},
        {"assigned group", [](RVI::COwnershipMap& map) { map.GetCell(1, 1)->assignedGroups.push_back(7); }},
        {"claimed target", [](RVI::COwnershipMap& map) { map.claimedTargets.push_back(3); }},
        {"frontline", [](RVI::COwnershipMap& map) { map.frontline[1].clear(); }},
        {"location list", [](RVI::COwnershipMap& map) { map.locationCells.push_back(60); }},
        {"corner", [](RVI::COwnershipMap& map) { map.GetCell(0, 0)->cornerMax.y = 1.0f; }},
        {"running refresh",
         [](RVI::COwnershipMap& map) {
             // The refresh starts with the first frame after it was enabled, so both calls are
             // needed for the hash to move.
             map.EnableOwnershipUpdates();
             map.OnFrameExecuted();
         }},
    };
    for (const auto& c : changes) {
        CMapManager changed;
        build(changed);
        c.change(*changed.GetMap());
        EXPECT_NE(HashOf(changed), HashOf(reference)) << c.name;
    }
    CMapManager armed;
    build(armed);
    armed.EnableOwnershipUpdates();
    EXPECT_EQ(HashOf(armed), HashOf(reference)) << "arming waits for a frame";
}

// In a network game a computer plays on one machine alone: the cells it assigns groups to and the targets it claims
// are its plans, which the other machine never sees, and stay out of the hash.
TEST(MapManagerTest, AComputersPlansLeaveTheHashOfANetworkGame) {
    // The player manager is global and decides whether plans are hashed, so it is switched to host
    // before the first hash and back to single player at the end. The same two changes do move the
    // hash in the previous test.
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.SetupHost();
    CMapManager reference;
    reference.SetSize(12, 12);
    const struct {
        const char* name;
        void (*change)(RVI::COwnershipMap&);
    } plans[] = {
        {"assigned group", [](RVI::COwnershipMap& map) { map.GetCell(1, 1)->assignedGroups.push_back(7); }},
        {"claimed target", [](RVI::COwnershipMap& map) { map.claimedTargets.push_back(3); }},
    };
    for (const auto& c : plans) {
        CMapManager planned;
        planned.SetSize(12, 12);
        c.change(*planned.GetMap());
        EXPECT_EQ(HashOf(planned), HashOf(reference)) << c.name;
    }
    players.SetupSinglePlayer();
}

// Members are built in the order of their declaration and destroyed in reverse. inside_ needs
// fixture_'s path and sinkInstalled_ needs log_, so each has to stay below the member it uses.
class MapSizeTest : public SquareGridTest {
protected:
    MapSizeTest() : inside_(fixture_.Path()), sinkInstalled_(QN_Util::debugLogSink, log_) {}

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    LogLines log_;
    QN_Util::ScopedInstall<decltype(QN_Util::debugLogSink)> sinkInstalled_;
};

TEST_F(MapSizeTest, TheMapTakesTheSquareGridsSizeAndADisagreeingEntryIsReported) {
    // The square grid has 36 x 36 squares of 10 units. An entry of 369 still means 36 whole
    // squares and agrees, while 400 means 40 and 300 means 30, which are logged. An entry for
    // another map is no disagreement.
    const struct {
        const char* file;
        bool reported;
    } cases[] = {
        {"[Hill 108]\nSIZE_X = 360\nSIZE_Z = 369\n", false},
        {"[Hill 108]\nSIZE_X = 400\nSIZE_Z = 360\n", true},
        {"[Hill 108]\nSIZE_X = 360\nSIZE_Z = 300\n", true},
        {"[Elsewhere]\nSIZE_X = 100\nSIZE_Z = 100\n", false},
    };
    for (const auto& c : cases) {
        fixture_.WriteFile("data/mapsize.txt", c.file);
        log_.lines.clear();
        CMapManager manager;
        EXPECT_TRUE(manager.SizeToSquareGrid("Hill 108")) << c.file;
        EXPECT_EQ(manager.GetColumns(), 36) << c.file;
        EXPECT_EQ(manager.GetRows(), 36) << c.file;
        EXPECT_EQ(manager.GetCells().size(), 1296u) << c.file;
        ASSERT_EQ(log_.lines.size(), c.reported ? 1u : 0u) << c.file;
        if (c.reported) {
            EXPECT_NE(std::string(log_.lines.front().ToChars()).find("MapSize.txt"), std::string::npos);
        }
    }

    // Before the grids are made the loaded terrain map tells the squares they will have.
    grids_.squares.free();
    // 150 cells of 2.5 units are 375 units, which hold 37 whole squares of 10. The 37 shows that
    // the terrain, not the freed grid of 36, gave the size.
    TerrainLogicGrid terrain;
    ASSERT_TRUE(terrain.Allocate(150, 150, {0.0f, 0.0f, 0.0f}));
    EnvironmentTerrainLogic = &terrain;
    CMapManager early;
    EXPECT_TRUE(early.SizeToSquareGrid("Hill 108"));
    EXPECT_EQ(early.GetColumns(), 37);
    EXPECT_EQ(early.GetRows(), 37);

    // With neither squares nor terrain there is no source for a size: the call fails and the
    // manager stays without columns.
    EnvironmentTerrainLogic = nullptr;
    CMapManager manager;
    EXPECT_FALSE(manager.SizeToSquareGrid("Hill 108"));
    EXPECT_EQ(manager.GetColumns(), 0);
}

TEST_F(SquareGridTest, TheManagersUpdateRefreshesOnlyWhileActive) {
    CMapManager manager;
    manager.SetSize(36, 36);
    manager.SetCellValues({8, 8}, {2, 2, 1});
    // The square under the cell says side 0 while the cell still says 2, so the owner read at the
    // end must have come from the refresh.
    SquareOwner(8, 8) = 0;
    // The order matters: enabling arms the refresh, the executed frame starts it, and Update acts
    // once the clock has moved on.
    manager.EnableOwnershipUpdates();
    manager.OnFrameExecuted();
    clock_.now = 1001;
    manager.Update();
    EXPECT_EQ(manager.GetCell({8, 8}).locationOwner, 0);
    EXPECT_TRUE(manager.OwnsAllListedCells(0));
    EXPECT_FALSE(manager.OwnsAllListedCells(1));
    EXPECT_EQ(manager.GetVictoryPoints(0), 50);
}

TEST_F(SquareGridTest, CornersSpanTheBattleGridLessTwoUnits) {
    TerrainLogicGrid terrain;
    ASSERT_TRUE(terrain.Allocate(146, 146, {0.0f, 0.0f, 0.0f}));
    std::string message;
    ASSERT_NE(grids_.cells.init_size(146, 146, message), 0) << message;
    ASSERT_TRUE(grids_.cells.build_cells(terrain, nullptr, message)) << message;
    CMapManager manager;
    manager.SetSize(36, 36);
    manager.RefreshCells();
    // 146 cells of 2.5 units: 365 units, of which 363 are spread over the 36 map cells.
    const CMapCell cell = manager.GetCell({2, 3});
    EXPECT_FLOAT_EQ(cell.cornerMin.x, 363.0f * 2.0f / 36.0f);
    EXPECT_FLOAT_EQ(cell.cornerMin.z, 363.0f * 3.0f / 36.0f);
    EXPECT_FLOAT_EQ(cell.cornerMax.x, 363.0f * 3.0f / 36.0f);
    EXPECT_FLOAT_EQ(cell.cornerMax.z, 363.0f * 4.0f / 36.0f);
    // Both arguments are map coordinates going in and world units coming out: 36 is the far edge,
    // so x becomes the full 363, and 18 is the middle.
    float x = 36.0f;
    float z = 18.0f;
    manager.CellToWorld(x, z);
    EXPECT_FLOAT_EQ(x, 363.0f);
    EXPECT_FLOAT_EQ(z, 181.5f);
}

} // namespace
} // namespace aitest
