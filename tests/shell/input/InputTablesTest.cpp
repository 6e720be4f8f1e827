/*
 * Checks the tables that hold the input gathered during one step. Presses, releases and typed
 * characters stay readable until the step ends, when InputClass::Update drops the text and the key
 * events but keeps keys that are still held. The button table is tested by itself, with ResetStep
 * ending its step.
 */
#include "shell/input/InputClass.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

constexpr float kStep = 0.035f;
constexpr std::int32_t kKeyA = 0x1E;

TEST(InputTablesTest, APressAndReleaseInOneStepIsSeenForThatStepOnly) {
    InputClass input;
    ASSERT_TRUE(input.Initialize());
    KeyboardState& keyboard = *input.Keyboard();
    keyboard.Press(kKeyA);
    // Down and up fall within one step, yet the key must still read as down, or a quick tap would
    // be lost.
    keyboard.Release(kKeyA);
    EXPECT_TRUE(keyboard.IsKeyDown(kKeyA));
    EXPECT_EQ(keyboard.Key(kKeyA).up, 1);
    EXPECT_TRUE(KeyboardState::HasKeyEvent());
    input.Update(kStep);
    EXPECT_FALSE(keyboard.IsKeyDown(kKeyA));
    EXPECT_FALSE(KeyboardState::HasKeyEvent());

    keyboard.Press(kKeyA);
    input.Update(kStep);
    EXPECT_EQ(keyboard.Key(kKeyA).up, 0) << "a held key stays down across the reset";
    // The codes just outside 0 to 255 are ignored rather than stored.
    for (std::int32_t code : {-1, 256}) {
        keyboard.Press(code);
        EXPECT_FALSE(keyboard.IsKeyDown(code));
    }
}

TEST(InputTablesTest, TypedTextGathersUntilTheStepEnds) {
    InputClass input;
    input.Initialize();
    KeyboardState& keyboard = *input.Keyboard();
    keyboard.AppendChar(u'h');
    keyboard.AppendChar(u'i');
    EXPECT_EQ(keyboard.GetText(), QN_Util::String("hi"));
    input.Update(kStep);
    EXPECT_TRUE(keyboard.GetText().IsEmpty());
}

TEST(InputTablesTest, ButtonsKeepThePressPoint) {
    ButtonState buttons;
    buttons.Press(0, 12, 34);
    EXPECT_TRUE(buttons.IsDown(0));
    EXPECT_TRUE(buttons.WasPressed(0));
    EXPECT_EQ(buttons.buttons[0].pressX, 12);
    buttons.Release(0);
    EXPECT_FALSE(buttons.IsDown(0));
    // Ending the step forgets the press and its point.
    buttons.ResetStep();
    EXPECT_FALSE(buttons.WasPressed(0));
    EXPECT_EQ(buttons.buttons[0].pressY, KeyRecord::kNoPosition);
    buttons.Press(7, 0, 0);
    EXPECT_FALSE(buttons.IsDown(7));
}

} // namespace
} // namespace shell
