#include "tests/e2e/GameProgram.h"
#include "tools/datakit/BattleMapPictures.h"
#include "tools/datakit/DebriefingPictures.h"
#include "tools/datakit/EditorPictures.h"
#include "tools/datakit/InterfacePictures.h"

#include <string>

namespace e2e {
namespace {

constexpr int kCells = 36;

int CellX(int column) {
    return 473 + (column * 534 + 267) / kCells;
}
int CellY(int row) {
    return 59 + (row * 534 + 267) / kCells;
}

// A click at the point: moved to at the step, pressed two steps later and released two after that.
std::string ClickAt(int step, int x, int y) {
    return "at " + std::to_string(step) + ": move " + std::to_string(x) + " " + std::to_string(y) + "\nat " +
           std::to_string(step + 2) + ": press left\nat " + std::to_string(step + 4) + ": release left\n";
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
    std::string walk = ClickAt(400, 500, 685);
    walk += ClickAt(450, 966, 641);
    walk += ClickAt(460, 600, 645);
    walk += "at 470: capture bare.png\n";
    walk += ClickAt(475, 853, 35);
    walk += DragAlongRow(485, 0, 0, 19);
    walk += ClickAt(515, 892, 35);
    walk += DragAlongRow(525, kCells - 1, 16, 35);
    walk += ClickAt(555, 550, 35);
    walk += ClickAt(565, CellX(18), CellY(18));
    walk += ClickAt(575, 100, 107);
    walk += ClickAt(585, 100, 323);
    walk += ClickAt(595, 416, 113);
    walk += ClickAt(605, 100, 107);
    walk += ClickAt(615, 100, 323);
    walk += "at 625: capture painted.png\n";
    walk += ClickAt(630, 966, 711);
    walk += "at 650: capture save.png\n";
    walk += ClickAt(655, 410, 421);
    walk += ClickAt(670, 966, 736);
    walk += "at 720: capture menu.png\nat 725: close\n";
    return walk;
}

class EditorTest : public GameProgramTest {};

TEST_F(EditorTest, AWalkThroughTheEditorPaintsAHill108Battle) {
    fixture_.WriteFile("editor.txt", EditorWalk());
    Start(kWithTestModes, {{"TAVO_TEST_SCRIPT", fixture_.Path() + "/editor.txt"}});
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    EXPECT_EQ(StateAt(470), "top EditorScreen, screen 0, phase 2, campaign -, battle -");

    const Pixels bare = Captured("bare.png");
    const Pixels painted = Captured("painted.png");
    ASSERT_FALSE(bare.empty()) << Tail(Log());
    ASSERT_FALSE(painted.empty()) << Tail(Log());
    const datakit::PicturePoint pageKey = datakit::KeyPointOf(1024, 768);
    EXPECT_TRUE(Near(At(painted, pageKey.x, pageKey.y), datakit::kEditorPageKey, kTolerance));
    const datakit::PicturePoint mapKey = datakit::KeyPointOf(534, 534);
    EXPECT_TRUE(Near(At(bare, 473 + mapKey.x, 59 + mapKey.y), datakit::kOverlayMapKey, kTolerance))
        << "Hill 108's picture on the map";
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
    const datakit::PicturePoint iconKey = datakit::KeyPointOf(22, 13);
    EXPECT_TRUE(
        Near(At(painted, CellX(18) - 11 + iconKey.x, CellY(18) - 7 + iconKey.y), datakit::kLocationKeys[1], kTolerance))
        << "the Allied major location";

    EXPECT_EQ(StateAt(650), "top SavePopupScreen, screen 0, phase 2, campaign -, battle -");
    const datakit::PicturePoint popUpKey = datakit::KeyPointOf(351, 130);
    EXPECT_TRUE(
        Near(At(Captured("save.png"), 337 + popUpKey.x, 319 + popUpKey.y), datakit::kSavePopupWindowKey, kTolerance))
        << "the save pop-up";
    const datakit::PicturePoint menuKey = datakit::KeyPointOf(1024, 768);
    EXPECT_TRUE(Near(At(Captured("menu.png"), menuKey.x, menuKey.y),
                     datakit::InterfaceColour("menus/mainmenu/main_screen_tavo.bmp"), kTolerance));
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
