#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/MarkerPictures.h"

#include <filesystem>
#include <functional>
#include <string>

namespace e2e {
namespace {

// A person plays Hill 108 Small through the battle's windows, a step of 35 ms at a time, with the option that shows
// every enemy on. In deployment: the briefing's button closes the briefing; the next-group key brings the camera to
// the men and opens the orders menu, which a right click closes; a drag around the rifle squad selects it (the menu
// opens where the drag ended and a right click closes it again); a Ctrl-click on the machine-gun team's panel entry
// adds it, the orders menu's deploy and a click deploy both, and the panel's start switch starts the battle. The
// panel's map button opens the overlay map, where Shift, X and three clicks chain a march and comma and a click on
// an enemy's icon give fire on that group; the artillery button and a click on the map call the battle's one barrage,
// and the map button closes the map. A click on the jump map brings the camera to the enemy, where comma shows the
// fire line over one of his men before a right click cancels it; four right clicks turn the jump map round. The
// panel's surrender button and the pop-up's Yes end the battle; the debriefing opens.
constexpr const char* kWindowsWalk = R"(at 850: press right
at 852: release right
at 862: move 440 100
at 864: press left
at 866: move 540 180
at 868: move 620 250
at 870: move 660 285
at 874: capture box.png
at 876: release left
at 882: capture boxed.png
at 884: press right
at 886: release right
at 888: keydown Left Ctrl
at 890: move 133 644
at 892: press left
at 894: release left
at 896: keyup Left Ctrl
at 902: capture both.png
at 904: move 173 606
at 906: press left
at 908: release left
at 910: move 300 300
at 912: press left
at 914: release left
at 930: move 467 715
at 932: press left
at 934: release left
# the battle, on the overlay map
at 960: move 497 715
at 962: press left
at 964: release left
at 980: capture map.png
at 990: keydown Left Shift
at 992: keydown X
at 994: keyup X
at 996: move 700 450
at 998: press left
at 1000: release left
at 1002: move 650 350
at 1004: press left
at 1006: release left
at 1008: move 600 250
at 1010: press left
at 1012: release left
at 1018: keyup Left Shift
at 1030: keydown ,
at 1032: keyup ,
at 1034: move 637 100
at 1040: press left
at 1042: release left
at 1050: move 511 751
at 1052: press left
at 1054: release left
at 1058: move 700 160
at 1064: press left
at 1066: release left
at 1074: move 497 715
at 1076: press left
at 1078: release left
# the jump map
at 1090: move 968 40
at 1092: press left
at 1094: release left
at 1140: keydown ,
at 1142: keyup ,
at 1144: move 735 288
at 1150: capture enemy.png
at 1152: press right
at 1154: release right
at 1160: move 930 95
at 1162: press right
at 1164: release right
at 1170: capture turned.png
at 1172: press right
at 1174: release right
at 1176: press right
at 1178: release right
at 1180: press right
at 1182: release right
at 1190: capture messages.png
at 1200: move 557 715
at 1202: press left
at 1204: release left
at 1220: capture surrender.png
at 1222: move 567 362
at 1224: press left
at 1226: release left
at 1300: capture debriefing.png
at 1310: close
)";

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};
// The bottom panel's artillery button.
constexpr Point kArtilleryButton{493, 735};
// Where the fire line runs below the enemy under the pointer, once the camera has jumped to him.
constexpr ScreenRect kBelowTheEnemy{740, 300, 810, 480};
// The message panel's lines.
constexpr ScreenRect kMessageLines{716, 510, 1016, 600};

// Pixels in the rectangle whose colour passes the check.
int PixelsWhere(const Pixels& pixels, const ScreenRect& rect, const std::function<bool(std::uint32_t)>& check) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom && !pixels.empty(); ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            count += check(At(pixels, x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Pixels of the fire line's black band below the enemy.
int BlackBand(const Pixels& pixels) {
    return PixelsWhere(pixels, kBelowTheEnemy,
                       [](std::uint32_t colour) { return Near(colour, datakit::kMarkerPictures[6].colour, 24); });
}

// Dark ink of the messages' text on the panel's paper.
int MessageInk(const Pixels& pixels) {
    return PixelsWhere(pixels, kMessageLines, [](std::uint32_t colour) { return (colour & 0xFFFFFF) < 0x404040; });
}

using BattleWindowsTest = ScriptedBattleTest;

// Everything the person did went through the windows, and the order file the test mode recorded from it, played by
// the headless runner from the same seed on a data set without the option that shows every enemy, gives the digests
// the game logged, step for step: what this machine shows changes nothing in the battle.
TEST_F(BattleWindowsTest, APersonPlaysABattleThroughItsWindowsAndTheRunnerReplaysIt) {
    datakit::OptionsFields options;
    options.ruleFlags = {0, 0, 1, 0};
    fixture_.WriteFile("options.sav", datakit::OptionsFile(options));
    const std::string log = PlayScript(std::string(kIntoDeployment) + kWindowsWalk);
    const std::string recorded = RecordedPath();

    // The drag's box, then the rifle squad's twelve men in the panel; with Ctrl the machine-gun team joins it: both
    // entries lit, the team's three men shown.
    // The drag box's yellow borders, gone once the button is let go (the same view).
    const Pixels boxed = Captured("boxed.png");
    const std::uint32_t yellow = datakit::kMarkerPictures[2].colour;
    EXPECT_GT(MarkerPixels(Captured("box.png"), yellow, 0, 0, kWidth, kPanelTop),
              MarkerPixels(boxed, yellow, 0, 0, kWidth, kPanelTop) + 50)
        << "the drag box's borders";
    const Pixels both = Captured("both.png");
    EXPECT_TRUE(FitManIn(boxed, 11)) << "the squad's twelfth man";
    EXPECT_FALSE(FitManIn(both, 11)) << "the team has three";
    EXPECT_TRUE(SelectorOn(boxed, EntryAt(0)));
    EXPECT_FALSE(SelectorOn(boxed, EntryAt(1)));
    EXPECT_TRUE(SelectorOn(both, EntryAt(0))) << "Ctrl kept the squad";
    EXPECT_TRUE(SelectorOn(both, EntryAt(1))) << "and added the team";

    // Both battle maps open half a turn round for the Allied player, his end of the field at the bottom and the
    // stream, bottom-left on the picture as drawn, top-right.
    constexpr int kAlliedEndBelow = 2;
    EXPECT_EQ(OverlayMapTurns(Captured("map.png"), datakit::kOverlayMapFile), kAlliedEndBelow) << "the overlay map";
    // The barrage was the battle's only one: its button went off.
    const char* artillery = "menus/gizmos/support_artillery_g.bmp";
    EXPECT_TRUE(PictureAt(both, artillery, kArtilleryButton.x, kArtilleryButton.y));
    const Pixels enemy = Captured("enemy.png");
    EXPECT_FALSE(PictureAt(enemy, artillery, kArtilleryButton.x, kArtilleryButton.y)) << "the used barrage's button";
    // The fire line's black band (the enemy is beyond the team's reach) runs from the man under the pointer towards
    // the team; a moment later, with the placement cancelled, the same view shows only the men there.
    const Pixels turned = Captured("turned.png");
    // The ploughed field and the men show some pixels of the band's dark of their own: the band is what the view
    // loses when the placement is cancelled.
    EXPECT_GT(BlackBand(enemy), BlackBand(turned) + 2000) << "the fire line over the enemy, gone once cancelled";
    EXPECT_GT(MessageInk(enemy), 300) << "the orders' and the barrage's messages";

    // The jump map opens as the overlay map; its picture turns a quarter on a right click, and round after four.
    const Pixels messages = Captured("messages.png");
    EXPECT_EQ(JumpMapTurns(enemy, datakit::kJumpMapFile), kAlliedEndBelow) << "the jump map as drawn";
    EXPECT_EQ(JumpMapTurns(turned, datakit::kJumpMapFile), kAlliedEndBelow + 1) << "turned once";
    EXPECT_EQ(JumpMapTurns(messages, datakit::kJumpMapFile), kAlliedEndBelow) << "turned round";
    EXPECT_TRUE(ShowsTheSurrenderBox(Captured("surrender.png")));
    EXPECT_TRUE(ShowsTheDebriefing(Captured("debriefing.png")));

    const RecordedBattle battle = ReadRecordedBattle(log, recorded);
    ASSERT_FALSE(battle.steps.empty()) << Tail(log);
    for (const char* line : {" unpause\n", "0 move deploy 1,0 ", " start\n", "0 move march 1,0 ", " append\n",
                             "0 attack fire 1,0 group ", "0 support barrage - "}) {
        EXPECT_NE(battle.orders.find(line), std::string::npos) << line << " in\n" << battle.orders;
    }
    const std::string runnerData = fixture_.Path() + "/runner";
    std::filesystem::copy(TAVO_DATA_DIR, runnerData, std::filesystem::copy_options::recursive);
    ExpectTheRunnerReplays(runnerData, log, recorded, battle);
}

} // namespace
} // namespace e2e
