/*
 * Checks how a battle is set up, both from a parsed battle file and through the two creation calls
 * for task forces and scenarios. The fixture loads the default tables, starts an environment with
 * an open map and installs the set-up; its destructor undoes this in reverse, freeing the battle
 * first. Tests steer the set-up through the slots' sides and bought lists in the managers, then
 * read the outcome from shared state such as scenario_instance, group_at, the side lists and
 * BattleCreated. A test that builds several battles frees each one before it creates the next.
 */
#include "battle/BattleSetup.h"

#include "battle/BattleCreation.h"
#include "battle/SoldierPreparation.h"
#include "battle/records/BattleTables.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/SetupStore.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameTables.h"
#include "gamedata/MiniData.h"
#include "gamedata/SoldierSideList.h"
#include "shell/base/SharedState.h"
#include "util/ParserClass.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"
#include "world/weather/BattleWeatherGlobe.h"

#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/battle/records/support/TwoPlayers.h"
#include "tests/battle/support/OpenBattlefield.h"
#include "tests/gamedata/support/DataFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace battle {
namespace {

using battletest::kCoverReach;
using battletest::kPanzerGroup;
using battletest::OpenBattlefield;

// How far from its point the lay-out puts a lone member, and the members of a squad.
constexpr float kBeside = 0.5f;
constexpr float kAround = 3.0f;
using battletest::kRifleSquad;

// Player slots with sides and bought lists of the test's choosing, and a client that may still wait for the host.
class TestManagers : public battletest::TwoPlayers {
public:
    // The object installs itself for exactly as long as it lives, so the battle code asks this
    // test for sides and bought groups and holds no pointer to it afterwards.
    TestManagers() { forceManagers.Install(*this); }
    ~TestManagers() override { forceManagers.Remove(*this); }

    bool host_settings_adopted() override { return adopted; }
    // The slot is used as an array index without a check, so only slots 0 and 1 may be asked for.
    Side side_of_slot(std::int32_t slot) override { return sides[static_cast<std::size_t>(slot)]; }
    std::vector<BoughtGroups> bought_groups(std::int32_t slot) override {
        return bought[static_cast<std::size_t>(slot)];
    }

    bool adopted = true;
    std::array<Side, 2> sides{0, 1};
    std::array<std::vector<BoughtGroups>, 2> bought;
};

// The default data set's tables, an open map of 200 x 200 cells (500 units, the open battlefield's) in the environment
// and the set-up installed.
class BattleSetupTest : public gamedatatest::DataFolderTest {
protected:
    // The data set has to be on disk before LoadDatabases reads it, and the tables are loaded
    // before anything looks up a group or soldier type.
    BattleSetupTest() {
        fixture_.WriteDefaultDataSet();
        EXPECT_TRUE(RV_GameSystem::LoadDatabases());
        StartEnvironment(true);
        battleNeighbours.Install(setup);
    }
    // Freeing here also covers tests that stop at a failed assertion with a battle still up. The
    // managers are a member, so they are still installed while this body runs.
    ~BattleSetupTest() override {
        free_battle();
        battleNeighbours.Remove(setup);
        ShutdownEnvironmentSystem();
    }

    // Without a map the environment runs but has no terrain laid, which is the state the last test
    // needs.
    static void StartEnvironment(bool withMap) {
        EnvironmentInitParams params;
        params.createSky = false;
        EXPECT_TRUE(InitEnvironmentSystem(params));
        EnvironmentSystemInfo world;
        GetEnvironmentSystem(&world);
        if (withMap) {
            combat::test::LayMap(*world.terrainLogic, combat::test::OpenMap(200));
        }
    }
    // Bought lists name a group by its row in the group table, not by its type id.
    static std::int32_t Row(GroupTypeId typeId) { return RV_GameSystem::FindGroupIndex(typeId); }

    // Parses the text as a battle file of the install folder.
    void Parse(QN_Util::ParserClass& file, const std::string& text) const {
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // goes on with the unparsed file.
        fixture_.WriteFile("game/battles/test.btl", text);
        ASSERT_TRUE(file.ParseFile("game\\battles\\test.btl"));
    }

    battle::WithoutSurroundings<BattleSetup> setup;
    TestManagers managers;
};

TEST_F(BattleSetupTest, TheBattleFileGivesSupplyAndWeatherHeldToWhatTheTablesKnow) {
    // The weather number is an index into this list, so WEATHER = 2 gives 150, while 7 and -1 fall
    // outside its six entries.
    RV_GameSystem::WeatherValues = {0, 100, 150, 250, 300, 200};
    struct Case {
        const char* miscellaneous;
        std::array<std::int32_t, 2> supply;
        std::int32_t weather;
        std::int32_t weatherValue;
    };
    // The plain SUPPLY_STATUS key sets both slots and a numbered key overrides its own slot; a
    // slot that no key names gets 1. In the out-of-range case 9 is held to 3 for slot 1, and slot
    // 0's own -4 is held to 0. A file without WEATHER gives weather number 0 but does not apply
    // entry 0 of the list, so the current value stays 77.
    const Case cases[] = {
        {"SUPPLY_STATUS = 2\nSUPPLY_STATUS_1 = 0\n", {2, 0}, 0, 77},
        {"SUPPLY_STATUS_0 = 3\n", {3, 1}, 0, 77},
        {"", {1, 1}, 0, 77},
        // Statuses beyond the four the supply tables have are held to them.
        {"SUPPLY_STATUS = 9\nSUPPLY_STATUS_0 = -4\n", {0, 3}, 0, 77},
        {"WEATHER = 2\n", {1, 1}, 2, 150},
        // An unknown weather is kept as the battle's number and leaves the weather of the battle before.
        {"WEATHER = 7\n", {1, 1}, 7, 77},
        {"WEATHER = -1\n", {1, 1}, -1, 77},
    };
    for (const Case& c : cases) {
        scenario battle;
        // 77 is not among the weather values, so finding it afterwards proves that the reading
        // left the value alone.
        current_weather_value = 77;
        QN_Util::ParserClass file;
        Parse(file, std::string("[MISCELLANEOUS]\n") + c.miscellaneous);
        EXPECT_TRUE(battle.read_battle_settings(file)) << c.miscellaneous;
        EXPECT_EQ(battle.supply_status, c.supply) << c.miscellaneous;
        EXPECT_EQ(battle.weather, c.weather) << c.miscellaneous;
        EXPECT_EQ(current_weather_value, c.weatherValue) << c.miscellaneous;
    }
    scenario battle;
    // Both statuses start away from the default, so the {1, 1} below shows that a failed read
    // still resets them and does not merely leave them untouched.
    battle.supply_status = {3, 3};
    QN_Util::ParserClass none;
    EXPECT_FALSE(battle.read_battle_settings(none));
    EXPECT_EQ(battle.supply_status, (std::array<std::int32_t, 2>{1, 1}));
}

TEST_F(BattleSetupTest, SupportComesFromTheListOfEachSlotsSideAndLinksFromTheirSection) {
    QN_Util::ParserClass file;
    // The number in a section name is a side and the number in a key is the index of the count, so
    // SUPPORT_3 ends up in support_counts[slot][3].
    Parse(file, "[SUPPORT_LIST_0]\nSUPPORT_0 = 2\nSUPPORT_8 = 1\n[SUPPORT_LIST_1]\nSUPPORT_3 = 4\n"
                "[LINKS]\nSCENARIO_0 = \"Hill 108 Medium\"\nSCENARIO_2 = \"\"\nSCENARIO_4 = \"Hill 108 Large\"\n");
    struct Case {
        std::array<Side, 2> sides;
        std::array<std::int32_t, 2> firstCounts;
        std::array<std::int32_t, 2> fourthCounts;
    };
    // Counts are kept by slot but read by side. With sides {1, 0}, slot 0 takes the list of side 1
    // and so gets 0 of the first kind and 4 of the fourth, the mirror image of the first case.
    const Case cases[] = {
        {{0, 1}, {2, 0}, {0, 4}},
        {{1, 0}, {0, 2}, {4, 0}},
        // A slot of neither side gets no support.
        {{2, 1}, {0, 0}, {0, 4}},
    };
    for (const Case& c : cases) {
        managers.sides = c.sides;
        scenario battle;
        EXPECT_TRUE(battle.read_support_lists(file));
        for (std::size_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(battle.support_counts[slot][0], c.firstCounts[slot]) << c.sides[0] << c.sides[1];
            EXPECT_EQ(battle.support_counts[slot][3], c.fourthCounts[slot]) << c.sides[0] << c.sides[1];
        }
    }
    scenario battle;
    // The file names this link with an empty text, which has to replace the old entry.
    battle.linked_battles[2] = "stale";
    EXPECT_TRUE(battle.read_linked_battles(file));
    const std::array<QN_Util::String, 5> links{"Hill 108 Medium", "", "", "", "Hill 108 Large"};
    EXPECT_EQ(battle.linked_battles, links);
}

TEST_F(BattleSetupTest, TeamsWithoutAStartPointStandFurtherOnAndEveryTeamIsLaidOutAroundItsPoint) {
    struct Case {
        std::array<TeamIndex, 2> indices;
        std::array<float, 2> startX;
        std::array<float, 2> expected;
    };
    // The expected values fit a running point that starts at 50 and moves on by 50 times the index
    // of each team without a start point. Indices 2 and 3 give 50 + 100 = 150 and 150 + 150 = 300.
    // A team with its own point moves the running point there, so index 5 after a team at 80
    // stands at 80 + 250 = 330.
    const Case cases[] = {
        {{2, 3}, {-1.0f, -1.0f}, {150.0f, 300.0f}},
        {{0, 1}, {-1.0f, -1.0f}, {50.0f, 100.0f}},
        {{4, 5}, {80.0f, -1.0f}, {80.0f, 330.0f}},
    };
    const OpenBattlefield field;
    for (const Case& c : cases) {
        create_battle_from_scenario(0, 0);
        scenario& battle = *scenario_instance;
        std::array<team*, 2> teams{};
        for (std::size_t k = 0; k < 2; ++k) {
            // Slots below the wanted index are taken and let go, so that the team gets that index.
            std::vector<TeamIndex> held;
            TeamIndex index = battle.new_team();
            // For indices {2, 3} the first team passes over 0 and 1 and keeps 2. Both spares are
            // then freed, so the second team passes over them again before it gets 3. The spares
            // are held until the search ends, since a slot freed earlier could be handed out
            // again.
            while (index < c.indices[k]) {
                held.push_back(index);
                index = battle.new_team();
            }
            for (const TeamIndex spare : held) {
                battle.remove_team(spare);
            }
            teams[k] = team_at(index);
            // A start point of -1 in x and z stands for none given. Both axes get the same value,
            // so one expected number serves for x and z.
            teams[k]->start_point = {c.startX[k], 0.0f, c.startX[k]};
            battle::add_new_soldier(*teams[k], battle.new_soldier(battletest::kRifleman, false), nullptr);
        }
        battle.place_teams_on_ground();
        // The lay-out puts a lone member just beside the point, in cover found there.
        for (std::size_t k = 0; k < 2; ++k) {
            // The tolerance adds the lay-out's own offset to the furthest a member may move to
            // reach cover.
            EXPECT_NEAR(teams[k]->position.x, c.expected[k], kBeside + kCoverReach) << c.indices[k];
            EXPECT_NEAR(teams[k]->position.z, c.expected[k], kBeside + kCoverReach) << c.indices[k];
            EXPECT_NEAR(teams[k]->first_soldier->position.x, c.expected[k], kBeside + kCoverReach)
                << "laid out around its point";
        }
        free_battle();
    }
}

TEST_F(BattleSetupTest, BoughtGroupsGetTheirStartPointsTeamsStandThereAndSideListsHoldTheirSoldiers) {
    // Two squads for slot 0 and one tank group for slot 1 become groups 0 and 1 of side 0 and
    // group 2 of side 1.
    managers.bought[0] = {{Row(kRifleSquad), 2}};
    managers.bought[1] = {{Row(kPanzerGroup), 1}};
    const OpenBattlefield field;
    create_battle_from_task_forces(0, 0);
    ASSERT_TRUE(shell::BattleCreated);
    // Groups start 6 units apart along x, and the row runs on across the change of side from group
    // 1 to group 2.
    const std::array<float, 3> startX{56.0f, 62.0f, 68.0f};
    for (GroupIndex g = 0; g < 3; ++g) {
        const full_group* group = group_at(g);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->side, g < 2 ? 0 : 1);
        EXPECT_EQ(group->start_point.x, startX[static_cast<std::size_t>(g)]);
        EXPECT_EQ(group->start_point.z, 100.0f);
        // A tank's crew ride inside it and stand where it stands.
        for (const team* member = group->first_team; member != nullptr; member = member->next_in_group) {
            EXPECT_NEAR(member->position.x, group->start_point.x, kAround + kCoverReach) << g;
            EXPECT_NEAR(member->position.z, 100.0f, kAround + kCoverReach) << g;
        }
    }
    for (const Side side : {0, 1}) {
        std::vector<SoldierIndex> expected;
        // The expected order comes from the battle's own soldier chain, so a side list must match
        // it in order as well as in members.
        for (const soldier* member = scenario_instance->soldier_list; member != nullptr;
             member = member->next_in_battle) {
            if (member->identity.side == side) {
                expected.push_back(member->identity.soldier_index);
            }
        }
        const RV_GameSystem::SoldierSideList& list = RV_GameSystem::SideSoldierLists[static_cast<std::size_t>(side)];
        std::vector<SoldierIndex> listed;
        for (const RV_GameSystem::SideListMember* walk = list.first; walk != nullptr; walk = list.Next(*walk)) {
            // Soldiers are list members themselves rather than being held by separate nodes, so a
            // list that outlived free_battle would lead into freed soldiers.
            listed.push_back(static_cast<const soldier*>(walk)->identity.soldier_index);
        }
        // Two empty lists would compare equal, so the comparison below means something only if
        // soldiers were listed.
        EXPECT_FALSE(listed.empty());
        EXPECT_EQ(listed, expected) << side;
    }
    EXPECT_EQ(setup_store.default_file_loaded, 1) << "the default settings were read";
    EXPECT_EQ(battle_factors[22], 16.0f);
    EXPECT_EQ(setup.camera_start().position.y, 50.0f);
    EXPECT_NE(CurrentWeatherGlobe(), nullptr);
    free_battle();
    EXPECT_EQ(CurrentWeatherGlobe(), nullptr);
    EXPECT_EQ(RV_GameSystem::SideSoldierLists[0].first, nullptr) << "no list leads to a freed soldier";
}

TEST_F(BattleSetupTest, OneSeedSetsUpOneBattle) {
    managers.bought[0] = {{Row(kRifleSquad), 2}};
    managers.bought[1] = {{Row(kPanzerGroup), 1}};
    std::array<std::uint64_t, 2> hashes{};
    // The second machine fought a rainy battle before this one, whose file names no weather.
    const std::array<std::int32_t, 2> weatherBefore{0, 250};
    for (std::size_t run = 0; run < hashes.size(); ++run) {
        std::uint64_t& hash = hashes[run];
        current_weather_value = weatherBefore[run];
        // Both runs restart the random draws just before creation, which leaves the weather of the
        // battle before as the deliberate difference between them.
        QN_Util::SeedCRand(1944);
        create_battle_from_task_forces(0, 0);
        // Without this stop, two failed creations could pass as equal hashes.
        ASSERT_TRUE(shell::BattleCreated);
        hash = QN_Util::ComputeStateHash();
        free_battle();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(BattleSetupTest, WithoutAWorldOrBeforeTheHostsChoiceTheBattleIsNotCreated) {
    managers.bought[0] = {{Row(kRifleSquad), 1}};
    managers.adopted = false;
    create_battle_from_task_forces(0, 0);
    EXPECT_FALSE(shell::BattleCreated);
    EXPECT_EQ(group_at(0), nullptr) << "nothing is built before the host's choice";

    managers.adopted = true;
    // The fixture has already started an environment with a map, so it is shut down and started
    // again without one. The fixture's destructor later shuts down this second environment.
    ShutdownEnvironmentSystem();
    StartEnvironment(false);
    // Both ways of creating a battle must report the missing world and build nothing, so the same
    // checks run on each.
    for (const auto create : {&create_battle_from_task_forces, &create_battle_from_scenario}) {
        const std::string boxes = ErrorBoxesOf([create] { create(0, 0); });
        EXPECT_NE(boxes.find("Need a Main World at this time HOB"), std::string::npos);
        EXPECT_FALSE(shell::BattleCreated);
        EXPECT_EQ(group_at(0), nullptr) << "no group is built for a battle without a world";
    }
}

} // namespace
} // namespace battle
