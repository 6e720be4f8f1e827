#include "screens/StandInScreen.h"

#include "screens/StaticScreens.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"

#include <string>

namespace screens {
namespace {

constexpr QN_UI::GadgetRect kWholeScreen{0, 0, 1024, 768};
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::int32_t kCentredLinear = QN_Util::Font2::kDrawCentre | QN_Util::Font2::kDrawLinear;
constexpr std::size_t kClickArea = 0;

// Draws a line in white with the shared font, giving the font back in the colour its other users set.
void DrawCentred(const QN_Util::String& text, std::int32_t y, float scale) {
    QN_Util::Font2* font = QN_Util::DefaultFontLarge.Get();
    if (font == nullptr || text.Length() == 0) {
        return;
    }
    const std::uint32_t kept = font->colour;
    font->colour = kOpaqueWhite;
    font->DrawText(text, StandInScreen::kTextX, y, scale, scale, kCentredLinear);
    font->colour = kept;
}

} // namespace

// The purpose is kept as a view, not copied, so the characters passed in must live as long as the
// screen.
StandInScreen::StandInScreen(std::string_view name, bool keepResident, std::uint32_t windowFlags,
                             std::int32_t screenState, StandInExit exit, std::string_view purpose)
    : Screen(name, keepResident, windowFlags, screenState), exit(exit), purpose(purpose) {}

void StandInScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    if (TakesLeave()) {
        // A click anywhere leaves: one gadget over the whole screen takes it.
        auto* area = new QN_UI::Gadget();
        area->SetRect(kWholeScreen);
        AddGadget(area);
    }
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

QN_Util::String StandInScreen::PurposeText() const {
    // A view need not end in a zero byte, so a std::string is made first to give c_str() one.
    return QN_Util::String(std::string(purpose).c_str());
}

QN_Util::String StandInScreen::HintText() const {
    if (!CanLeave()) {
        return QN_Util::String();
    }
    return "Click or press Esc to return";
}

bool StandInScreen::HandleMouse(float step) {
    if (!CanLeave() || !TakesPresses()) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    const QN_UI::Gadget* area = GetGadget(kClickArea);
    if (area != nullptr && area->clicked) {
        StartLeaving();
    }
    return false;
}

bool StandInScreen::HandleKey(float step) {
    GameWindowClass::HandleKey(step);
    const shell::KeyboardState* keyboard = shell::CurrentKeyboard();
    if (!CanLeave() || !TakesPresses() || keyboard == nullptr || !keyboard->IsKeyDown(shell::KeyEscape)) {
        return false;
    }
    StartLeaving();
    return true;
}

void StandInScreen::StartLeaving() {
    Press(kLeaveAction, kLeaveDelay);
}

void StandInScreen::Update(float step) {
    // Taken before the base Update, so that DelayRanOut gets the flag as it stood when this update
    // began.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    if (action != kNoAction && DelayRanOut(firstAfterOpen, step)) {
        // Cleared first, so that Leave runs once per press, even when there is no window stack and
        // the screen stays.
        action = kNoAction;
        Leave();
    }
}

void StandInScreen::Leave() {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (stack == nullptr) {
        return;
    }
    switch (exit) {
        case StandInExit::kToMainMenu:
            SwitchTo(mainMenuScreen);
            return;
        case StandInExit::kNone:
            return;
    }
}

void StandInScreen::Render() {
    GameWindowClass::Render();
    DrawCentred(PurposeText(), kPurposeY, kPurposeScale);
    DrawCentred(HintText(), kHintY, kHintScale);
    RenderFade();
}

} // namespace screens
