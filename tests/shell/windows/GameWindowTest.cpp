/*
 * Drives one game window through its mouse, key, fade, page and unload handling and checks the
 * state it leaves behind. The fixture owns a window stack, mouse, input and cursor and installs
 * them as the globals used by the shell code, so a test sets mouse fields or queues a key and then
 * calls the window's handlers by hand, one call per step. One test does without the fixture,
 * because it feeds device events through a device object that has its own mouse.
 */
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/MouseCursorClass.h"
#include "shell/input/MouseState.h"
#include "shell/widgets/Gadget.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/shell/windows/RecordingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

using test::RecordingWindow;

constexpr float kStep = 0.035f;
constexpr std::int32_t kDownBit = MouseState::kDownBit;

// A gadget that remembers the text it was given.
class TextSink : public QN_UI::Gadget {
public:
    void OnText(const QN_Util::String& typed) override { received.push_back(typed); }
    std::vector<QN_Util::String> received;
};

class GameWindowTest : public testing::Test {
protected:
    // The installs are declared after the objects they publish, so they are built last and
    // destroyed first; the other order would let an install outlive its object.
    GameWindowTest()
        : stackInstall_(interfaceController, stack_), mouseInstall_(mouseState, mouse_),
          inputInstall_(inputClass, input_), cursorInstall_(mouseCursor, cursor_) {
        input_.Initialize();
    }

    void MoveTo(std::int32_t x, std::int32_t y) {
        mouse_.mouseX = x;
        mouse_.mouseY = y;
    }
    void SetLeft(bool down) { mouse_.buttons[0] = down ? kDownBit : 0; }
    // Press and release over the current point, one input pass each.
    void Click(GameWindowClass& window) {
        SetLeft(true);
        window.HandleMouse(kStep);
        // Flags read after Click come from this release pass, since a pass begins by clearing the
        // clicks of the one before.
        SetLeft(false);
        window.HandleMouse(kStep);
    }

    std::vector<std::string> journal_;
    InterfaceControllerClass stack_;
    MouseState mouse_;
    InputClass input_;
    MouseCursorClass cursor_;
    QN_Util::ScopedInstall<decltype(interfaceController)> stackInstall_;
    QN_Util::ScopedInstall<decltype(mouseState)> mouseInstall_;
    QN_Util::ScopedInstall<decltype(inputClass)> inputInstall_;
    QN_Util::ScopedInstall<decltype(mouseCursor)> cursorInstall_;
};

// The new gadget has no owner yet. Gadgets are reference counted, so the caller must hand it to a
// window or a RefPtr.
QN_UI::Gadget* MakeGadget(QN_UI::GadgetRect rect) {
    auto* gadget = new QN_UI::Gadget();
    gadget->SetRect(rect);
    return gadget;
}

TEST_F(GameWindowTest, OverlappingClicksFocusTheLaterGadgetUnlessTheFocusIsFrozen) {
    RecordingWindow window("window", 0, journal_);
    // The squares overlap, and the points used below tell them apart: (75, 75) lies in both, (10,
    // 10) in the first alone, (120, 120) in the second alone.
    QN_UI::Gadget* first = MakeGadget({0, 0, 100, 100});
    QN_UI::Gadget* second = MakeGadget({50, 50, 150, 150});
    window.AddGadget(first);
    window.AddGadget(nullptr); // ignored
    window.AddGadget(second);
    ASSERT_EQ(window.gadgets.size(), 2u);
    MoveTo(75, 75);
    Click(window);
    EXPECT_TRUE(first->clicked);
    EXPECT_TRUE(second->clicked);
    EXPECT_EQ(window.focus.Get(), second);
    EXPECT_TRUE(second->focused);

    MoveTo(10, 10);
    Click(window);
    EXPECT_EQ(window.focus.Get(), first);
    EXPECT_FALSE(second->focused) << "the old focus is told it lost it";

    window.FreezeFocus();
    MoveTo(120, 120);
    Click(window);
    EXPECT_EQ(window.focus.Get(), first);
    window.HandleMouse(kStep);
    EXPECT_FALSE(second->clicked) << "each input pass starts by clearing the clicks";
}

// A click whose press and release both come between two reads of the mouse, as a quick tap or a synthetic click
// gives them, still clicks the widget under the pointer.
TEST(GameWindowInputTest, AnInstantClickClicksTheWidgetUnderThePointer) {
    InputClass input;
    input.Initialize();
    // The window has to read the mouse that the device object writes, so devices.mouse itself is
    // installed below.
    DirectInputClass devices;
    QN_Util::ScopedInstall inputInstall(inputClass, input);
    QN_Util::ScopedInstall mouseInstall(mouseState, devices.mouse);
    GameWindowClass window(false);
    QN_UI::Gadget* gadget = MakeGadget({0, 0, 100, 100});
    window.AddGadget(gadget);
    devices.mouse.mouseX = 50;
    devices.mouse.mouseY = 50;
    const auto button = [](bool pressed) {
        return DeviceEvent{DirectInputClass::kFirstButtonOffset, pressed ? DirectInputClass::kPressedBit : 0u, 0, 0, 0};
    };
    // Both events go into one read, so the button is already up again when the window looks; the
    // held state alone would not show this click.
    const std::vector<DeviceEvent> click{button(true), button(false)};
    bool clicked = false;
    // The second, empty read gives the window another pass. The result is gathered over both,
    // because the later pass clears the flags of the earlier one.
    for (const std::span<const DeviceEvent> read : {std::span(click), std::span<const DeviceEvent>()}) {
        devices.ApplyMouseRead(read, ButtonTransitions::Buttons{});
        window.HandleMouse(kStep);
        clicked = clicked || gadget->clicked;
        input.Update(kStep);
    }
    EXPECT_TRUE(clicked);
}

TEST_F(GameWindowTest, EmptyGadgetEntriesAreSkippedEverywhere) {
    RecordingWindow window("window", 0, journal_);
    QN_UI::Gadget* gadget = MakeGadget({0, 0, 10, 10});
    // Setting index 3 on an empty window grows the list to four and leaves 0 to 2 null, so the
    // passes below cross three empty entries.
    window.SetGadget(gadget, 3);
    ASSERT_EQ(window.gadgets.size(), 4u);
    EXPECT_EQ(window.GetGadget(3), gadget);
    EXPECT_EQ(window.GetGadget(0), nullptr);
    EXPECT_EQ(window.GetGadget(4), nullptr);
    MoveTo(5, 5);
    Click(window);
    // The qualified calls go straight to the base class. RecordingWindow's own Render just writes
    // to the journal and would not walk the gadgets.
    window.GameWindowClass::Update(kStep);
    window.GameWindowClass::Render();
    EXPECT_TRUE(gadget->clicked);
}

TEST_F(GameWindowTest, PageIndicesOutsideTheTableAreIgnored) {
    RecordingWindow window("window", 0, journal_);
    // The last valid index is 15, so 16 is the first one past the table. SetPage(3) is repeated so
    // that one index's result can't carry over to the next.
    for (std::int32_t index : {16, -1, 1000}) {
        window.SetPage(3);
        window.SetPage(index);
        EXPECT_EQ(window.currentPage, 3) << index;
        window.SetPageBitmap(index, "missing.bmp", 0);
    }
    window.SetPageBitmap(15, "missing.bmp", 0);
    EXPECT_TRUE(window.pages[15]);
    window.SetPageBitmap(15, nullptr, 0);
    EXPECT_FALSE(window.pages[15]);
}

TEST_F(GameWindowTest, FadesRunFromTheStepAfterTheOpeningAndAFadeToBlackStaysBlack) {
    RecordingWindow window("window", WindowFlagShowsCursor, journal_);
    stack_.Open(&window, 0);
    EXPECT_FALSE(cursor_.hidden) << "the window wants the cursor";
    window.StartFade(GameWindowClass::kFadeFromBlack, GameWindowClass::kFadeSeconds);
    EXPECT_TRUE(cursor_.hidden) << "hidden while the window fades";
    window.Update(10.0f);
    EXPECT_FLOAT_EQ(window.fadeAlpha, 1.0f) << "the opening step does not count, however long";
    // Half the alpha goes in 0.2 seconds, so the whole fade takes 0.4.
    window.Update(0.2f);
    EXPECT_NEAR(window.fadeAlpha, 0.5f, 1e-5);
    window.Update(0.2f);
    EXPECT_FALSE(window.IsFading());
    EXPECT_FALSE(cursor_.hidden) << "shown again once the fade from black is over";

    window.StartFade(GameWindowClass::kFadeToBlack, GameWindowClass::kFadeSeconds);
    // Twelve steps of 0.035 make 0.42 seconds, just past the end of the fade; eleven would stop at
    // 0.385.
    for (int step = 0; step < 12; ++step) {
        window.Update(kStep);
    }
    // fading ends with the change of alpha, while IsFading() stays true as long as the finished
    // black overlay remains.
    EXPECT_FALSE(window.fading);
    EXPECT_TRUE(window.IsFading()) << "the black overlay stays until the window closes or fades in";
    EXPECT_FLOAT_EQ(window.fadeAlpha, 1.0f);

    window.StartFade(GameWindowClass::kFadeToBlack, 0.0f);
    window.Update(kStep);
    EXPECT_FLOAT_EQ(window.fadeAlpha, 1.0f) << "a fade of no length ends black at once";
    // The window is local to the test and is destroyed before stack_, so it has to leave the stack
    // first.
    stack_.CloseAll();
}

TEST_F(GameWindowTest, TypedTextReachesTheFocusedGadgetOnlyWithAKeyEvent) {
    RecordingWindow window("window", 0, journal_);
    auto* sink = new TextSink();
    window.AddGadget(sink);
    window.SetFocus(sink);
    // Two key passes with an input update between them must deliver this character once, not
    // twice.
    input_.Keyboard()->AppendChar(u'a');
    window.HandleKey(kStep);
    input_.Update(kStep);
    window.HandleKey(kStep);
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0], QN_Util::String("a"));
    input_.Keyboard()->Press(0x3B);
    window.HandleKey(kStep);
    ASSERT_EQ(sink->received.size(), 2u) << "a key without a character still calls, with empty text";
    EXPECT_TRUE(sink->received[1].IsEmpty());
    input_.Update(kStep);
}

TEST_F(GameWindowTest, UnloadReleasesWhatTheWindowBuilt) {
    RecordingWindow window("window", 0, journal_);
    // This extra reference keeps the gadget alive past Unload so that its count can be read. A
    // count of one means the gadget list and the focus have both let go.
    QN_Util::RefPtr<QN_UI::Gadget> kept = MakeGadget({0, 0, 1, 1});
    window.AddGadget(kept.Get());
    window.SetFocus(kept.Get());
    window.SetPageBitmap(0, "missing.bmp", 0);
    window.FreezeFocus();
    window.loaded = true;
    window.Unload();
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_FALSE(window.pages[0]);
    EXPECT_FALSE(window.focusFrozen);
    EXPECT_FALSE(window.loaded);
}

} // namespace
} // namespace shell
