#include "battle/records/Scenario.h"
#include "engine/core/camera/Camera.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "screens/StaticScreens.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/BattleWindowRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace screens {
namespace {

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
    bool Shows(std::string_view file, std::int32_t x, std::int32_t y, testsupport::PicturePart part = {}) const {
        return test::ShowsPicture(pixels_, file, x, y, part);
    }
    void Draw() { pixels_ = test::DrawWindowFrame(rig_.stack); }

    // The states below after the window stack's pass, each set to a value of its own before it: the depth
    // test, lighting and the blend factors stay as found; culling is left clockwise, as the frame's 3D passes
    // expect it.
    std::vector<std::uint32_t> StatesAfterPass() {
        namespace d3d = platform::d3d;
        EXPECT_TRUE(worldtest::Rig().Begin());
        d3d::Device& device = worldtest::Rig().Device();
        for (const auto& [state, value] : kRenderStates) {
            device.SetRenderState(state, value);
        }
        for (const auto& [state, value] : kStageStates) {
            device.SetTextureStageState(0, state, value);
        }
        rig_.stack.Render();
        std::vector<std::uint32_t> after;
        for (const auto& [state, value] : kRenderStates) {
            device.GetRenderState(state, after.emplace_back());
        }
        for (const auto& [state, value] : kStageStates) {
            device.GetTextureStageState(0, state, after.emplace_back());
        }
        EXPECT_TRUE(worldtest::Rig().End());
        for (std::size_t kept = 0; kept < kKeptRenderStates; ++kept) {
            EXPECT_EQ(after[kept], kRenderStates[kept].second) << "render state " << kRenderStates[kept].first;
        }
        EXPECT_EQ(after[kKeptRenderStates], platform::d3d::Cull::Clockwise);
        return after;
    }

    static constexpr std::size_t kKeptRenderStates = 4;
    static constexpr std::pair<std::uint32_t, std::uint32_t> kRenderStates[] = {
        {platform::d3d::RenderState::ZEnable, 1},
        {platform::d3d::RenderState::Lighting, 1},
        {platform::d3d::RenderState::SrcBlend, platform::d3d::Blend::One},
        {platform::d3d::RenderState::DestBlend, platform::d3d::Blend::Zero},
        {platform::d3d::RenderState::CullMode, platform::d3d::Cull::CounterClockwise},
        {platform::d3d::RenderState::AlphaBlendEnable, 0},
    };
    static constexpr std::pair<std::uint32_t, std::uint32_t> kStageStates[] = {
        {platform::d3d::TextureStageState::ColorOp, platform::d3d::TextureOp::SelectArg1},
        {platform::d3d::TextureStageState::AlphaOp, platform::d3d::TextureOp::SelectArg1},
        {platform::d3d::TextureStageState::MagFilter, platform::d3d::MagFilter::Point},
    };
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
    // The page's slots from caution to fire, between the lit and the greyed buttons.
    EXPECT_TRUE(Shows("menus/ordersmenu/ordersmenu.bmp", 100, 100, {0, 32, datakit::kOrdersMenuWidth, 122}));
    EXPECT_TRUE(Shows("menus/ordersmenu/om_march_1.bmp", 100, 117)) << "march under the cursor";
    EXPECT_TRUE(Shows("menus/ordersmenu/om_deploy_no.bmp", 100, 222)) << "deploy greyed";
    EXPECT_FALSE(Shows("menus/ordersmenu/om_assault_1.bmp", 100, 102)) << "assault at rest shows the page";
    EXPECT_TRUE(Shows("menus/ordersmenu/ordersmenu.bmp", 100, 100,
                      {0, 2, datakit::kOrderButtonWidth, 2 + datakit::kOrderButtonHeight}))
        << "assault at rest shows the page";
}

// Each pop-up draws its window in the middle of the screen; a pressed button shows its picture.
TEST_F(BattleWindowsGlTest, ThePopUpsShowTheirWindowsAndPressedButtons) {
    rig_.stack.Open(&surrenderPopUpScreen, 0);
    rig_.MoveTo(567, 362);
    rig_.SetLeft(true);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Shows("menus/common/surrender_box_tavo.bmp", 412, 284));
    EXPECT_TRUE(Shows("menus/gizmos/editor_but_2.bmp", 558, 353)) << "the surrender button pressed";
    rig_.SetLeft(false);
    rig_.stack.CloseAll();

    rig_.stack.Open(&escapePopUpScreen, 0);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Shows("menus/common/esc_menu_tavo.bmp", 412, 284));
    EXPECT_FALSE(Shows("menus/common/surrender_box_tavo.bmp", 412, 284));
    rig_.stack.CloseAll();

    rig_.stack.Open(&inGameBriefingScreen, 0);
    rig_.Pass();
    Draw();
    EXPECT_TRUE(Shows("menus/common/briefing_ingame_tavo.bmp", 251, 259));
}

// Dark pixels of the message panel's row: the text's ink on the parchment.
std::int32_t InkOnRow(const std::vector<std::uint32_t>& pixels, std::int32_t row) {
    std::int32_t ink = 0;
    const std::int32_t top = GameMessagePanel::kTextTop + row * GameMessagePanel::kLineStep;
    for (std::int32_t y = top; y < top + GameMessagePanel::kLineStep; ++y) {
        for (std::int32_t x = GameMessagePanel::kTextX; x < GameMessagePanel::kTextX + GameMessagePanel::kTextWidth;
             ++x) {
            const std::uint32_t p = enginetest::PixelAt(pixels, x, y);
            ink += (p >> 16 & 0xFF) < 0x90 && (p >> 8 & 0xFF) < 0x90 && (p & 0xFF) < 0x90 ? 1 : 0;
        }
    }
    return ink;
}

// The message panel's window at its place with the battle's messages in black, each from the row below the last
// line of the one before: a long message takes two rows, and of eight only the last six show. Writing them leaves the
// device's states as the window's page left them.
TEST_F(BattleWindowsGlTest, TheMessagePanelWritesItsMessagesRowByRow) {
    QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
    ASSERT_TRUE(QN_Util::DefaultFontLarge);
    const std::string wrapped = "Second Platoon has taken the crossroads north of the hill and holds it";
    ASSERT_EQ(QN_Util::DefaultFontLarge->CountLines(QN_Util::String(wrapped.c_str()), GameMessagePanel::kTextScale,
                                                    GameMessagePanel::kTextWidth),
              2);
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        // Rows 0-5 from the top with ink on them.
        std::vector<bool> inked;
    };
    const std::vector<std::string> eight(8, "Rifle Squad 2 is under fire");
    std::vector<std::uint32_t> pageStates;
    for (const Case& c : {
             Case{"no messages", {}, {0, 0, 0, 0, 0, 0}},
             Case{"two messages", {"Rifle Squad 1 rallies", "A location is taken"}, {1, 1, 0, 0, 0, 0}},
             Case{"a wrapped message pushes the next down", {wrapped, "The battle begins"}, {1, 1, 1, 0, 0, 0}},
             Case{"eight messages, the last six", eight, {1, 1, 1, 1, 1, 1}},
         }) {
        SCOPED_TRACE(c.what);
        rig_.stack.Open(&gameMessagePanel, 0);
        for (const std::string& message : c.messages) {
            ASSERT_TRUE(
                battle::scenario_instance->messages.PostText(QN_Util::String(message.c_str()), battle::kNone, 0));
        }
        rig_.Pass();
        // The text pass puts back every state it sets: the device holds what the window's page left it.
        const std::vector<std::uint32_t> states = StatesAfterPass();
        if (c.messages.empty()) {
            pageStates = states;
        }
        EXPECT_EQ(states, pageStates);
        Draw();
        EXPECT_TRUE(Shows("menus/ingame/message_window.bmp", 710, 502));
        for (std::int32_t row = 0; row < GameMessagePanel::kRows; ++row) {
            if (c.inked[static_cast<std::size_t>(row)]) {
                EXPECT_GT(InkOnRow(pixels_, row), 20) << "row " << row;
            } else {
                EXPECT_EQ(InkOnRow(pixels_, row), 0) << "row " << row;
            }
        }
        rig_.stack.CloseAll();
        gameMessagePanel.Unload();
    }
    QN_Util::DefaultFontLarge.Reset();
}

} // namespace
} // namespace screens
