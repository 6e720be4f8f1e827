/*
 * Drives the closing picture with made-up mouse and key presses and checks when a press ends the
 * program. The fixture installs its own raw input object, the test writes button and key states
 * straight into it, and the rig's passes move the screen on. The outcome is read from the screen's
 * public fields and from the application's shared quit request, which has to be cleared before
 * each opening.
 */
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

constexpr float kStep = test::ScreenRig::kStep;

// The closing picture with the raw keyboard and mouse the screen reads.
class DemoCloseScreenTest : public testing::Test {
protected:
    // The quit request outlives the fixture, so a test that ends the program would otherwise leave
    // it set for the next one.
    ~DemoCloseScreenTest() override { shell::AppRecord.quitRequested = 0; }

    // Passes until the picture has shown at least `seconds`.
    void ShowFor(float seconds) {
        while (demoCloseScreen.shownTime < seconds) {
            rig_.Pass();
        }
    }

    shell::DirectInputClass input_;
    // Declared after input_ so that it is destroyed first and never outlives the object it refers
    // to.
    QN_Util::ScopedInstall<decltype(shell::directInputClass)> installInput_{shell::directInputClass, input_};
    test::ScreenRig rig_;
};

// Every mouse button and skip key: ignored for the first 15 s; after that it fades the picture to black over 0.18 s
// and the program ends 0.2 s after the press.
TEST_F(DemoCloseScreenTest, InputEndsTheProgramOnlyAfterFifteenSeconds) {
    struct Input {
        const char* name;
        std::int32_t mouseButton;
        std::int32_t key;
    };
    const Input inputs[] = {{"left", 0, -1},
                            {"right", 1, -1},
                            {"middle", 2, -1},
                            {"Space", -1, shell::KeySpace},
                            {"Escape", -1, shell::KeyEscape},
                            {"Return", -1, shell::KeyEnter},
                            {"keypad Enter", -1, shell::KeyPadEnter}};
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        shell::AppRecord.quitRequested = 0;
        rig_.stack.CloseAll();
        rig_.stack.Open(&demoCloseScreen, 0);
        EXPECT_EQ(demoCloseScreen.pages[0]->fileName.ToChars(), std::string("Logos\\Closing0.bmp"));
        const auto hold = [&](bool down) {
            // A -1 marks the device an input does not use, so it must not reach either array as an
            // index.
            if (input.mouseButton >= 0) {
                input_.mouse.buttons[static_cast<std::size_t>(input.mouseButton)] =
                    down ? shell::MouseState::kDownBit : 0;
            } else {
                input_.keyState[static_cast<std::size_t>(input.key)] = down ? 0x80 : 0;
            }
        };
        hold(true);
        // Time moves in whole passes and ShowFor can overshoot; stopping two steps short keeps the
        // held press under the limit.
        ShowFor(DemoCloseScreen::kIgnoreInputSeconds - 2 * kStep);
        EXPECT_FALSE(demoCloseScreen.closing) << "held through the first 15 s";
        hold(false);
        ShowFor(DemoCloseScreen::kIgnoreInputSeconds);
        hold(true);
        rig_.Pass();
        hold(false);
        ASSERT_TRUE(demoCloseScreen.closing);
        EXPECT_EQ(demoCloseScreen.fadeDirection, shell::GameWindowClass::kFadeToBlack);
        EXPECT_FLOAT_EQ(demoCloseScreen.fadeDuration, DemoCloseScreen::kCloseFadeSeconds);
        // The pass that saw the press counts as the first; the bound of 100 ends the loop if no
        // quit request comes.
        int passes = 1;
        while (shell::AppRecord.quitRequested == 0 && passes < 100) {
            rig_.Pass();
            ++passes;
        }
        EXPECT_NEAR(static_cast<float>(passes) * kStep, DemoCloseScreen::kEndDelay, kStep);
        EXPECT_FLOAT_EQ(demoCloseScreen.fadeAlpha, 1.0f) << "black when the program ends";
    }
}

} // namespace
} // namespace screens
