/*
 * Checks the one global message box: which button each kind offers, when callbacks run, and what
 * happens when Show and Close meet in the same step. A test shows the box on the rig's window
 * stack, presses the button's place and compares the log that the callbacks write with the calls
 * it expects. A press runs its callback during input handling, while the box itself goes only at
 * the following update, and the tests on replacing and on nested shows depend on that gap.
 */
#include "screens/StaticScreens.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens {
namespace {

using Box = MessageBoxScreen;
// One point serves both OK and Cancel, since the two buttons cover the same place and only the
// enabled one takes the press.
constexpr std::int32_t kButtonX = 512;
constexpr std::int32_t kButtonY = 437;

// The callbacks are free functions without arguments, so they leave their trace in this shared
// list; its order and length show which ran and how often.
std::vector<std::string> calls;
void OnOk() {
    calls.emplace_back("ok");
}
void OnCancel() {
    calls.emplace_back("cancel");
}
// Calls Show while the first box is still handling its own press, so the new message arrives
// before the first box has closed.
void OnOkShowAnother() {
    calls.emplace_back("ok, then another");
    messageBoxScreen.Show("Second", Box::kOk, OnOk, nullptr);
}

// Reads the text from the gadget and not from the box's text field, which keeps its value after
// closing. The cast is unchecked and relies on this gadget being a TextEdit.
std::string TextShown() {
    return static_cast<const QN_UI::TextEdit*>(messageBoxScreen.GetGadget(Box::kTextGadget))->GetText().ToChars();
}

class MessageBoxScreenTest : public testing::Test {
protected:
    // The list outlives the fixture, so entries of an earlier test have to go first.
    MessageBoxScreenTest() { calls.clear(); }
    test::ScreenRig rig_;
};

// Each kind shows its window picture; only its own button exists for the mouse, so a plain box has none.
TEST_F(MessageBoxScreenTest, EachKindHasItsWindowAndOnlyItsOwnButton) {
    struct Case {
        std::int32_t kind;
        std::int32_t kindShown;
        bool cursor;
        bool okEnabled;
        bool cancelEnabled;
    };
    // Kind 3 comes out as kind 1, OK button included, so the kind read back can differ from the
    // one passed to Show.
    for (const Case c : {Case{0, 0, false, false, false}, Case{1, 1, true, true, false}, Case{2, 2, true, false, true},
                         Case{3, 1, true, true, false}}) {
        messageBoxScreen.Show("Please wait.", c.kind, nullptr, nullptr);
        ASSERT_TRUE(messageBoxScreen.IsShown());
        EXPECT_EQ(messageBoxScreen.kind, c.kindShown);
        EXPECT_EQ((messageBoxScreen.flags & shell::WindowFlagShowsCursor) != 0, c.cursor) << c.kind;
        EXPECT_EQ(messageBoxScreen.flags & shell::WindowFlagModalInput, shell::WindowFlagModalInput);
        EXPECT_EQ(messageBoxScreen.GetGadget(Box::kOkButton)->enabled, c.okEnabled) << c.kind;
        EXPECT_EQ(messageBoxScreen.GetGadget(Box::kCancelButton)->enabled, c.cancelEnabled) << c.kind;
        EXPECT_EQ(messageBoxScreen.pages[0]->destination, Box::kWindowRect);
        EXPECT_EQ(TextShown(), "Please wait.");
        EXPECT_FALSE(messageBoxScreen.GetGadget(Box::kTextGadget)->enabled) << "the text cannot be edited";
        // Emptying the stack makes each kind open afresh, not as a replacement of the box before
        // it.
        rig_.stack.CloseAll();
    }
}

TEST_F(MessageBoxScreenTest, APlainBoxStaysUntilItsOpenerClosesIt) {
    messageBoxScreen.Show("Waiting for other player to finish deployment...", Box::kPlain, nullptr, nullptr);
    rig_.Click(kButtonX, kButtonY);
    // 60 passes of 35 ms are about 2.1 s, enough to show that the box has no timeout either.
    rig_.Passes(60);
    EXPECT_TRUE(messageBoxScreen.IsShown()) << "no unseen button closes it";
    EXPECT_EQ(messageBoxScreen.result, Box::kNoResult);
    messageBoxScreen.Close();
    rig_.Pass();
    EXPECT_FALSE(messageBoxScreen.IsShown());
    messageBoxScreen.Close();
    EXPECT_FALSE(messageBoxScreen.IsShown()) << "closing a closed box does nothing";
}

// A press runs its own button's callback once, at once; the box ignores later clicks and closes at the update that
// follows the press.
TEST_F(MessageBoxScreenTest, AButtonRunsOnlyItsOwnCallbackThenTheBoxCloses) {
    struct Case {
        std::int32_t kind;
        std::int32_t result;
        const char* call;
    };
    for (const Case c : {Case{Box::kOk, Box::kOkPressed, "ok"}, Case{Box::kCancel, Box::kCancelPressed, "cancel"}}) {
        // The second case would otherwise still find the "ok" of the first.
        calls.clear();
        // Both callbacks are handed over whatever the kind, so running the wrong one would show up
        // in the list.
        messageBoxScreen.Show("The host has left the game.", c.kind, OnOk, OnCancel);
        rig_.Pass(); // the first update after the open
        rig_.MoveTo(kButtonX, kButtonY);
        rig_.SetLeft(true);
        rig_.Pass();
        rig_.SetLeft(false);
        // Input and update are driven separately here: the release alone must run the callback and
        // set the result, with the box still open until Update.
        rig_.stack.HandleInput(test::ScreenRig::kStep);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        EXPECT_EQ(messageBoxScreen.result, c.result);
        rig_.stack.HandleInput(test::ScreenRig::kStep);
        EXPECT_EQ(calls.size(), 1u) << "further input is ignored";
        rig_.stack.Update(test::ScreenRig::kStep);
        EXPECT_FALSE(messageBoxScreen.IsShown());
    }
}

// A box shown over a shown one, or right after a close in the same step, takes its place: the later message is kept
// and the earlier callbacks never run.
TEST_F(MessageBoxScreenTest, ALaterShowReplacesTheBoxShown) {
    messageBoxScreen.Show("Waiting for remote player...", Box::kCancel, nullptr, OnCancel);
    rig_.Passes(3);
    messageBoxScreen.Show("The client has left the game.", Box::kOk, OnOk, nullptr);
    EXPECT_EQ(TextShown(), "The client has left the game.");
    EXPECT_EQ(messageBoxScreen.kind, Box::kOk);
    EXPECT_TRUE(messageBoxScreen.GetGadget(Box::kOkButton)->enabled);
    EXPECT_FALSE(messageBoxScreen.GetGadget(Box::kCancelButton)->enabled);

    messageBoxScreen.Close();
    // Show has to cancel the close requested just before it; a close left pending would take the
    // new box away within the 40 passes.
    messageBoxScreen.Show("Data files do not match.  The game will abort.", Box::kOk, OnOk, nullptr);
    rig_.Passes(40);
    ASSERT_TRUE(messageBoxScreen.IsShown()) << "a close followed by a show in one step keeps the new box";
    EXPECT_EQ(TextShown(), "Data files do not match.  The game will abort.");
    rig_.Click(kButtonX, kButtonY);
    rig_.Pass();
    // A single "ok" proves that neither the cancel callback of the first box nor the OK callback
    // of the second ran when they were replaced.
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_FALSE(messageBoxScreen.IsShown());

    // Counted after the last box has closed, so an entry left behind by a replaced box would still
    // be found here.
    std::size_t entries = 0;
    for (const shell::WindowStackNode* node = shell::GetTopWindowNode(); node != nullptr; node = node->below) {
        ++entries;
    }
    EXPECT_EQ(entries, 0u) << "replacing never stacks a second box";
}

// A wait shown over a notice that waits for its OK (the other machine gone, then the local start's wait for it) leaves
// the notice and its OK in place; once the notice is closed a wait is shown as ever.
TEST_F(MessageBoxScreenTest, AWaitNeverCoversANoticeThatWaitsForItsOk) {
    messageBoxScreen.Show("The client has left the game.", Box::kOk, OnOk, nullptr);
    rig_.Pass();
    // A plain box gives way to an open OK box, whereas the OK box in the test above did replace a
    // cancel box. The notice keeps its callback as well as its text, so the click below still
    // records "ok".
    messageBoxScreen.Show("Waiting for other player to finish deployment...", Box::kPlain, nullptr, nullptr);
    rig_.Passes(3);
    EXPECT_EQ(TextShown(), "The client has left the game.");
    rig_.Click(kButtonX, kButtonY);
    rig_.Passes(40);
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_FALSE(messageBoxScreen.IsShown());

    messageBoxScreen.Show("Game full, failed to join.", Box::kOk, nullptr, nullptr);
    rig_.Pass();
    messageBoxScreen.Close();
    // The Close just before ends the notice's claim even though no pass lies between, so this
    // plain box is not turned away.
    messageBoxScreen.Show("Loading...", Box::kPlain, nullptr, nullptr);
    rig_.Passes(3);
    ASSERT_TRUE(messageBoxScreen.IsShown());
    EXPECT_EQ(TextShown(), "Loading...");
}

TEST_F(MessageBoxScreenTest, ABoxShownFromACallbackStaysOpen) {
    messageBoxScreen.Show("First", Box::kOk, OnOkShowAnother, nullptr);
    rig_.Pass();
    rig_.Click(kButtonX, kButtonY);
    // The press on the first box still has its close to come at the next update; these passes show
    // that it does not take the second box with it.
    rig_.Passes(40);
    ASSERT_TRUE(messageBoxScreen.IsShown());
    EXPECT_EQ(TextShown(), "Second");
    // Show starts the second box without a result, so the OK pressed on the first does not count
    // for it.
    EXPECT_EQ(messageBoxScreen.result, Box::kNoResult);
    rig_.Click(kButtonX, kButtonY);
    rig_.Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok, then another", "ok"}));
    EXPECT_FALSE(messageBoxScreen.IsShown());
    EXPECT_EQ(messageBoxScreen.okCallback, nullptr) << "closing drops the callbacks";
    EXPECT_EQ(messageBoxScreen.text.ToChars(), std::string("Second")) << "the text outlives the box";
}

} // namespace
} // namespace screens
