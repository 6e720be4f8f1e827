#include "tests/e2e/KitPictures.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/EditorPictures.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

constexpr int kCells = 36;

int CellX(int column) {
    return 473 + (column * 534 + 267) / kCells;
}
int CellY(int row) {
    return 59 + (row * 534 + 267) / kCells;
}

// The button held from the first cell of the row to the last, a cell a step.
std::string DragAlongRow(int step, int row, int firstColumn, int lastColumn) {
    std::string lines = "at " + std::to_string(step) + ": move " + std::to_string(CellX(firstColumn)) + " " +
                        std::to_string(CellY(row)) + "\nat " + std::to_string(step + 1) + ": press left\n";
    for (int column = firstColumn; column <= lastColumn; ++column) {
        lines += "at " + std::to_string(step + 2 + column - firstColumn) + ": move " + std::to_string(CellX(column)) +
                 " " + std::to_string(CellY(row)) + "\n";
    }
    lines += "at " + std::to_string(step + 3 + lastColumn - firstColumn) + ": release left\n";
    return lines;
}

// From the settled main menu: the editor, Hill 108 from the world list, twenty Allied squares along the top row and
// twenty Axis squares along the bottom one, an Allied major location in the middle, a group a side moved from the
// reserve into the force, Save (whose name pop-up its Cancel closes), and Exit back to the menu.
std::string EditorWalk() {
    std::string walk = ClickAt(400, {500, 685});
    walk += ClickAt(450, {966, 641});
    walk += ClickAt(460, {600, 645});
    walk += "at 470: capture bare.png\n";
    walk += ClickAt(475, {853, 35});
    walk += DragAlongRow(485, 0, 0, 19);
    walk += ClickAt(515, {892, 35});
    walk += DragAlongRow(525, kCells - 1, 16, 35);
    walk += ClickAt(555, {550, 35});
    walk += ClickAt(565, {CellX(18), CellY(18)});
    walk += ClickAt(575, {100, 107});
    walk += ClickAt(585, {100, 323});
    walk += ClickAt(595, {416, 113});
    walk += ClickAt(605, {100, 107});
    walk += ClickAt(615, {100, 323});
    walk += "at 625: capture painted.png\n";
    walk += ClickAt(630, {966, 711});
    walk += "at 650: capture save.png\n";
    walk += ClickAt(655, {410, 421});
    walk += ClickAt(670, {966, 736});
    walk += "at 720: capture menu.png\nat 725: close\n";
    return walk;
}

// From the settled main menu: the editor starts from Hill 108; five rows of twenty-four squares a side at the top and
// the bottom of the map, as Hill 108 Small's zones lie; a neutral major location in the middle; on the Allied side a
// rifle squad and a machine-gun team, on the Axis side a rifle squad, each moved from the reserve into the force, 500
// points and a barrage a side; both briefings typed and kept; Save, "Ridge" typed and confirmed, and Exit. Then the
// menu's first button; on mission selection the custom battles, Ridge's line and Next; the strategic map's Next; the
// purchase's Next, the force's groups in the task force from the start; in the battle the briefing closed, a group
// deployed, the start and the surrender posted, the debriefing.
std::string RidgeWalk() {
    std::string walk = ClickAt(400, {500, 685});
    walk += ClickAt(450, {966, 641});
    walk += ClickAt(460, {600, 645});
    walk += ClickAt(475, {853, 35});
    for (int row = 0; row < 5; ++row) {
        walk += DragAlongRow(485 + 30 * row, row, 0, 23);
    }
    walk += ClickAt(635, {892, 35});
    for (int row = 0; row < 5; ++row) {
        walk += DragAlongRow(645 + 30 * row, kCells - 1 - row, 0, 23);
    }
    walk += ClickAt(800, {706, 35});
    walk += ClickAt(810, {CellX(18), CellY(18)});
    // The Allies: two types into the reserve, both moved on into the force, points and a barrage.
    walk += ClickAt(820, {100, 107});
    walk += ClickAt(830, {100, 123});
    walk += ClickAt(840, {100, 323});
    walk += ClickAt(850, {100, 323});
    walk += ClickAt(860, {134, 736});
    walk += ScriptLine(868, "type 500");
    walk += ClickAt(880, {365, 196});
    walk += ClickAt(890, {416, 113});
    walk += ClickAt(900, {100, 107});
    walk += ClickAt(910, {100, 323});
    walk += ClickAt(920, {134, 736});
    walk += ScriptLine(928, "type 500");
    walk += ClickAt(940, {365, 196});
    walk += ClickAt(950, {984, 42});
    walk += ClickAt(970, {500, 260});
    walk += ScriptLine(978, "type Take the ridge");
    walk += ClickAt(1010, {500, 490});
    walk += ScriptLine(1018, "type Hold it");
    walk += "at 1034: capture briefing.png\n";
    walk += ClickAt(1036, {708, 610});
    walk += "at 1050: capture edited.png\n";
    walk += ClickAt(1055, {966, 711});
    walk += "at 1070: capture save.png\n";
    walk += ScriptLine(1072, "type Ridge");
    walk += ClickAt(1085, {581, 421});
    walk += "at 1100: capture saved.png\n";
    walk += ClickAt(1105, {966, 736});
    // The road into the battle, Ridge chosen from the custom battles.
    walk += ClickAt(1200, {240, 685});
    walk += ClickAt(1270, {665, 217});
    walk += "at 1290: capture custom.png\n";
    walk += ClickAt(1295, {400, 260});
    walk += ClickAt(1310, {kMissionNextX, kMissionNextY});
    walk += ClickAt(1360, {kMissionNextX, kMissionNextY});
    walk += "at 1408: capture purchase.png\n";
    walk += ClickAt(1410, {kMissionNextX, kMissionNextY});
    walk += ClickAt(1520, {694, 486});
    walk += "at 1530: move 300 600\nat 1532: keydown [\nat 1534: keyup [\n";
    walk += "at 1560: keydown .\nat 1562: keyup .\n";
    walk += ClickAt(1564, {250, 500});
    walk += "at 1600: post start\nat 1700: capture battle.png\nat 1740: post surrender\n";
    walk += "at 1820: capture debriefing.png\nat 1830: close\n";
    return walk;
}

class EditorTest : public GameProgramTest {};
using EditorBattleTest = ScriptedBattleTest;

TEST_F(EditorTest, AWalkThroughTheEditorPaintsAHill108Battle) {
    fixture_.WriteFile("editor.txt", EditorWalk());
    StartScript("editor.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    EXPECT_EQ(StateAt(470), "top EditorScreen, screen 0, phase 2, campaign -, battle -");

    const Pixels bare = Captured("bare.png");
    const Pixels painted = Captured("painted.png");
    ASSERT_FALSE(bare.empty()) << Tail(Log());
    ASSERT_FALSE(painted.empty()) << Tail(Log());
    EXPECT_TRUE(ShowsTheEditor(painted));
    EXPECT_TRUE(ShowsHill108sMap(bare)) << "Hill 108's picture on the map";
    EXPECT_EQ(TurnsShown(bare, datakit::kOverlayMapFile, 473, 59), 0) << "as drawn: the stream bottom-left";
    // A square is the map under it half covered in the side's colour.
    const struct {
        int x;
        int y;
        std::uint32_t tint;
        const char* what;
    } squares[] = {
        {CellX(0) + 3, CellY(0) + 3, 0x0000FF, "the first Allied square"},
        {CellX(19) + 3, CellY(0) + 3, 0x0000FF, "the last Allied square"},
        {CellX(35) + 3, CellY(35) + 3, 0xFF0000, "the last Axis square"},
    };
    for (const auto& square : squares) {
        const std::uint32_t under = At(bare, square.x, square.y);
        std::uint32_t expected = 0;
        for (const int shift : {0, 8, 16}) {
            expected |= ((((under >> shift) & 0xFF) + ((square.tint >> shift) & 0xFF)) / 2) << shift;
        }
        EXPECT_TRUE(Near(At(painted, square.x, square.y), expected, 2 * kTolerance))
            << square.what << ": " << Hex(At(painted, square.x, square.y)) << ", not " << Hex(expected);
    }
    EXPECT_TRUE(Near(At(painted, CellX(20) + 3, CellY(0) + 3), At(bare, CellX(20) + 3, CellY(0) + 3), kTolerance))
        << "past the squares";
    EXPECT_TRUE(PictureStretchedOver(painted, datakit::kLocationFiles[1], CellX(18) - 11, CellY(18) - 7, CellX(18) + 11,
                                     CellY(18) + 6))
        << "the Allied major location";

    EXPECT_EQ(StateAt(650), "top SavePopupScreen, screen 0, phase 2, campaign -, battle -");
    EXPECT_TRUE(ShowsTheSavePopUp(Captured("save.png"))) << "the save pop-up";
    EXPECT_TRUE(PictureAt(Captured("menu.png"), kMainMenuPage, 0, 0));
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

// A battle made in the editor and saved as "Ridge" through the save pop-up is listed among mission selection's custom
// battles, bought, deployed and played to a surrender, the state line confirming each screen on the way.
TEST_F(EditorBattleTest, ABattleMadeInTheEditorIsSavedListedAndPlayed) {
    const std::string log = PlayScript(RidgeWalk());
    std::ifstream file(fixture_.Path() + "/game/save/custombattles/Ridge.btl");
    const std::string saved{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const char* line :
         {"NUM_VLOCS = 1\n", "SUPPORT_0 = 1\n", "PURCHASE_POINTS_0 = 500\n", "PURCHASE_POINTS_1 = 500\n",
          "BRIEFING_0 = \"Take the ridge\"\n", "BRIEFING_1 = \"Hold it\"\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << Tail(log);
    }
    const std::string ridge = "campaign game\\save\\custombattles\\Ridge.btl, ";
    for (const auto& [step, state] : std::vector<std::pair<int, std::string>>{
             {1034, "top BriefingTextScreen, screen 9, phase 2, campaign -, battle -"},
             {1070, "top SavePopupScreen, screen 9, phase 2, campaign -, battle -"},
             {1100, "top EditorScreen, screen 9, phase 2, campaign -, battle -"},
             {1290, "top GameScreen, screen 8, phase 2, " + ridge + "battle 9"},
             {1408, "top TaskForceScreen, screen 12, phase 2, " + ridge + "battle 9"},
             {1700, "top ChatPanel, screen 13, phase 4, " + ridge + "battle 9"},
             {1820, "top DebriefingScreen, screen 14, phase 5, " + ridge + "battle -1"},
         }) {
        EXPECT_EQ(StateAt(step), state) << "step " << step;
    }
    EXPECT_TRUE(ShowsTheSavePopUp(Captured("save.png"))) << "the save pop-up";
    EXPECT_TRUE(ShowsMissionSelection(Captured("custom.png")));
    EXPECT_TRUE(ShowsThePurchase(Captured("purchase.png")));
    EXPECT_TRUE(ShowsTheDebriefing(Captured("debriefing.png")));
    const RecordedBattle battle = ReadRecordedBattle(log, RecordedPath());
    for (const char* line : {"0 move deploy ", " start\n"}) {
        EXPECT_NE(battle.orders.find(line), std::string::npos) << line << " in\n" << battle.orders;
    }
}

} // namespace
} // namespace e2e
