/*
 * Checks how the editor's battles are written to scenario files, read back, and taken up by the
 * game. A battle lives in two places, the EditorBattle with its lists and texts and the map
 * manager with its zones and victory locations, so saving and loading take both. SaveBattle
 * answers with an empty string on success and a reason otherwise, while LoadBattle returns a
 * result and puts the reason in its last argument. The tests compare whole files byte for byte, so
 * the order of sections and keys counts as much as the values. The fixture writes its default
 * texts and sample battles before any test body runs.
 */
#include "screens/EditorBattleFile.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "gamedata/Battle.h"
#include "gamedata/Campaign.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameSystemLog.h"
#include "platform/fs/FileSystem.h"
#include "screens/EditorFileList.h"
#include "screens/EditorTexts.h"
#include "util/FileBytes.h"

#include "tools/datakit/fixtures/EditorBattleFixtures.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace screenstest {
namespace {

using QN_Util::String;
using screens::BattleRead;
using screens::EditorBattle;

// Cells count from 0, so 35 is the last column and row, and {35, 35} is the corner opposite {0,
// 0}.
constexpr std::int32_t kHill108Cells = 36;

// The battle's lists hold table indices while the scenario files hold type ids; ids from a file or
// an expectation go through here before they are compared with a list.
std::int32_t Type(std::int32_t id) {
    return RV_GameSystem::FindGroupIndex(id);
}

std::string BytesOf(const String& path) {
    const auto bytes = QN_Util::ReadFileBytes(path.ToChars());
    // A missing file gets a text of its own, so that it cannot be mistaken for an empty one and a
    // failed comparison says what happened.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
}

// The editor's battle file in a data set whose tables are loaded, with the map the editor paints on.
class EditorBattleFileTest : public gamedatatest::ScenarioFolderTest {
protected:
    EditorBattleFileTest() {
        // Defaults unlike any battle's texts, so that a battle's falling back to them shows.
        auto defaults = datakit::SampleVictoryTexts();
        // The prefix turns "Allied draw" into "Default Allied draw", the form the checks on odd
        // files look for.
        for (auto& side : defaults) {
            for (std::string& text : side) {
                text = "Default " + text;
            }
        }
        fixture_.WriteFile("data/base/victorytext.txt", datakit::VictoryTextFile(defaults));
        for (const datakit::ScenarioFileSample& file : datakit::EditorFixtureBattles()) {
            fixture_.WriteFile(file.name, file.bytes);
        }
        // Files have just been written through the fixture, so folders remembered from before must
        // not answer the lookups that follow. The tests that write files of their own repeat this
        // call for the same reason.
        platform::fs::ForgetAllFolders();
    }

    // A small battle on Hill 108 as the editor's controls would make it.
    EditorBattle SmallBattle() {
        // Fills maps_ as well as the battle it returns, so calling it replaces the size and cells
        // a test has set there. The size has to be set before the cells, since the corner {35, 35}
        // exists only on a map of 36 a side.
        EditorBattle battle;
        battle.worldFile = "models\\world\\Hill 108.wld";
        battle.mapColumns = kHill108Cells;
        battle.mapRows = kHill108Cells;
        battle.mapLoaded = true;
        maps_.SetSize(kHill108Cells, kHill108Cells);
        // Type 1 is added twice, with type 4 between, to show that equal types are gathered: the
        // list holds one entry of count 2, and the file names the ids as 1, 1, 4 instead of in the
        // order added.
        battle.AddToForce(Type(1));
        battle.AddToForce(Type(4));
        battle.AddToForce(Type(1));
        battle.AddToReserve(Type(2));
        battle.AddToForce(Type(101));
        // A cell is given as column and row first and its side last. The row 1 cell is set before
        // the row 0 cell on purpose, as are the two victory locations below, so that the file's
        // order is seen to come from the map and not from the order of the calls.
        EXPECT_TRUE(maps_.SetCell({0, 1, 1, 0}));
        EXPECT_TRUE(maps_.SetCell({0, 0, 1, 0}));
        EXPECT_TRUE(maps_.SetCell({35, 35, 1, 1}));
        maps_.SetCellRecord({18, 18, 2, 2});
        maps_.SetCellRecord({5, 1, 4, 0});
        // Only side 0 gets support; side 1 keeps its initial values, which are still written out
        // as nine zeros.
        battle.support[0] = {9, 0, 1, 0, 0, 0, 0, 0, 2};
        battle.purchasePoints = {1234567, 300};
        battle.supplyStatus = {2, 1};
        battle.weather = 5;
        battle.groundCondition = 3;
        for (std::size_t side = 0; side < 2; ++side) {
            for (std::size_t k = 0; k < 5; ++k) {
                // Numbering by side * 5 + k gives each of the ten texts its own number, so a
                // swapped side or outcome shows: side 1's draw, k = 2, is "Text 7".
                battle.victoryTexts[side][k] = String(("Text " + std::to_string(side * 5 + k)).c_str());
            }
        }
        battle.briefings = {"Take the ridge.", "Hold the ridge."};
        return battle;
    }

    // A battle of the map cells of the default Hill 108 battles: 24 squares a side.
    BattleRead Open(EditorBattle& battle, const std::string& name, std::string& fault) {
        // Loads into the fixture's maps_, so a battle opened here replaces the map a previous call
        // left. The name goes in without folder or extension.
        return screens::LoadBattle(battle, maps_, String(("game\\battles\\" + name + ".btl").c_str()), fault);
    }

    RVI::CMapManager maps_;
    // Collects what the game system logs from the fixture's construction on, so a count covers
    // every battle a test has opened so far.
    util2dtest::DebugLogRecorder log_{RV_GameSystem::gameSystemLogSink};
};

TEST_F(EditorBattleFileTest, EverySectionAndKeyIsWrittenInOrder) {
    ASSERT_EQ(screens::SaveBattle(SmallBattle(), maps_, "Ridge"), "");
    // The key names run against the editor's lists: its reserve, type 2, is written as GROUP_ID,
    // and its force, types 1, 1 and 4, as RESERVE_ID. A location is written as column, 0, row, so
    // the cell in column 5 and row 1 becomes <5 0 1>. Swapping the two lists in the writer alone
    // would give each group the other role in the game.
    EXPECT_EQ(BytesOf("game\\save\\custombattles\\Ridge.btl"), R"(# Scenario file Ridge
# 

[Environment]
WORLDFILE = "models\world\Hill 108.wld"

[GROUPS_0]
NUM_GROUPS = 1
GROUP_ID_0 = 2
NUM_RESERVE = 3
RESERVE_ID_0 = 1
RESERVE_ID_1 = 1
RESERVE_ID_2 = 4

[GROUPS_1]
NUM_GROUPS = 0
NUM_RESERVE = 1
RESERVE_ID_0 = 101

[CONTROL_0]
NUM_CONTROL = 2
LOCATION_0 = <0 0 0>
LOCATION_1 = <0 0 1>

[CONTROL_1]
NUM_CONTROL = 1
LOCATION_0 = <35 0 35>

[VICTORY_LOCATIONS]
NUM_VLOCS = 2

[VLOC_0]
CONTROL = 0
LOCATION = <5 0 1>
POINT_VALUE = 4

[VLOC_1]
CONTROL = 2
LOCATION = <18 0 18>
POINT_VALUE = 2

[SUPPORT_LIST_0]
SUPPORT_0 = 9
SUPPORT_1 = 0
SUPPORT_2 = 1
SUPPORT_3 = 0
SUPPORT_4 = 0
SUPPORT_5 = 0
SUPPORT_6 = 0
SUPPORT_7 = 0
SUPPORT_8 = 2

[SUPPORT_LIST_1]
SUPPORT_0 = 0
SUPPORT_1 = 0
SUPPORT_2 = 0
SUPPORT_3 = 0
SUPPORT_4 = 0
SUPPORT_5 = 0
SUPPORT_6 = 0
SUPPORT_7 = 0
SUPPORT_8 = 0

[MISCELLANEOUS]
PURCHASE_POINTS_0 = 1234567
PURCHASE_POINTS_1 = 300
SUPPLY_STATUS_0 = 2
SUPPLY_STATUS_1 = 1
WEATHER = 5
GROUND_CONDITION = 3

[VICTORY_0]
MAJOR_VICTORY = "Text 0"
MINOR_VICTORY = "Text 1"
DRAW = "Text 2"
MINOR_DEFEAT = "Text 3"
MAJOR_DEFEAT = "Text 4"

[VICTORY_1]
MAJOR_VICTORY = "Text 5"
MINOR_VICTORY = "Text 6"
DRAW = "Text 7"
MINOR_DEFEAT = "Text 8"
MAJOR_DEFEAT = "Text 9"

[BRIEFING_TEXT]
BRIEFING_0 = "Take the ridge."
BRIEFING_1 = "Hold the ridge."

[END_OF_FILE]
)");
}

TEST_F(EditorBattleFileTest, ASavedBattleReadsBackTheSameAndSavesUnchanged) {
    const EditorBattle saved = SmallBattle();
    ASSERT_EQ(screens::SaveBattle(saved, maps_, "Ridge"), "");
    EditorBattle read;
    // A second, untouched map, so that the cells checked below can only have come from the file
    // and not from what SmallBattle left in maps_.
    RVI::CMapManager otherMaps;
    std::string fault;
    ASSERT_EQ(screens::LoadBattle(read, otherMaps, "game\\save\\custombattles\\Ridge.btl", fault), BattleRead::kRead);
    EXPECT_EQ(read.worldFile, saved.worldFile);
    EXPECT_EQ(read.mapColumns, kHill108Cells);
    EXPECT_TRUE(read.mapLoaded);
    // An entry starts with the type's index and its count. The second subscript is the tab: types
    // 1 and 2 fall in tab 0 and type 4 in tab 2.
    EXPECT_EQ(read.force[0][0].GetEntry(0), (RVI::GroupList::Entry{Type(1), 2, 0}));
    EXPECT_EQ(read.force[0][2].GetEntry(0), (RVI::GroupList::Entry{Type(4), 1, 0}));
    EXPECT_EQ(read.reserve[0][0].GetEntry(0), (RVI::GroupList::Entry{Type(2), 1, 0}));
    EXPECT_EQ(read.GetForceCount(1), 1);
    EXPECT_EQ(read.support, saved.support);
    EXPECT_EQ(read.purchasePoints, saved.purchasePoints);
    EXPECT_EQ(read.supplyStatus, saved.supplyStatus);
    EXPECT_EQ(read.weather, 5);
    EXPECT_EQ(read.groundCondition, 3);
    EXPECT_EQ(read.victoryTexts, saved.victoryTexts);
    EXPECT_EQ(read.briefings, saved.briefings);
    EXPECT_EQ(otherMaps.GetCell({0, 1}).GetOwner(), 0);
    EXPECT_EQ(otherMaps.GetCell({5, 1}).locationValue, 4);
    // The bytes are kept before the second save, because that save writes to the same name and
    // replaces the file.
    const std::string first = BytesOf("game\\save\\custombattles\\Ridge.btl");
    ASSERT_EQ(screens::SaveBattle(read, otherMaps, "Ridge"), "");
    EXPECT_EQ(BytesOf("game\\save\\custombattles\\Ridge.btl"), first);
}

// Every kit battle the editor can open, saved again, is a battle the game loads, and saved once more is unchanged.
TEST_F(EditorBattleFileTest, EveryBattleTheEditorSavesIsOneTheGameLoads) {
    for (const datakit::ScenarioFileSample& file : datakit::EditorFixtureBattles()) {
        const std::string name = datakit::EditorFixtureName(file);
        SCOPED_TRACE(name);
        EditorBattle battle;
        std::string fault;
        if (Open(battle, name, fault) != BattleRead::kRead) {
            // Just one sample may fail to open; the check on the name makes a refusal of another
            // sample a failure instead of a silent skip.
            EXPECT_EQ(name, "unsized");
            continue;
        }
        ASSERT_EQ(screens::SaveBattle(battle, maps_, "Saved"), "");
        const String path = "game\\save\\custombattles\\Saved.btl";
        // Asks the game's own loader, whose rules are separate from the editor's reader; an empty
        // fault means it accepts the file.
        EXPECT_EQ(RV_GameSystem::Battle::LoadFault(path, RV_GameSystem::kBattleFile), "");
        const std::string first = BytesOf(path);
        EditorBattle again;
        ASSERT_EQ(screens::LoadBattle(again, maps_, path, fault), BattleRead::kRead);
        ASSERT_EQ(screens::SaveBattle(again, maps_, "Saved"), "");
        EXPECT_EQ(BytesOf(path), first);
    }
}

TEST_F(EditorBattleFileTest, OddBattleFilesReadSensibly) {
    const String allDefaults = "Default Allied draw";
    struct Case {
        const char* name;
        std::function<void(const EditorBattle&, const RVI::CMapManager&)> check;
    };
    const std::vector<Case> cases = {
        {"control three",
         [](const EditorBattle&, const RVI::CMapManager& maps) {
             // The victory location with control 3 is dropped and its cell stays at -1, while the
             // one at {18, 18} is kept: one bad entry does not cost the others.
             EXPECT_EQ(maps.GetCell({30, 5}).locationControl, -1);
             EXPECT_EQ(maps.GetCell({18, 18}).locationValue, 4);
         }},
        {"nine texts",
         [&](const EditorBattle& battle, const RVI::CMapManager&) {
             // With nine of the ten texts present none is used; both sides fall back to the
             // defaults, including the texts the file does hold.
             EXPECT_EQ(battle.victoryTexts[0][2], allDefaults);
             EXPECT_EQ(battle.victoryTexts[1][0], String("Default German major victory"));
         }},
        {"one briefing", [](const EditorBattle& battle,
                            const RVI::CMapManager&) { EXPECT_EQ(battle.briefings, (screens::BriefingTexts{})); }},
        {"long briefing",
         [](const EditorBattle& battle, const RVI::CMapManager&) {
             // A briefing that is too long is cut to the limit, not refused.
             EXPECT_EQ(battle.briefings[0], String(std::string(screens::kMaxBriefingLength, 'b').c_str()));
         }},
        {"quote", [](const EditorBattle& battle,
                     const RVI::CMapManager&) { EXPECT_EQ(battle.briefings[0], String("Hold the ")); }},
        {"more groups",
         [](const EditorBattle& battle, const RVI::CMapManager&) {
             EXPECT_EQ(battle.GetReserveCount(0), 2);
             EXPECT_EQ(battle.GetReserveCount(1), 2);
         }},
        {"axis in allies",
         [](const EditorBattle& battle, const RVI::CMapManager&) {
             // The type decides the side, not the section it is listed in: the two groups of type
             // 101 end up in side 1's reserve.
             EXPECT_EQ(battle.GetReserveCount(0), 2);
             EXPECT_EQ(battle.reserve[1][0].GetCountOf(Type(101)), 2);
         }},
        {"ridge.v2",
         [](const EditorBattle& battle, const RVI::CMapManager& maps) {
             EXPECT_EQ(battle.purchasePoints[0], 200);
             EXPECT_EQ(maps.GetCell({6, 3}).GetOwner(), 0);
             // Sides are 0 and 1, so owner 2 means the cell belongs to neither.
             EXPECT_EQ(maps.GetCell({18, 5}).GetOwner(), 2) << "touches side 0's zone";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBattle battle;
        std::string fault;
        ASSERT_EQ(Open(battle, c.name, fault), BattleRead::kRead);
        c.check(battle, maps_);
    }
    // Counted after the loop, so it also shows that no other case dropped such a location.
    EXPECT_EQ(log_.Count("GS Warning: Dropped victory location VLOC_0 of control 3"), 1u);
}

// What the purchase makes of the editor's lists: the reserve's groups are offered, to be bought with the points; the
// force's are in the task force from the start, at no cost.
TEST_F(EditorBattleFileTest, ThePurchaseOffersTheReserveAndStartsWithTheForce) {
    // The small battle with squares enough for the game to play it.
    const EditorBattle battle = SmallBattle();
    // Adds row 0 to side 0 and the last row to side 1, 20 squares each. Side 0 already had {0, 0}
    // and {0, 1}, and side 1 had {35, 35}, so both come to 21.
    for (std::int32_t column = 0; column < 20; ++column) {
        ASSERT_TRUE(maps_.SetCell({column, 0, 1, 0}));
        ASSERT_TRUE(maps_.SetCell({column, kHill108Cells - 1, 1, 1}));
    }
    ASSERT_EQ(screens::SaveBattle(battle, maps_, "Ridge"), "");
    // The campaign is made current before the players are set up, as LoadPlayerGroups is handed no
    // campaign and has to find its groups through shared state.
    RV_GameSystem::CurrentCampaign =
        RV_GameSystem::Campaign::LoadFromBattle("game\\save\\custombattles\\Ridge.btl", RV_GameSystem::kBattleFile);
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign)
        << RV_GameSystem::Battle::LoadFault("game\\save\\custombattles\\Ridge.btl", RV_GameSystem::kBattleFile);
    RVI::CPlayerManager players;
    players.CreatePlayers();
    players.LoadPlayerGroups();
    const std::int32_t allies = players.FindPlayerBySide(0);
    const std::int32_t axis = players.FindPlayerBySide(1);
    // The force of types 1, 1 and 4 gives a total of 3, and the reserve's single type 2 is what is
    // left on offer. Player slots are looked up by side, so the test does not depend on which slot
    // a side gets.
    EXPECT_EQ(players.GetPlayerGroups(allies)->GetTotal(), 3);
    EXPECT_EQ(players.GetPlayerGroups(allies)->GetCountOf(Type(1)), 2);
    EXPECT_EQ(players.GetAvailableGroups(allies)->GetTotal(), 1);
    EXPECT_EQ(players.GetAvailableGroups(allies)->GetCountOf(Type(2)), 1);
    EXPECT_EQ(players.GetPlayerGroups(axis)->GetCountOf(Type(101)), 1);
    EXPECT_EQ(players.GetAvailableGroups(axis)->GetTotal(), 0);
    // The current campaign is global and would otherwise stay set for later tests.
    RV_GameSystem::CurrentCampaign = nullptr;
}

TEST_F(EditorBattleFileTest, AFileThatCannotBeOpenedOrSizedChangesNothing) {
    // Starts from a filled battle and map, so that a load which clears or half fills either before
    // it fails is caught by the last three checks.
    EditorBattle battle = SmallBattle();
    std::string fault;
    // A file that opens but cannot be used is refused with a reason; one that cannot be opened at
    // all is reported as unreadable.
    EXPECT_EQ(Open(battle, "unsized", fault), BattleRead::kRefused);
    EXPECT_EQ(fault, "the size of its world is not known");
    EXPECT_EQ(Open(battle, "missing", fault), BattleRead::kUnreadable);
    EXPECT_EQ(battle.GetForceCount(0), 3);
    EXPECT_EQ(battle.worldFile, String("models\\world\\Hill 108.wld"));
    EXPECT_EQ(maps_.GetCell({35, 35}).GetOwner(), 1);
}

TEST_F(EditorBattleFileTest, ASaveThatCannotBeWrittenWholeLeavesTheOldFile) {
    const EditorBattle battle = SmallBattle();
    ASSERT_EQ(screens::SaveBattle(battle, maps_, "Ridge"), "");
    const std::string old = BytesOf("game\\save\\custombattles\\Ridge.btl");
    struct Case {
        const char* why;
        std::function<void(EditorBattle&)> change;
        const char* name;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"quote in a briefing", [](EditorBattle& b) { b.briefings[1] = "Hold \"it\""; }, "Ridge",
         "a text holds a double quote or a line break, or the file could not be written"},
        {"line break in a victory text", [](EditorBattle& b) { b.victoryTexts[0][4] = "Lost\nall"; }, "Ridge",
         "a text holds a double quote or a line break, or the file could not be written"},
        {"blank name", [](EditorBattle&) {}, "   ", "the name names no file"},
        {"name of an extension alone", [](EditorBattle&) {}, ".btl", "the name names no file"},
        {"name leaving the folder", [](EditorBattle&) {}, "..\\Ridge", "the name names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case changes a copy, so a bad text from one case cannot be the cause of the next
        // one's failure.
        EditorBattle changed = battle;
        c.change(changed);
        EXPECT_EQ(screens::SaveBattle(changed, maps_, c.name), c.fault);
        EXPECT_EQ(BytesOf("game\\save\\custombattles\\Ridge.btl"), old);
        // The old file must still be the only battle listed, which also rules out a second one
        // left behind by the failed save.
        EXPECT_EQ(screens::FillFileList("game\\save\\custombattles\\*.btl"), (std::vector<String>{"Ridge"}));
    }
}

TEST_F(EditorBattleFileTest, AFolderThatCannotBeMadeFailsTheSave) {
    // The folder has to go first, since a file cannot take the name of an existing folder; with
    // the file there, creating the folder must fail.
    std::filesystem::remove_all(fixture_.PathOf("game/save/custombattles"));
    fixture_.WriteFile("game/save/custombattles", "a file in the folder's place");
    platform::fs::ForgetAllFolders();
    EXPECT_EQ(screens::SaveBattle(SmallBattle(), maps_, "Ridge"), "its folder cannot be made");
}

TEST_F(EditorBattleFileTest, NamesNameTheirFileAsTheListShowsIt) {
    const EditorBattle battle = SmallBattle();
    ASSERT_EQ(screens::SaveBattle(battle, maps_, "Ridge.v2.btl"), "");
    // The heading repeats the name as typed, extension included, though the file does not get a
    // second ".btl". The 30 characters are 16 for "# Scenario file ", 12 for the name and 2 for
    // the line break and the next "#".
    EXPECT_EQ(BytesOf("game\\save\\custombattles\\Ridge.v2.btl").substr(0, 30), "# Scenario file Ridge.v2.btl\n#");
    ASSERT_EQ(screens::SaveBattle(battle, maps_, "RIDGE.V2.btl"), "");
    // Saving in other letter case reuses the existing file and its spelling, so one name is
    // listed. The list strips just the last extension: "Ridge.v2.btl" shows as "Ridge.v2".
    EXPECT_EQ(screens::FillFileList("game\\save\\custombattles\\*.btl"), (std::vector<String>{"Ridge.v2"}));
    EXPECT_EQ(screens::FillFileList("game\\battles\\*.btl").front(), String("axis in allies"));
    EXPECT_TRUE(screens::FillFileList("game\\no such folder\\*.btl").empty());
}

TEST_F(EditorBattleFileTest, VictoryTextsAreTakenOnlyWhenAllTenAreThere) {
    struct Case {
        const char* why;
        std::string from;
        std::string to;
        bool taken;
    };
    const std::string whole = datakit::VictoryTextFile(datakit::SampleVictoryTexts());
    const std::vector<Case> cases = {
        {"all ten", "", "", true},
        {"a key missing", "MINOR_DEFEAT = \"German minor defeat\"\n", "", false},
        {"a text of 0", "\"Allied draw\"", "\"0\"", false},
        {"a section missing", "[VICTORY_1]", "[VICTORY_2]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string bytes = whole;
        if (!c.from.empty()) {
            // If the text to replace were not in the sample, find would give npos and replace
            // would throw, so a case cannot quietly test an unchanged file.
            bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        }
        fixture_.WriteFile("texts.txt", bytes);
        platform::fs::ForgetAllFolders();
        screens::VictoryTexts texts;
        // A mark in the first text and an empty last one show whether a refused file has written
        // anything, at either end of the ten.
        texts[0][0] = "Kept";
        EXPECT_EQ(screens::LoadVictoryTextsFromFile("texts.txt", texts), c.taken);
        EXPECT_EQ(texts[0][0], String(c.taken ? "Allied major victory" : "Kept"));
        EXPECT_EQ(texts[1][4], String(c.taken ? "German major defeat" : ""));
    }
}

TEST_F(EditorBattleFileTest, GroupsGoToTheSideAndTabOfTheirType) {
    EditorBattle battle;
    for (const std::int32_t id : {1, 4, 101, 104, 104}) {
        battle.AddToReserve(Type(id));
    }
    // An index of -1 names no type and has to be ignored, which the force count of 0 at the end
    // confirms.
    battle.AddToForce(-1);
    EXPECT_EQ(battle.reserve[0][0].GetCountOf(Type(1)), 1);
    EXPECT_EQ(battle.reserve[0][2].GetCountOf(Type(4)), 1);
    EXPECT_EQ(battle.reserve[1][0].GetCountOf(Type(101)), 1);
    EXPECT_EQ(battle.reserve[1][2].GetCountOf(Type(104)), 2);
    EXPECT_EQ(battle.GetReserveCount(1), 3);
    // One group of type 101 at 60 and two of type 104 at 70 make 200: the cost counts each copy,
    // not each entry.
    EXPECT_EQ(battle.GetReserveCost(1), 60 + 2 * 70);
    EXPECT_EQ(battle.GetForceCount(0), 0);
}

} // namespace
} // namespace screenstest
