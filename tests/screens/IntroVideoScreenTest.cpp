#include "screens/StaticScreens.h"
#include "shell/Application.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace screens {
namespace {

using Intro = IntroVideoScreen;
constexpr float kStep = test::ScreenRig::kStep;

// The intro's still pictures, without films (no device lends the films a target here), in a folder of their own.
class IntroVideoScreenTest : public testing::Test {
protected:
    ~IntroVideoScreenTest() override { shell::ScreenAfterIntro = shell::AfterIntro::MainMenu; }

    void WriteSplashes(std::initializer_list<int> numbers) const {
        for (const int n : numbers) {
            folder_.WriteFile("menus/logos/splash" + std::to_string(n) + ".bmp",
                              datakit::Bmp24File(datakit::LabelledPicture("SPLASH", 64, 48, 0x305070)));
        }
    }
    void Hold(std::int32_t key, bool down) { input_.keyState[static_cast<std::size_t>(key)] = down ? 0x80 : 0; }
    static bool OnTop(const shell::GameWindowClass& window) {
        return shell::GetTopWindowNode() != nullptr && shell::GetTopWindowNode()->window == &window;
    }
    // Passes until the window is on top; the seconds they took, or -1 after a minute.
    float SecondsUntilOnTop(const shell::GameWindowClass& window) {
        for (int pass = 1; pass < 1800; ++pass) {
            rig_.Pass();
            if (OnTop(window)) {
                return static_cast<float>(pass) * kStep;
            }
        }
        return -1.0f;
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    shell::DirectInputClass input_;
    QN_Util::ScopedInstall<decltype(shell::directInputClass)> installInput_{shell::directInputClass, input_};
    test::ScreenRig rig_;
};

// Each picture shows for four seconds: fading in over 0.4 s, fading out from one second before its end so that it is
// black 0.1 s before the next step; 0.2 s after the last step the main menu follows.
TEST_F(IntroVideoScreenTest, PicturesShowFourSecondsEachThenTheMainMenu) {
    WriteSplashes({0, 1});
    rig_.stack.Open(&introVideoScreen, 0);
    EXPECT_EQ(introVideoScreen.stepKind, Intro::kPicture);
    EXPECT_EQ(introVideoScreen.stepNumber, 1);
    EXPECT_FLOAT_EQ(introVideoScreen.fadeDuration, 0.4f);
    rig_.Pass(); // the first update counts nothing but the picture's time
    while (!introVideoScreen.fadingOut) {
        rig_.Pass();
    }
    EXPECT_LE(introVideoScreen.pictureTime, 1.0f);
    EXPECT_GT(introVideoScreen.pictureTime, 1.0f - kStep);
    EXPECT_NEAR(introVideoScreen.fadeDuration, introVideoScreen.pictureTime - 0.1f, 1e-5f);
    EXPECT_EQ(introVideoScreen.fadeDirection, shell::GameWindowClass::kFadeToBlack);
    const float seconds = SecondsUntilOnTop(mainMenuScreen);
    ASSERT_GT(seconds, 0.0f);
    // Counted from the fade-out: what remained of the first picture, four seconds of the second, the end delay.
    EXPECT_NEAR(seconds, 1.0f + 4.0f + 0.2f, 2 * kStep);
    EXPECT_FALSE(introVideoScreen.loaded) << "the intro closes when the menu opens";
}

// The intro looks for the picture after its last to find its end: a missing one there is no damage to report.
TEST_F(IntroVideoScreenTest, TheEndOfThePicturesIsFoundWithoutAnErrorBox) {
    WriteSplashes({0});
    testing::internal::CaptureStderr();
    rig_.stack.Open(&introVideoScreen, 0);
    const float seconds = SecondsUntilOnTop(mainMenuScreen);
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_GT(seconds, 0.0f);
    EXPECT_EQ(boxes.find("Splash1"), std::string::npos) << boxes;
}

// The run ends at the first number with neither film nor picture; without any, black shows for 0.2 s.
TEST_F(IntroVideoScreenTest, AGapOrNothingEndsTheRun) {
    WriteSplashes({0, 2});
    rig_.stack.Open(&introVideoScreen, 0);
    EXPECT_NEAR(SecondsUntilOnTop(mainMenuScreen), 4.0f + 0.2f + kStep, 2 * kStep) << "Splash2 is never shown";
    rig_.stack.CloseAll();

    std::filesystem::remove_all(folder_.PathOf("menus"));
    rig_.stack.Open(&introVideoScreen, 0);
    EXPECT_TRUE(introVideoScreen.finished);
    EXPECT_EQ(introVideoScreen.stepKind, Intro::kNoStep);
    // The first update after the open does not count down.
    EXPECT_NEAR(SecondsUntilOnTop(mainMenuScreen), 0.2f + kStep, kStep);
}

// A held skip fades a picture out over 0.18 s and starts the next step 0.2 s later; once the picture fades, the key
// still held skips at once, so holding Return from the start runs through every step.
TEST_F(IntroVideoScreenTest, HoldingASkipKeyRunsThroughEveryStep) {
    WriteSplashes({0, 1, 2});
    Hold(shell::KeyEnter, true);
    rig_.stack.Open(&introVideoScreen, 0);
    rig_.Pass();
    EXPECT_TRUE(introVideoScreen.fadingOut);
    EXPECT_FLOAT_EQ(introVideoScreen.fadeDuration, 0.18f);
    EXPECT_LE(introVideoScreen.pictureTime, 0.2f);
    rig_.Pass();
    EXPECT_EQ(introVideoScreen.stepNumber, 2) << "the fading picture gives way at the next pass";
    const float seconds = SecondsUntilOnTop(mainMenuScreen);
    ASSERT_GT(seconds, 0.0f);
    EXPECT_LT(seconds, 1.0f);

    for (const std::int32_t key : {shell::KeySpace, shell::KeyEscape, shell::KeyPadEnter}) {
        Hold(shell::KeyEnter, false);
        Hold(key, true);
        rig_.stack.CloseAll();
        rig_.stack.Open(&introVideoScreen, 0);
        rig_.Pass();
        EXPECT_TRUE(introVideoScreen.fadingOut) << key;
        Hold(key, false);
    }
    rig_.stack.CloseAll();
    rig_.stack.Open(&introVideoScreen, 0);
    input_.mouse.buttons[0] = shell::MouseState::kDownBit;
    rig_.Pass();
    EXPECT_TRUE(introVideoScreen.fadingOut) << "the left button skips too";
    input_.mouse.buttons[0] = 0;
}

TEST_F(IntroVideoScreenTest, TheCommandLineChoosesTheLobbyAfterTheIntro) {
    struct Case {
        shell::AfterIntro choice;
        const shell::GameWindowClass* next;
    };
    for (const Case c :
         {Case{shell::AfterIntro::HostLobby, &mpHostScreen}, Case{shell::AfterIntro::ClientLobby, &mpJoinScreen}}) {
        shell::ScreenAfterIntro = c.choice;
        rig_.stack.CloseAll();
        rig_.stack.Open(&introVideoScreen, 0);
        EXPECT_GT(SecondsUntilOnTop(*c.next), 0.0f);
    }
}

} // namespace
} // namespace screens
