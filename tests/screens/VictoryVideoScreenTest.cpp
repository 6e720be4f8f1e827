#include "ai/PlayerManager.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

using Video = VictoryVideoScreen;

// The film of each side and result level; none for another side or level.
TEST(VictoryVideoScreenFilmsTest, EachSideAndResultHasItsFilm) {
    const struct {
        std::int32_t side;
        std::int32_t level;
        const char* film;
    } cases[] = {
        {0, 0, "AMMDefeat.avi"},  {0, 1, "AMDefeat.avi"},   {0, 2, "AMDraw.avi"},   {0, 3, "AMVictory.avi"},
        {0, 4, "AMMVictory.avi"}, {1, 0, "GEMDefeat.avi"},  {1, 1, "GEDefeat.avi"}, {1, 2, "GEDraw.avi"},
        {1, 3, "GEVictory.avi"},  {1, 4, "GEMVictory.avi"}, {0, -1, nullptr},       {1, 5, nullptr},
        {2, 4, nullptr},          {-1, 0, nullptr},
    };
    for (const auto& c : cases) {
        const char* film = Video::FilmFor(c.side, c.level);
        EXPECT_EQ(film == nullptr ? std::string("none") : std::string(film),
                  c.film == nullptr ? std::string("none") : std::string(c.film))
            << c.side << " " << c.level;
    }
}

// After a battle the Axis side lost, without a device to play films on.
class VictoryVideoScreenTest : public battletest::LoadedBattleTest {
protected:
    VictoryVideoScreenTest() {
        RVI::thePlayerManager->CreatePlayers();
        Battle().losing_side = 1;
    }
    ~VictoryVideoScreenTest() override {
        rig_.stack.CloseAll();
        shell::ScreenState = 0;
    }

    test::ScreenRig rig_;
};

// The screen reads both sides' result levels; a film that does not open (here: no device) or a screen state other
// than the debriefing's leaves it without one, and it returns to the debriefing at its first update.
TEST_F(VictoryVideoScreenTest, WithoutAFilmTheDebriefingReturnsAtOnce) {
    for (const std::int32_t state : {kDebriefingState, kMissionSelectionState}) {
        SCOPED_TRACE(state);
        shell::ScreenState = state;
        rig_.stack.CloseAll();
        rig_.stack.Open(&victoryVideoScreen, 0);
        EXPECT_EQ(victoryVideoScreen.alliedLevel, RVI::CPlayerManager::kMajorVictory);
        EXPECT_EQ(victoryVideoScreen.axisLevel, RVI::CPlayerManager::kMajorDefeat);
        EXPECT_FALSE(victoryVideoScreen.video);
        EXPECT_TRUE(victoryVideoScreen.playing);
        EXPECT_FLOAT_EQ(victoryVideoScreen.returnDelay, Video::kReturnDelay);
        rig_.Pass();
        EXPECT_TRUE(test::ScreenRig::OnTop(debriefingScreen));
        EXPECT_FALSE(victoryVideoScreen.loaded);
    }
}

} // namespace
} // namespace screens
