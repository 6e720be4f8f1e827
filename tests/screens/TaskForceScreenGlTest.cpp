#include "ai/PlayerManager.h"
#include "engine/core/camera/Camera.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "screens/StaticScreens.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/DarkInk.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/screens/TaskForcePictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace screens::test {
namespace {

using enginetest::PixelAt;
using platform::d3d::testing::ColourNear;

constexpr std::int32_t kWaitForVerticalBlank = 1;
// The textures keep 5 or 6 bits of each channel.
constexpr int kTextureTolerance = 8;
constexpr float kStep = 0.2f;

// The purchase over the data kit's group table, drawn in the engine's frame with the kit's pictures and the large
// default font, as the game draws it; its lists are set by the test.
class TaskForceScreenGlTest : public battletest::BattleTest {
protected:
    TaskForceScreenGlTest() {
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStyleBold);
    }
    ~TaskForceScreenGlTest() override {
        taskForceScreen.Unload();
        QN_Util::DefaultFontLarge.Reset();
    }

    // Loads the screen with the forces of slot 0 and lets its fade-in run out.
    void Open(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points,
              std::int32_t shownGroup) {
        worldtest::Rig();
        taskForceScreen.Load();
        taskForceScreen.forces.available = {available, {}};
        taskForceScreen.forces.chosen = {chosen, {}};
        taskForceScreen.forces.points = {points, 0};
        taskForceScreen.ShowGroupInfo(shownGroup);
        taskForceScreen.UpdateNext();
        for (int update = 0; update < 4; ++update) {
            taskForceScreen.Update(kStep);
        }
    }
    std::vector<std::uint32_t> Shown() {
        enginetest::CameraRig& rig = worldtest::Rig();
        EXPECT_TRUE(rig.Begin());
        taskForceScreen.Render();
        EXPECT_TRUE(rig.End());
        EXPECT_NE(engine::CameraShowRaster(rig.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
        return rig.Pixels();
    }
    static constexpr const char* kPage = "menus/taskforce/task_force_selection_tavo.bmp";
    static constexpr testsupport::PicturePart kNext{669, 665, 751, 708};
};

// The page with the local side's switch on, Next at rest, the lines of both lists with the reserve count, the points
// and the group panel's flag, all in black on the parchment.
TEST_F(TaskForceScreenGlTest, ThePageShowsTheListsThePointsAndTheGroupsFlag) {
    ASSERT_TRUE(QN_Util::DefaultFontLarge);
    const std::int32_t rifles = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
    ASSERT_GE(rifles, 0);
    RVI::GroupList available;
    available.AddGroup(rifles);
    available.AddReserveGroup(rifles);
    RVI::GroupList chosen;
    chosen.AddGroup(rifles);
    Open(available, chosen, 120, rifles);
    const std::vector<std::uint32_t> pixels = Shown();

    EXPECT_TRUE(ShowsPicture(pixels, kPage, 0, 0));
    EXPECT_TRUE(ShowsPicture(pixels, kPage, 0, 0, kNext)) << "Next at rest";
    // The local side's switch is on, the other at rest.
    const bool allied = RVI::thePlayerManager == nullptr || RVI::thePlayerManager->GetPlayerSide(0) == 0;
    EXPECT_EQ(ShowsPicture(pixels, "menus/gizmos/ss_allies.bmp", 72, 258), allied);
    EXPECT_EQ(ShowsPicture(pixels, kPage, 0, 0, {72, 258, 144, 333}), !allied) << "the Allied switch at rest";
    EXPECT_EQ(ShowsPicture(pixels, "menus/gizmos/ss_axis.bmp", 167, 258), !allied);
    EXPECT_EQ(ShowsPicture(pixels, kPage, 0, 0, {167, 258, 242, 333}), allied) << "the Axis switch at rest";
    const auto nation =
        RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(rifles)][RV_GameSystem::group_slot::kNation];
    constexpr std::array<const char*, 5> kFlags = {"menus/gizmos/us_flag.bmp", "menus/gizmos/british_flag.bmp",
                                                   "menus/gizmos/canadien_flag.bmp", "menus/gizmos/french_flag.bmp",
                                                   "menus/gizmos/german_flag.bmp"};
    EXPECT_TRUE(ShowsPicture(pixels, kFlags.at(static_cast<std::size_t>(nation)), 196, 457));

    const std::int32_t firstLine = TaskForceScreen::kListTop;
    const std::int32_t secondLine = firstLine + TaskForceScreen::kLineHeight;
    EXPECT_GT(DarkInk(pixels, 362, firstLine, 520, secondLine), 0) << "the available group's name";
    EXPECT_GT(DarkInk(pixels, 585, firstLine, 606, secondLine), 0) << "its reserve count";
    EXPECT_EQ(DarkInk(pixels, 362, secondLine, 603, secondLine + TaskForceScreen::kLineHeight), 0);
    EXPECT_GT(DarkInk(pixels, 687, firstLine, 840, secondLine), 0) << "the chosen group's name";
    EXPECT_GT(DarkInk(pixels, 150, 340, 226, 362), 0) << "the points";
    EXPECT_GT(DarkInk(pixels, 111, 452, 196, 468), 0) << "the group's panel name";
}

// With nothing to buy and no force: Next greyed, the group panel empty and its flag hidden.
TEST_F(TaskForceScreenGlTest, AnEmptyPurchaseShowsNextGreyedAndNoFlag) {
    Open({}, {}, 0, TaskForceScreen::kNoGroup);
    const std::vector<std::uint32_t> pixels = Shown();
    EXPECT_TRUE(ShowsPicture(pixels, "menus/gizmos/next_disabled.bmp", 669, 665));
    EXPECT_FALSE(ShowsPicture(pixels, kPage, 0, 0, kNext)) << "not at rest";
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 212, 466), datakit::kTaskForceParchment, kTextureTolerance)) << "no flag";
    EXPECT_EQ(DarkInk(pixels, 362, TaskForceScreen::kListTop, 603, 610), 0);
    EXPECT_EQ(DarkInk(pixels, 75, 482, 232, 620), 0) << "no description";
}

} // namespace
} // namespace screens::test
