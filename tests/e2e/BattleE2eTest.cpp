#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/screens/MarkerPictures.h"
#include "tools/datakit/units/UnitTextures.h"
#include "tools/datakit/world/KitTrees.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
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

// The script with every step moved on by `steps`.
std::string Later(const std::string& script, int steps) {
    static const std::regex step("^at ([0-9]+):");
    std::istringstream lines(script);
    std::string moved;
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (std::regex_search(line, found, step)) {
            line = "at " + std::to_string(std::stoi(found[1]) + steps) + ":" + found.suffix().str();
        }
        moved += line + "\n";
    }
    return moved;
}

// Pixels of the colour within a tolerance of 24 in the rectangle.
int PixelsLike(const Pixels& pixels, std::uint32_t colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && !pixels.empty(); ++y) {
        for (int x = left; x < right; ++x) {
            count += Near(At(pixels, x, y), colour, 24) ? 1 : 0;
        }
    }
    return count;
}

using BattleTest = ScriptedBattleTest;

// The options screen's low textures, chosen by a click before the road into the battle, show the battlefield in its
// paintings as the high ones do: the men in their uniforms, the oak by the deployment zone with its bark, the meadow's
// grass; none of them in the plain cream a texture that cannot be found leaves.
TEST_F(BattleTest, LowTexturesShowThePaintedBattlefield) {
    constexpr int kOptionsWalk = 100;
    constexpr std::uint32_t kNoTexture = 0xEBE4CE;
    const std::string script = std::string(R"(at 405: move 640 685
at 407: press left
at 409: release left
at 470: move 207 296
at 472: press left
at 474: release left
at 478: capture options.png
at 480: move 310 686
at 482: press left
at 484: release left
)") + Later(kIntoDeployment, kOptionsWalk) +
                               R"(at 930: capture deployment.png
at 935: close
)";
    const std::string log = PlayScript(script);
    const Pixels shown = Captured("deployment.png");
    ASSERT_FALSE(shown.empty()) << Tail(log);
    EXPECT_TRUE(PictureAt(Captured("options.png"), "menus/gizmos/on_button.bmp", 181, 288)) << "low textures chosen";
    EXPECT_GT(UniformPixels(shown, datakit::kUniformCloth[0], 400, 100, 640, 460), 500) << "the men in their uniforms";
    const datakit::KitTreeSpecies& oak = datakit::kKitTreeSpecies[0];
    EXPECT_GT(PixelsLike(shown, oak.bark, 850, 200, kWidth, 480), 1000) << "the oak's trunk";
    EXPECT_GT(PixelsLike(shown, oak.leaves, 850, 200, kWidth, 480), 20000) << "the oak's leaves";
    int grass = 0;
    for (int y = 300; y < 460; ++y) {
        for (int x = 0; x < 400; ++x) {
            const std::uint32_t p = At(shown, x, y);
            grass += (p >> 8 & 0xFF) > (p >> 16 & 0xFF) + 15 && (p >> 8 & 0xFF) > (p & 0xFF) + 15 ? 1 : 0;
        }
    }
    EXPECT_GT(grass, 400 * 160 * 9 / 10) << "the meadow's grass";
    // Above the message window, whose parchment is of that tone; the markers and the map's edges show a little of it.
    EXPECT_LT(PixelsLike(shown, kNoTexture, 0, 0, kWidth, 500), 1000) << "no texture missing";
}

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
    EXPECT_GT(UniformPixels(group, datakit::kUniformCloth[0], 440, 200, 600, kPanelTop), 500)
        << "the men the camera flew to";
    EXPECT_LT(UniformPixels(group, datakit::kUniformCloth[0], 0, 200, 400, kPanelTop), 50) << "the ground beside them";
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
