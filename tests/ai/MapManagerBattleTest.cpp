#include "ai/MapManager.h"
#include "ai/OpponentSetup.h"
#include "ai/Player.h"
#include "ai/PlayerManager.h"

#include "battle/BattleCreation.h"
#include "battle/BattleSetup.h"
#include "combat/CombatGrids.h"
#include "engine/core/base/Engine.h"
#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "shell/base/SharedState.h"
#include "tools/datakit/scenarios/BridgeheadOperation.h"
#include "tools/datakit/scenarios/Hill108Battles.h"
#include "tools/datakit/scenarios/TrainingSchools.h"
#include "tools/datakit/scenarios/TwinHillsCampaign.h"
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

#include <array>
#include <cmath>
#include <numbers>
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

// A point of the ground from where the men stand: along their heading and across it, in world units.
struct GroundOffset {
    float ahead;
    float across;
};

// What the camera shows when deployment opens: it stands 20 units behind and above the selected group, looks along
// the group's heading pitched 45 degrees down, and its view window is 0.7 across by 0.525 high at a distance of 1.
// Answers the camera's own place and the ground at the picture's four corners.
std::vector<GroundOffset> OpeningView() {
    constexpr float kBehind = 20.0f;
    constexpr float kAbove = 20.0f;
    constexpr float kPitch = std::numbers::pi_v<float> / 4.0f;
    constexpr float kHalfWidth = 0.7f;
    constexpr float kHalfHeight = 0.525f;
    std::vector<GroundOffset> view = {{-kBehind, 0.0f}};
    for (const float up : {kHalfHeight, -kHalfHeight}) {
        const float forward = std::cos(kPitch) + up * std::sin(kPitch);
        const float down = std::sin(kPitch) - up * std::cos(kPitch);
        const float reach = kAbove / down;
        for (const float side : {kHalfWidth, -kHalfWidth}) {
            view.push_back({reach * forward - kBehind, reach * side});
        }
    }
    return view;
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
        return CreateFixture();
    }
    // A battle file of the data set, on open ground of either world.
    bool CreateFromFile(const datakit::ScenarioFileSample& file) {
        fixture_.WriteFile("models/world/hill 115.wld.cov", OpenCoverFile(kGridCells));
        WriteScenario("game\\battles\\Fixture.btl", file.bytes);
        return CreateFixture();
    }
    bool CreateFixture() {
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Fixture");
        if (!RV_GameSystem::CurrentCampaign) {
            return false;
        }
        battle::create_battle_from_task_forces(0, 0);
        return shell::BattleCreated;
    }
    // Every battle file of the data set: mission selection's, the operations' and the campaign's, and the schools.
    static std::vector<datakit::ScenarioFileSample> DataSetBattles() {
        std::vector<datakit::ScenarioFileSample> files = datakit::SampleScenarioFiles();
        for (const std::vector<datakit::ScenarioFileSample>& more :
             {datakit::TwinHillsFiles(), datakit::BridgeheadFiles()}) {
            files.insert(files.end(), more.begin(), more.end());
        }
        std::erase_if(files, [](const datakit::ScenarioFileSample& file) { return !file.name.ends_with(".btl"); });
        return files;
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
    constexpr Place kLowLocation{11, 4};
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

        // Both zones, off the map's edges, and side 1's point beside side 0's zone refused.
        EXPECT_EQ(Owner({6, 3}), 0);
        EXPECT_EQ(Owner({17, 4}), 0);
        EXPECT_EQ(Owner({29, 32}), 1);
        EXPECT_EQ(Owner({18, 31}), 1);
        EXPECT_EQ(Owner({0, 0}), CMapCell::kNobody);
        EXPECT_EQ(Owner({35, 35}), CMapCell::kNobody);
        EXPECT_EQ(Owner({18, 5}), CMapCell::kNobody);
        EXPECT_EQ(Owner({18, 18}), CMapCell::kNobody);
        // The locations start with the zone owner of their cell.
        EXPECT_EQ(LocationOwner(kLowLocation), 0);
        EXPECT_EQ(maps.GetCell(kLowLocation).locationValue, 2);
        EXPECT_EQ(LocationOwner(kHighLocation), CMapCell::kNobody);
        EXPECT_EQ(maps.GetCell(kHighLocation).locationValue, 4);
        // Each frontline: the whole zone, whose every cell borders cells nobody holds.
        const COwnershipMap& map = *maps.GetMap();
        EXPECT_EQ(map.GetFrontline(0).size(), 24u);
        EXPECT_EQ(map.GetFrontline(1).size(), 24u);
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
    EXPECT_EQ(Owner({12, 4}), 0) << "side 1's point inside side 0's zone is refused";
}

// Each side's deployment crowds its first groups onto its zone's cell nearest the enemy, facing the enemy's nearest
// cell, and the camera opens behind the selected group. In every battle of the data set the zones lie off the map's
// edges, the opening picture holds nothing but the battlefield, and the enemy's zone lies ahead of the men.
TEST_F(MapManagerBattleTest, EveryBattleOfTheDataSetOpensOverTheFieldFacingTheEnemy) {
    constexpr std::int32_t kEdgeCells = 2;
    const float kAheadCosine = std::cos(std::numbers::pi_v<float> / 4.0f);
    int battles = 0;
    for (const datakit::ScenarioFileSample& file : DataSetBattles()) {
        SCOPED_TRACE(file.name);
        ++battles;
        ASSERT_TRUE(CreateFromFile(file));
        const COwnershipMap& map = *maps.GetMap();
        const std::int32_t columns = maps.GetColumns();
        const std::int32_t rows = maps.GetRows();
        for (std::int32_t side = 0; side < 2; ++side) {
            for (const CMapCell& cell : map.CellsOwnedBy(side)) {
                EXPECT_TRUE(cell.GetColumn() >= kEdgeCells && cell.GetColumn() < columns - kEdgeCells &&
                            cell.GetRow() >= kEdgeCells && cell.GetRow() < rows - kEdgeCells)
                    << "side " << side << "'s cell (" << cell.GetColumn() << ", " << cell.GetRow() << ") by the edge";
            }
        }
        const std::vector<CMapCell> pair = map.ClosestOpposingCells();
        ASSERT_EQ(pair.size(), 2u);
        const engine::Vector3 low = maps.GetCell({0, 0}).cornerMin;
        const engine::Vector3 high = maps.GetCell({columns - 1, rows - 1}).cornerMax;
        for (std::size_t side = 0; side < 2; ++side) {
            const engine::Vector3 men = pair[side].GetCentre();
            const engine::Vector3 enemy = pair[1 - side].GetCentre();
            const float length = std::hypot(enemy.x - men.x, enemy.z - men.z);
            ASSERT_GT(length, 0.0f);
            const float hx = (enemy.x - men.x) / length;
            const float hz = (enemy.z - men.z) / length;
            for (const GroundOffset& offset : OpeningView()) {
                const float x = men.x + offset.ahead * hx - offset.across * hz;
                const float z = men.z + offset.ahead * hz + offset.across * hx;
                EXPECT_TRUE(x >= low.x && x <= high.x && z >= low.z && z <= high.z)
                    << "side " << side << " at (" << men.x << ", " << men.z << ") sees (" << x << ", " << z
                    << "), off the map";
            }
            float middleX = 0.0f;
            float middleZ = 0.0f;
            const std::vector<CMapCell> enemyZone = map.CellsOwnedBy(static_cast<std::int32_t>(1 - side));
            for (const CMapCell& cell : enemyZone) {
                middleX += cell.GetCentre().x / static_cast<float>(enemyZone.size());
                middleZ += cell.GetCentre().z / static_cast<float>(enemyZone.size());
            }
            const float toMiddle = std::hypot(middleX - men.x, middleZ - men.z);
            EXPECT_GT(((middleX - men.x) * hx + (middleZ - men.z) * hz) / toMiddle, kAheadCosine)
                << "side " << side << " does not face the enemy's zone";
        }
        battle::free_battle();
    }
    EXPECT_GT(battles, 10);
}

// Every battle a player opens from mission selection, an operation or the campaign has something to take or hold, and
// what a side holds as the battle opens counts for it: a victory location inside a side's zone is that side's from
// the set-up on, and scores for it. No side holds them all as the battle opens, which with the capture-all rule would
// end the battle two minutes in. (The schools' flags are a race: nobody holds them.)
TEST_F(MapManagerBattleTest, EveryBattleOfTheDataSetOpensWithGroundHeldThatScores) {
    int battles = 0;
    for (const datakit::ScenarioFileSample& file : DataSetBattles()) {
        if (file.name.starts_with("game/basic/")) {
            continue;
        }
        SCOPED_TRACE(file.name);
        ++battles;
        ASSERT_TRUE(CreateFromFile(file));
        const RV_GameSystem::Campaign& battle = *RV_GameSystem::CurrentCampaign;
        EXPECT_GT(battle.GetVictoryLocationCount(), 0) << "nothing to take or hold";
        std::array<std::int32_t, 2> held{};
        for (std::int32_t k = 0; k < battle.GetVictoryLocationCount(); ++k) {
            const RV_GameSystem::MapCell& cell = battle.GetVictoryLocationPosition(k);
            const std::int32_t owner = maps.GetCell({cell.column, cell.row}).locationOwner;
            if (owner == 0 || owner == 1) {
                ++held[static_cast<std::size_t>(owner)];
            }
        }
        EXPECT_GT(held[0] + held[1], 0) << "no location is held as the battle opens";
        EXPECT_GT(maps.GetVictoryPoints(0) + maps.GetVictoryPoints(1), 0) << "what is held scores nothing";
        for (std::size_t side = 0; side < 2; ++side) {
            EXPECT_LT(held[side], battle.GetVictoryLocationCount())
                << "side " << side << " holds every location before a shot: capture-all would end the battle";
        }
        battle::free_battle();
    }
    EXPECT_GT(battles, 10);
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
    EXPECT_EQ(LocationOwner({11, 4}), -1);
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

// A school of basic training is scored by its flags alone: in training nobody's men see the other side's and the
// computer gives no orders, so the groups keep their whole value and the flags tip the score. Whichever side holds
// none of them draws, holds some wins a minor victory and holds every one a major victory, by the game's own score
// of the battle set up from the school's file with each side's whole force bought.
TEST_F(MapManagerBattleTest, ASchoolIsPassedByHoldingEveryFlagOfItsLesson) {
    fixture_.WriteFile("models/world/hill 115.wld.cov", OpenCoverFile(kGridCells));
    CMapManager* const programMaps = theMapManager;
    theMapManager = &maps;
    const std::vector<datakit::ScenarioFileSample> schools = datakit::TrainingSchoolFiles();
    ASSERT_EQ(schools.size(), 5u);
    for (const datakit::ScenarioFileSample& file : schools) {
        SCOPED_TRACE(file.name);
        WriteScenario("game\\battles\\Fixture.btl", file.bytes);
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Fixture");
        ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
        const RV_GameSystem::Campaign& school = *RV_GameSystem::CurrentCampaign;
        for (std::int32_t slot = 0; slot < players.GetPlayerCount(); ++slot) {
            players.CopyPlayerGroups(slot, school.GetGroupList(players.GetPlayerSide(slot)));
        }
        battle::create_battle_from_task_forces(0, 0);
        ASSERT_TRUE(shell::BattleCreated);
        for (std::int32_t slot = 0; slot < players.GetPlayerCount(); ++slot) {
            players.GetPlayer(slot)->GiveInput(CPlayer::kSetUpInput);
            players.GetPlayer(slot)->Update();
            EXPECT_EQ(players.GetPlayer(slot)->GetForceValue(),
                      school.GetGroupList(players.GetPlayerSide(slot)).GetCost());
        }
        std::vector<Place> flags;
        for (std::int32_t k = 0; k < school.GetVictoryLocationCount(); ++k) {
            const RV_GameSystem::MapCell& cell = school.GetVictoryLocationPosition(k);
            flags.push_back({cell.column, cell.row});
        }
        ASSERT_FALSE(flags.empty());
        maps.EnableOwnershipUpdates();
        Step(35, true);
        const std::uint32_t everyFlag = (1U << flags.size()) - 1;
        for (std::int32_t slot = 0; slot < players.GetPlayerCount(); ++slot) {
            const Side side = players.GetPlayerSide(slot);
            for (std::uint32_t held = 0; held <= everyFlag; ++held) {
                for (std::size_t k = 0; k < flags.size(); ++k) {
                    SetSquareOwner(flags[k], static_cast<std::int8_t>((held >> k & 1U) != 0 ? side : -1));
                }
                Step(1001);
                const std::int32_t expected = held == 0           ? CPlayerManager::kDraw
                                              : held == everyFlag ? CPlayerManager::kMajorVictory
                                                                  : CPlayerManager::kMinorVictory;
                EXPECT_EQ(players.GetBattleResult(slot), expected) << "side " << side << " holding flags " << held;
            }
        }
        maps.DisableOwnershipUpdates();
        battle::free_battle();
    }
    theMapManager = programMaps;
}
} // namespace
} // namespace RVI
