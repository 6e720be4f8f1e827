#include "engine/core/camera/Camera.h"
#include "screens/StaticScreens.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/BattleWindowRig.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/BattlePopUpPictures.h"
#include "tools/datakit/InterfacePictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens {
namespace {

constexpr std::int32_t kWaitForVerticalBlank = 1;
// The textures keep 5 or 6 bits of each channel, rounded up.
constexpr std::uint32_t kTextureTolerance = 8;

bool Near(std::uint32_t colour, std::uint32_t wanted) {
    return platform::d3d::testing::ColourNear(colour, wanted, kTextureTolerance);
}

// The battle's windows drawn from the data set's pictures in the engine's frame, as the game draws them.
class BattleWindowsGlTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        // The pictures become textures of the engine's device as the windows load.
        worldtest::Rig();
        BattleWindowTest::SetUp();
        inGameScreen.visible = true;
    }
    void TearDown() override {
        inGameScreen.visible = false;
        BattleWindowTest::TearDown();
    }
    // The colour drawn at the middle of the key block of a picture of that size whose top-left corner is (x, y).
    std::uint32_t KeyAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
        const datakit::PicturePoint key = datakit::KeyPointOf(width, height);
        return enginetest::PixelAt(pixels_, x + key.x, y + key.y);
    }
    void Draw() {
        enginetest::CameraRig& camera = worldtest::Rig();
        EXPECT_TRUE(camera.Begin());
        rig_.stack.Render();
        EXPECT_TRUE(camera.End());
        EXPECT_NE(engine::CameraShowRaster(camera.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
        pixels_ = camera.Pixels();
    }

    std::vector<std::uint32_t> pixels_;
};

// The menu's page shows at its corner; the button under the cursor shows its lit picture and deploy, out of reach
// after deployment, its greyed one.
TEST_F(BattleWindowsGlTest, TheOrdersMenuShowsItsPageTheLitButtonAndTheGreyedOne) {
    rig_.MoveTo(90, 110);
    ordersMenu.SetPosition(90, 110);
    rig_.stack.Open(&ordersMenu, 0);
    rig_.MoveTo(130, 124);
    rig_.Pass();
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Near(KeyAt(100, 100, datakit::kOrdersMenuWidth, datakit::kOrdersMenuHeight), datakit::kOrdersMenuKey));
    EXPECT_TRUE(
        Near(KeyAt(100, 117, datakit::kOrderButtonWidth, datakit::kOrderButtonHeight), datakit::OrderButtonLitKey(1)))
        << "march under the cursor";
    EXPECT_TRUE(Near(KeyAt(100, 222, datakit::kOrderButtonWidth, datakit::kLastOrderButtonHeight),
                     datakit::OrderButtonGreyedKey(8)))
        << "deploy greyed";
    EXPECT_FALSE(
        Near(KeyAt(100, 102, datakit::kOrderButtonWidth, datakit::kOrderButtonHeight), datakit::OrderButtonLitKey(0)))
        << "assault at rest shows the page";
}

// Each pop-up draws its window in the middle of the screen; a pressed button shows its picture.
TEST_F(BattleWindowsGlTest, ThePopUpsShowTheirWindowsAndPressedButtons) {
    rig_.stack.Open(&surrenderPopUpScreen, 0);
    rig_.MoveTo(567, 362);
    rig_.SetLeft(true);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Near(KeyAt(412, 284, 200, 100), datakit::kSurrenderBoxKey));
    EXPECT_TRUE(Near(KeyAt(558, 353, 18, 19), datakit::InterfaceColour("menus/gizmos/editor_but_2.bmp")))
        << "the surrender button pressed";
    rig_.SetLeft(false);
    rig_.stack.CloseAll();

    rig_.stack.Open(&escapePopUpScreen, 0);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Near(KeyAt(412, 284, 200, 100), datakit::kEscapeMenuKey));
    rig_.stack.CloseAll();

    rig_.stack.Open(&inGameBriefingScreen, 0);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Near(KeyAt(251, 259, 522, 250), datakit::kBriefingWindowKey));
}

} // namespace
} // namespace screens
