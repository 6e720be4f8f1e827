#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tests/support/PictureOnScreen.h"
#include "tools/datakit/screens/DebriefingPictures.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

constexpr std::uint32_t kInkTolerance = 40;
constexpr std::int32_t kHalf = datakit::kCutPictureWidth / 2;
constexpr std::int32_t kCutHeight = datakit::kCutPictureHeight;
constexpr testsupport::PicturePart kLeftHalf{0, 0, kHalf, kCutHeight};
constexpr testsupport::PicturePart kRightHalf{kHalf, 0, 2 * kHalf, kCutHeight};
constexpr const char* kAlliedMajorVictory = "menus/debriefing/allied_major_victory.bmp";
constexpr const char* kPlate = "menus/gizmos/camp_ops_plate.bmp";
constexpr std::int32_t kPlateLeft = 353;
constexpr std::int32_t kPlateRight = 661;
constexpr std::int32_t kScreenHeight = 768;
// The page's frame along the window's edges: its outline and its bevel.
constexpr std::int32_t kFrameDepth = 4;

// The debriefing of an Allied major victory, and its save pop-up, drawn from the data set's pictures in the engine's
// frame.
class DebriefingGlTest : public test::FrontEndGlFixture {
protected:
    DebriefingGlTest() {
        // An operation's battles name the tables' groups.
        EXPECT_TRUE(RV_GameSystem::LoadDatabases());
        // The results as the first opening took them.
        shell::BattleDebriefed = true;
        debriefingScreen.alliedLevel = 4;
        debriefingScreen.axisLevel = 0;
    }
    ~DebriefingGlTest() override {
        rig_.stack.CloseAll();
        shell::BattleDebriefed = false;
        RV_GameSystem::ClearGameTables();
    }

    void Open(bool operationRunning) {
        RV_GameSystem::CurrentCampaign =
            operationRunning ? RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kOperationFile, false, "Advance")
                             : nullptr;
        rig_.stack.Open(&debriefingScreen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(debriefingScreen.IsFading());
    }
};

// The page with both result pictures and, while the operation goes on, the plate; the next-battle and save buttons
// light with their own halves of their pictures under the mouse. A finished campaign leaves the plate's slot empty.
TEST_F(DebriefingGlTest, ResultsPlateAndTheLitHalves) {
    Open(true);
    ASSERT_NE(RV_GameSystem::CurrentCampaign.Get(), nullptr);
    Draw();
    EXPECT_TRUE(Shows(datakit::kDebriefingPageFile, 0, 0));
    EXPECT_TRUE(Shows(kAlliedMajorVictory, 55, 199));
    EXPECT_TRUE(Shows("menus/debriefing/axis_major_defeat.bmp", 55, 424));
    EXPECT_TRUE(Shows(kPlate, 353, 710));

    // Each button lights with its own half of its picture: the right one of the next-battle picture, the left one of
    // the save picture, and not the other.
    const struct {
        std::int32_t left;
        const char* file;
        testsupport::PicturePart half;
        testsupport::PicturePart otherHalf;
    } halves[] = {{507, "menus/gizmos/next_battle_ds.bmp", kRightHalf, kLeftHalf},
                  {353, "menus/gizmos/save_game_ds.bmp", kLeftHalf, kRightHalf}};
    for (const auto& half : halves) {
        rig_.MoveTo(half.left + kHalf / 2, 740);
        rig_.Pass();
        Draw();
        EXPECT_TRUE(Shows(half.file, half.left - half.half.left, 710, half.half)) << half.left;
        EXPECT_FALSE(Shows(half.file, half.left - half.otherHalf.left, 710, half.otherHalf)) << half.left;
    }
    rig_.stack.CloseAll();

    Open(false);
    Draw();
    EXPECT_FALSE(Shows(kPlate, 353, 710));
    EXPECT_TRUE(Shows(kAlliedMajorVictory, 55, 199));
}

// The next-battle and save buttons stand whole inside the window, at rest and lit: under them the page's frame runs
// on along the window's bottom edge as it does beside them.
TEST_F(DebriefingGlTest, ThePlatesButtonsStandWholeInsideTheWindow) {
    Open(true);
    const datakit::Picture& page = testsupport::KitScreenPicture(datakit::kDebriefingPageFile);
    const auto frameMissed = [&] {
        std::int32_t missed = 0;
        for (std::int32_t y = kScreenHeight - kFrameDepth; y < kScreenHeight; ++y) {
            for (std::int32_t x = kPlateLeft; x < kPlateRight; ++x) {
                missed += testsupport::ChannelsNear(enginetest::PixelAt(pixels_, x, y), page.At(x, y),
                                                    static_cast<int>(kTextureTolerance))
                              ? 0
                              : 1;
            }
        }
        return missed;
    };
    Draw();
    EXPECT_EQ(frameMissed(), 0) << "both at rest";
    for (const std::int32_t left : {kPlateLeft, kPlateLeft + kHalf}) {
        rig_.MoveTo(left + kHalf / 2, 740);
        rig_.Pass();
        Draw();
        EXPECT_EQ(frameMissed(), 0) << "the button at " << left << " lit";
    }
}

// The pop-up's window lies over the debriefing with the name typed in black in its field.
TEST_F(DebriefingGlTest, ThePopupShowsTheNameOverTheDebriefing) {
    Open(true);
    savePopupScreen.name = "MMMMMMMM";
    rig_.stack.Open(&savePopupScreen, 0);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Shows("menus/common/savegame_window_tavo.bmp", 337, 319));
    EXPECT_TRUE(Shows(kAlliedMajorVictory, 55, 199)) << "the debriefing below";
    std::int32_t ink = 0;
    for (std::int32_t y = 370; y < 387; ++y) {
        for (std::int32_t x = 369; x < 460; ++x) {
            ink += platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, y), 0x000000, kInkTolerance);
        }
    }
    EXPECT_GT(ink, 20) << "the name's letters";
}

} // namespace
} // namespace screens
