/*
 * Saves battles as .btl text and checks the outcome byte for byte, through the game's own parser,
 * and by listing the save folder. Direct calls hand battle::save_custom_battle a name, a battle
 * and a world path. The console route passes a name alone and takes the rest from
 * battle::scenario_instance and RV_GameSystem::CurrentCampaign, so both globals must be set before
 * it runs. The last test checks the group and team text without writing a file.
 */
#include "battle/CustomBattleFile.h"

#include "battle/BattleConsoleServices.h"
#include "battle/DefaultBattleSettings.h"
#include "battle/records/EnemySideTable.h"
#include "battle/records/Scenario.h"
#include "gamedata/Campaign.h"
#include "shell/base/SharedState.h"
#include "shell/console/ConsoleCommands.h"
#include "util/ParserClass.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace battletest {
namespace {

using QN_Util::String;

constexpr const char* kHill108 = "models\\world\\Hill 108.wld";

class CustomBattleFileTest : public BattleTest {
protected:
    // The campaign is a global and outlives the test that loaded it. Without this reset, the check
    // that a save fails when no world is loaded would depend on which test ran before it.
    ~CustomBattleFileTest() override { RV_GameSystem::CurrentCampaign.Reset(); }

    // Binary mode keeps the line ends as they were written, which the exact text comparison needs.
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::string Saved(const std::string& name) const {
        std::ifstream file(fixture_.PathOf("game/save/custombattles/" + name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> SavedNames() const {
        std::vector<std::string> names;
        // With an error code the iterator does not throw when the folder is missing; the loop then
        // has nothing to visit and the list stays empty.
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(fixture_.PathOf("game/save/custombattles"), error)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted before lists are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Sets the counters alone and creates no groups, teams or soldiers, so afterwards they need
    // not agree with what the battle holds.
    static void SetCounts(battle::scenario& battle, std::int32_t groups, std::int32_t teams, std::int32_t soldiers) {
        battle.group_count = groups;
        battle.team_count = teams;
        battle.soldier_count = soldiers;
    }
};

TEST_F(CustomBattleFileTest, WritesTheBattlesCountsAndItsOwnWorld) {
    SetCounts(Battle(), 3, 5, 17);
    ASSERT_TRUE(battle::save_custom_battle("test", Battle(), kHill108));
    // Every line that has text ends in a space before its newline. NUMUNITS is the soldier count,
    // 17 here. In the last block each of the two sides has the other in its slot 0: side 0 has
    // enemy 1, side 1 has enemy 0.
    EXPECT_EQ(Saved("test.btl"), "[General] \n"
                                 "ZUNOLOAD = 1 \n"
                                 "VERSION = 1 \n"
                                 "NUMGROUPS = 3 \n"
                                 "NUMTEAMS = 5 \n"
                                 "NUMUNITS = 17 \n"
                                 "\n"
                                 "[Environment] \n"
                                 "WORLDFILE = \"models\\world\\Hill 108.wld\" \n"
                                 "\n"
                                 "[END_STUFF] \n"
                                 "NUM_ENEMY_ARRAY_LOOPS = 2 \n"
                                 "WHICH_SIDE_0 = 0 \n"
                                 "FIRST_ENEMY_SLOT_0 = 0 \n"
                                 "THE_ENEMY_0 = 1 \n"
                                 "WHICH_SIDE_1 = 1 \n"
                                 "FIRST_ENEMY_SLOT_1 = 0 \n"
                                 "THE_ENEMY_1 = 0 \n"
                                 "\n"
                                 "[END] \n"
                                 "FILECHECK = 27183 \n");
}

// The console's command reaches the loaded battle and the current campaign's world; the file reads back as that
// battle, and its enemy settings work as a default.ext.
TEST_F(CustomBattleFileTest, SaveScenarioThenReadGivesTheSameBattle) {
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Hill 108 Small");
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    SetCounts(Battle(), 4, 12, 40);
    battle::BattleConsoleServices console;
    // Declared after the console object, so it is destroyed before the object it refers to.
    const QN_Util::ScopedInstall useConsole(shell::consoleBattleServices,
                                            static_cast<shell::ConsoleBattleServices&>(console));
    shell::ConsoleSaveScenario("Hill_Copy");

    QN_Util::ParserClass file;
    ASSERT_TRUE(file.ParseFile("game\\save\\custombattles\\Hill_Copy.btl"));
    // SetKey picks the section that the following GetValue calls read from, so it has to come
    // first and again for each new section.
    ASSERT_TRUE(file.SetKey("General"));
    std::vector<std::int32_t> counts;
    for (const char* key : {"NUMGROUPS", "NUMTEAMS", "NUMUNITS"}) {
        counts.push_back(file.GetValue(key)->intValue);
    }
    EXPECT_EQ(counts, std::vector<std::int32_t>({4, 12, 40}));
    ASSERT_TRUE(file.SetKey("Environment"));
    EXPECT_EQ(file.GetValue("WORLDFILE")->text, RV_GameSystem::CurrentCampaign->GetWorldFilePath());

    // The settings reader takes no file name, so the saved battle has to stand in the place of
    // default.ext. Without overwrite_existing, copy_file would throw if a file were already there.
    std::filesystem::copy_file(fixture_.PathOf("game/save/custombattles/Hill_Copy.btl"),
                               fixture_.PathOf("game/battles/default.ext"),
                               std::filesystem::copy_options::overwrite_existing);
    battle::EnemySideTable enemies;
    battle::read_default_battle_settings(2, false, enemies);
    // A new table holds 0, so it is the 1 for side 0 that shows the file was read.
    EXPECT_EQ(std::vector<std::int32_t>({enemies.Get(0, 0), enemies.Get(1, 0)}), std::vector<std::int32_t>({1, 0}));
}

TEST_F(CustomBattleFileTest, OneBattleExtension) {
    // The extension is recognised in either letter case and added when absent, so all three names
    // lead to one file and the later saves write over the first.
    for (const char* name : {"mine.btl", "Mine.BTL", "mine"}) {
        EXPECT_TRUE(battle::save_custom_battle(name, Battle(), kHill108)) << name;
    }
    // File names match whatever their letter case, as on the game's own file system.
    EXPECT_EQ(SavedNames(), std::vector<std::string>({"mine.btl"}));
}

TEST_F(CustomBattleFileTest, RefusesToWriteAnywhereElse) {
    // Taken before the attempts, so the final comparison holds whatever the folder contained at
    // the start.
    const std::vector<std::string> before = SavedNames();
    // The explicit length of 3 keeps the zero byte inside the last name; built from the plain
    // literal, it would be just "a".
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../battles/x", "..\\..\\x", "a/b", "C:x",
                                                            "/tmp/x", "x\\y", std::string("a\0b", 3)}) {
        EXPECT_FALSE(battle::save_custom_battle(name, Battle(), kHill108)) << name;
        EXPECT_TRUE(battle::custom_battle_path(name).IsEmpty()) << name;
    }
    // In turn: no world, a file outside models\world, a path that climbs out with "..", a quote
    // inside a value that is itself written in quotes, and a wrong extension.
    for (const char* world : {"", "models\\noon.wld", "..\\models\\world\\x.wld", "models\\world\\say \"hi\".wld",
                              "models\\world\\Hill 108.btl"}) {
        EXPECT_FALSE(battle::save_custom_battle("test", Battle(), world)) << world;
    }
    EXPECT_EQ(SavedNames(), before);
}

TEST_F(CustomBattleFileTest, NothingToSaveWithoutABattleOrAWorld) {
    battle::BattleConsoleServices console;
    EXPECT_FALSE(console.SaveCustomBattle("no world"));
    // The pointer is put back before the test ends, because code that runs later may still expect
    // the loaded battle.
    battle::scenario* loaded = battle::scenario_instance;
    battle::scenario_instance = nullptr;
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Hill 108 Small");
    EXPECT_FALSE(console.SaveCustomBattle("no battle"));
    battle::scenario_instance = loaded;
    EXPECT_TRUE(Saved("no world.btl").empty());
    EXPECT_TRUE(Saved("no battle.btl").empty());
}

TEST_F(CustomBattleFileTest, GroupAndTeamSections) {
    battle::full_group& group = NewGroup();
    group.type_id = kRifleSquad;
    battle::team& first = NewTeam(group, 1);
    battle::team& second = NewTeam(group, 1);
    first.position = {1.5f, 0.0f, -2.25f};
    second.position = {4.5f, 0.0f, 2.25f};
    // The group's position is the mean of its teams': x is (1.5 + 4.5) / 2 = 3 and z is (-2.25 +
    // 2.25) / 2 = 0. Section numbers count from 0, while UNIQUE_ID may repeat, as it does for the
    // two teams.
    EXPECT_EQ(battle::group_sections(Battle()), "[GROUP_0] \n"
                                                "DEPLOYPOS  = <3.000000 0.000000 0.000000> \n"
                                                "UNIQUE_ID  = 1 \n"
                                                "\n");
    EXPECT_EQ(battle::team_sections(Battle()), "[TEAM_0] \n"
                                               "DEPLOYPOS  = <1.500000 0.000000 -2.250000> \n"
                                               "UNIQUE_ID  = 1 \n"
                                               "\n"
                                               "[TEAM_1] \n"
                                               "DEPLOYPOS  = <4.500000 0.000000 2.250000> \n"
                                               "UNIQUE_ID  = 1 \n"
                                               "\n");
}

} // namespace
} // namespace battletest
