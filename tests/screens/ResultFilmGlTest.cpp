#include "ai/PlayerManager.h"
#include "battle/records/BattleState.h"
#include "battle/records/Scenario.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "tests/screens/support/FilmScreenRig.h"
#include "tools/datakit/formats/FilmWriter.h"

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
        film_.folder.WriteFile("videos/ammvictory.avi", datakit::FilmFile({.frameCount = 30}));
        battle::install_scenario(new battle::scenario());
        battle::scenario_instance->losing_side = 1;
        RVI::thePlayerManager->CreatePlayers();
        shell::ScreenState = kDebriefingState;
    }
    ~ResultFilmTest() override {
        film_.rig.stack.CloseAll();
        battle::free_battle_state();
        shell::ScreenState = 0;
    }

    test::FilmScreenRig film_{victoryVideoScreen};
};

// The film of the local side's result plays to its end; the black screen then stays 4 s before the debriefing.
TEST_F(ResultFilmTest, TheFilmPlaysThenTheDebriefingFollowsFourSecondsLater) {
    film_.rig.stack.Open(&victoryVideoScreen, 0);
    ASSERT_TRUE(victoryVideoScreen.video) << "the Allied major victory's film";
    EXPECT_NEAR(film_.SecondsUntilOnTop(debriefingScreen), kFilmSeconds + VictoryVideoScreen::kReturnDelay, 2 * kStep);
}

// A skip at once still waits the 4 s on the black screen, counted from the first update after the skip.
TEST_F(ResultFilmTest, ASkipStillWaitsFourSeconds) {
    film_.rig.stack.Open(&victoryVideoScreen, 0);
    film_.input.keyState[shell::KeySpace] = shell::DirectInputClass::kPressedBit;
    film_.Pass();
    film_.input.keyState[shell::KeySpace] = 0;
    EXPECT_FALSE(victoryVideoScreen.playing);
    EXPECT_NEAR(film_.SecondsUntilOnTop(debriefingScreen), VictoryVideoScreen::kReturnDelay, kStep);
}

} // namespace
} // namespace screens
