#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/MarkerPictures.h"
#include "tools/datakit/UnitTextures.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace e2e {
namespace {

// A person's short battle on Hill 108, a step of 35 ms at a time: the main menu's first button takes the road into
// the battle's deployment, where the briefing's button closes the briefing; the next-group key brings the camera to
// a group, a click on the second group's entry of the bottom panel selects that group, the deploy key and a click
// deploy it; the script posts the start the panel's start switch posts. In the battle Shift held, Z and three clicks
// chain three legs of an assault; Z again, and a right click cancels that placement; comma shows the fire line; P
// pauses; Esc opens the surrender pop-up, whose surrender the script posts; the battle ends and the debriefing opens.
constexpr const char* kBattleWalk = R"(at 860: capture group.png
at 862: move 133 644
at 864: press left
at 866: release left
at 874: keydown .
at 876: keyup .
at 878: move 250 500
at 880: press left
at 882: release left
at 900: post start
# the battle
at 995: capture unmarked.png
at 1000: keydown Left Shift
at 1002: keydown Z
at 1004: keyup Z
at 1006: move 150 600
at 1008: press left
at 1010: release left
at 1012: move 250 560
at 1014: press left
at 1016: release left
at 1018: move 350 480
at 1020: press left
at 1022: release left
at 1024: capture legs.png
at 1026: keyup Left Shift
at 1040: keydown Z
at 1042: keyup Z
at 1044: move 400 400
at 1046: capture placing.png
at 1048: press right
at 1050: release right
at 1060: capture cancelled.png
at 1070: keydown ,
at 1072: keyup ,
at 1074: move 300 350
at 1080: capture fireline.png
at 1082: press right
at 1084: release right
at 1090: keydown P
at 1092: keyup P
at 1110: capture paused.png
at 1120: keydown Escape
at 1122: keyup Escape
at 1140: capture surrender.png
at 1145: post surrender
at 1220: capture debriefing.png
at 1230: close
)";
// The main menu's first button, the road into the battle.
constexpr int kFirstButtonX = 240;
constexpr int kMenuButtonY = 685;

// Where the placements' pointer rests, and somewhere else on the battlefield.
constexpr Point kPlacing{400, 400};
constexpr Point kElsewhere{600, 200};

// Pixels in the rectangle of the US uniform's cloth in any light: the cloth's shades, whatever the sun and the
// ambient make of its brightness, keep the proportions of its channels, which the grass, the sky and the markers do
// not share (road dirt, ploughland and wheat do).
int UniformPixels(const Pixels& pixels, int left, int top, int right, int bottom) {
    const std::uint32_t cloth = datakit::kUniformCloth[0];
    const auto channel = [](std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF); };
    const float red = channel(cloth, 16) / channel(cloth, 8);
    const float blue = channel(cloth, 0) / channel(cloth, 8);
    int count = 0;
    for (int y = top; y < bottom && !pixels.empty(); ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t colour = At(pixels, x, y);
            const float green = channel(colour, 8);
            count += green >= 24.0f && std::fabs(channel(colour, 16) / green - red) < 0.12f &&
                             std::fabs(channel(colour, 0) / green - blue) < 0.15f
                         ? 1
                         : 0;
        }
    }
    return count;
}

using BattleTest = ScriptedBattleTest;

// The person's battle, from the menu through deployment and fighting to the debriefing, shows its markers and pauses,
// and the order file the test mode recorded from it, played by the headless runner from the same seed, gives the
// digests the game logged, step for step, to the last step before the surrender.
TEST_F(BattleTest, APersonsShortBattleShowsItsMarkersAndReplaysInTheRunner) {
    const std::string log = PlayScript(std::string(kIntoDeployment) + kBattleWalk);
    const std::string recorded = RecordedPath();

    // The men the camera flew to stand on the deployment's grass: their cloth shows where they stand and not on the
    // grass beside them. Road dirt, ploughland and wheat share the cloth's proportions, so a view of those without
    // men would show "cloth" on both sides.
    const Pixels group = Captured("group.png");
    EXPECT_GT(UniformPixels(group, 440, 200, 600, kPanelTop), 500) << "the men the camera flew to";
    EXPECT_LT(UniformPixels(group, 0, 200, 400, kPanelTop), 50) << "the ground beside them";
    const Pixels legs = Captured("legs.png");
    ASSERT_FALSE(legs.empty()) << Tail(log);
    EXPECT_TRUE(ShowsTheToolbar(legs));
    // The legs' red, beyond what the battlefield showed of it before.
    EXPECT_GT(AssaultRed(legs), AssaultRed(Captured("unmarked.png")) + 300) << "the three legs of the assault";
    EXPECT_TRUE(AssaultRibbonAt(Captured("placing.png"), kPlacing)) << "the placement follows the pointer";
    const Pixels cancelled = Captured("cancelled.png");
    EXPECT_FALSE(AssaultRibbonAt(cancelled, kPlacing)) << "the right click cancelled it";
    EXPECT_GE(MarkerColoursAdded(cancelled, Captured("fireline.png"), 0, 0, kWidth, kPanelTop), 1)
        << "the fire line's band under the pointer";
    const Pixels paused = Captured("paused.png");
    EXPECT_GT(PixelsNear(paused, kBlack, 400, 270, 624, 330), 100) << "\"PAUSED\"";
    EXPECT_EQ(PixelsNear(legs, kBlack, 400, 270, 624, 330), 0);
    EXPECT_TRUE(ShowsTheSurrenderBox(Captured("surrender.png"))) << "the surrender pop-up";
    EXPECT_TRUE(ShowsTheDebriefing(Captured("debriefing.png")));

    const RecordedBattle battle = ReadRecordedBattle(log, recorded);
    ASSERT_FALSE(battle.steps.empty()) << Tail(log);
    for (const char* line : {"0 move deploy 1 ", " start\n", "0 move assault 1 ", " append\n", " pause\n"}) {
        EXPECT_NE(battle.orders.find(line), std::string::npos) << line << " in\n" << battle.orders;
    }
    ExpectTheRunnerReplays(fixture_.Path(), log, recorded, battle);
}

// The scripted runs draw only the frames they capture: those are the pixels they are when every frame is drawn, in
// the deployment and in the battle.
TEST_F(BattleTest, FramesLeftUndrawnChangeNoCapturedFrame) {
    const std::string script = std::string(kIntoDeployment) + R"(at 860: capture deployment.png
at 900: post start
at 930: capture battle.png
at 935: close
)";
    PlayScript(script, {{"TAVO_TEST_DRAW", "all"}});
    const Pixels deployment = Captured("deployment.png");
    const Pixels battle = Captured("battle.png");
    ASSERT_FALSE(battle.empty()) << Tail(Log());
    ASSERT_TRUE(std::filesystem::remove(fixture_.Path() + "/battle.png"));

    PlayScript(script);
    EXPECT_TRUE(Captured("deployment.png") == deployment);
    EXPECT_TRUE(Captured("battle.png") == battle);
}

// The game itself with a person's input through the X server: the main menu's first button, Hill 108 Small and Next on
// mission selection, the strategic map's Next, a group bought and the purchase's Next lead into the battle; the
// next-group key selects a group, Z takes an assault whose marker follows the pointer, a click gives the move and
// ends the placement, and the game closes with status 0.
TEST_F(BattleTest, TheGameTakesAMoveFromRealInput) {
    Start();
    ASSERT_TRUE(SkipTheIntro()) << Tail(Log());
    // Buttons take no clicks while the screen fades.
    std::this_thread::sleep_for(kHold);
    Click(kFirstButtonX, kMenuButtonY);
    ASSERT_TRUE(ShowsMissionSelection(WaitForScreen(ShowsMissionSelection, kBattlePatience))) << Tail(Log());
    std::this_thread::sleep_for(kHold);
    Click(kSmallBattleX, kSmallBattleY);
    Click(kMissionNextX, kMissionNextY);
    ASSERT_TRUE(ShowsTheStrategicMap(WaitForScreen(ShowsTheStrategicMap, kBattlePatience))) << Tail(Log());
    std::this_thread::sleep_for(kHold);
    Click(kMissionNextX, kMissionNextY);
    ASSERT_TRUE(ShowsThePurchase(WaitForScreen(ShowsThePurchase, kBattlePatience))) << Tail(Log());
    std::this_thread::sleep_for(kHold);
    Click(kFirstOfferX, kFirstOfferY);
    Click(kMissionNextX, kMissionNextY);
    ASSERT_TRUE(ShowsTheToolbar(WaitForScreen(ShowsTheToolbar, kBattlePatience))) << Tail(Log());
    // The battle screen's fade and the camera's flight to the group take a while; the briefing's button closes it.
    std::this_thread::sleep_for(2 * kHold);
    Click(694, 486);
    std::this_thread::sleep_for(kHold);
    Input("mousemove 300 600");
    Input("key bracketleft");
    std::this_thread::sleep_for(2 * kHold);
    Input("key z");
    Input("mousemove 400 400");
    const auto placing = [](const Pixels& pixels) { return AssaultRibbonAt(pixels, kPlacing); };
    ASSERT_TRUE(placing(WaitForScreen(placing, kWorldPatience))) << "the assault's marker follows the pointer";
    Click(kPlacing.x, kPlacing.y);
    // No ribbon follows the pointer any more, once the game has seen it elsewhere.
    Input("mousemove " + std::to_string(kElsewhere.x) + " " + std::to_string(kElsewhere.y));
    EXPECT_TRUE(BattleTookEarlierInput()) << "the orders menu's key, after the pointer moved";
    EXPECT_FALSE(AssaultRibbonAt(screen_.Capture(), kElsewhere)) << "the click gave the move";
    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
