/*
 * Drives the global main menu with simulated clicks and timed passes, and checks its layout, the
 * wait before a button acts and where each button leads. A test opens the menu on the rig's window
 * stack, lets the fade-in run out, clicks in the button row and then passes until the next screen
 * is open or a quit is requested. The menu object and shell::AppRecord outlive the single test, so
 * the fixture takes back the quit request and the test with several cases empties the stack before
 * each one.
 */
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

using Menu = MainMenuScreen;
constexpr float kStep = test::ScreenRig::kStep;

class MainMenuScreenTest : public testing::Test {
protected:
    // The quit test leaves the request at 1; without this reset a later test in the same process
    // would start with it.
    ~MainMenuScreenTest() override { shell::AppRecord.quitRequested = 0; }

    // Opens the menu and lets its fade-in end.
    void OpenMenu() {
        rig_.stack.Open(&mainMenuScreen, 0);
        rig_.Passes(14);
        // A failed ASSERT returns from this helper only, so the calling test still runs on.
        ASSERT_FALSE(mainMenuScreen.IsFading());
    }
    // The top node is read without a null check, so at least one window has to be open.
    static bool OnTop(const shell::GameWindowClass& window) { return shell::GetTopWindowNode()->window == &window; }

    test::ScreenRig rig_;
};

TEST_F(MainMenuScreenTest, SixButtonsAlongTheFootOfTheTitlePicture) {
    rig_.stack.Open(&mainMenuScreen, 0);
    EXPECT_EQ(mainMenuScreen.pages[0]->fileName.ToChars(), std::string("MainMenu/Main_Screen_TAVO.bmp"));
    const QN_Util::BitmapRect expected[] = {{201, 666, 290, 704}, {332, 666, 421, 704}, {465, 666, 554, 704},
                                            {599, 666, 688, 704}, {733, 666, 822, 704}, {867, 666, 956, 704}};
    ASSERT_EQ(mainMenuScreen.gadgets.size(), 6u);
    for (std::size_t index = 0; index < 6; ++index) {
        const QN_UI::Gadget& button = *mainMenuScreen.GetGadget(index);
        EXPECT_EQ(button.rect, expected[index]) << index;
        EXPECT_EQ(button.clickSound.ToChars(), std::string("ClickD.wav"));
        EXPECT_EQ(button.hoverSound.ToChars(), std::string("highbeep.wav"));
    }
    // Gadget 4 spans x 733 to 822 and is the button that the click at 780 presses to quit; states
    // 1 and 2 share its red picture.
    EXPECT_EQ(mainMenuScreen.GetGadget(4)->stateBitmaps[1]->fileName.ToChars(), std::string("Gizmos\\Red_Button.bmp"));
    EXPECT_EQ(mainMenuScreen.GetGadget(4)->stateBitmaps[2]->fileName.ToChars(), std::string("Gizmos\\Red_Button.bmp"));
    EXPECT_TRUE(mainMenuScreen.IsFading()) << "it fades in from black";
}

// A button waits 0.45 s while the menu fades to black; clicks during the fade-in or while an action waits change
// nothing. The menu closes only itself before the next screen opens.
TEST_F(MainMenuScreenTest, AButtonActsAfterItsDelayAndOnlyOnce) {
    rig_.stack.Open(&gameScreen, 0); // a window below stays open
    rig_.stack.Open(&mainMenuScreen, 0);
    rig_.Click(640, 685);
    EXPECT_EQ(mainMenuScreen.action, Screen::kNoAction) << "a click during the fade-in is ignored";
    rig_.Passes(14);
    rig_.Click(640, 685);
    EXPECT_EQ(mainMenuScreen.action, Menu::kOptions);
    EXPECT_EQ(mainMenuScreen.fadeDirection, shell::GameWindowClass::kFadeToBlack);
    rig_.Click(240, 685);
    EXPECT_EQ(mainMenuScreen.action, Menu::kOptions) << "a second click does not replace the first";
    int passes = 0;
    while (!OnTop(optionsScreen) && passes < 100) {
        rig_.Pass();
        ++passes;
    }
    // With steps of 35 ms the tolerance is 70 ms, so 10 to 13 counted passes are accepted: 11 *
    // 0.035 = 0.385 s up to 14 * 0.035 = 0.49 s.
    EXPECT_NEAR(static_cast<float>(passes + 1) * kStep, 0.45f, 2 * kStep);
    EXPECT_FALSE(mainMenuScreen.loaded);
    EXPECT_EQ(shell::GetTopWindowNode()->below->window, &gameScreen);
}

TEST_F(MainMenuScreenTest, EachButtonLeadsToItsScreenAndQuitEndsTheProgram) {
    const struct {
        std::int32_t x;
        const shell::GameWindowClass* next;
    } cases[] = {{240, &gameScreen},
                 {380, &multiplayerScreen},
                 {500, &editorScreen},
                 {640, &optionsScreen},
                 {900, &basicTrainingScreen}};
    for (const auto& c : cases) {
        rig_.stack.CloseAll();
        OpenMenu();
        rig_.Click(c.x, 685);
        // The click's own pass and these 16 make about 0.6 s, well past the 0.45 s wait.
        rig_.Passes(16);
        // The multiplayer choice may lie under its report of data files it cannot read.
        EXPECT_TRUE(test::ScreenRig::IsOpen(*c.next)) << c.x;
        EXPECT_FALSE(test::ScreenRig::IsOpen(mainMenuScreen)) << c.x;
    }
    rig_.stack.CloseAll();
    OpenMenu();
    rig_.Click(780, 685);
    // Counting the click's pass, 12 passes are 0.42 s, just short of the wait; the two after them
    // reach 0.49 s and must set the request.
    rig_.Passes(11);
    EXPECT_EQ(shell::AppRecord.quitRequested, 0);
    rig_.Passes(2);
    EXPECT_EQ(shell::AppRecord.quitRequested, 1);
    EXPECT_TRUE(OnTop(mainMenuScreen)) << "the menu stays, black, until the loop ends";
    EXPECT_FLOAT_EQ(mainMenuScreen.fadeAlpha, 1.0f);
}

} // namespace
} // namespace screens
