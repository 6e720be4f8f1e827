/*
 * Carries a screen from opening to leaving: BeginLoad clears the last press and cancel, a press or
 * a client cancel sets a delay and starts the fade to black, and the derived screen calls
 * DelayRanOut until SwitchTo may replace it.
 */
#include "screens/Screen.h"

#include "shell/base/SharedState.h"
#include "shell/windows/InterfaceControllerClass.h"

namespace screens {

Screen::Screen(std::string_view name, bool keepResident, std::uint32_t windowFlags, std::int32_t screenState)
    : GameWindowClass(keepResident), name(name), screenState(screenState) {
    flags = windowFlags;
}

void Screen::ClientCanceled() {
    delay = kCancelDelay;
    StartFade(kFadeToBlack, kFadeSeconds);
    cancelled = true;
}

void Screen::BeginLoad() {
    GameWindowClass::Load();
    // Zero is a real value here and gets written; only -1 keeps the old state.
    if (screenState != kLeavesScreenState) {
        shell::ScreenState = screenState;
    }
    action = kNoAction;
    cancelled = false;
}

void Screen::Press(std::int32_t chosen, float seconds) {
    action = chosen;
    delay = seconds;
    StartFade(kFadeToBlack, kFadeSeconds);
}

bool Screen::DelayRanOut(bool firstUpdateAfterOpen, float step) {
    // A delay of 0.5 with steps of 0.2 runs out on the third counted update, at about -0.1.
    if (!firstUpdateAfterOpen) {
        delay -= step;
    }
    return delay <= 0.0f;
}

void Screen::ShowFullScreenPage(const char* picture) {
    constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
    SetPageBitmap(0, picture, 0);
    pages[0]->destination = kFullScreen;
    pages[0]->dirty = true;
}

void Screen::SwitchTo(shell::GameWindowClass& next) {
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        // Closing must come first, or it would close `next` as well.
        stack->CloseAll();
        stack->Open(&next, 0);
    }
}

} // namespace screens
