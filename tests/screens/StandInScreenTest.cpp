#include "screens/StaticScreens.h"
#include "shell/input/KeyCodes.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

// The stand-ins with the windows the stack holds, and a keyboard.
class StandInScreenTest : public testing::Test {
protected:
    static bool OnTop(const shell::GameWindowClass& window) { return test::ScreenRig::OnTop(window); }
    static bool IsOpen(const shell::GameWindowClass& window) { return test::ScreenRig::IsOpen(window); }
    void PressEscape() { keyboard_.PressFor(rig_, shell::KeyEscape); }
    // Passes until the main menu is on top, at most a second's worth; false when it never was.
    bool ReachesMainMenu() {
        for (int pass = 0; pass < 30; ++pass) {
            if (OnTop(mainMenuScreen)) {
                return true;
            }
            rig_.Pass();
        }
        return OnTop(mainMenuScreen);
    }

    test::ScreenRig rig_;
    test::ScreenKeyboard keyboard_;
};

// Every full-screen stand-in names itself and says how to leave; a click anywhere or Esc fades it to black and, after
// the delay, every window closes and the main menu opens. Clicks and Esc during the fade-in do nothing.
TEST_F(StandInScreenTest, EachFullScreenStandInSaysWhatItIsAndReturnsToTheMenu) {
    StandInScreen* const screens[] = {&mpHostScreen, &mpJoinScreen, &multiplayerScreen};
    for (StandInScreen* screen : screens) {
        for (const bool byEscape : {false, true}) {
            const std::string what = std::string(screen->name) + (byEscape ? " Esc" : " click");
            rig_.stack.CloseAll();
            rig_.stack.Open(&inGamePanel, 0);
            rig_.stack.Open(screen, 0);
            EXPECT_NE(std::string(screen->PurposeText().ToChars()).find(" - not built yet"), std::string::npos)
                << what << ": " << screen->PurposeText().ToChars();
            EXPECT_EQ(std::string(screen->HintText().ToChars()), "Click or press Esc to return") << what;
            rig_.Click(500, 300);
            PressEscape();
            EXPECT_EQ(screen->action, Screen::kNoAction) << what << ": taken during the fade-in";
            rig_.Passes(14);
            if (byEscape) {
                PressEscape();
            } else {
                rig_.Click(900, 700);
            }
            EXPECT_EQ(screen->fadeDirection, shell::GameWindowClass::kFadeToBlack) << what;
            ASSERT_TRUE(ReachesMainMenu()) << what;
            EXPECT_FALSE(IsOpen(inGamePanel)) << what << ": every window closes";
        }
    }
}

} // namespace
} // namespace screens
