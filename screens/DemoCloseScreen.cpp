/*
 * Runs a timed closing picture: Load shows the page and zeroes the timers, Update counts the time
 * shown, and the mouse and key handlers both feed CloseOnInput, which alone starts the closing.
 * From then on Update counts endDelay down and asks for the program's end.
 */
#include "screens/DemoCloseScreen.h"

#include "screens/SkipInput.h"
#include "shell/base/SharedState.h"

namespace screens {
namespace {

constexpr const char* kClosingPicture = "Logos\\Closing0.bmp";

bool AnyMouseButtonHeld() {
    for (std::int32_t button = 0; button < DemoCloseScreen::kMouseButtons; ++button) {
        if (MouseButtonHeld(button)) {
            return true;
        }
    }
    return false;
}

} // namespace

DemoCloseScreen::DemoCloseScreen() : Screen("DemoCloseScreen", false, kFullScreenPicture, kClearsScreenState) {}

void DemoCloseScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    ShowFullScreenPage(kClosingPicture);
    closing = false;
    shownTime = 0.0f;
    endDelay = 0.0f;
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

bool DemoCloseScreen::CloseOnInput(bool inputHeld) {
    // Once closing is set, a button still held can't restart the fade or the delay.
    if (closing || shownTime < kIgnoreInputSeconds || !inputHeld) {
        return false;
    }
    closing = true;
    endDelay = kEndDelay;
    StartFade(kFadeToBlack, kCloseFadeSeconds);
    return true;
}

bool DemoCloseScreen::HandleMouse(float step) {
    const bool consumed = GameWindowClass::HandleMouse(step);
    // CloseOnInput stands first so that it runs even when the base class has consumed the input.
    return CloseOnInput(AnyMouseButtonHeld()) || consumed;
}

bool DemoCloseScreen::HandleKey(float step) {
    const bool consumed = GameWindowClass::HandleKey(step);
    return CloseOnInput(SkipKeyHeld()) || consumed;
}

void DemoCloseScreen::Update(float step) {
    // Taken before the base update runs; the step of the first update after opening doesn't count
    // as time shown.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    if (!firstAfterOpen) {
        shownTime += step;
    }
    if (!closing) {
        return;
    }
    endDelay -= step;
    if (endDelay <= 0.0f) {
        // The main loop ends at its next pass.
        shell::AppRecord.quitRequested = 1;
    }
}

void DemoCloseScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
