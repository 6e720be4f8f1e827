/*
 * Checks where the stack places opened windows, how far its update, input and render passes
 * travel, and what opening, closing and shutting down do to a window. The windows write their
 * calls into one shared journal, so a test usually clears it, runs one pass and compares the
 * entries in order. Some windows carry an action that opens or closes windows in the middle of a
 * pass, changing the stack while it is being walked. Windows must be off the stack before they are
 * destroyed.
 */
#include "shell/input/KeyboardState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/shell/windows/RecordingWindow.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

using test::RecordingWindow;
using Journal = std::vector<std::string>;

constexpr float kStep = 0.035f;
// In the passes tested below, the exclusive flag stops updates and input on their way down, and
// modal input stops input alone. The top-most flag decides the place in the stack.
constexpr std::uint32_t kInBattle = WindowFlagShowsCursor;                       // 0x10
constexpr std::uint32_t kFrontEnd = WindowFlagShowsCursor | WindowFlagExclusive; // 0x18
constexpr std::uint32_t kPopUp = WindowFlagShowsCursor | WindowFlagModalInput;   // 0x11
constexpr std::uint32_t kChatPanel = WindowFlagShowsCursor | WindowFlagTopMost;  // 0x30
constexpr std::uint32_t kPlain = 0;

// The stack as it stands, top first.
std::vector<const GameWindowClass*> StackTopDown() {
    // An empty stack gives an empty list, and a window opened twice appears twice.
    std::vector<const GameWindowClass*> windows;
    for (const WindowStackNode* node = GetTopWindowNode(); node != nullptr; node = node->below) {
        windows.push_back(node->window);
    }
    return windows;
}

class WindowStackTest : public testing::Test {
protected:
    WindowStackTest() : install_(interfaceController, stack_) {}

    // The windows are held by pointer, so returned references stay valid while the vector grows.
    RecordingWindow& Window(const std::string& name, std::uint32_t flags, bool resident = false) {
        windows_.push_back(std::make_unique<RecordingWindow>(name, flags, journal_, resident));
        return *windows_.back();
    }
    void OpenBottomUp(std::initializer_list<GameWindowClass*> windows) {
        for (GameWindowClass* window : windows) {
            stack_.Open(window, 0);
        }
    }
    Journal Calls(const char* call) const {
        Journal matching;
        for (const std::string& entry : journal_) {
            if (entry.ends_with(std::string(".") + call)) {
                matching.push_back(entry);
            }
        }
        return matching;
    }

    Journal journal_;
    std::vector<std::unique_ptr<RecordingWindow>> windows_;
    // Declared after windows_, so the stack is destroyed first, while the windows it refers to
    // still exist.
    InterfaceControllerClass stack_;
    QN_Util::ScopedInstall<decltype(interfaceController)> install_;
};

TEST_F(WindowStackTest, FlagsDecideHowFarUpdatesAndInputReach) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> bottomUp;
        Journal updates;
        Journal mouse;
    };
    // W0 is the lowest window. In the first case updates pass the modal W2 and end at the
    // exclusive W1, so W0 gets none, while the mouse already ends at W2.
    const std::vector<Case> cases = {
        {"exclusive front end under a modal pop-up",
         {kInBattle, kFrontEnd, kPopUp},
         {"W2.Update", "W1.Update"},
         {"W2.Mouse"}},
        {"plain windows pass everything on", {kPlain, kPlain}, {"W1.Update", "W0.Update"}, {"W1.Mouse", "W0.Mouse"}},
        {"exclusive top stops both", {kPlain, kFrontEnd}, {"W1.Update"}, {"W1.Mouse"}},
        {"modal top stops input only", {kPlain, kPopUp}, {"W1.Update", "W0.Update"}, {"W1.Mouse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack must let go of the windows before clear() destroys them.
        stack_.CloseAll();
        windows_.clear();
        for (std::size_t index = 0; index < c.bottomUp.size(); ++index) {
            stack_.Open(&Window(std::string("W").append(std::to_string(index)), c.bottomUp[index]), 0);
        }
        journal_.clear();
        stack_.Update(kStep);
        EXPECT_EQ(Calls("Update"), c.updates);
        journal_.clear();
        stack_.HandleInput(kStep);
        EXPECT_EQ(Calls("Mouse"), c.mouse);
        EXPECT_EQ(Calls("Key").size(), c.mouse.size()) << "the key pass reaches as far as the mouse pass";
    }
    stack_.CloseAll();
}

TEST_F(WindowStackTest, PopUpsGoUnderTopMostPanelsAndTopMostOnesAbove) {
    RecordingWindow& screen = Window("screen", kFrontEnd);
    RecordingWindow& chat = Window("chat", kChatPanel);
    RecordingWindow& popUp = Window("popup", kPopUp);
    RecordingWindow& secondPanel = Window("panel", kChatPanel);
    OpenBottomUp({&screen, &chat, &popUp});
    // The pop-up was opened last yet lands below chat: without the top-most flag it goes above the
    // ordinary windows but under the top-most ones.
    EXPECT_EQ(StackTopDown(), (std::vector<const GameWindowClass*>{&chat, &popUp, &screen}));
    stack_.Open(&secondPanel, 0);
    EXPECT_EQ(StackTopDown(), (std::vector<const GameWindowClass*>{&secondPanel, &chat, &popUp, &screen}));
    RecordingWindow& secondPopUp = Window("popup2", kPopUp);
    // Both rules together: the newer pop-up goes above the older one and stays below both panels.
    stack_.Open(&secondPopUp, 0);
    EXPECT_EQ(StackTopDown(),
              (std::vector<const GameWindowClass*>{&secondPanel, &chat, &secondPopUp, &popUp, &screen}));
    stack_.CloseAll();
}

TEST_F(WindowStackTest, OpenLoadsShowsAndCloseHidesUnloads) {
    RecordingWindow& screen = Window("screen", kFrontEnd);
    RecordingWindow& resident = Window("resident", kPopUp, true);
    EXPECT_FALSE(stack_.Close(&screen)) << "not open";
    EXPECT_TRUE(journal_.empty());

    stack_.Open(&screen, 0);
    EXPECT_TRUE(screen.visible);
    EXPECT_TRUE(screen.loaded);
    EXPECT_TRUE(stack_.Close(&screen));
    EXPECT_FALSE(screen.visible);
    EXPECT_FALSE(screen.loaded);
    EXPECT_TRUE(IsWindowStackEmpty());

    stack_.Open(&resident, 0);
    stack_.Close(&resident);
    EXPECT_TRUE(resident.loaded) << "a resident window keeps what it built";
    // These fields get the opposite of what opening must leave, so the checks prove that Open
    // resets them even when it skips Load.
    resident.mouseMoved = false;
    resident.firstUpdate = false;
    resident.closePending = true;
    journal_.clear();
    stack_.Open(&resident, 0);
    EXPECT_EQ(Calls("Load"), Journal{}) << "not loaded again";
    EXPECT_TRUE(resident.mouseMoved);
    EXPECT_TRUE(resident.firstUpdate);
    EXPECT_FALSE(resident.closePending);
    stack_.CloseAll();
    stack_.CloseAll(); // on an empty stack: nothing
    EXPECT_TRUE(IsWindowStackEmpty());
}

TEST_F(WindowStackTest, AWindowOpenedTwiceHasTwoEntriesAndTheUpperClosesFirst) {
    RecordingWindow& screen = Window("screen", kPlain);
    RecordingWindow& popUp = Window("popup", kPlain);
    OpenBottomUp({&popUp, &screen, &popUp});
    journal_.clear();
    stack_.Update(kStep);
    EXPECT_EQ(Calls("Update"), (Journal{"popup.Update", "screen.Update", "popup.Update"}));
    // Close removes one entry, the upper one; the lower entry stays open until another Close or
    // CloseAll.
    stack_.Close(&popUp);
    EXPECT_EQ(StackTopDown(), (std::vector<const GameWindowClass*>{&screen, &popUp}));
    stack_.CloseAll();
}

TEST_F(WindowStackTest, AConsumingWindowHidesTheMouseButNotTheKeysFromWindowsBelow) {
    RecordingWindow& screen = Window("screen", kPlain);
    RecordingWindow& panel = Window("panel", kPlain);
    OpenBottomUp({&screen, &panel});
    EXPECT_FALSE(stack_.HandleInput(kStep)) << "no window consumed the mouse";
    panel.consumesMouse = true;
    journal_.clear();
    // Set by hand in place of a real key event. HandleInput has to clear it, or the same text
    // would be offered again in the next step.
    KeyEventPending = true;
    EXPECT_TRUE(stack_.HandleInput(kStep));
    // The mouse pass ends at the panel that consumed it; the key pass then starts from the top
    // again and reaches both windows.
    EXPECT_EQ(journal_, (Journal{"panel.Mouse", "panel.Key", "screen.Key"}));
    EXPECT_FALSE(KeyEventPending) << "typed text reaches the windows in one step only";
    stack_.CloseAll();
}

TEST_F(WindowStackTest, AScreenSwitchingInsideItsUpdateTouchesNoFreedNode) {
    RecordingWindow& battle = Window("battle", kInBattle);
    RecordingWindow& panel = Window("panel", kInBattle);
    RecordingWindow& debriefing = Window("debriefing", kFrontEnd);
    OpenBottomUp({&battle, &panel});
    bool switched = false;
    panel.onUpdate = [&] {
        if (!switched) {
            switched = true;
            // This removes the node that the running pass is standing on, so the pass can't follow
            // that node's link downwards once the update returns.
            stack_.CloseAll();
            stack_.Open(&debriefing, 0);
        }
    };
    journal_.clear();
    stack_.Update(kStep);
    EXPECT_EQ(Calls("Update"), (Journal{"panel.Update", "debriefing.Update"}))
        << "the pass starts again at the new top; the closed battle screen is not updated";
    EXPECT_EQ(StackTopDown(), (std::vector<const GameWindowClass*>{&debriefing}));
    stack_.CloseAll();
}

TEST_F(WindowStackTest, PassesSurviveAWindowClosingTheOneBelowIt) {
    RecordingWindow& bottom = Window("bottom", kPlain);
    RecordingWindow& middle = Window("middle", kPlain);
    RecordingWindow& top = Window("top", kPlain);
    OpenBottomUp({&bottom, &middle, &top});
    // middle is the next window in the running pass, so a link to it taken before top's update
    // would lead to a closed entry.
    top.onUpdate = [&] { stack_.Close(&middle); };
    journal_.clear();
    stack_.Update(kStep);
    EXPECT_EQ(Calls("Update"), (Journal{"top.Update", "bottom.Update"})) << "each window once, the closed one never";

    stack_.CloseAll();
    // Cleared so that in the second half the mouse action alone changes the stack.
    top.onUpdate = nullptr;
    OpenBottomUp({&bottom, &middle, &top});
    top.onMouse = [&] { stack_.Close(&middle); };
    journal_.clear();
    stack_.HandleInput(kStep);
    EXPECT_EQ(Calls("Mouse"), (Journal{"top.Mouse"})) << "the input pass stops when the stack changed";
    EXPECT_EQ(Calls("Key"), (Journal{"top.Key", "bottom.Key"})) << "the key pass walks the stack as it now is";
    stack_.CloseAll();
}

TEST_F(WindowStackTest, ACloseDuringInputWaitsForTheWindowsNextUpdate) {
    RecordingWindow& screen = Window("screen", kPlain);
    RecordingWindow& video = Window("video", WindowFlagExclusive);
    stack_.Open(&screen, 0);
    // The window's own Close, called during input, just marks it as pending, whereas stack_.Close
    // takes a window off at once.
    screen.onMouse = [&] { screen.Close(); };
    stack_.HandleInput(kStep);
    EXPECT_EQ(StackTopDown(), (std::vector<const GameWindowClass*>{&screen})) << "the stack is not busy";
    EXPECT_TRUE(screen.closePending);

    stack_.Open(&video, 0);
    stack_.Update(kStep);
    EXPECT_EQ(StackTopDown().size(), 2u) << "an exclusive window above keeps it from its update";
    // With video gone, the next update reaches screen, which then leaves the stack and is hidden.
    stack_.Close(&video);
    stack_.Update(kStep);
    EXPECT_TRUE(IsWindowStackEmpty());
    EXPECT_FALSE(screen.visible);
}

TEST_F(WindowStackTest, StartUpOpensTheFirstScreenAndShutDownClosesEverything) {
    RecordingWindow& intro = Window("intro", WindowFlagExclusive);
    RecordingWindow& panel = Window("panel", kPopUp, true);
    stack_.StartUp(&intro);
    EXPECT_FALSE(stack_.IsBusy());
    EXPECT_TRUE(FadeBitmap);
    // A resident window stays loaded after closing, so at shutdown this one is off the stack but
    // still holds what it built. ShutDown must reach it too, and walking the open windows would
    // not be enough.
    RecordingWindow& closedEarlier = Window("closed", kPopUp, true);
    stack_.Open(&closedEarlier, 0);
    stack_.Close(&closedEarlier);
    stack_.Open(&panel, 0);
    stack_.ShutDown();
    EXPECT_TRUE(IsWindowStackEmpty());
    EXPECT_FALSE(panel.loaded) << "resident windows give back what they built before the device goes";
    EXPECT_FALSE(closedEarlier.loaded);
    EXPECT_FALSE(FadeBitmap);
}

TEST_F(WindowStackTest, RenderDrawsBottomUp) {
    RecordingWindow& screen = Window("screen", kFrontEnd);
    RecordingWindow& popUp = Window("popup", kPopUp);
    OpenBottomUp({&screen, &popUp});
    // Hiding leaves the window on the stack, and Render goes by the stack, lower windows first so
    // that upper ones are drawn over them.
    popUp.Hide();
    journal_.clear();
    stack_.Render();
    EXPECT_EQ(journal_, (Journal{"screen.Render", "popup.Render"})) << "whatever the visible flag";
    stack_.CloseAll();
}

} // namespace
} // namespace shell
