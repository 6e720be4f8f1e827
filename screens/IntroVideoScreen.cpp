/*
 * Plays the start-up run one number at a time, with NextStep as the place that moves it on. Load
 * resets the state and calls it for number 0; later calls come from HandleMouse on a skip, from
 * Update when a picture's time is up and from Render when a film reports its end. Once NextStep
 * finds neither a film nor a picture it sets finished, and Update waits out endDelay before
 * switching screens. While a step shows, stepNumber already names the following one.
 */
#include "screens/IntroVideoScreen.h"

#include "screens/SkipInput.h"
#include "screens/StaticScreens.h"
#include "shell/Application.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/Bitmap.h"

namespace screens {
namespace {

constexpr const char* kBlackPicture = "Common\\BlackFade.bmp";
constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kLeftButton = 0;

} // namespace

IntroVideoScreen::IntroVideoScreen() : Screen("IntroVideoScreen", false, kFullScreenPicture, kClearsScreenState) {}

void IntroVideoScreen::ShowBlack() {
    SetPageBitmap(0, kBlackPicture, kPictureFlags);
    pages[0]->destination = kFullScreen;
    pages[0]->dirty = true;
}

void IntroVideoScreen::NextStep() {
    const QN_Util::String number = QN_Util::String::FromInt(stepNumber);
    // The previous film goes whether or not this one opens.
    video = QN_Util::Video::Open(QN_Util::String("Video") + number + ".avi");
    if (video) {
        stepKind = kFilm;
        // Puts black on page 0, so that an earlier picture does not stay there behind the film.
        ShowBlack();
        ++stepNumber;
        StartFade(kFadeFromBlack, kFilmFadeSeconds);
        return;
    }
    // The run ends at the first number without a picture: looking for it is no damage to report, so the picture
    // is loaded here rather than as a page, which boxes a missing one.
    const QN_Util::RefPtr<QN_Util::Bitmap> picture(
        new QN_Util::Bitmap(QN_Util::String("Logos\\Splash") + number + ".bmp", kPictureFlags, QN_Util::String()));
    if (picture->loaded) {
        pages[0] = picture;
        pages[0]->destination = kFullScreen;
        pages[0]->dirty = true;
        stepKind = kPicture;
        ++stepNumber;
        pictureTime = kPictureSeconds;
        fadingOut = false;
        StartFade(kFadeFromBlack, kFadeSeconds);
        return;
    }
    ShowBlack();
    stepKind = kNoStep;
    finished = true;
    endDelay = kEndDelay;
}

void IntroVideoScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    // Page 0 must exist before NextStep, which may put a picture in its place. The fields below
    // are also reset first, since NextStep reads stepNumber and may set finished at once.
    ShowBlack();
    stepKind = kNoStep;
    stepNumber = 0;
    pictureTime = 0.0f;
    finished = false;
    endDelay = kEndDelay;
    NextStep();
    loaded = true;
}

void IntroVideoScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    video.Reset();
}

bool IntroVideoScreen::SkipHeld() {
    return SkipKeyHeld() || MouseButtonHeld(kLeftButton);
}

bool IntroVideoScreen::HandleMouse(float step) {
    GameWindowClass::HandleMouse(step);
    if (finished || !SkipHeld()) {
        return false;
    }
    // A picture gets a quick fade, 0.18 s to black within the 0.2 s it has left. A film, or a
    // picture already fading out, is left at once.
    if (stepKind == kPicture && !fadingOut) {
        pictureTime = kSkipSeconds;
        StartFade(kFadeToBlack, kSkipFadeSeconds);
        fadingOut = true;
    } else {
        NextStep();
    }
    return false;
}

void IntroVideoScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    if (stepKind == kFilm && video) {
        video->AdvanceClock(step);
    }
    if (stepKind == kPicture) {
        pictureTime -= step;
        if (pictureTime <= 0.0f) {
            NextStep();
        } else if (pictureTime <= kFadeOutStart && !fadingOut) {
            // With 1.0 s left the fade takes 0.9 s, which leaves the last 0.1 s black. The flag
            // keeps later updates from starting the fade again.
            StartFade(kFadeToBlack, pictureTime - kBlackBeforeEnd);
            fadingOut = true;
        }
    }
    if (!finished) {
        return;
    }
    // The first update after opening does not count towards the end delay.
    if (!firstAfterOpen) {
        endDelay -= step;
    }
    if (endDelay <= 0.0f) {
        SwitchTo(ScreenAfterIntro());
    }
}

void IntroVideoScreen::Render() {
    GameWindowClass::Render();
    if (stepKind == kFilm && !finished && video && !video->Update()) {
        NextStep();
    }
    RenderFade();
}

shell::GameWindowClass& IntroVideoScreen::ScreenAfterIntro() {
    // The prefix is needed: without it the name would mean this member function.
    switch (shell::ScreenAfterIntro) {
        case shell::AfterIntro::HostLobby:
            return mpHostScreen;
        case shell::AfterIntro::ClientLobby:
            return mpJoinScreen;
        case shell::AfterIntro::MainMenu:
            break;
    }
    return mainMenuScreen;
}

} // namespace screens
