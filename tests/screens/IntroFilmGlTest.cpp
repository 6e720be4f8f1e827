#include "screens/StaticScreens.h"
#include "shell/input/KeyCodes.h"
#include "tests/screens/support/FilmScreenRig.h"
#include "tools/datakit/formats/FilmWriter.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

constexpr float kStep = test::ScreenRig::kStep;

// The intro's films, decoded onto a screen-sized target of the test device.
class IntroFilmTest : public testing::Test {
protected:
    IntroFilmTest() {
        // Two seconds: 30 frames at 15 a second.
        film_.folder.WriteFile("videos/video0.avi", datakit::FilmFile({.frameCount = 30}));
    }

    test::FilmScreenRig film_{introVideoScreen};
};

// With only the first film the intro plays it to its end, fading in over 0.1 s, and the main menu follows 0.2 s
// later.
TEST_F(IntroFilmTest, AFilmPlaysToItsEndThenTheMenuFollows) {
    film_.rig.stack.Open(&introVideoScreen, 0);
    EXPECT_EQ(introVideoScreen.stepKind, IntroVideoScreen::kFilm);
    EXPECT_FLOAT_EQ(introVideoScreen.fadeDuration, 0.1f);
    // The end shows when the frame after the last is due, one frame (1/15 s) after the last frame's time.
    EXPECT_NEAR(film_.SecondsUntilOnTop(mainMenuScreen), 2.0f + 1.0f / 15 + 0.2f, 2 * kStep);
}

TEST_F(IntroFilmTest, ASkipEndsAFilmAtOnce) {
    film_.rig.stack.Open(&introVideoScreen, 0);
    film_.Pass();
    film_.Pass();
    film_.input.keyState[shell::KeySpace] = shell::DirectInputClass::kPressedBit;
    film_.Pass();
    EXPECT_TRUE(introVideoScreen.finished) << "no step follows the film";
    EXPECT_FALSE(introVideoScreen.video) << "the film is let go";
    film_.input.keyState[shell::KeySpace] = 0;
    EXPECT_NEAR(film_.SecondsUntilOnTop(mainMenuScreen), 0.2f, kStep);
}

} // namespace
} // namespace screens
