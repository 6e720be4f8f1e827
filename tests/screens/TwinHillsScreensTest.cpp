#include "battle/MapSize.h"
#include "screens/StaticScreens.h"
#include "screens/StrategicScreen.h"
#include "tools/datakit/scenarios/TwinHillsCampaign.h"
#include "util/2d/Bitmap.h"

#include "tests/screens/support/StrategicFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

constexpr std::int32_t kHill108 = 9;
constexpr std::int32_t kHill115 = 10;

using TwinHillsScreensTest = test::StrategicTest;

// Mission selection's campaign tab lists the data set's short campaign beside Normandy; its line makes it the
// current campaign, on its first battle, the Hill 115 ford.
TEST_F(TwinHillsScreensTest, MissionSelectionListsTheCampaign) {
    options_->gameType = RV_GameSystem::kCampaignFile;
    rig_.stack.Open(&gameScreen, 0);
    rig_.Passes(14);
    std::int32_t line = -1;
    for (std::int32_t k = 0; k < gameScreen.list.count; ++k) {
        if (std::string(gameScreen.entryNames[static_cast<std::size_t>(k)].ToChars()) == "twin hills") {
            line = k;
        }
    }
    ASSERT_EQ(gameScreen.list.count, 2);
    ASSERT_GE(line, 0) << "listed";
    rig_.Click(400, GameScreen::kListTop + 21 * line + 5);
    ASSERT_EQ(gameScreen.list.selected, line);
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->GetOperationCount(), 2);
    EXPECT_EQ(std::string(campaign->GetBattleFileName().ToChars()), "game\\battles\\Hill 115 Ford.btl");
    EXPECT_EQ(campaign->GetBattleKey(), kHill115);
}

// Once battles were fought on both worlds, the operation map marks both keys with their results: a draw on Hill 108's
// spur, an Allied victory in Hill 115's valley; the battle to come is on Hill 108 again.
TEST_F(TwinHillsScreensTest, TheStrategicMapMarksBothWorldsKeys) {
    MakeCurrent(datakit::kTwinHillsCampaign, RV_GameSystem::kCampaignFile);
    for (const RV_GameSystem::ResultLevel level : {0, 0, 2}) {
        RV_GameSystem::CurrentCampaign->Advance(level);
    }
    Open(strategicScreen, kMissionSelectionState);
    ASSERT_TRUE(strategicScreen.failure.IsEmpty()) << strategicScreen.failure.ToChars();
    ASSERT_EQ(strategicScreen.gadgets.size(), StrategicScreen::kFirstResultMarker + 2);
    const struct {
        std::int32_t key;
        const char* picture;
    } markers[] = {{kHill108, "Gizmos\\Draw_Marker.bmp"}, {kHill115, "Gizmos\\Allied_Marker.bmp"}};
    for (std::size_t k = 0; k < std::size(markers); ++k) {
        const QN_UI::Gadget* marker = strategicScreen.GetGadget(StrategicScreen::kFirstResultMarker + k);
        EXPECT_EQ(marker->rect, *StrategicScreen::ResultMarkerRect(markers[k].key)) << markers[k].key;
        const QN_Util::Bitmap* bitmap = marker->GetStateBitmap(0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(std::string(bitmap->fileName.ToChars()), markers[k].picture) << markers[k].key;
    }
    EXPECT_EQ(strategicScreen.GetGadget(StrategicScreen::kCurrentMarker)->rect,
              *StrategicScreen::CurrentMarkerRect(kHill108));
}

// The map-size file gives both worlds their 360 units, which the editor and the computer opponent's map read.
TEST_F(TwinHillsScreensTest, BothWorldsHaveTheirMapSize) {
    for (const char* world : {"Hill 108", "Hill 115"}) {
        std::int32_t x = 0;
        std::int32_t z = 0;
        EXPECT_TRUE(battle::ReadMapSize(world, x, z)) << world;
        EXPECT_EQ(x, 360) << world;
        EXPECT_EQ(z, 360) << world;
    }
}

} // namespace
} // namespace screens
