#pragma once

#include "screens/Screen.h"
#include "util/2d/Video.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace screens {

// The first screen: a numbered run of intro steps, each a film ("Video" + n + ".avi" in the film folder) or, when no
// film of that number opens, a still picture ("Logos\Splash" + n + ".bmp"), with short fades between them and a skip
// for each; the run ends at the first number with neither. Then the screen start-up chose from the command line
// opens: the main menu, or a lobby for "host" or "client".
class IntroVideoScreen : public Screen {
public:
    enum StepKind : std::int32_t { kNoStep = -1, kFilm = 0, kPicture = 1 };

    static constexpr float kFilmFadeSeconds = 0.1f;
    static constexpr float kPictureSeconds = 4.0f;
    static constexpr float kFadeOutStart = 1.0f;
    static constexpr float kBlackBeforeEnd = 0.1f;
    static constexpr float kSkipSeconds = 0.2f;
    static constexpr float kSkipFadeSeconds = 0.18f;
    static constexpr float kEndDelay = 0.2f;

    IntroVideoScreen();

    // Starts step `stepNumber`: its film, else its picture, else the end of the run.
    void NextStep();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    std::int32_t stepKind = kNoStep;
    std::int32_t stepNumber = 0;
    float pictureTime = 0.0f;
    // The current picture has begun to fade out.
    bool fadingOut = false;
    bool finished = false;
    float endDelay = kEndDelay;
    QN_Util::RefPtr<QN_Util::Video> video;

private:
    void ShowBlack();
    // Space, Escape, Return, keypad Enter or the left button held now.
    static bool SkipHeld();
    static shell::GameWindowClass& ScreenAfterIntro();
};

} // namespace screens
