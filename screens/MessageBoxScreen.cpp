/*
 * Shows one pop-up with a text and at most one live button, and reports the answer through a
 * callback. Both ways of showing it meet in ShowBox, which opens the window on the stack or
 * rebuilds a shown one in place. HandleMouse records the answer in `result` and runs the callback,
 * and a later Update closes the box. Since a callback may show another box in the same object,
 * loading resets `result`, and the old answer cannot close the new box.
 */
#include "screens/MessageBoxScreen.h"

#include "shell/audio/Audio.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"

namespace screens {
namespace {

constexpr const char* kPlainWindow = "Common\\Plain_Window_TAVO.bmp";
constexpr const char* kOkWindow = "Common\\OK_Window_TAVO.bmp";
constexpr const char* kCancelWindow = "Common\\Cancel_Window_TAVO.bmp";
constexpr const char* kButtonPicture = "Gizmos\\Editor_but_2.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr float kTextScale = 0.5f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kPictureFlags = 0;

// Compares whole values, not bits: both bits together would get the plain window, but Load has cut
// that kind down to kOk before it asks.
const char* WindowPictureOf(std::int32_t kind) {
    switch (kind) {
        case MessageBoxScreen::kOk:
            return kOkWindow;
        case MessageBoxScreen::kCancel:
            return kCancelWindow;
        default:
            return kPlainWindow;
    }
}

// One of the two buttons, which share one rectangle below the text; only the kind's own button takes clicks, so a
// plain box has none that a stray click could press.
QN_UI::Button* MakeButton(bool enabled) {
    auto* button = new QN_UI::Button();
    button->SetRect(MessageBoxScreen::kButtonRect);
    button->SetStateBitmap(QN_UI::Button::StatePressed, kButtonPicture, kPictureFlags);
    button->SetClickSound(kClickSound);
    if (!enabled) {
        button->Disable();
    }
    return button;
}

} // namespace

MessageBoxScreen::MessageBoxScreen() : Screen("MessageBoxScreen", false, kPopUp, kLeavesScreenState) {}

void MessageBoxScreen::Show(const QN_Util::String& message, std::int32_t boxKind, Callback onOk, Callback onCancel) {
    ShowBox(message, boxKind, onOk, onCancel, false);
}

void MessageBoxScreen::ShowOnTop(const QN_Util::String& message) {
    ShowBox(message, kPlain, nullptr, nullptr, true);
}

void MessageBoxScreen::ShowBox(const QN_Util::String& message, std::int32_t boxKind, Callback onOk, Callback onCancel,
                               bool onTop) {
    // Checked before any field changes, so a refused wait leaves the notice's text, flags and
    // callbacks as they were.
    if (boxKind == kPlain && WaitsForOk()) {
        return;
    }
    // Read where the box is opened; a box shown already keeps its place on the stack.
    flags = onTop ? flags | shell::WindowFlagTopMost : flags & ~shell::WindowFlagTopMost;
    // `message` may refer to this box's own `text`, so it is copied before the box is taken down.
    const QN_Util::String copy = message;
    if (IsShown()) {
        // The box stays where it is on the stack and is built again around the new message.
        Unload();
        // These are set after Unload, which clears both callbacks, and before Load, which reads
        // the text and the kind.
        text = copy;
        cancelCallback = onCancel;
        kind = boxKind;
        okCallback = onOk;
        ++showCount_;
        Load();
        // The window does not pass through the stack's Open here, so its opening step is called
        // directly.
        OnOpen();
        return;
    }
    text = copy;
    cancelCallback = onCancel;
    kind = boxKind;
    okCallback = onOk;
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        stack->Open(this, 0);
    }
}

bool MessageBoxScreen::WaitsForOk() const {
    // Once OK is pressed `result` is set and this turns false, so a callback may put a wait in
    // place of the notice it answers.
    return IsShown() && !closePending && result == kNoResult && (kind & kOk) != 0;
}

void MessageBoxScreen::Close() {
    if (IsShown()) {
        GameWindowClass::Close();
    }
}

void MessageBoxScreen::CloseWait() {
    if ((kind & (kOk | kCancel)) == 0) {
        Close();
    }
}

void MessageBoxScreen::Load() {
    if (loaded) {
        return;
    }
    // The same object serves every kind in turn, so the cursor flag is cleared as well as set.
    if ((kind & (kOk | kCancel)) != 0) {
        flags |= shell::WindowFlagShowsCursor;
    } else {
        flags &= ~shell::WindowFlagShowsCursor;
    }
    BeginLoad();
    result = kNoResult;
    closeDelay = 1.0f;
    // Both buttons share one rectangle, so only one can be live: a request for both (1 | 2 = 3)
    // becomes an OK box, and its cancel callback does not run.
    if (kind == (kOk | kCancel)) {
        kind = kOk;
    }
    SetPageBitmap(0, WindowPictureOf(kind), kPictureFlags);
    pages[0]->destination = kWindowRect;
    pages[0]->dirty = true;

    auto* message = new QN_UI::TextEdit();
    message->SetFont(QN_Util::DefaultFontLarge.Get());
    message->SetScale(kTextScale);
    message->SetColour(0, 0, 0, kOpaque);
    message->SetBoxRect(kTextRect);
    message->SetText(text, true);
    message->Disable();
    AddGadget(message);
    // Added after the text, OK before Cancel, to match the indices kTextGadget, kOkButton and
    // kCancelButton.
    AddGadget(MakeButton(kind == kOk));
    AddGadget(MakeButton(kind == kCancel));
    loaded = true;
}

void MessageBoxScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    // Cleared even when nothing was loaded, so no callback outlives its box.
    okCallback = nullptr;
    cancelCallback = nullptr;
}

// The callback is passed by value because a Show inside it runs Unload, which clears the stored
// pointers. Comparing the count before and after shows whether that happened.
bool MessageBoxScreen::RunCallback(Callback callback) {
    const std::uint64_t before = showCount_;
    if (callback != nullptr) {
        callback();
    }
    return showCount_ != before;
}

bool MessageBoxScreen::HandleMouse(float step) {
    // After an answer or a Close further clicks are ignored, so a box runs its callback once at
    // most.
    if (result != kNoResult || closePending) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    const QN_UI::Gadget* ok = GetGadget(kOkButton);
    const QN_UI::Gadget* cancel = GetGadget(kCancelButton);
    if (ok != nullptr && ok->clicked) {
        // Set before the callback runs: a box shown from inside it resets both values in Load, and
        // setting them afterwards would close that new box.
        result = kOkPressed;
        closeDelay = 0.0f;
        // When the box was replaced, `ok` and `cancel` belong to the one that was unloaded and
        // must not be used again.
        if (RunCallback(okCallback)) {
            return true;
        }
    } else if (cancel != nullptr && cancel->clicked) {
        result = kCancelPressed;
        closeDelay = 0.0f;
        if (RunCallback(cancelCallback)) {
            return true;
        }
    }
    // Nothing below the box gets the mouse while it is open.
    return true;
}

void MessageBoxScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    if (result == kNoResult) {
        return;
    }
    if (!firstAfterOpen) {
        closeDelay -= step;
    }
    // A button sets the delay to 0, so the box closes at the next update after the click.
    if (closeDelay <= 0.0f && (result == kOkPressed || result == kCancelPressed)) {
        GameWindowClass::Close();
    }
}

void MessageBoxScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
