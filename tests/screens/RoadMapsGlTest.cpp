#include "net/NetManager.h"
#include "screens/MapScreen.h"
#include "screens/StaticScreens.h"
#include "screens/StrategicScreen.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/GameWindowClass.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/StrategicFixture.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/screens/support/WordsOnPaper.h"
#include "tests/support/PictureOnScreen.h"
#include "tests/world/EngineEnvironment.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens {
namespace {

constexpr int kFadeInPasses = 14;
// The textures keep 5 or 6 bits of each channel, rounded up.
constexpr std::uint32_t kTextureTolerance = 8;
constexpr std::uint32_t kParchment = 0xE8DCC0;

// The map preview and the strategic map drawn from the data set's pictures in the engine's frame.
class RoadMapsGlTest : public test::StrategicTest {
protected:
    RoadMapsGlTest() {
        worldtest::Rig();
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
        QN_Util::DefaultFontLargeBold = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStyleBold);
    }
    ~RoadMapsGlTest() override {
        rig_.stack.CloseAll();
        QN_Util::DefaultFontLarge.Reset();
        QN_Util::DefaultFontLargeBold.Reset();
    }

    void Draw() { pixels_ = test::DrawWindowFrame(rig_.stack); }
    bool Shows(std::string_view file, std::int32_t x, std::int32_t y) const {
        return test::ShowsPicture(pixels_, file, x, y);
    }

    std::vector<std::uint32_t> pixels_;
};

// The operation map under an Allied marker on key 3, a draw on key 7, an Axis marker on key 12 and the battle to come
// on key 9; the markers' black corners let the map through.
TEST_F(RoadMapsGlTest, TheOperationMapShowsEachResultAndTheBattleToCome) {
    MakeOperationAfterThreeBattles();
    Open(strategicScreen, kMissionSelectionState);
    rig_.Passes(kFadeInPasses);
    Draw();
    EXPECT_TRUE(Shows("menus/strategic/strat_screen.bmp", 0, 0));
    const struct {
        std::int32_t key;
        const char* picture;
    } markers[] = {{3, "menus/gizmos/allied_marker.bmp"},
                   {7, "menus/gizmos/draw_marker.bmp"},
                   {12, "menus/gizmos/axis_marker.bmp"}};
    for (const auto& marker : markers) {
        const QN_Util::BitmapRect rect = *StrategicScreen::ResultMarkerRect(marker.key);
        for (const auto& other : markers) {
            EXPECT_EQ(Shows(other.picture, rect.left, rect.top), &other == &marker)
                << "key " << marker.key << " shows " << other.picture;
        }
        const std::uint32_t corner = enginetest::PixelAt(pixels_, rect.right - 1, rect.bottom - 1);
        EXPECT_NE(corner & 0xFFFFFF, 0U) << "key " << marker.key << ": the black corner is transparent";
    }
    const QN_Util::BitmapRect current = *StrategicScreen::CurrentMarkerRect(9);
    EXPECT_TRUE(Shows("menus/gizmos/current_marker.bmp", current.left, current.top));
    const QN_Util::BitmapRect& name = StrategicScreen::kWorldNameRect;
    test::ExpectWordsClearOnPaper(pixels_, name.left, name.top, name.right, name.bottom, kParchment, "the name");
    // The world's name is written in black on the plate.
    int ink = 0;
    for (std::int32_t x = 420; x < 520; ++x) {
        ink += (enginetest::PixelAt(pixels_, x, 211) & 0xFFFFFF) < 0x404040 ? 1 : 0;
    }
    EXPECT_GT(ink, 3);
}

// A battle lost beside the battle to come leaves the coming battle's ring and its dot whole: the red marker of Hill
// 115 lies under Hill 108's ring.
TEST_F(RoadMapsGlTest, TheBattleToComeShowsWholeOverAResultBesideIt) {
    constexpr std::uint32_t kYellow = 0xF0E020;
    constexpr std::uint32_t kRed = 0xB03030;
    MakeOperation({"Hill 115", "Hill 108"}, {4});
    ASSERT_EQ(RV_GameSystem::CurrentCampaign->GetBattleKey(), 9);
    Open(strategicScreen, kMissionSelectionState);
    rig_.Passes(kFadeInPasses);
    Draw();
    const QN_Util::BitmapRect result = *StrategicScreen::ResultMarkerRect(10);
    const QN_Util::BitmapRect current = *StrategicScreen::CurrentMarkerRect(9);
    ASSERT_LT(current.left, result.right) << "the two markers overlap";
    ASSERT_LT(result.top, current.bottom);
    EXPECT_TRUE(Shows("menus/gizmos/current_marker.bmp", current.left, current.top));
    const std::int32_t middleX = (current.left + current.right) / 2;
    const std::int32_t middleY = (current.top + current.bottom) / 2;
    EXPECT_TRUE(
        platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, middleX, middleY), kYellow, kTextureTolerance))
        << "the dot";
    // The ring, where the red marker lies under it.
    EXPECT_TRUE(platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, middleX, current.bottom - 5), kYellow,
                                                   kTextureTolerance))
        << "the ring's foot";
    // The Axis marker's red face left of the ring.
    EXPECT_TRUE(platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, result.left + 7, result.top + 21), kRed,
                                                   kTextureTolerance))
        << "the Axis marker beside it";
}

// While the map fades in, the battle to come fades with it: its ring, drawn once with the results under it, is darkened
// as much as the map beside it.
TEST_F(RoadMapsGlTest, TheBattleToComeFadesInWithTheMap) {
    constexpr std::uint32_t kYellow = 0xF0E020;
    // The fade's black picture, which the window stack loads as the program starts.
    const struct FadePicture {
        FadePicture() { shell::LoadFadeBitmap(); }
        ~FadePicture() { shell::ReleaseFadeBitmap(); }
    } fade;
    MakeOperationAfterThreeBattles();
    Open(strategicScreen, kMissionSelectionState);
    rig_.Passes(6);
    ASSERT_GT(strategicScreen.fadeAlpha, 0.3f);
    ASSERT_LT(strategicScreen.fadeAlpha, 0.7f);
    Draw();
    const QN_Util::BitmapRect current = *StrategicScreen::CurrentMarkerRect(9);
    const std::int32_t middleX = (current.left + current.right) / 2;
    // The share of a colour's red the frame shows.
    const auto shown = [this](std::int32_t x, std::int32_t y, std::uint32_t colour) {
        return static_cast<float>(enginetest::PixelAt(pixels_, x, y) >> 16 & 0xFF) /
               static_cast<float>(colour >> 16 & 0xFF);
    };
    const std::int32_t mapY = current.top - 4;
    const std::uint32_t map = testsupport::KitScreenPicture("menus/strategic/strat_screen.bmp").At(middleX, mapY);
    ASSERT_GT(map >> 16 & 0xFF, 0x60U) << "a bright part of the map";
    const float mapShown = shown(middleX, mapY, map);
    EXPECT_LT(mapShown, 0.8f) << "the map fading in";
    EXPECT_NEAR(shown(middleX, current.top + 3, kYellow), mapShown, 0.06f) << "the ring";
    EXPECT_NEAR(shown(middleX, (current.top + current.bottom) / 2, kYellow), mapShown, 0.06f) << "the dot";
}

// The preview's strip lies along the foot with its briefing; the arrows scroll it by a line and stop at the first
// line and at the last full page; "PAUSED" shows while the game is paused.
TEST_F(RoadMapsGlTest, ThePreviewStripScrollsItsBriefingAndShowsThePause) {
    datakit::BattleSample battle = datakit::SampleBattle("Long Briefing", 2);
    std::string words;
    for (int line = 0; line < 40; ++line) {
        words += "The company crosses the river at dawn and holds the bridge until relieved. ";
    }
    battle.briefings = std::array<std::string, 2>{words, words};
    MakeCurrent(WriteBattle(battle.name, battle).c_str(), RV_GameSystem::kBattleFile);
    QN_Net::NetManager manager;
    QN_Net::ActiveManager active(manager);
    Open(mapScreen, kMissionSelectionState);
    rig_.Passes(kFadeInPasses);
    const auto* text = dynamic_cast<const QN_UI::TextEdit*>(mapScreen.GetGadget(MapScreen::kBriefingText));
    ASSERT_NE(text, nullptr);
    const std::int32_t last = text->GetLineCount() - text->GetVisibleLineCount();
    ASSERT_GT(last, 2);
    const struct {
        std::int32_t x;
        std::int32_t y;
        int clicks;
        std::int32_t firstLine;
    } steps[] = {
        {182, 675, 1, 0}, {182, 715, 2, 2}, {182, 675, 1, 1}, {182, 715, last + 3, last}, {182, 675, last + 3, 0}};
    for (const auto& step : steps) {
        for (int click = 0; click < step.clicks; ++click) {
            rig_.Click(step.x, step.y);
        }
        EXPECT_EQ(text->GetFirstLine(), step.firstLine) << step.y << " x" << step.clicks;
    }
    Draw();
    EXPECT_TRUE(Shows("menus/mapscreen/map_screen.bmp", 0, MapScreen::kStripRect.top));
    const QN_Util::BitmapRect& briefing = MapScreen::kTextRect;
    test::ExpectWordsClearOnPaper(pixels_, briefing.left, briefing.top, briefing.right, briefing.bottom, kParchment,
                                  "the briefing");
    const auto inkAround = [this](std::int32_t left, std::int32_t top) {
        int ink = 0;
        for (std::int32_t x = left; x < left + 80; ++x) {
            ink += (enginetest::PixelAt(pixels_, x, top + 10) & 0xFFFFFF) != 0 ? 1 : 0;
        }
        return ink;
    };
    EXPECT_EQ(inkAround(MapScreen::kPausedX, MapScreen::kPausedY), 0) << "no battle drawn above the strip";
    manager.paused = true;
    Draw();
    EXPECT_GT(inkAround(MapScreen::kPausedX, MapScreen::kPausedY), 3);
}

} // namespace
} // namespace screens
