#include "tests/e2e/RealClicks.h"
#include "tools/datakit/screens/EditorPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr Point kEditorButton{509, 685};
constexpr int kCells = 36;
// The editor's buttons and tools, and its lists' first rows.
constexpr Point kWorldButton{966, 641};
constexpr Point kFirstFile{600, 645};
constexpr Point kAlliedSquares{853, 35};
constexpr Point kAxisSquares{892, 35};
constexpr Point kNeutralMajor{706, 35};
constexpr Point kAxisSide{416, 113};
constexpr Point kFirstType{100, 107};
constexpr Point kFirstReserve{100, 323};
constexpr Point kPoints{134, 736};
constexpr Point kBriefingButton{984, 42};
constexpr Point kSaveButton{966, 711};
constexpr Point kExitButton{966, 736};
// The briefing pop-up: its page's corner, its Axis box, and the buttons that drop and keep the edits.
constexpr Point kBriefingPage{199, 131};
constexpr Point kAxisBox{500, 490};
constexpr Point kDropButton{593, 610};
constexpr Point kKeepButton{708, 610};
// The save pop-up's OK.
constexpr Point kSaveOk{581, 421};
// Mission selection's custom battles, of which Ridge is the only one, and their first line.
constexpr Point kCustomBattles{665, 217};
constexpr Point kFirstCustomBattle{400, 260};

Point Cell(int column, int row) {
    return {473 + (column * 534 + 267) / kCells, 59 + (row * 534 + 267) / kCells};
}

// Half the ground, half the side's tint: a deployment square over the map.
std::uint32_t Tinted(std::uint32_t ground, std::uint32_t tint) {
    std::uint32_t blended = 0;
    for (const int shift : {0, 8, 16}) {
        blended |= ((((ground >> shift) & 0xFF) + ((tint >> shift) & 0xFF)) / 2) << shift;
    }
    return blended;
}

bool ShowsTheBriefingPopUp(const Pixels& p) {
    return PictureAt(p, datakit::kBriefingPageFile, kBriefingPage.x, kBriefingPage.y);
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class EditorRealClicksTest : public RealClicksTest {
protected:
    // Holds the button from the first cell of the row to the last, moving on once the map shows the cell painted in
    // the tint over the bare map's ground.
    void PaintRow(const Pixels& bare, int row, int firstColumn, int lastColumn, std::uint32_t tint) {
        PointAt(Cell(firstColumn, row));
        Input("mousedown 1");
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const Point cell = Cell(column, row);
            PointAt(cell);
            const std::uint32_t painted = Tinted(At(bare, cell.x + 3, cell.y + 3), tint);
            EXPECT_TRUE(Until([&](const Pixels& p) {
                return Near(At(p, cell.x + 3, cell.y + 3), painted, 2 * kTolerance);
            })) << "square "
                << column << ", " << row << " in " << Hex(tint);
        }
        Input("mouseup 1");
        std::this_thread::sleep_for(kHold);
    }
    // Types into the focused box as the window system's typed characters.
    static void Type(const std::string& text) { Input("type --delay 80 '" + text + "'"); }
};

// The light ink of a word standing on or beside a button at rest, inside the rectangle given.
int WordOn(const Pixels& p, int left, int top, int right, int bottom) {
    return PixelsNear(p, datakit::kButtonLabelInk, left, top, right, bottom);
}

// A person makes a battle in the editor with the mouse and the keyboard alone, on the game itself: the buttons show
// their words on them or beside them and the map tools their flags and squares; from a bare world, twenty squares a
// side (each side's own tool painting its own colour), a location, a group in each side's force, both briefings
// typed in the pop-up and kept with its OK (a second edit dropped with its Cancel), the battle saved as "Ridge",
// found among mission selection's custom battles and played into its deployment.
TEST_F(EditorRealClicksTest, APersonMakesSavesAndPlaysABattleWithRealClicks) {
    Start();
    ASSERT_TRUE(SkipTheIntro()) << Tail(Log());
    std::this_thread::sleep_for(kHold);
    ClickAt(kEditorButton);
    ASSERT_TRUE(Until(ShowsTheEditor)) << "the editor " << Tail(Log());
    std::this_thread::sleep_for(kHold);

    // At rest, each button shows its word: Axis and Exit inside the rectangle that takes their clicks, the buttons
    // whose lit picture they share with others beside it (Brief above, the file buttons on their left); and each
    // square tool its side's square.
    const Pixels opened = screen_.Capture();
    const struct {
        int left, top, right, bottom;
        const char* what;
    } words[] = {{394, 101, 439, 125, "AXIS"},   {962, 18, 1006, 31, "BRIEF"},  {896, 630, 943, 653, "WORLD"},
                 {896, 654, 943, 676, "CUSTOM"}, {896, 679, 943, 699, "STOCK"}, {896, 702, 943, 724, "SAVE"},
                 {944, 726, 988, 749, "EXIT"}};
    for (const auto& word : words) {
        EXPECT_GT(WordOn(opened, word.left, word.top, word.right, word.bottom), 8) << word.what;
    }
    const std::uint32_t field = datakit::kSquareToolGround;
    EXPECT_GT(PixelsNear(opened, Tinted(field, 0x0000FF), 837, 20, 870, 49), 40) << "the Allied square tool";
    EXPECT_GT(PixelsNear(opened, Tinted(field, 0xFF0000), 876, 20, 909, 49), 40) << "the Axis square tool";

    // A bare world: Hill 108, the first of the sorted worlds.
    ClickAt(kWorldButton);
    ClickAt(kFirstFile);
    ASSERT_TRUE(Until(ShowsHill108sMap)) << "Hill 108's map";
    const Pixels bare = screen_.Capture();
    ClickAt(kAlliedSquares);
    PaintRow(bare, 0, 0, 19, 0x0000FF);
    ClickAt(kAxisSquares);
    PaintRow(bare, kCells - 1, 16, kCells - 1, 0xFF0000);
    ClickAt(kNeutralMajor);
    ClickAt(Cell(18, 18));
    // A side's force, which the purchase gives at no cost: the first type into the reserve and on into the force; and
    // points.
    for (const bool axis : {false, true}) {
        if (axis) {
            ClickAt(kAxisSide);
        }
        ClickAt(kFirstType);
        ClickAt(kFirstReserve);
        ClickAt(kPoints);
        Type("500");
    }

    // The briefings: the pop-up shows its buttons at rest with their words beside them, each on its far side from
    // the other button.
    ClickAt(kBriefingButton);
    ASSERT_TRUE(Until(ShowsTheBriefingPopUp)) << "the briefing pop-up " << Tail(Log());
    const Pixels popUp = screen_.Capture();
    const std::uint32_t darkInk = datakit::kBriefingWordInk;
    EXPECT_GT(PixelsNear(popUp, darkInk, kDropButton.x - 60, 600, kDropButton.x - 14, 620), 20) << "Cancel's word";
    EXPECT_EQ(PixelsNear(popUp, darkInk, kDropButton.x + 14, 600, kKeepButton.x - 14, 620), 0)
        << "nothing between the buttons to take for either's word";
    EXPECT_GT(PixelsNear(popUp, darkInk, kKeepButton.x + 14, 600, kKeepButton.x + 40, 620), 10) << "OK's word";
    Type("Take the ridge");
    ClickAt(kAxisBox);
    Type("Hold it");
    ClickAt(kKeepButton);
    ASSERT_TRUE(Until([](const Pixels& p) { return ShowsTheEditor(p) && !ShowsTheBriefingPopUp(p); }))
        << "OK closed the pop-up";
    ClickAt(kBriefingButton);
    ASSERT_TRUE(Until(ShowsTheBriefingPopUp)) << "the briefing pop-up again";
    Type(" at dawn");
    ClickAt(kDropButton);
    ASSERT_TRUE(Until([](const Pixels& p) { return ShowsTheEditor(p) && !ShowsTheBriefingPopUp(p); }))
        << "Cancel closed the pop-up";

    ClickAt(kSaveButton);
    ASSERT_TRUE(Until(ShowsTheSavePopUp)) << "the save pop-up, not a refusal " << Tail(Log());
    Type("Ridge");
    ClickAt(kSaveOk);
    const std::string saved = fixture_.Path() + "/game/save/custombattles/Ridge.btl";
    ASSERT_TRUE(Until([&](const Pixels& p) { return std::filesystem::exists(saved) && ShowsTheEditor(p); }))
        << Tail(Log());
    const std::string battle = FileText(saved);
    for (const char* line : {"NUM_VLOCS = 1\n", "PURCHASE_POINTS_0 = 500\n", "PURCHASE_POINTS_1 = 500\n",
                             "BRIEFING_0 = \"Take the ridge\"\n", "BRIEFING_1 = \"Hold it\"\n"}) {
        EXPECT_NE(battle.find(line), std::string::npos) << line << " in\n" << battle;
    }

    // Mission selection lists it among the custom battles; the road leads into its deployment.
    ASSERT_TRUE(ClickUntilGone(kExitButton, ShowsTheEditor)) << "Exit " << Tail(Log());
    ASSERT_TRUE(IntoMissionSelectionFromTheMenu()) << "mission selection " << Tail(Log());
    ASSERT_TRUE(ClickUntil(kCustomBattles, SavedSwitchOn)) << "the custom battles " << Tail(Log());
    ClickAt(kFirstCustomBattle);
    std::string failure;
    ASSERT_TRUE(OnToThePurchase(failure)) << failure << " " << Tail(Log());
    // The battle's force is in the task force from the start.
    ClickAt({kMissionNextX, kMissionNextY});
    EXPECT_TRUE(Until(ShowsTheBriefingWindow, kBattlePatience)) << "the deployment's briefing " << Tail(Log());

    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
