#include "tests/e2e/KitPictures.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/scenarios/SavedGames.h"
#include "tools/datakit/screens/BattleMapPictures.h"

#include <algorithm>
#include <string>

namespace e2e {
namespace {

// Where the walks click, from the screens' gadget rectangles.
constexpr Point kPreviewBack{53, 602};
constexpr Point kNext{kMissionNextX, kMissionNextY};
constexpr Point kFirstOffer{kFirstOfferX, kFirstOfferY};
// Settings a saved game freezes besides the side: the first aid flag and the time limit's 15-minute quadrant.
constexpr Point kFirstAidFlag{86, 502};
constexpr Point kFifteenMinutes{348, 620};
// The chosen battle's preview picture, its world's jump map.
constexpr Point kPreviewPicture{791, 449};

// The preview's strip covers the screen from here down.
constexpr int kPreviewStripTop = 570;

// The share of the rectangle's pixels that show land rather than sky: their blue falls short of their red or their
// green, as in grass, soil, roads, crops and leaves, and not in the sky's blue or its clouds' white.
double LandShare(const Pixels& pixels, int left, int top, int right, int bottom) {
    constexpr std::uint32_t kShortfall = 16;
    int land = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = At(pixels, x, y);
            land += (p & 0xFF) + kShortfall < std::max(p >> 16 & 0xFF, p >> 8 & 0xFF) ? 1 : 0;
        }
    }
    return static_cast<double>(land) / ((right - left) * (bottom - top));
}

// Mission selection's lit tab: which of the tabs' pictures (323 x 53 at 307, 191) shows.
int TabShown(const Pixels& pixels) {
    return WhichShown(
        pixels,
        {"menus/gizmos/mission_battle.bmp", "menus/gizmos/mission_operation.bmp", "menus/gizmos/mission_campaign.bmp"},
        307, 191);
}
// Which of the realism pictures (by aid flags off) and of the time limit's (15, 30, 45 minutes, open) shows.
int RealismShown(const Pixels& pixels) {
    return WhichShown(pixels,
                      {"menus/gizmos/realism_0.bmp", "menus/gizmos/realism_25.bmp", "menus/gizmos/realism_50.bmp",
                       "menus/gizmos/realism_75.bmp", "menus/gizmos/realism_100.bmp"},
                      59, 425);
}
int TimeLimitShown(const Pixels& pixels) {
    return WhichShown(pixels,
                      {"menus/gizmos/timer_15.bmp", "menus/gizmos/timer_30.bmp", "menus/gizmos/timer_45.bmp",
                       "menus/gizmos/timer_open.bmp"},
                      318, 535);
}

class MissionSelectionTest : public GameProgramTest {
protected:
    // Plays the script, then closes the game at the step; expects a clean exit.
    void Play(const std::string& script, int closeStep) {
        fixture_.WriteFile("walk.txt", script + ScriptLine(closeStep, "close"));
        StartScript("walk.txt");
        ASSERT_EQ(WaitForExit(kScriptPatience), 0) << Tail(Log());
        EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
    }
};

// The road's operation branch: the main menu's first button opens mission selection on the battles; the operation
// tab lists the operations and chooses the first, Advance; the map tab opens the preview looking down on its
// battlefield (land, no sky, above the strip), whose Back returns to mission selection with Advance still chosen; Next
// leads over the strategic map and the purchase, a group bought, to the loading box and the battle screen in
// deployment.
TEST_F(MissionSelectionTest, AnOperationIsPreviewedThenBoughtForAndDeployed) {
    const std::string script = CaptureAt(400, "menu.png") + ClickAt(505, kFirstMenuButton) +
                               CaptureAt(570, "battles.png") + ClickAt(575, kOperationTab) +
                               CaptureAt(590, "operations.png") + ClickAt(595, kMapTab) +
                               CaptureAt(660, "preview.png") + ClickAt(665, kPreviewBack) +
                               CaptureAt(720, "again.png") + ClickAt(725, kNext) + CaptureAt(770, "strategic.png") +
                               ClickAt(775, kNext) + ClickAt(815, kFirstOffer) + CaptureAt(823, "purchase.png") +
                               ClickAt(825, kNext) + CaptureAt(830, "loading.png") + CaptureAt(910, "battle.png");
    Play(script, 920);

    const Pixels menu = Captured("menu.png");
    ASSERT_FALSE(menu.empty()) << Tail(Log());
    EXPECT_TRUE(PictureAt(menu, kMainMenuPage, 0, 0)) << "the menu";
    EXPECT_EQ(StateAt(400), "top MainMenuScreen, screen 0, phase 2, campaign -, battle -");
    const Pixels battles = Captured("battles.png");
    EXPECT_TRUE(ShowsMissionSelection(battles));
    EXPECT_EQ(TabShown(battles), 0);
    // Hill 108's picture as the kit drew it, x to the right and z down, unturned whatever the side: its stream lies
    // bottom-left, as in the editor and on the Axis player's battle maps (the Allied player's are turned half round).
    EXPECT_EQ(TurnsShown(battles, datakit::kJumpMapFile, kPreviewPicture.x, kPreviewPicture.y), 0);
    EXPECT_EQ(StateAt(570), "top GameScreen, screen 8, phase 2, campaign game\\battles\\hill 108 large.btl, battle 9");
    const Pixels operations = Captured("operations.png");
    EXPECT_EQ(TabShown(operations), 1);
    const std::string advance = "campaign game\\operations\\advance.op, battle 9";
    EXPECT_EQ(StateAt(590), "top GameScreen, screen 8, phase 2, " + advance);

    const Pixels preview = Captured("preview.png");
    EXPECT_TRUE(PictureAt(preview, "menus/mapscreen/map_screen.bmp", 0, 570)) << "the preview's strip";
    EXPECT_GT(PixelsNear(preview, kBlack, 224, 606, 834, 624), 20) << "the local side's briefing";
    EXPECT_GT(LandShare(preview, 0, 0, kWidth, kPreviewStripTop), 0.9) << "the battlefield above it, seen from above";
    EXPECT_EQ(StateAt(660), "top MapScreen, screen 10, phase 2, " + advance);

    const Pixels again = Captured("again.png");
    EXPECT_TRUE(ShowsMissionSelection(again));
    EXPECT_EQ(TabShown(again), 1) << "back on the operations";
    EXPECT_EQ(StateAt(720), "top GameScreen, screen 8, phase 2, " + advance);

    EXPECT_TRUE(ShowsTheStrategicMap(Captured("strategic.png")));
    EXPECT_EQ(StateAt(770), "top StrategicScreen, screen 11, phase 2, " + advance);
    const Pixels purchase = Captured("purchase.png");
    EXPECT_TRUE(ShowsThePurchase(purchase));
    EXPECT_GT(ForceRowInk(purchase, 0), 10) << "the group bought, in the force's list";
    EXPECT_EQ(StateAt(823), "top TaskForceScreen, screen 12, phase 2, " + advance);
    EXPECT_EQ(StateAt(830), "top MessageBoxScreen, screen 12, phase 2, " + advance);
    EXPECT_GT(PixelsNear(Captured("loading.png"), kBlack, 406, 329, 618, 414), 20) << "\"Loading Battlefield...\"";
    EXPECT_EQ(StateAt(910), "top ChatPanel, screen 13, phase 3, " + advance) << "the battle screen in deployment";
    EXPECT_FALSE(Near(At(Captured("battle.png"), 512, 700), kBlack, kTolerance)) << "the battlefield";
}

// A saved operation (Advance after its first battle, won by the Allies on battlefield 9) chosen with the saved switch:
// its settings show and stay frozen under clicks on the side, an aid flag and the time limit; Next shows the strategic
// map with the result's marker and the marker of the battle to come.
TEST_F(MissionSelectionTest, ASavedOperationLoadsFrozenAndShowsItsMarkers) {
    for (const datakit::SavedGameFile& file : datakit::SavedGames()) {
        if (file.name == "saved-operation.sav") {
            // Saved under the name its game choice holds, as the game names the first save of its kind.
            fixture_.WriteFile("game/save/operations/default.sav", file.bytes);
        }
    }
    const std::string script = ClickAt(505, kFirstMenuButton) + ClickAt(575, kOperationTab) +
                               ClickAt(590, kSavedSwitch) + CaptureAt(605, "loaded.png") + ClickAt(610, kAxisSwitch) +
                               ClickAt(620, kFirstAidFlag) + ClickAt(630, kFifteenMinutes) +
                               CaptureAt(640, "frozen.png") + ClickAt(645, kNext) + CaptureAt(700, "markers.png");
    Play(script, 710);

    const std::string advance = "campaign game\\operations\\Advance.op, battle 9";
    EXPECT_EQ(StateAt(605), "top GameScreen, screen 8, phase 2, " + advance);
    for (const char* name : {"loaded.png", "frozen.png"}) {
        SCOPED_TRACE(name);
        const Pixels pixels = Captured(name);
        EXPECT_TRUE(SavedSwitchOn(pixels)) << "the saved switch on";
        EXPECT_TRUE(AlliesSwitchOn(pixels)) << "the saved side";
        EXPECT_FALSE(AxisSwitchOn(pixels));
        EXPECT_EQ(RealismShown(pixels), 2) << "two aid flags on";
        EXPECT_EQ(TimeLimitShown(pixels), 3) << "no time limit";
    }

    const Pixels markers = Captured("markers.png");
    EXPECT_TRUE(ShowsTheStrategicMap(markers));
    EXPECT_TRUE(ResultMarkerAt(markers, "menus/gizmos/allied_marker.bmp", 366, 383)) << "the won battle's marker";
    // The battle to come on the same world, whole over the won battle's marker.
    EXPECT_TRUE(PictureAt(markers, "menus/gizmos/current_marker.bmp", 349, 390)) << "the battle to come";
    EXPECT_EQ(StateAt(700), "top StrategicScreen, screen 11, phase 2, " + advance);
}

} // namespace
} // namespace e2e
