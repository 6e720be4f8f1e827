#include "screens/StaticScreens.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/OwnRenderTarget.h"
#include "tools/datakit/FilmWriter.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

constexpr float kStep = test::ScreenRig::kStep;

// The intro's films, decoded onto a screen-sized target of the test device.
class IntroFilmTest : public testing::Test {
protected:
    IntroFilmTest() {
        QN_Util::SetVideoFolder("Videos\\");
        // Two seconds: 30 frames at 15 a second.
        folder_.WriteFile("videos/video0.avi", datakit::FilmFile({.frameCount = 30}));
    }
    ~IntroFilmTest() override { QN_Util::SetVideoFolder(""); }

    // One pass of the loop, drawing included: the films decode as the screen renders.
    void Pass() {
        rig_.Pass();
        target_.Render([] {
            if (introVideoScreen.visible) {
                introVideoScreen.Render();
            }
        });
    }
    // The seconds of passes until the main menu opens; -1 after a minute.
    float SecondsUntilTheMenu() {
        for (int pass = 1; pass < 1800; ++pass) {
            Pass();
            if (shell::GetTopWindowNode()->window == &mainMenuScreen) {
                return static_cast<float>(pass) * kStep;
            }
        }
        return -1.0f;
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    shell::DirectInputClass input_;
    QN_Util::ScopedInstall<decltype(shell::directInputClass)> installInput_{shell::directInputClass, input_};
    util2dtest::OwnRenderTarget target_{1024, 768};
    test::ScreenRig rig_;
};

// With only the first film the intro plays it to its end, fading in over 0.1 s, and the main menu follows 0.2 s
// later.
TEST_F(IntroFilmTest, AFilmPlaysToItsEndThenTheMenuFollows) {
    rig_.stack.Open(&introVideoScreen, 0);
    EXPECT_EQ(introVideoScreen.stepKind, IntroVideoScreen::kFilm);
    EXPECT_FLOAT_EQ(introVideoScreen.fadeDuration, 0.1f);
    // The end shows when the frame after the last is due, one frame (1/15 s) after the last frame's time.
    EXPECT_NEAR(SecondsUntilTheMenu(), 2.0f + 1.0f / 15 + 0.2f, 2 * kStep);
}

TEST_F(IntroFilmTest, ASkipEndsAFilmAtOnce) {
    rig_.stack.Open(&introVideoScreen, 0);
    Pass();
    Pass();
    input_.keyState[shell::KeySpace] = shell::DirectInputClass::kPressedBit;
    Pass();
    EXPECT_TRUE(introVideoScreen.finished) << "no step follows the film";
    EXPECT_FALSE(introVideoScreen.video) << "the film is let go";
    input_.keyState[shell::KeySpace] = 0;
    EXPECT_NEAR(SecondsUntilTheMenu(), 0.2f, kStep);
}

} // namespace
} // namespace screens
