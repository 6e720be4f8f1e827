#include "screens/StaticScreens.h"

#include "ai/MapManager.h"
#include "gamedata/Battle.h"
#include "gamedata/DatabaseLookups.h"
#include "screens/EditorBattleFile.h"
#include "shell/widgets/TextEdit.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/StateHashOf.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/fixtures/EditorBattleFixtures.h"
#include "tools/datakit/scenarios/BattleSettingsFiles.h"
#include "tools/datakit/scenarios/Hill108Battles.h"
#include "tools/datakit/screens/EditorPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace screens {
namespace {

using Editor = EditorScreen;
constexpr std::int32_t kCells = 36;

std::int32_t Type(std::int32_t id) {
    return RV_GameSystem::FindGroupIndex(id);
}

// The editor over the default data set, with the map it paints on and the window stack.
class EditorScreenTest : public gamedatatest::ScenarioFolderTest {
protected:
    EditorScreenTest() {
        EXPECT_NE(RVI::theMapManager, nullptr) << "the program's map manager";
        editorScreen.tool = 0;
        editorScreen.side = 0;
        editorScreen.tab = 0;
        editorScreen.lastPainted = {};
        rig_.stack.Open(&editorScreen, 0);
        rig_.Passes(14);
    }
    ~EditorScreenTest() override { rig_.stack.CloseAll(); }

    void ClickGadget(std::size_t index) {
        const QN_Util::BitmapRect& rect = editorScreen.GetGadget(index)->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void RightClick(std::int32_t x, std::int32_t y) {
        rig_.MoveTo(x, y);
        rig_.mouse.buttons[1] = shell::MouseState::kDownBit;
        rig_.Pass();
        rig_.mouse.buttons[1] = 0;
        rig_.Pass();
    }
    static std::int32_t CellX(std::int32_t column) { return 473 + (column * 534 + 267) / kCells; }
    static std::int32_t CellY(std::int32_t row) { return 59 + (row * 534 + 267) / kCells; }
    void ClickCell(std::int32_t column, std::int32_t row) { rig_.Click(CellX(column), CellY(row)); }
    void ChooseTool(std::int32_t tool) { ClickGadget(Editor::kFirstToolSwitch + static_cast<std::size_t>(tool)); }
    // The row's middle in the list gadget.
    static std::int32_t RowY(std::size_t list, std::int32_t row) {
        return editorScreen.GetGadget(list)->rect.top + 16 * row + 8;
    }
    // Starts a battle on Hill 108 from the world list.
    void StartOnHill108() {
        ClickGadget(Editor::kWorldButton);
        const auto& names = editorScreen.fileNames;
        // The listing gives the name as it lies on the disk.
        const auto found = std::find(names.begin(), names.end(), QN_Util::String("hill 108"));
        ASSERT_NE(found, names.end());
        rig_.Click(600, 637 + 16 * static_cast<std::int32_t>(found - names.begin()) + 8);
        ASSERT_TRUE(editorScreen.battle.mapLoaded);
    }
    // Paints a side's squares along its rows directly on the map.
    void PaintSquares(std::int32_t side, std::int32_t count) {
        for (std::int32_t n = 0; n < count; ++n) {
            RVI::theMapManager->SetCell({n % kCells, side == 0 ? n / kCells : kCells - 1 - n / kCells, 1, side});
        }
    }
    static RVI::CMapCell Cell(std::int32_t column, std::int32_t row) {
        return RVI::theMapManager->GetCell({column, row});
    }

    test::ScreenRig rig_;
};

// A player finds each group type of the data set under the tab whose word names it: the editor offers the type on the
// tab its class gives it, and the page's word beside that tab names the type.
TEST_F(EditorScreenTest, EachGroupTypeStandsUnderTheWordThatNamesIt) {
    const std::map<std::string, std::string> wordOf = {
        {"Rifle Squad", "INFANTRY"},  {"MG Team", "INFANTRY"},
        {"Mortar Team", "INFANTRY"},  {"Scout Team", "SCOUTS"},
        {"Sniper Team", "SNIPERS"},   {"Engineer Squad", "ENGINEERS"},
        {"HQ Section", "HQ"},         {"Heavy Mortar", "HEAVY WEAPONS"},
        {"AT Gun", "HEAVY WEAPONS"},  {"Tank", "VEHICLES"},
        {"Half-track", "VEHICLES"},   {"Assault Gun", "VEHICLES"},
        {"Command Tank", "VEHICLES"}, {"Self-propelled Gun", "VEHICLES"},
    };
    std::size_t offered = 0;
    for (std::size_t side = 0; side < editorScreen.typeLists.size(); ++side) {
        for (std::size_t tab = 0; tab < datakit::kEditorTabWords.size(); ++tab) {
            std::vector<std::string> words;
            std::istringstream label(datakit::kEditorTabWords[tab]);
            for (std::string word; std::getline(label, word, '/');) {
                words.push_back(word);
            }
            for (const std::int32_t type : editorScreen.typeLists[side][tab]) {
                const std::string name = RV_GameSystem::GroupDatabase::GetName(type).ToChars();
                const auto word = wordOf.find(name);
                ASSERT_NE(word, wordOf.end()) << name << " is a type of the data set";
                const bool named = std::find(words.begin(), words.end(), word->second) != words.end();
                EXPECT_TRUE(named) << name << " under " << datakit::kEditorTabWords[tab];
                ++offered;
            }
        }
    }
    EXPECT_EQ(offered, 2 * wordOf.size()) << "every type of both sides is offered";
}

TEST_F(EditorScreenTest, TheMapTakesNoEditBeforeAWorld) {
    for (std::int32_t tool = 0; tool < Editor::kTools; ++tool) {
        ChooseTool(tool);
        rig_.SetLeft(true);
        rig_.MoveTo(CellX(3), CellY(3));
        rig_.Passes(2);
        rig_.SetLeft(false);
        rig_.Pass();
    }
    EXPECT_EQ(editorScreen.tool, 8);
    EXPECT_EQ(editorScreen.lastPainted.tool, -1);
    EXPECT_TRUE(RVI::theMapManager->GetCells().empty());
    EXPECT_FALSE(editorScreen.GetGadget(Editor::kSaveButton)->enabled);
    EXPECT_FALSE(editorScreen.GetGadget(Editor::kBriefingButton)->enabled);
}

// A location clicked with the tool that placed it goes; clicked with another location tool it becomes that tool's.
TEST_F(EditorScreenTest, LocationsArePlacedReplacedAndRemoved) {
    StartOnHill108();
    const struct {
        std::int32_t tool;
        std::int32_t control;
        std::int32_t value;
    } clicks[] = {{0, 0, 4}, {3, 1, 2}, {3, -1, 0}, {4, 2, 4}, {5, 2, 2}, {1, 0, 2}};
    for (const auto& c : clicks) {
        ChooseTool(c.tool);
        ClickCell(10, 20);
        EXPECT_EQ(Cell(10, 20).locationControl, c.control) << c.tool;
        EXPECT_EQ(Cell(10, 20).locationValue, c.value) << c.tool;
        EXPECT_EQ(Cell(10, 20).locationOwner, c.control) << c.tool;
    }
}

// A held button paints every cell it crosses, each once; a square touching the other side's is refused; the clear
// tool clears either side's.
TEST_F(EditorScreenTest, AHeldButtonPaintsTheCellsItCrosses) {
    StartOnHill108();
    ChooseTool(6);
    rig_.MoveTo(CellX(2), CellY(5));
    rig_.SetLeft(true);
    for (std::int32_t column = 2; column <= 5; ++column) {
        rig_.MoveTo(CellX(column), CellY(5));
        rig_.Pass();
    }
    rig_.SetLeft(false);
    rig_.Pass();
    for (std::int32_t column = 2; column <= 5; ++column) {
        EXPECT_EQ(Cell(column, 5).GetOwner(), 0) << column;
    }
    EXPECT_EQ((std::array{editorScreen.lastPainted.tool, editorScreen.lastPainted.column}), (std::array{6, 5}));
    ChooseTool(7);
    const struct {
        std::int32_t column;
        std::int32_t row;
        std::int32_t owner;
    } axis[] = {{6, 6, 2}, {7, 6, 1}, {1, 4, 2}};
    for (const auto& a : axis) {
        rig_.MoveTo(CellX(a.column), CellY(a.row));
        rig_.SetLeft(true);
        rig_.Pass();
        rig_.SetLeft(false);
        rig_.Pass();
        EXPECT_EQ(Cell(a.column, a.row).GetOwner(), a.owner) << a.column;
    }
    ChooseTool(8);
    for (const std::int32_t column : {2, 7}) {
        rig_.MoveTo(CellX(column), CellY(column == 2 ? 5 : 6));
        rig_.SetLeft(true);
        rig_.Pass();
        rig_.SetLeft(false);
        rig_.Pass();
    }
    EXPECT_EQ(Cell(2, 5).GetOwner(), 2);
    EXPECT_EQ(Cell(7, 6).GetOwner(), 2);
    EXPECT_EQ(editorScreen.CountDeploymentSquares(0), 3);
}

// Types go to the reserve, the reserve to the force and back; a row past a list's end does nothing, and a reserve
// entry of count 1 right-clicked goes, the entries below moving up.
TEST_F(EditorScreenTest, ListClicksMoveGroupsBetweenTypesReserveAndForce) {
    const auto& types = editorScreen.TypeList();
    ASSERT_GE(types.size(), 2u);
    rig_.Click(100, RowY(Editor::kTypeList, 0));
    rig_.Click(100, RowY(Editor::kTypeList, 1));
    rig_.Click(100, RowY(Editor::kTypeList, 1));
    rig_.Click(100, RowY(Editor::kTypeList, static_cast<std::int32_t>(types.size())));
    const RVI::GroupList& reserve = editorScreen.battle.reserve[0][0];
    const RVI::GroupList& force = editorScreen.battle.force[0][0];
    ASSERT_EQ(reserve.GetCount(), 2);
    EXPECT_EQ(reserve.GetEntry(1).count, 2);
    rig_.Click(100, RowY(Editor::kReserveList, 1));
    EXPECT_EQ(force.GetCountOf(types[1]), 1);
    EXPECT_EQ(reserve.GetCountOf(types[1]), 1);
    RightClick(100, RowY(Editor::kReserveList, 0));
    ASSERT_EQ(reserve.GetCount(), 1);
    EXPECT_EQ(reserve.GetEntry(0).groupType, types[1]);
    RightClick(100, RowY(Editor::kForceList, 0));
    EXPECT_TRUE(force.IsEmpty());
    EXPECT_EQ(reserve.GetCountOf(types[1]), 2);
    rig_.Click(100, RowY(Editor::kForceList, 0));
    RightClick(100, RowY(Editor::kReserveList, 3));
    EXPECT_EQ(editorScreen.rowCounts, (std::array<std::int32_t, 3>{static_cast<std::int32_t>(types.size()), 1, 0}));
}

TEST_F(EditorScreenTest, SupportCountsStayWithinNothingAndNine) {
    const std::size_t plus = Editor::kFirstSupportButton + 2 * 3;
    EXPECT_FALSE(editorScreen.GetGadget(plus + 1)->enabled) << "minus at 0";
    for (int click = 0; click < 10; ++click) {
        ClickGadget(plus);
    }
    EXPECT_EQ(editorScreen.battle.support[0][3], 9);
    EXPECT_FALSE(editorScreen.GetGadget(plus)->enabled) << "plus at 9";
    ClickGadget(plus + 1);
    EXPECT_EQ(editorScreen.battle.support[0][3], 8);
    EXPECT_EQ(editorScreen.battle.support[1][3], 0);
}

// The entry holds seven digits and always shows the number it holds; each side has its own points.
TEST_F(EditorScreenTest, PurchasePointsShowBackWhatTheyHold) {
    auto& entry = *static_cast<QN_UI::TextEdit*>(editorScreen.GetGadget(Editor::kPointsEntry));
    const struct {
        const char16_t* typed;
        std::int32_t points;
        const char* shown;
    } cases[] = {{u"x12345678", 1234567, "1234567"}, {u"\b\b\b\b\b\b\b", 0, "0"}, {u"007", 7, "7"}};
    ClickGadget(Editor::kPointsEntry);
    for (const auto& c : cases) {
        // One key a pass, as a player types.
        for (const char16_t* key = c.typed; *key != 0; ++key) {
            entry.OnText(QN_Util::String(std::u16string(1, *key)));
            rig_.Pass();
        }
        EXPECT_EQ(editorScreen.battle.purchasePoints[0], c.points);
        EXPECT_EQ(entry.GetText(), QN_Util::String(c.shown));
    }
    ClickGadget(Editor::kAxisSwitch);
    EXPECT_EQ(editorScreen.side, 1);
    EXPECT_EQ(entry.GetText(), QN_Util::String("0"));
    ClickGadget(Editor::kAlliedSwitch);
    EXPECT_EQ(entry.GetText(), QN_Util::String("7"));
}

// Saving needs a playable group and 20 squares a side; a reserve-only side plays when a type costs at most its
// points. No victory location is needed.
TEST_F(EditorScreenTest, SavingNeedsPlayableGroupsAndTwentySquaresASide) {
    StartOnHill108();
    const QN_Util::String noGroup = QN_Util::String::FromResource(15);
    const QN_Util::String fewSquares = QN_Util::String::FromResource(16);
    const std::int32_t rifles = RVI::GetGroupTypeCost(Type(101));
    const struct {
        const char* why;
        bool alliedForce;
        std::int32_t axisPoints;
        std::int32_t alliedSquares;
        const QN_Util::String* message;
    } cases[] = {
        {"Axis reserve too dear", true, rifles - 1, 20, &noGroup},
        {"Axis reserve bought with all its points", true, rifles, 20, nullptr},
        {"no Allied group", false, rifles, 20, &noGroup},
        {"19 Allied squares", true, rifles, 19, &fewSquares},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        rig_.stack.CloseAll();
        rig_.stack.Open(&editorScreen, 0);
        rig_.Passes(14);
        StartOnHill108();
        if (c.alliedForce) {
            editorScreen.battle.AddToForce(Type(1));
        }
        editorScreen.battle.AddToReserve(Type(101));
        editorScreen.battle.purchasePoints[1] = c.axisPoints;
        PaintSquares(0, c.alliedSquares);
        PaintSquares(1, 20);
        ClickGadget(Editor::kSaveButton);
        if (c.message != nullptr) {
            EXPECT_TRUE(messageBoxScreen.IsShown());
            EXPECT_EQ(messageBoxScreen.text, *c.message);
            EXPECT_FALSE(test::ScreenRig::IsOpen(savePopupScreen));
        } else {
            EXPECT_TRUE(test::ScreenRig::IsOpen(savePopupScreen));
        }
    }
}

// Starting again from a world keeps both sides' groups, the supply, weather and ground, but not the points, the
// support or the texts.
TEST_F(EditorScreenTest, StartingFromAWorldKeepsTheGroups) {
    StartOnHill108();
    EditorBattle& battle = editorScreen.battle;
    battle.AddToForce(Type(1));
    battle.AddToReserve(Type(104));
    battle.purchasePoints = {500, 600};
    battle.support[1][2] = 4;
    battle.groundCondition = 2;
    battle.briefings = {"A", "B"};
    ClickGadget(Editor::kSupplyRadio);
    rig_.Click(360, 735);
    EXPECT_EQ(battle.weather, 4);
    battle.victoryTexts[0][0] = "Changed";
    StartOnHill108();
    EXPECT_EQ(battle.GetForceCount(0), 1);
    EXPECT_EQ(battle.GetReserveCount(1), 1);
    EXPECT_EQ(battle.weather, 4);
    EXPECT_EQ(battle.groundCondition, 2);
    EXPECT_EQ(battle.purchasePoints, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(battle.support[1][2], 0);
    EXPECT_EQ(battle.victoryTexts[0][0], QN_Util::String("Allied major victory"));
    EXPECT_EQ(battle.briefings, (BriefingTexts{}));
    EXPECT_EQ(battle.worldFile, QN_Util::String("models\\world\\Hill 108.wld"));
}

// A battle opened from the stock list, its briefings edited through the pop-up and saved under a name the save
// pop-up takes, is one the game loads.
TEST_F(EditorScreenTest, AStockBattleOpenedEditedAndSavedIsOneTheGameLoads) {
    ClickGadget(Editor::kStockButton);
    const auto& names = editorScreen.fileNames;
    const auto found = std::find(names.begin(), names.end(), QN_Util::String("hill 108 small"));
    ASSERT_NE(found, names.end());
    rig_.Click(600, 637 + 16 * static_cast<std::int32_t>(found - names.begin()) + 8);
    EXPECT_EQ(editorScreen.fileListMode, Editor::FileListMode::kNone);
    EXPECT_TRUE(editorScreen.GetGadget(Editor::kSaveButton)->enabled);
    EXPECT_EQ(editorScreen.CountDeploymentSquares(1), 36);
    ClickGadget(Editor::kBriefingButton);
    rig_.Passes(2);
    ASSERT_TRUE(test::ScreenRig::IsOpen(briefingTextScreen));
    QN_UI::Gadget* axisBox = briefingTextScreen.GetGadget(BriefingTextScreen::kAxisBox);
    briefingTextScreen.SetFocus(axisBox);
    axisBox->OnText(" Then fall back.");
    rig_.Click(708, 610);
    rig_.Passes(2);
    const std::string germanBriefing = (*datakit::Hill108SmallBattle().briefings)[1] + " Then fall back.";
    EXPECT_EQ(editorScreen.battle.briefings[1], QN_Util::String(germanBriefing.c_str()));
    // Save opens the name pop-up, whose confirmation saves under the name the player typed.
    ClickGadget(Editor::kSaveButton);
    ASSERT_TRUE(test::ScreenRig::IsOpen(savePopupScreen));
    ASSERT_NE(savePopupScreen.callback, nullptr);
    savePopupScreen.name = "Ridge";
    savePopupScreen.callback();
    EXPECT_FALSE(messageBoxScreen.IsShown());
    EXPECT_EQ(RV_GameSystem::Battle::LoadFault(CustomBattlePath("Ridge"), RV_GameSystem::kBattleFile), "");
}

// Each side's tabs offer the data set's types by class, in the database's order: class 0 on the first tab, classes 2
// and 3 on the second, the others on the third.
TEST_F(EditorScreenTest, TheTabsOfferTheTypesByClass) {
    const struct {
        std::int32_t tab;
        std::vector<std::int32_t> ids;
    } tabs[] = {
        {0, {1, 2, 3}},
        {1, {12, 13}},
        {2, {4, 5, 6, 7, 8, 9, 10, 11, 14}},
    };
    for (std::int32_t side = 0; side < 2; ++side) {
        for (const auto& [tab, ids] : tabs) {
            std::vector<std::int32_t> expected;
            for (const std::int32_t id : ids) {
                expected.push_back(Type(id + 100 * side));
            }
            EXPECT_EQ(editorScreen.typeLists[static_cast<std::size_t>(side)][static_cast<std::size_t>(tab)], expected)
                << "side " << side << ", tab " << tab;
        }
    }
}

// The side, tab, tool and last painted cell stay from one opening to the next, and the controls show them.
TEST_F(EditorScreenTest, SideTabAndToolStayAcrossOpenings) {
    ClickGadget(Editor::kAxisSwitch);
    rig_.Click(269, 31);
    ChooseTool(5);
    editorScreen.lastPainted = {7, 3, 4};
    rig_.stack.CloseAll();
    rig_.stack.Open(&editorScreen, 0);
    rig_.Passes(14);
    EXPECT_EQ((std::array{editorScreen.side, editorScreen.tab, editorScreen.tool}), (std::array{1, 2, 5}));
    EXPECT_EQ(editorScreen.lastPainted.column, 3);
    EXPECT_EQ(editorScreen.GetGadget(Editor::kTabRadio)->state, 2);
    EXPECT_EQ(editorScreen.GetGadget(Editor::kAxisSwitch)->state, 1);
    EXPECT_EQ(editorScreen.GetGadget(Editor::kAlliedSwitch)->state, 0);
    EXPECT_EQ(editorScreen.GetGadget(Editor::kFirstToolSwitch + 5)->state, 1);
    EXPECT_EQ(editorScreen.TypeList().front(), Type(104)) << "the Axis anti-tank gun leads tab 2";
}

// The editor paints on the computer opponent's map outside any battle: once it has closed, a battle's set-up finds the
// map as it would without it.
TEST_F(EditorScreenTest, ABattleSetUpAfterTheEditorFindsAFreshMap) {
    RVI::CMapManager& maps = *RVI::theMapManager;
    rig_.stack.CloseAll();
    maps.Init();
    maps.SetSize(kCells, kCells);
    const std::uint64_t fresh = testsupport::StateHashOf(maps);
    rig_.stack.Open(&editorScreen, 0);
    rig_.Passes(14);
    StartOnHill108();
    PaintSquares(0, 20);
    ChooseTool(2);
    ClickCell(18, 18);
    rig_.stack.CloseAll();
    EXPECT_FALSE(maps.IsActive());
    EXPECT_EQ(maps.GetMap(), nullptr);
    maps.Init();
    maps.SetSize(kCells, kCells);
    EXPECT_EQ(testsupport::StateHashOf(maps), fresh);
}

// A world the map sizes know but without a picture in Menus\Editor edits on the page picture alone.
TEST_F(EditorScreenTest, AWorldWithoutItsPictureEditsNormally) {
    fixture_.WriteFile("data/mapsize.txt", datakit::MapSizeFile({{"Hill 108", 360, 360}, {"Merville", 420, 420}}));
    fixture_.WriteFile("models/world/merville.wld", "");
    platform::fs::ForgetAllFolders();
    ClickGadget(Editor::kWorldButton);
    const auto& names = editorScreen.fileNames;
    const auto found = std::find(names.begin(), names.end(), QN_Util::String("merville"));
    ASSERT_NE(found, names.end());
    rig_.Click(600, 637 + 16 * static_cast<std::int32_t>(found - names.begin()) + 8);
    EXPECT_EQ(editorScreen.battle.worldFile, QN_Util::String("models\\world\\Merville.wld"));
    EXPECT_EQ(editorScreen.battle.mapColumns, 42);
    EXPECT_EQ(editorScreen.GetGadget(Editor::kMapGadget)->GetStateBitmap(0), nullptr);
    ChooseTool(6);
    rig_.MoveTo(473 + (41 * 534 + 267) / 42, 59 + (41 * 534 + 267) / 42);
    rig_.SetLeft(true);
    rig_.Pass();
    rig_.SetLeft(false);
    rig_.Pass();
    EXPECT_EQ(Cell(41, 41).GetOwner(), 0);
}

// The file list scrolls a page less a row at a time, within its first and its last page; its arrows work only for a
// list longer than its seven rows.
TEST_F(EditorScreenTest, TheFileListScrollsWithinItsPages) {
    for (const datakit::ScenarioFileSample& file : datakit::EditorFixtureBattles()) {
        fixture_.WriteFile(file.name, file.bytes);
    }
    platform::fs::ForgetAllFolders();
    ClickGadget(Editor::kWorldButton);
    EXPECT_FALSE(editorScreen.GetGadget(Editor::kFileListDown)->enabled) << "two worlds";
    ClickGadget(Editor::kStockButton);
    const auto names = static_cast<std::int32_t>(editorScreen.fileNames.size());
    ASSERT_GT(names, Editor::kFileRows);
    const std::int32_t last = names - Editor::kFileRows;
    const struct {
        std::size_t arrow;
        std::int32_t first;
    } clicks[] = {{Editor::kFileListUp, 0},
                  {Editor::kFileListDown, std::min(6, last)},
                  {Editor::kFileListDown, std::min(12, last)},
                  {Editor::kFileListUp, std::max(std::min(12, last) - 6, 0)},
                  {Editor::kFileListUp, 0}};
    for (const auto& c : clicks) {
        ClickGadget(c.arrow);
        EXPECT_EQ(editorScreen.fileFirstRow, c.first) << c.arrow;
    }
}

// A battle whose world has no known size, or a save that cannot be written, is shown in a message box; the battle
// under edit stays as it was.
TEST_F(EditorScreenTest, FailuresAreShownAndTheBattleStays) {
    for (const datakit::ScenarioFileSample& file : datakit::EditorFixtureBattles()) {
        fixture_.WriteFile(file.name, file.bytes);
    }
    platform::fs::ForgetAllFolders();
    StartOnHill108();
    editorScreen.battle.AddToForce(Type(1));
    ClickGadget(Editor::kStockButton);
    const auto& names = editorScreen.fileNames;
    const auto found = std::find(names.begin(), names.end(), QN_Util::String("unsized"));
    ASSERT_NE(found, names.end());
    // Among the last names, pages down.
    const auto index = static_cast<std::int32_t>(found - names.begin());
    for (int page = 0; page < 10 && index - editorScreen.fileFirstRow >= Editor::kFileRows; ++page) {
        ClickGadget(Editor::kFileListDown);
    }
    const std::int32_t row = index - editorScreen.fileFirstRow;
    ASSERT_LT(row, Editor::kFileRows);
    rig_.Click(600, 637 + 16 * row + 8);
    EXPECT_EQ(messageBoxScreen.text,
              QN_Util::String("This battle cannot be opened: the size of its world is not known."));
    EXPECT_EQ(editorScreen.battle.GetForceCount(0), 1);
    EXPECT_EQ(editorScreen.battle.worldFile, QN_Util::String("models\\world\\Hill 108.wld"));
    rig_.stack.Close(&messageBoxScreen);
    rig_.Pass();
    editorScreen.battle.briefings[0] = "Hold \"the\" line";
    EXPECT_FALSE(editorScreen.SaveBattle("Ridge"));
    EXPECT_EQ(messageBoxScreen.text,
              QN_Util::String("The battle was not saved: a text holds a double quote or a line break, or the file "
                              "could not be written."));
    EXPECT_FALSE(platform::fs::FileExists(CustomBattlePath("Ridge").ToChars()));
}

} // namespace
} // namespace screens
