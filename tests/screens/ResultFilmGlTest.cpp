#include "ai/PlayerManager.h"
#include "battle/records/BattleState.h"
#include "battle/records/Scenario.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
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
// Two seconds: 30 frames at 15 a second; its end shows when the frame after the last is due.
constexpr float kFilmSeconds = 2.0f + 1.0f / 15;

// The result film from the debriefing after a battle the Axis side lost, played by the Allied player on a
// screen-sized target of the test device. Only the Allied major victory's film is there.
class ResultFilmTest : public testing::Test {
protected:
    ResultFilmTest() {
        QN_Util::SetVideoFolder("Videos\\");
        folder_.WriteFile("videos/ammvictory.avi", datakit::FilmFile({.frameCount = 30}));
        battle::install_scenario(new battle::scenario());
        battle::scenario_instance->losing_side = 1;
        RVI::thePlayerManager->CreatePlayers();
        shell::ScreenState = kDebriefingState;
    }
    ~ResultFilmTest() override {
        rig_.stack.CloseAll();
        battle::free_battle_state();
        shell::ScreenState = 0;
        QN_Util::SetVideoFolder("");
    }

    // One pass of the loop, drawing included: the film decodes as the screen renders.
    void Pass() {
        rig_.Pass();
        target_.Render([] {
            if (victoryVideoScreen.visible) {
                victoryVideoScreen.Render();
            }
        });
    }
    // The seconds of passes until the debriefing is back; -1 after a minute.
    float SecondsUntilTheDebriefing() {
        for (int pass = 1; pass < 1800; ++pass) {
            Pass();
            if (test::ScreenRig::OnTop(debriefingScreen)) {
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

// The film of the local side's result plays to its end; the black screen then stays 4 s before the debriefing.
TEST_F(ResultFilmTest, TheFilmPlaysThenTheDebriefingFollowsFourSecondsLater) {
    rig_.stack.Open(&victoryVideoScreen, 0);
    ASSERT_TRUE(victoryVideoScreen.video) << "the Allied major victory's film";
    EXPECT_NEAR(SecondsUntilTheDebriefing(), kFilmSeconds + VictoryVideoScreen::kReturnDelay, 2 * kStep);
}

// A skip at once still waits the 4 s on the black screen, counted from the first update after the skip.
TEST_F(ResultFilmTest, ASkipStillWaitsFourSeconds) {
    rig_.stack.Open(&victoryVideoScreen, 0);
    input_.keyState[shell::KeySpace] = shell::DirectInputClass::kPressedBit;
    Pass();
    input_.keyState[shell::KeySpace] = 0;
    EXPECT_FALSE(victoryVideoScreen.playing);
    EXPECT_NEAR(SecondsUntilTheDebriefing(), VictoryVideoScreen::kReturnDelay, kStep);
}

} // namespace
} // namespace screens
