#include "screens/StaticScreens.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

using Popup = SavePopupScreen;

int callbackRuns = 0;
void CountCallback() {
    ++callbackRuns;
}

// The pop-up alone on the stack, opened with a name and a callback that counts its runs.
class SavePopupScreenTest : public testing::Test {
protected:
    SavePopupScreenTest() { callbackRuns = 0; }

    void Open(const char* name) {
        savePopupScreen.name = name;
        savePopupScreen.callback = &CountCallback;
        rig_.stack.Open(&savePopupScreen, 0);
        rig_.Pass();
    }
    static QN_UI::TextEdit& Entry() { return *static_cast<QN_UI::TextEdit*>(savePopupScreen.GetGadget(Popup::kName)); }
    static std::string Text() { return Entry().GetText().ToChars(); }
    static bool ConfirmEnabled() { return savePopupScreen.GetGadget(Popup::kConfirm)->enabled; }
    void ClickGadget(std::int32_t index) {
        const QN_UI::GadgetRect rect = savePopupScreen.GetGadget(static_cast<std::size_t>(index))->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    test::ScreenRig rig_;
};

// The field takes letters, digits and blanks up to 19 characters, holds the keyboard, and starts with the name given.
TEST_F(SavePopupScreenTest, TheNameTakesLettersDigitsAndBlanksUpToNineteen) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"Hill 108 Day 2", "Hill 108 Day 2"},
        {"..\\..\\evil/x", "evilx"},
        {"a_b-c.d:e*f?", "abcdef"},
        {"Twenty characters ab", "Twenty characters a"},
    };
    for (const auto& c : cases) {
        rig_.stack.CloseAll();
        Open("");
        EXPECT_TRUE(Entry().focused);
        Entry().OnText(c.typed);
        EXPECT_EQ(Text(), c.shown) << c.typed;
    }
    // A name from elsewhere shows as far as it could have been typed.
    const struct {
        const char* given;
        const char* shown;
    } names[] = {{"default", "default"}, {"..\\..\\x-y", "xy"}, {"A name of twenty five ch", "A name of twenty fi"}};
    for (const auto& n : names) {
        rig_.stack.CloseAll();
        Open(n.given);
        EXPECT_EQ(Text(), n.shown) << n.given;
    }
}

// Confirm follows the text on every mouse pass: disabled while the field is empty or blank, enabled once a name is
// typed. A click on it confirms only a name that is there at the click.
TEST_F(SavePopupScreenTest, ConfirmFollowsTheTextAsItStandsAtTheClick) {
    Open("");
    EXPECT_FALSE(ConfirmEnabled());
    Entry().OnText("a");
    rig_.Pass();
    EXPECT_TRUE(ConfirmEnabled());
    Entry().OnText("\b");
    rig_.Pass();
    EXPECT_FALSE(ConfirmEnabled()) << "emptied again";
    Entry().OnText("   ");
    rig_.Pass();
    EXPECT_FALSE(ConfirmEnabled()) << "blanks name nothing";

    Entry().SetText("Keep", true);
    rig_.Pass();
    ASSERT_TRUE(ConfirmEnabled());
    // Emptied by keys handled after the button went down, before it comes up.
    const QN_UI::GadgetRect confirm = savePopupScreen.GetGadget(Popup::kConfirm)->rect;
    rig_.MoveTo((confirm.left + confirm.right) / 2, (confirm.top + confirm.bottom) / 2);
    rig_.SetLeft(true);
    rig_.Pass();
    Entry().SetText("  ", true);
    rig_.SetLeft(false);
    rig_.Pass();
    EXPECT_EQ(callbackRuns, 0) << "emptied in the pass of the click";
    EXPECT_EQ(savePopupScreen.action, Screen::kNoAction);
    EXPECT_TRUE(test::ScreenRig::IsOpen(savePopupScreen));
}

// Confirm stores the name without its outer blanks and runs the callback before the pop-up closes; cancel closes it
// with neither. The callback is cleared at the close.
TEST_F(SavePopupScreenTest, ConfirmSavesBeforeClosingAndCancelChangesNothing) {
    for (const bool confirm : {true, false}) {
        callbackRuns = 0;
        Open("default");
        Entry().SetText("  My Game  ", true);
        rig_.Pass();
        ClickGadget(confirm ? Popup::kConfirm : Popup::kCancel);
        EXPECT_EQ(callbackRuns, confirm ? 1 : 0) << confirm;
        EXPECT_EQ(std::string(savePopupScreen.name.ToChars()), confirm ? "My Game" : "default") << confirm;
        rig_.Pass();
        EXPECT_FALSE(test::ScreenRig::IsOpen(savePopupScreen)) << confirm;
        EXPECT_EQ(savePopupScreen.callback, nullptr) << confirm;
    }
}

} // namespace
} // namespace screens
