#include "ai/MapManager.h"
#include "ai/OpponentSetup.h"
#include "ai/PlayerManager.h"

#include "battle/BattleCreation.h"
#include "battle/BattleSetup.h"
#include "combat/CombatGrids.h"
#include "engine/core/base/Engine.h"
#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "shell/base/SharedState.h"
#include "tools/datakit/Hill108Battles.h"
#include "util/GameClock.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/cover/CoverMap.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RVI {
namespace {

class ManualClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return ms; }
    std::int32_t ms = 0;
};

using Place = CellPosition;

// A cover map of nothing but open ground for a square grid of n x n cells, so that set-up loads it and builds none.
std::string OpenCoverFile(std::int32_t n) {
    std::string bytes(static_cast<std::size_t>(n * n) * CoverRecord::kSize, '\0');
    for (std::int32_t x = 0; x < n; ++x) {
        const auto entry = static_cast<std::uint32_t>(x * n);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>(entry >> shift));
        }
    }
    return bytes;
}

// A battle of the default data set set up on Hill 108's battle grid (144 x 144 cells, so 36 x 36 squares), with the
// program's grids, the opponent's set-up steps on a manager of the test's and that manager's share of the hash.
class MapManagerBattleTest : public gamedatatest::ScenarioFolderTest {
protected:
    MapManagerBattleTest() {
        // Teams face their side's way with the engine's lengths.
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice());
        EnvironmentInitParams params;
        params.createSky = false;
        EXPECT_TRUE(InitEnvironmentSystem(params));
        EnvironmentSystemInfo world;
        GetEnvironmentSystem(&world);
        world.terrainLogic->Allocate(kGridCells, kGridCells, {0.0f, 0.0f, 0.0f});
        fixture_.WriteFile("models/world/hill 108.wld.cov", OpenCoverFile(kGridCells));
        combat::battleGrids.Install(grids);
        battle::battleNeighbours.Install(setup);
        battle::forceManagers.Install(opponent);
        QN_Util::gameClock.Install(clock);
        hashPlace().Install(maps);
    }
    ~MapManagerBattleTest() override {
        battle::free_battle();
        hashPlace().Remove(maps);
        QN_Util::gameClock.Remove(clock);
        battle::forceManagers.Remove(opponent);
        battle::battleNeighbours.Remove(setup);
        combat::battleGrids.Remove(grids);
        RV_GameSystem::CurrentCampaign.Reset();
        ShutdownEnvironmentSystem();
        enginetest::ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }

    static QN_Util::Installed<const QN_Util::StateHashContributor>& hashPlace() {
        return QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Ai)];
    }

    // Plays the battle file as mission selection does and creates the battle.
    bool Create(const datakit::BattleSample& battle) {
        WriteBattle("Fixture", battle);
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Fixture");
        if (!RV_GameSystem::CurrentCampaign) {
            return false;
        }
        battle::create_battle_from_task_forces(0, 0);
        return shell::BattleCreated;
    }

    void SetSquareOwner(Place place, std::int8_t owner) {
        const std::int32_t square = grids.squares.row_table[static_cast<std::size_t>(place.column)] + place.row;
        grids.squares.squares[static_cast<std::size_t>(square)].owner = owner;
    }
    // One step of the program: the frame's end when the step carries one, then the opponent's update.
    void Step(std::int32_t ms, bool frame = false) {
        clock.ms += ms;
        if (frame) {
            maps.OnFrameExecuted();
        }
        maps.Update();
    }
    std::int32_t Owner(Place place) const { return maps.GetCell(place).GetOwner(); }
    std::int32_t LocationOwner(Place place) const { return maps.GetCell(place).locationOwner; }

    static CPlayerManager& WithSlots(CPlayerManager& manager) {
        manager.CreatePlayers();
        return manager;
    }

    static constexpr std::int32_t kGridCells = 4 * datakit::kHill108MapCells;

    combat::CombatGrids grids;
    battle::WithoutSurroundings<battle::BattleSetup> setup;
    CMapManager maps;
    CPlayerManager players;
    OpponentSetup opponent{maps, WithSlots(players)};
    ManualClock clock;
};

TEST_F(MapManagerBattleTest, TheBattlesMapIsSizedLoadedRefreshedAndHashesAlikeTwice) {
    constexpr Place kLowLocation{5, 1};
    constexpr Place kHighLocation{18, 18};
    std::vector<std::vector<std::uint64_t>> runs;
    for (int run = 0; run < 2; ++run) {
        std::vector<std::uint64_t>& hashes = runs.emplace_back();
        clock.ms = 0;
        QN_Util::SeedCRand(1944);
        ASSERT_TRUE(Create(datakit::Hill108Battle("Fixture", 2)));
        ASSERT_TRUE(grids.Exists());
        EXPECT_EQ(maps.GetColumns(), datakit::kHill108MapCells);
        EXPECT_EQ(maps.GetRows(), datakit::kHill108MapCells);
        EXPECT_EQ(opponent.map_size_cells, datakit::kHill108MapCells) << "MapSize.txt agrees with the world";

        // Both zones, and side 1's point beside side 0's zone refused.
        EXPECT_EQ(Owner({0, 0}), 0);
        EXPECT_EQ(Owner({11, 1}), 0);
        EXPECT_EQ(Owner({35, 35}), 1);
        EXPECT_EQ(Owner({24, 34}), 1);
        EXPECT_EQ(Owner({12, 2}), CMapCell::kNobody);
        EXPECT_EQ(Owner({18, 18}), CMapCell::kNobody);
        // The locations start with the zone owner of their cell.
        EXPECT_EQ(LocationOwner(kLowLocation), 0);
        EXPECT_EQ(maps.GetCell(kLowLocation).locationValue, 2);
        EXPECT_EQ(LocationOwner(kHighLocation), CMapCell::kNobody);
        EXPECT_EQ(maps.GetCell(kHighLocation).locationValue, 4);
        // Each frontline: the zone's inner row and its inner end.
        const COwnershipMap& map = *maps.GetMap();
        EXPECT_EQ(map.GetFrontline(0).size(), 13u);
        EXPECT_EQ(map.GetFrontline(1).size(), 13u);
        EXPECT_EQ(map.GetFrontline(0).front().GetRow(), 1);
        const CMapCell corner = maps.GetCell({1, 1});
        EXPECT_LT(corner.cornerMin.x, corner.cornerMax.x) << "the corners are computed";
        EXPECT_EQ(maps.GetVictoryPoints(0), 100);
        EXPECT_EQ(maps.GetVictoryPoints(1), 0);
        hashes.push_back(QN_Util::ComputeStateHash());

        // Side 1 takes the high location and nobody has yet taken the low one's square.
        SetSquareOwner(kHighLocation, 1);
        SetSquareOwner(kLowLocation, -1);
        maps.EnableOwnershipUpdates();
        Step(35);
        Step(35, true);
        Step(1000);
        EXPECT_EQ(LocationOwner(kHighLocation), CMapCell::kNobody) << "not after exactly 1000 ms from the frame";
        hashes.push_back(QN_Util::ComputeStateHash());
        Step(1);
        EXPECT_EQ(LocationOwner(kHighLocation), 1);
        EXPECT_EQ(LocationOwner(kLowLocation), CMapCell::kNobody);
        EXPECT_EQ(maps.GetVictoryPoints(0), 0);
        EXPECT_EQ(maps.GetVictoryPoints(1), 200);
        EXPECT_FALSE(maps.OwnsAllListedCells(1));
        hashes.push_back(QN_Util::ComputeStateHash());

        // A contested square gives nobody the location, at the next refresh only.
        SetSquareOwner(kHighLocation, -2);
        Step(1000);
        EXPECT_EQ(LocationOwner(kHighLocation), 1);
        Step(1);
        EXPECT_EQ(LocationOwner(kHighLocation), -1);
        EXPECT_EQ(maps.GetVictoryPoints(1), 0);
        hashes.push_back(QN_Util::ComputeStateHash());
        battle::free_battle();
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][1], runs[0][2]) << "the refreshed owners are in the hash";
}

TEST_F(MapManagerBattleTest, HillSmallsZonesHoldTheDeploymentsOfItsOrderFile) {
    ASSERT_TRUE(Create(datakit::Hill108SmallBattle()));
    // The deploy targets of "orders\\hill 108 small.txt": world (150, 40) for side 0, (90, 330) for side 1.
    EXPECT_EQ(Owner({15, 4}), 0);
    EXPECT_EQ(Owner({9, 33}), 1);
    EXPECT_TRUE(maps.CheckCell(150.0f, 0.0f, 40.0f)) << "a deploy square of the local side 0";
    EXPECT_FALSE(maps.CheckCell(90.0f, 0.0f, 330.0f));
    EXPECT_EQ(Owner({9, 30}), CMapCell::kNobody) << "the stream lies between side 1's zone and the hill";
    EXPECT_EQ(Owner({12, 2}), 0) << "side 1's point inside side 0's zone is refused";
}

TEST_F(MapManagerBattleTest, AZoneThatFillsTheMapHasNoFrontlineAndRefusesTheOtherSide) {
    ASSERT_TRUE(Create(datakit::OneZoneBattle("Fixture")));
    const COwnershipMap& map = *maps.GetMap();
    EXPECT_EQ(map.CellsOwnedBy(0).size(), map.cells.size());
    EXPECT_TRUE(map.GetFrontline(0).empty());
    EXPECT_TRUE(map.GetFrontline(1).empty());
    EXPECT_TRUE(map.ClosestOpposingCells().empty());
    EXPECT_TRUE(maps.CheckCell(355.0f, 0.0f, 355.0f)) << "the local side 0's zone is everywhere";
}

TEST_F(MapManagerBattleTest, ABattleWithoutControlPointsHasNoZonesButKeepsItsLocations) {
    // Such a battle file is refused, but a saved game carries its battle as it stands.
    WriteBattle("Fixture", datakit::Hill108Battle("Fixture", 2));
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Fixture");
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    RV_GameSystem::CurrentCampaign->GetOperation(0)->GetBattle(0)->ClearControlPoints();
    battle::create_battle_from_task_forces(0, 0);
    ASSERT_TRUE(shell::BattleCreated);
    EXPECT_FALSE(maps.LoadCells());
    EXPECT_EQ(maps.GetColumns(), datakit::kHill108MapCells);
    EXPECT_EQ(Owner({0, 0}), -1);
    EXPECT_EQ(LocationOwner({5, 1}), -1);
    EXPECT_EQ(maps.GetCell({18, 18}).locationValue, 4);
    EXPECT_FALSE(maps.CheckCell(5.0f, 0.0f, 5.0f));
    EXPECT_TRUE(maps.GetMap()->DefendableLocations(0).empty());
    EXPECT_EQ(maps.GetMap()->FindTargetCell(0, {5.0f, 0.0f, 5.0f}), -1);
}

TEST_F(MapManagerBattleTest, AMapSizeEntryThatDisagreesIsReportedAndTheSquareGridWins) {
    fixture_.WriteFile("data/mapsize.txt", "[Hill 108]\nSIZE_X = 640\nSIZE_Z = 640\n");
    const util2dtest::DebugLogRecorder log;
    ASSERT_TRUE(Create(datakit::Hill108Battle("Fixture", 2)));
    EXPECT_EQ(log.Count("MapSize.txt gives world \"Hill 108\" 64 x 64 map cells"), 1u);
    EXPECT_EQ(opponent.map_size_cells, 64);
    EXPECT_EQ(maps.GetColumns(), datakit::kHill108MapCells);
    EXPECT_EQ(maps.GetRows(), datakit::kHill108MapCells);
}

} // namespace
} // namespace RVI
