/*
 * Runs a two-button modal box whose picture, button places and confirm action come from a derived
 * class. The mouse and key handlers only record a choice and set the close delay to zero. From
 * then on both return at once, and Update closes the box, so it is not closed from inside its own
 * input handling.
 */
#include "screens/ConfirmPopUp.h"

#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/Button.h"

namespace screens {
namespace {

constexpr const char* kButtonPicture = "Gizmos\\Editor_But_2.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;

QN_UI::Button* MakeButton(const QN_Util::BitmapRect& rect) {
    auto* button = new QN_UI::Button();
    button->SetRect(rect);
    // Only the pressed state is given a picture.
    button->SetStateBitmap(QN_UI::Button::StatePressed, kButtonPicture, kPictureFlags);
    button->SetClickSound(kClickSound);
    return button;
}

} // namespace

ConfirmPopUp::ConfirmPopUp(std::string_view name, const char* boxPicture, const QN_Util::BitmapRect& cancelRect,
                           const QN_Util::BitmapRect& confirmRect)
    : Screen(name, false, kPopUp, kLeavesScreenState), boxPicture_(boxPicture), cancelRect_(cancelRect),
      confirmRect_(confirmRect) {}

void ConfirmPopUp::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    // An old choice must not survive into a new load: both handlers would refuse input and Update
    // would count down to closing the box.
    choice = kNoChoice;
    closeDelay = 1.0f;
    SetPageBitmap(0, boxPicture_, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kBoxRect;
        pages[0]->dirty = true;
    }
    // The order gives the indices: cancel is 0 and confirm is 1.
    AddGadget(MakeButton(cancelRect_));
    AddGadget(MakeButton(confirmRect_));
    loaded = true;
}

void ConfirmPopUp::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
}

// Shared by the button and Escape. The battle screen is told only while it is open.
void ConfirmPopUp::Cancel() {
    choice = kCancelChoice;
    closeDelay = 0.0f;
    if (inGameScreen.visible) {
        inGameScreen.OnPopUpResume();
    }
}

bool ConfirmPopUp::HandleMouse(float step) {
    if (choice != kNoChoice) {
        return true;
    }
    GameWindowClass::HandleMouse(step);
    const QN_UI::Gadget* cancel = GetGadget(kCancelButton);
    const QN_UI::Gadget* confirm = GetGadget(kConfirmButton);
    // Cancel is tested first, so it wins should both buttons count as clicked in one pass.
    if (cancel != nullptr && cancel->clicked) {
        Cancel();
    } else if (confirm != nullptr && confirm->clicked) {
        choice = kConfirmChoice;
        closeDelay = 0.0f;
        OnConfirm();
    }
    return true;
}

bool ConfirmPopUp::HandleKey(float step) {
    if (choice != kNoChoice) {
        return true;
    }
    GameWindowClass::HandleKey(step);
    const shell::KeyboardState* keys = shell::CurrentKeyboard();
    if (keys != nullptr && keys->IsKeyDown(shell::KeyEscape)) {
        Cancel();
    }
    // Any other key is swallowed: nothing below sees keys while the box is open.
    return true;
}

void ConfirmPopUp::Update(float step) {
    // Read before the base Update, which may change it. The first step after opening is not taken
    // off the delay, but a choice made by then still closes the box, as its delay is 0 already.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    if (choice == kNoChoice) {
        return;
    }
    if (!firstAfterOpen) {
        closeDelay -= step;
    }
    if (closeDelay <= 0.0f && visible) {
        Close();
    }
}

void ConfirmPopUp::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
