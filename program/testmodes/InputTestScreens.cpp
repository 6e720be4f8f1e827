/*
 * Runs a few test windows with buttons, a switch, a radio group and a text box, and logs what
 * happens to them. TestWindow does the shared work: its Load sets the picture, lets the derived
 * class make its gadgets and starts the fade, and its Update reports the fade's end. The derived
 * Update methods run that first, then compare gadget states with remembered ones and act on
 * clicks. The two full screens replace each other, while the pop-up and the panel are opened
 * without closing the rest. The windows are static objects, so they can be closed and loaded
 * again.
 */
#include "program/testmodes/InputTestScreens.h"

#include "platform/debug/DebugOutput.h"
#include "screens/Screen.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "shell/windows/WindowStackNode.h"
#include "util/2d/UtilLibrary.h"

#include <string_view>

namespace inputtest {
namespace {

constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kTextSize = 20;
constexpr std::int32_t kRadioOptions = 3;
constexpr std::int32_t kTextLength = 32;

// The pictures the test writes.
constexpr const char* kButtonNormal = "inputtest_button.bmp";
constexpr const char* kButtonPressed = "inputtest_button_down.bmp";
constexpr const char* kButtonHovered = "inputtest_button_hover.bmp";
constexpr const char* kSwitchOff = "inputtest_off.bmp";
constexpr const char* kSwitchOn = "inputtest_on.bmp";
constexpr const char* kRadioOff = "inputtest_radio_off.bmp";
constexpr const char* kRadioOn = "inputtest_radio_on.bmp";

// Where everything is.
constexpr QN_Util::BitmapRect kBanner{0, 704, 1024, 768};
constexpr QN_Util::BitmapRect kNextButton{64, 64, 192, 128};
constexpr QN_Util::BitmapRect kPopUpButton{224, 64, 352, 128};
constexpr QN_Util::BitmapRect kPanelButton{384, 64, 512, 128};
constexpr QN_Util::BitmapRect kSwitch{64, 192, 128, 256};
constexpr std::int32_t kRadioLeft = 64;
constexpr std::int32_t kRadioTop = 320;
constexpr std::int32_t kRadioSize = 64;
constexpr std::int32_t kRadioSpacing = 96;
constexpr QN_Util::BitmapRect kTextBox{576, 64, 960, 128};
// The close buttons use the same coordinates as the pictures: 316 lies 16 inside the picture's
// edge at 300. A picture that is moved needs its close button moved with it.
constexpr QN_Util::BitmapRect kPopUpPicture{300, 300, 700, 500};
constexpr QN_Util::BitmapRect kPopUpClose{316, 316, 380, 380};
constexpr QN_Util::BitmapRect kPanelPicture{600, 400, 900, 600};
constexpr QN_Util::BitmapRect kPanelClose{820, 520, 884, 584};

void Log(const std::string& line) {
    platform::debug::DebugOutput("InputTest: " + line + "\n");
}

// Tries the two kinds of window that carry a name; another kind, or a null pointer, gives "?". The
// result is a view and not a copy, so use it while the window's name still exists.
std::string_view NameOf(const shell::GameWindowClass* window) {
    if (const auto* test = dynamic_cast<const TestWindow*>(window)) {
        return test->name;
    }
    if (const auto* screen = dynamic_cast<const screens::Screen*>(window)) {
        return screen->name;
    }
    return "?";
}

// A click acts once: a window opened above may keep the next input pass from clearing it.
bool TakeClick(const QN_Util::RefPtr<QN_UI::Button>& button) {
    // A button that has not been made counts as not clicked, so a window may ask before its
    // gadgets exist.
    if (!button || !button->clicked) {
        return false;
    }
    button->ClearClicks();
    return true;
}

FirstScreen firstScreen;
SecondScreen secondScreen;
ClosingWindow popUp("InputTestPopUp", screens::kPopUp, "inputtest_popup.bmp", kPopUpPicture, kPopUpClose);
ClosingWindow panel("InputTestPanel", screens::kTopMostPanel, "inputtest_panel.bmp", kPanelPicture, kPanelClose);

} // namespace

TestWindow::TestWindow(const char* name, std::uint32_t windowFlags, const char* pictureName,
                       QN_Util::BitmapRect pictureRect)
    : GameWindowClass(false), name(name), pictureName_(pictureName), pictureRect_(pictureRect) {
    flags = windowFlags;
}

void TestWindow::Load() {
    // Loading a window that is already loaded would make a second set of gadgets and start the
    // fade again.
    if (loaded) {
        return;
    }
    GameWindowClass::Load();
    SetPageBitmap(0, pictureName_, kPictureFlags);
    // Without a page picture the placing is skipped, and the window still gets its gadgets and its
    // fade.
    if (QN_Util::Bitmap* page = pages[0].Get()) {
        page->destination = pictureRect_;
        page->dirty = true;
    }
    // Reaches the derived class's gadgets. This has to happen here and not in the constructor,
    // where the derived part does not exist yet.
    MakeGadgets();
    StartFade(kFadeFromBlack, kFadeSeconds);
    // Reset at each load, so every load can report its own fade.
    fadeLogged_ = false;
    loaded = true;
    Log(std::string("loaded ") + name);
}

void TestWindow::Update(float step) {
    GameWindowClass::Update(step);
    // The flag keeps this to one line per load, though the condition on the fade holds at every
    // later update.
    if (!fading && !fadeLogged_) {
        fadeLogged_ = true;
        Log(std::string("faded in ") + name);
    }
}

// Makes a button with the shared pictures and adds it to this window. The caller keeps the
// returned pointer to ask about clicks later.
QN_UI::Button* TestWindow::MakeButton(const QN_Util::BitmapRect& rectangle) {
    auto* button = new QN_UI::Button();
    button->SetStateBitmap(QN_UI::Button::StateNormal, kButtonNormal, kPictureFlags);
    button->SetStateBitmap(QN_UI::Button::StatePressed, kButtonPressed, kPictureFlags);
    button->SetStateBitmap(QN_UI::Button::StateHovered, kButtonHovered, kPictureFlags);
    // A disabled button looks the same as a normal one.
    button->SetStateBitmap(QN_UI::Button::StateDisabled, kButtonNormal, kPictureFlags);
    button->SetRect(rectangle);
    AddGadget(button);
    return button;
}

// Opens the window and then logs the stack as it stands afterwards. With no interface controller
// nothing is opened and nothing logged.
void TestWindow::OpenAndLog(shell::GameWindowClass& window) {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (stack == nullptr) {
        return;
    }
    stack->Open(&window, 0);
    std::string line = "stack";
    // The walk goes from the top down, so the first name in the line is the uppermost window.
    for (const shell::WindowStackNode* node = shell::WindowStackTop; node != nullptr; node = node->below) {
        line += " ";
        line += NameOf(node->window);
    }
    Log(line);
}

void TestWindow::SwitchTo(shell::GameWindowClass& window) {
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        // Closes everything first, the calling window included, so the new screen does not lie
        // above the old one. The callers do this as the last act of their Update and touch no
        // gadget afterwards.
        stack->CloseAll();
        OpenAndLog(window);
    }
}

FirstScreen::FirstScreen() : TestWindow("InputTestScreen", screens::kFrontEnd, "inputtest_first.bmp", kBanner) {}

void FirstScreen::MakeGadgets() {
    next_ = MakeButton(kNextButton);
    popUp_ = MakeButton(kPopUpButton);
    panel_ = MakeButton(kPanelButton);
    switch_ = new QN_UI::Switch();
    switch_->SetStateBitmap(QN_UI::Switch::StateOff, kSwitchOff, kPictureFlags);
    switch_->SetStateBitmap(QN_UI::Switch::StateOn, kSwitchOn, kPictureFlags);
    switch_->SetStateBitmap(QN_UI::Switch::StateOffDisabled, kSwitchOff, kPictureFlags);
    switch_->SetStateBitmap(QN_UI::Switch::StateOnDisabled, kSwitchOn, kPictureFlags);
    switch_->SetRect(kSwitch);
    AddGadget(switch_.Get());
    // Remembers the starting state, so that Update reports changes and not the state the switch
    // was made with. The radio group below is treated the same way.
    switchState_ = switch_->state;
    radio_ = new QN_UI::Radio();
    radio_->SetStateBitmap(QN_UI::Switch::StateOff, kRadioOff, kPictureFlags);
    radio_->SetStateBitmap(QN_UI::Switch::StateOn, kRadioOn, kPictureFlags);
    radio_->SetStateBitmap(QN_UI::Switch::StateOffDisabled, kRadioOff, kPictureFlags);
    radio_->SetStateBitmap(QN_UI::Switch::StateOnDisabled, kRadioOn, kPictureFlags);
    for (std::int32_t option = 0; option < kRadioOptions; ++option) {
        // Options stand 96 apart and are 64 wide, which leaves gaps of 32: the lefts are 64, 160
        // and 256, and the last option ends at 320.
        const std::int32_t left = kRadioLeft + option * kRadioSpacing;
        radio_->AddOption(static_cast<std::uint32_t>(option), left, kRadioTop, left + kRadioSize,
                          kRadioTop + kRadioSize);
    }
    AddGadget(radio_.Get());
    radioState_ = radio_->state;
    text_ = new QN_UI::TextEdit();
    text_->SetFontByName(QN_Util::DefaultFontFace, kTextSize, 0);
    text_->SetBoxRect(kTextBox);
    text_->SetMaxLength(kTextLength);
    AddGadget(text_.Get());
    // The text box is new at each load, so the text remembered from an earlier one must go, or
    // Update would report a change that nobody typed.
    typed_.clear();
}

void FirstScreen::Update(float step) {
    TestWindow::Update(step);
    if (!loaded) {
        return;
    }
    // States are compared once per update, so a change undone before the next update leaves no
    // line in the log.
    if (switch_ && switch_->state != switchState_) {
        switchState_ = switch_->state;
        Log(switchState_ == QN_UI::Switch::StateOn ? "switch on" : "switch off");
    }
    if (radio_ && radio_->state != radioState_) {
        radioState_ = radio_->state;
        Log("radio " + std::to_string(radioState_));
    }
    if (text_ && text_->GetText().ToChars() != typed_) {
        typed_ = text_->GetText().ToChars();
        Log("text \"" + typed_ + "\"");
    }
    // At most one click is acted on per update, the pop-up's before the panel's and the next
    // button's. TakeClick is not reached for the later buttons, so their clicks are not cleared
    // here.
    if (TakeClick(popUp_)) {
        Log("button pop-up clicked");
        OpenAndLog(popUp);
    } else if (TakeClick(panel_)) {
        Log("button panel clicked");
        OpenAndLog(panel);
    } else if (TakeClick(next_)) {
        Log("button next clicked");
        SwitchTo(secondScreen);
    }
}

SecondScreen::SecondScreen() : TestWindow("InputTestScreen2", screens::kFrontEnd, "inputtest_second.bmp", kBanner) {}

void SecondScreen::MakeGadgets() {
    // Lies where the first screen has its next button, so clicking the same point goes back and
    // forth between the screens.
    back_ = MakeButton(kNextButton);
}

void SecondScreen::Update(float step) {
    TestWindow::Update(step);
    if (TakeClick(back_)) {
        Log("button back clicked");
        SwitchTo(firstScreen);
    }
}

// The close button's rectangle is kept because the button is made at each load, not here.
ClosingWindow::ClosingWindow(const char* name, std::uint32_t windowFlags, const char* pictureName,
                             QN_Util::BitmapRect pictureRect, QN_Util::BitmapRect closeRect)
    : TestWindow(name, windowFlags, pictureName, pictureRect), closeRect_(closeRect) {}

void ClosingWindow::MakeGadgets() {
    close_ = MakeButton(closeRect_);
}

void ClosingWindow::Update(float step) {
    TestWindow::Update(step);
    if (TakeClick(close_)) {
        Log(std::string("button close clicked on ") + name);
        // Comes last, after the click is cleared and logged, so nothing here works on the window
        // once it is closed.
        Close();
    }
}

void EnterInputTestScreens(ProgramSetup& setup, const char*) {
    setup.firstScreen = &firstScreen;
}

} // namespace inputtest
