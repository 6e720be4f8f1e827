#include "ai/MapManager.h"
#include "gamedata/GameTables.h"
#include "screens/StaticScreens.h"
#include "shell/widgets/Radio.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/PictureOnScreen.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/EditorPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace screens {
namespace {

using Editor = EditorScreen;
// The textures keep 5 or 6 bits of each channel, rounded up; a blend adds a step of its own.
constexpr std::uint32_t kTextureTolerance = 8;
constexpr std::uint32_t kBlendTolerance = 16;
constexpr std::uint32_t kInkTolerance = 24;
constexpr std::int32_t kCells = 36;

// Half the field, half the tint: a square over the map picture's field.
constexpr std::uint32_t Blend(std::uint32_t field, std::uint32_t tint) {
    std::uint32_t blended = 0;
    for (const int shift : {0, 8, 16}) {
        blended |= ((((field >> shift) & 0xFF) + ((tint >> shift) & 0xFF)) / 2) << shift;
    }
    return blended;
}

// The editor on Hill 108, drawn from the data set's pictures in the engine's frame.
class EditorScreenGlTest : public testing::Test {
protected:
    EditorScreenGlTest() {
        worldtest::Rig();
        folder_.WriteDefaultDataSet();
        RV_GameSystem::LoadDatabases();
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
        editorScreen.side = 0;
        editorScreen.tab = 0;
        editorScreen.tool = 0;
        rig_.stack.Open(&editorScreen, 0);
        rig_.Passes(14);
        rig_.Click(966, 641);
        const auto& names = editorScreen.fileNames;
        const auto hill = std::find(names.begin(), names.end(), QN_Util::String("hill 108"));
        rig_.Click(600, 637 + 16 * static_cast<std::int32_t>(hill - names.begin()) + 8);
    }
    ~EditorScreenGlTest() override {
        rig_.stack.CloseAll();
        QN_Util::DefaultFontLarge.Reset();
        RV_GameSystem::ClearGameTables();
    }

    void Draw() { pixels_ = test::DrawWindowFrame(rig_.stack); }
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const { return enginetest::PixelAt(pixels_, x, y); }
    bool Near(std::int32_t x, std::int32_t y, std::uint32_t colour, std::uint32_t tolerance) const {
        return platform::d3d::testing::ColourNear(Pixel(x, y), colour, tolerance);
    }
    // Whether the frame shows the kit's picture of the file (or that part of it) over the rectangle of that size at
    // (x, y).
    bool Shows(std::string_view file, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               testsupport::PicturePart part = {}) const {
        return testsupport::PictureShown(pixels_, file, {x, y, 1, width, height}, part);
    }
    std::int32_t PixelsNear(std::uint32_t colour, std::uint32_t tolerance, std::int32_t left, std::int32_t top,
                            std::int32_t right, std::int32_t bottom) const {
        std::int32_t count = 0;
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x) {
                count += Near(x, y, colour, tolerance);
            }
        }
        return count;
    }
    // A cell's edges on the screen, each from its index alone.
    static std::int32_t Edge(std::int32_t index, std::int32_t start) { return start + index * 534 / kCells; }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    test::ScreenRig rig_;
    std::vector<std::uint32_t> pixels_;
};

// Blue and red squares fill their cells to the edge, which 534 pixels over 36 cells puts at uneven steps; neighbours
// meet without a gap; both icon sizes sit at their cells' middles.
TEST_F(EditorScreenGlTest, TheMapOverlayShowsSquaresAndLocations) {
    Draw();
    const std::vector<std::uint32_t> bare = pixels_;
    const auto field = [&bare](std::int32_t x, std::int32_t y) { return enginetest::PixelAt(bare, x, y) & 0xFFFFFF; };
    RVI::CMapManager& maps = *RVI::theMapManager;
    for (std::int32_t column = 3; column <= 4; ++column) {
        maps.SetCell({column, 10, 1, 0});
    }
    maps.SetCell({20, 30, 1, 1});
    maps.SetCellValues({10, 5}, {0, 0, 4});
    maps.SetCellValues({25, 5}, {1, 1, 2});
    Draw();
    EXPECT_TRUE(Shows(datakit::kEditorPageFile, 0, 0, 1024, 768, {0, 0, 470, 768})) << "left of the map";
    EXPECT_TRUE(Shows(datakit::kOverlayMapFile, 473, 59, 534, 534));
    // In the cells' lower half.
    const std::int32_t y = Edge(11, 59) - 3;
    const struct {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t tint;
        const char* what;
    } probes[] = {
        {Edge(3, 473), y, 0x0000FF, "the first blue square's first pixel"},
        {Edge(4, 473) - 1, y, 0x0000FF, "where the two squares meet"},
        {Edge(4, 473), y, 0x0000FF, "where the two squares meet"},
        {Edge(5, 473) - 1, y, 0x0000FF, "the second square's last pixel"},
        {Edge(21, 473) - 2, Edge(31, 59) - 2, 0xFF0000, "the red square"},
    };
    for (const auto& p : probes) {
        EXPECT_TRUE(Near(p.x, p.y, Blend(field(p.x, p.y), p.tint), kBlendTolerance))
            << p.what << ": " << std::hex << Pixel(p.x, p.y) << " over " << field(p.x, p.y);
    }
    for (const auto& [x, yy] : {std::pair{Edge(5, 473), y}, std::pair{Edge(3, 473) + 3, Edge(10, 59) - 1}}) {
        EXPECT_TRUE(Near(x, yy, field(x, yy), kTextureTolerance)) << "outside the squares at " << x << ", " << yy;
    }
    const std::int32_t majorX = 473 + (10 * 534 + 267) / kCells;
    const std::int32_t locationY = 59 + (5 * 534 + 267) / kCells;
    EXPECT_TRUE(Shows(datakit::kLocationFiles[1], majorX - 11, locationY - 7, 22, 13)) << "Allied major";
    const std::int32_t minorX = 473 + (25 * 534 + 267) / kCells;
    // Squeezed from 12 rows into 9, the minor flag keeps its cloth whole.
    constexpr testsupport::PicturePart kMinorCloth{4, 3, 10, 6};
    EXPECT_TRUE(Shows(datakit::kLocationFiles[2], minorX - 8, locationY - 5, 16, 9, kMinorCloth)) << "Axis minor";
    EXPECT_FALSE(Shows(datakit::kLocationFiles[0], minorX - 8, locationY - 5, 16, 9, kMinorCloth))
        << "not the Allied flag";
}

// A chosen tab shows the round buttons' lit picture and the others the page's tab at rest; a file button or Brief held
// down shows its lit picture, and the page's word for it stays in view beside it.
TEST_F(EditorScreenGlTest, PressedControlsShowTheirPicturesAndKeepTheirWords) {
    const auto& tabs = *static_cast<const QN_UI::Radio*>(editorScreen.GetGadget(Editor::kTabRadio));
    const datakit::Picture& page = testsupport::KitScreenPicture(datakit::kEditorPageFile);
    const auto shows = [this](std::string_view file, const QN_Util::BitmapRect& r) {
        return Shows(file, r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    const auto showsPage = [this](const QN_Util::BitmapRect& r) {
        return Shows(datakit::kEditorPageFile, 0, 0, 1024, 768, {r.left, r.top, r.right, r.bottom});
    };
    for (std::uint32_t tab = 0; tab < tabs.options.size(); ++tab) {
        const QN_Util::BitmapRect chosen = tabs.GetOptionRect(tab);
        rig_.Click((chosen.left + chosen.right) / 2, (chosen.top + chosen.bottom) / 2);
        ASSERT_EQ(editorScreen.tab, static_cast<std::int32_t>(tab));
        Draw();
        for (std::uint32_t option = 0; option < tabs.options.size(); ++option) {
            const QN_Util::BitmapRect rect = tabs.GetOptionRect(option);
            EXPECT_EQ(shows("menus/gizmos/editor_but_2.bmp", rect), option == tab) << "tab " << tab << ", " << option;
            EXPECT_EQ(showsPage(rect), option != tab) << "tab " << tab << ", " << option;
        }
    }
    const struct {
        std::size_t gadget;
        const char* picture;
    } buttons[] = {{Editor::kWorldButton, "menus/gizmos/editor_save.bmp"},
                   {Editor::kCustomButton, "menus/gizmos/editor_save.bmp"},
                   {Editor::kStockButton, "menus/gizmos/editor_save.bmp"},
                   {Editor::kSaveButton, "menus/gizmos/editor_save.bmp"},
                   {Editor::kBriefingButton, "menus/gizmos/editor_but_1.bmp"}};
    for (const auto& button : buttons) {
        const QN_Util::BitmapRect rect = editorScreen.GetGadget(button.gadget)->rect;
        ASSERT_TRUE(editorScreen.GetGadget(button.gadget)->enabled) << button.gadget;
        rig_.MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        rig_.SetLeft(true);
        rig_.Pass();
        Draw();
        EXPECT_TRUE(shows(button.picture, rect)) << "gadget " << button.gadget << " pressed";
        // The page's word, wherever it stands about the button, shows on the screen as it does on the page.
        std::int32_t wordInk = 0;
        std::int32_t hidden = 0;
        for (std::int32_t y = rect.top - 14; y < rect.bottom; ++y) {
            for (std::int32_t x = rect.left - 48; x < rect.right; ++x) {
                if (platform::d3d::testing::ColourNear(page.At(x, y), datakit::kButtonLabelInk, kInkTolerance)) {
                    ++wordInk;
                    hidden += Near(x, y, datakit::kButtonLabelInk, kInkTolerance) ? 0 : 1;
                }
            }
        }
        EXPECT_GT(wordInk, 20) << "gadget " << button.gadget << "'s word";
        EXPECT_EQ(hidden, 0) << "gadget " << button.gadget << "'s word under its picture";
        // Let go away from the button: nothing is clicked.
        rig_.MoveTo(200, 760);
        rig_.Pass();
        rig_.SetLeft(false);
        rig_.Pass();
    }
}

// A support count's minus at 0 and its plus at 9 show greyed, where the page's steps at rest would pass for ones that
// work; a step away from the end gives the step the page's look back.
TEST_F(EditorScreenGlTest, ASupportStepAtItsEndLooksDisabled) {
    constexpr const char* kMinusOff = "menus/gizmos/editor_minus_off.bmp";
    constexpr const char* kPlusOff = "menus/gizmos/editor_plus_off.bmp";
    const QN_Util::BitmapRect plus = editorScreen.GetGadget(Editor::kFirstSupportButton + 2 * 3)->rect;
    const QN_Util::BitmapRect minus = editorScreen.GetGadget(Editor::kFirstSupportButton + 2 * 3 + 1)->rect;
    const auto shows = [this](std::string_view file, const QN_Util::BitmapRect& r) {
        return Shows(file, r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    const auto atRest = [this](const QN_Util::BitmapRect& r) {
        return Shows(datakit::kEditorPageFile, 0, 0, 1024, 768, {r.left, r.top, r.right, r.bottom});
    };
    const auto clickAndLeave = [this](const QN_Util::BitmapRect& r, int clicks) {
        for (int click = 0; click < clicks; ++click) {
            rig_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        rig_.MoveTo(200, 760);
        rig_.Pass();
    };
    Draw();
    EXPECT_TRUE(shows(kMinusOff, minus)) << "minus at 0";
    EXPECT_TRUE(atRest(plus)) << "plus at 0";
    clickAndLeave(plus, 1);
    Draw();
    EXPECT_TRUE(atRest(minus)) << "minus at 1";
    clickAndLeave(plus, 8);
    ASSERT_EQ(editorScreen.battle.support[0][3], 9);
    Draw();
    EXPECT_TRUE(shows(kPlusOff, plus)) << "plus at 9";
    EXPECT_TRUE(atRest(minus)) << "minus at 9";
    clickAndLeave(minus, 9);
    Draw();
    EXPECT_TRUE(shows(kMinusOff, minus)) << "minus back at 0";
    EXPECT_TRUE(atRest(plus)) << "plus back at 0";
}

// The type list's names, the reserve's and force's rows, both costs and the support counts are drawn in their places.
TEST_F(EditorScreenGlTest, ListsCostsAndSupportCountsAreDrawn) {
    rig_.Click(100, 99 + 8);
    rig_.Click(100, 315 + 8);
    rig_.Click(100, 99 + 8);
    rig_.Click(357 + 8, 188 + 8);
    Draw();
    const auto ink = [this](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        return PixelsNear(0x000000, kInkTolerance, left, top, right, bottom);
    };
    EXPECT_GT(ink(55, 99, 200, 115), 10) << "the first type's name";
    EXPECT_GT(ink(230, 99, 281, 115), 5) << "its cost";
    EXPECT_EQ(ink(55, 115 + 16 * 8, 302, 246), 0) << "no row past the last type";
    EXPECT_GT(ink(55, 315, 200, 331), 10) << "the reserve's entry";
    EXPECT_GT(ink(255, 315, 276, 331), 0) << "its count";
    EXPECT_GT(ink(55, 547, 200, 563), 10) << "the force's entry";
    EXPECT_EQ(ink(55, 331, 302, 462), 0) << "no second reserve row";
    EXPECT_GT(ink(240, 477, 295, 495), 3) << "the reserve cost";
    EXPECT_GT(ink(240, 708, 296, 726), 3) << "the force cost";
    EXPECT_GT(PixelsNear(0xCDCDCD, kInkTolerance, 420, 196, 442, 214), 3) << "support slot 0";
}

} // namespace
} // namespace screens
