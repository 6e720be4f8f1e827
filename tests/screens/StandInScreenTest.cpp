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
    static bool IsOpen(const shell::GameWindowClass& window) { return test::ScreenRig::IsOpen(window); }
    void PressEscape() { keyboard_.PressFor(rig_, shell::KeyEscape); }
    test::ScreenRig rig_;
    test::ScreenKeyboard keyboard_;
};

// The windows that live inside a battle are no screens of their own: they say nothing, and a click or Esc leaves
// them and the battle screen open.
TEST_F(StandInScreenTest, InBattleWindowsStay) {
    StandInScreen* const panels[] = {&chatPanel};
    rig_.stack.Open(&inGameScreen, 0);
    for (StandInScreen* panel : panels) {
        rig_.stack.Open(panel, 0);
    }
    rig_.Passes(14);
    rig_.Click(500, 300);
    PressEscape();
    rig_.Passes(30);
    EXPECT_TRUE(IsOpen(inGameScreen));
    for (StandInScreen* panel : panels) {
        EXPECT_TRUE(IsOpen(*panel)) << panel->name;
        EXPECT_TRUE(panel->PurposeText().IsEmpty()) << panel->name;
        EXPECT_TRUE(panel->HintText().IsEmpty()) << panel->name;
    }
    EXPECT_FALSE(IsOpen(mainMenuScreen));
}

} // namespace
} // namespace screens
