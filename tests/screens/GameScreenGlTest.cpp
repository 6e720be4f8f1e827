#include "gamedata/AIOptionsC.h"
#include "gamedata/GameTables.h"
#include "screens/MissionSettingSteps.h"
#include "screens/StaticScreens.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tools/datakit/BattleMapPictures.h"
#include "tools/datakit/MissionSelectionPictures.h"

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
        std::uint32_t key;
    } cases[] = {{true, datakit::kRealismKeys[0]}, {false, datakit::kRealismKeys[4]}};
    for (const auto& c : cases) {
        record_->noSoldierVariation = record_->fixedMorale = record_->allEnemiesVisible =
            record_->announceEndCountdown = c.aids;
        Open();
        Draw();
        EXPECT_TRUE(KeyShown(0, 0, 1024, 768, datakit::kMissionPageKey));
        EXPECT_TRUE(KeyShown(59, 425, 189, 63, c.key)) << c.aids;
        EXPECT_TRUE(KeyShown(307, 191, 323, 53, datakit::kMissionTabKeys[0])) << "the battle tab";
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
        EXPECT_TRUE(KeyShown(318, 535, 143, 115, datakit::kTimerKeys[static_cast<std::size_t>(q.choice)])) << q.choice;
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
        std::uint32_t key;
    } cases[] = {{"hill 115 crest", datakit::kHill115JumpMapKey}, {"hill 108 small", datakit::kJumpMapKey}};
    constexpr std::int32_t kPreviewLeft = 791;
    constexpr std::int32_t kPreviewTop = 449;
    for (const auto& c : cases) {
        const auto* names = gameScreen.entryNames.data();
        const auto found = std::find(names, names + gameScreen.list.count, QN_Util::String(c.battle));
        ASSERT_NE(found, names + gameScreen.list.count) << c.battle;
        const auto line = static_cast<std::int32_t>(found - names) - gameScreen.list.first;
        rig_.Click(500, Game::kListTop + line * mission::LineHeightFor(Game::kListFontSize) + 10);
        Draw();
        EXPECT_TRUE(KeyShown(kPreviewLeft, kPreviewTop, datakit::kJumpMapSide, datakit::kJumpMapSide, c.key))
            << c.battle;
    }
}

} // namespace
} // namespace screens
