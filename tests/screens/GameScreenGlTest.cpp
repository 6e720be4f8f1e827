#include "gamedata/AIOptionsC.h"
#include "gamedata/GameTables.h"
#include "screens/MissionSettingSteps.h"
#include "screens/StaticScreens.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace screens {
namespace {

constexpr std::uint32_t kListInkTolerance = 24;

using Game = GameScreen;

// Mission selection drawn from the data set's pictures in the engine's frame, as the game draws it.
class GameScreenGlTest : public test::FrontEndGlFixture {
protected:
    void Open() {
        rig_.stack.Open(&gameScreen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(gameScreen.IsFading());
    }
    std::int32_t PixelsNear(std::uint32_t colour, std::uint32_t tolerance, std::int32_t left, std::int32_t top,
                            std::int32_t right, std::int32_t bottom) const {
        std::int32_t count = 0;
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x) {
                count += platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, y), colour, tolerance);
            }
        }
        return count;
    }
};

// The page, the realism rating at 0 (every aid on) and 100 (none), the selected entry in dark red and the others
// in black.
TEST_F(GameScreenGlTest, ThePageShowsRealismAndTheList) {
    const struct {
        bool aids;
        const char* realism;
        const char* otherRealism;
    } cases[] = {{true, "menus/gizmos/realism_0.bmp", "menus/gizmos/realism_100.bmp"},
                 {false, "menus/gizmos/realism_100.bmp", "menus/gizmos/realism_0.bmp"}};
    for (const auto& c : cases) {
        record_->noSoldierVariation = record_->fixedMorale = record_->allEnemiesVisible =
            record_->announceEndCountdown = c.aids;
        Open();
        Draw();
        EXPECT_TRUE(Shows(datakit::kMissionPageFile, 0, 0));
        EXPECT_TRUE(Shows(c.realism, 59, 425)) << c.aids;
        EXPECT_FALSE(Shows(c.otherRealism, 59, 425)) << c.aids;
        EXPECT_TRUE(Shows("menus/gizmos/mission_battle.bmp", 307, 191)) << "the battle tab";
        rig_.stack.CloseAll();
    }
    ASSERT_GT(gameScreen.list.count, 1);
    EXPECT_GT(PixelsNear(Game::kSelectedColour & 0xFFFFFF, kListInkTolerance, 319, 250, 688, 271), 10)
        << "the first entry, selected";
    EXPECT_GT(PixelsNear(0x000000, kListInkTolerance, 319, 271, 688, 292), 10) << "the second entry";
}

// Each quadrant clicked chooses its time limit and lights its own time-limit picture.
TEST_F(GameScreenGlTest, TheTimerShowsTheQuadrantChosen) {
    Open();
    const struct {
        std::int32_t x;
        std::int32_t y;
        std::int32_t choice;
    } quadrants[] = {{420, 620, 3}, {340, 560, 1}, {420, 560, 2}, {340, 620, 0}};
    for (const auto& q : quadrants) {
        rig_.Click(q.x, q.y);
        EXPECT_EQ(record_->timeLimitChoice, q.choice);
        Draw();
        constexpr const char* kTimerFiles[] = {"menus/gizmos/timer_15.bmp", "menus/gizmos/timer_30.bmp",
                                               "menus/gizmos/timer_45.bmp", "menus/gizmos/timer_open.bmp"};
        for (std::int32_t choice = 0; choice < 4; ++choice) {
            EXPECT_EQ(Shows(kTimerFiles[choice], 318, 535), choice == q.choice) << q.choice << " shows " << choice;
        }
        EXPECT_TRUE(platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, q.x, q.y + 12),
                                                       datakit::kTimerLitFace, 0x30))
            << q.choice;
    }
}

// With the data set's tables loaded, so that a battle picked becomes the current campaign (its file names its groups
// from the group table).
class MissionPreviewGlTest : public GameScreenGlTest {
protected:
    MissionPreviewGlTest() { tablesLoaded_ = RV_GameSystem::LoadDatabases(); }
    ~MissionPreviewGlTest() override { RV_GameSystem::ClearGameTables(); }

    bool tablesLoaded_ = false;
};

// Each battle picked from the list shows its own battlefield's map in the preview.
TEST_F(MissionPreviewGlTest, ThePreviewShowsTheChosenBattlesMap) {
    ASSERT_TRUE(tablesLoaded_);
    Open();
    const struct {
        const char* battle;
        const char* map;
    } cases[] = {{"hill 115 crest", datakit::kHill115JumpMapFile}, {"hill 108 small", datakit::kJumpMapFile}};
    constexpr std::int32_t kPreviewLeft = 791;
    constexpr std::int32_t kPreviewTop = 449;
    for (const auto& c : cases) {
        const auto* names = gameScreen.entryNames.data();
        const auto found = std::find(names, names + gameScreen.list.count, QN_Util::String(c.battle));
        ASSERT_NE(found, names + gameScreen.list.count) << c.battle;
        const auto line = static_cast<std::int32_t>(found - names) - gameScreen.list.first;
        rig_.Click(500, Game::kListTop + line * mission::LineHeightFor(Game::kListFontSize) + 10);
        Draw();
        EXPECT_TRUE(Shows(c.map, kPreviewLeft, kPreviewTop)) << c.battle;
    }
}

} // namespace
} // namespace screens
