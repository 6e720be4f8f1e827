#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/JumpMapShown.h"
#include "tests/e2e/RealClicks.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/units/UnitTextures.h"

#include <cmath>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Hill 108 Medium's line on mission selection, the second of the sorted battles.
constexpr Point kMediumBattle{400, 281};
// The bottom panel's first group entry: the rifle squad bought.
constexpr Point kFirstEntry{48, 644};
// The view over the Axis deployment as the battle opens: where most of the squad stands, and the ground of the same
// zone to the right where the deploy order sends it (clear of the jump map above and the message box below).
constexpr ScreenRect kWhereTheSquadStands{300, 240, 640, 480};
constexpr Point kDeployAt{780, 360};
constexpr ScreenRect kWhereItIsSent{660, 250, kWidth, 500};
// Field grey of a squad standing in a region; a man or two, or the ground, shows far less.
constexpr int kSquadCloth = 1500;
// How near the squad's dot the camera's arrow lies when the camera looks at the squad.
constexpr int kArrowReach = 24;
// The selected group's dot.
constexpr const char* kSelectedDot = datakit::kDotFiles[2];
// How far the dot moves at least, across the camera's heading, when the squad is sent to the right of the view.
constexpr double kDotSentAcross = 3.0;

int FieldGrey(const Pixels& pixels, const ScreenRect& rect) {
    return UniformPixels(pixels, datakit::kUniformCloth[1], rect.left, rect.top, rect.right, rect.bottom);
}

// The middle of the selected group's dot, the one place where the jump map shows it; none when it shows it at no
// place or at more than one.
std::optional<Point> SelectedDot(const Pixels& pixels) {
    const std::vector<Point> dots = JumpMapDots(pixels, kSelectedDot);
    if (dots.size() != 1) {
        return std::nullopt;
    }
    return Point{dots[0].x + datakit::kDotSide / 2, dots[0].y + datakit::kDotSide / 2};
}

using AxisSideTest = RealClicksTest;

// The game itself under real clicks, played on the Axis side: mission selection's Axis switch, Hill 108 Medium, the
// strategic map and the purchase (the rifle squad bought) lead into the Axis deployment, whose briefing the
// briefing's button closes. The battle opens with the camera over the squad: its men stand in the view in their
// field grey, and the jump map, unturned, shows the selected squad's dot just ahead of the camera's arrow, each by its
// picture.
// A deploy order (the panel's entry, the deploy key and a click on the zone's ground) sends the men where the click
// was: the field grey leaves the ground they stood on for the ground clicked, and the dot follows them to the arrow's
// right.
TEST_F(AxisSideTest, TheAxisPlayerFindsHisOwnMenWhereTheCameraAndTheMapSay) {
    std::string failure;
    ASSERT_TRUE(IntoMissionSelection(failure)) << failure << " " << Tail(Log());
    ClickAt(kAxisSwitch);
    ASSERT_TRUE(Until(AxisSwitchOn)) << "the Axis chosen";
    ClickAt(kMediumBattle);
    ASSERT_TRUE(OnToThePurchase(failure)) << failure << " " << Tail(Log());
    ClickAt({kFirstOfferX, kFirstOfferY});
    ClickAt({kMissionNextX, kMissionNextY});
    ASSERT_TRUE(Until(ShowsTheBriefingWindow, kBattlePatience)) << "the deployment's briefing " << Tail(Log());
    // The battle screen fades in under the briefing.
    std::this_thread::sleep_for(2 * kHold);
    ClickAt(kBriefingClose);
    ASSERT_TRUE(Until([](const Pixels& p) { return !ShowsTheBriefingWindow(p); })) << "the briefing closed";

    // His men, in the view the battle opens on; before, the deployment showed nobody.
    const auto squadStands = [](const ScreenRect& rect) {
        return [rect](const Pixels& p) { return FieldGrey(p, rect) > kSquadCloth; };
    };
    const Pixels opening = WaitForScreen(squadStands(kWhereTheSquadStands), kWorldPatience);
    ASSERT_GT(FieldGrey(opening, kWhereTheSquadStands), kSquadCloth) << "the squad in the opening view " << Tail(Log());
    // The Axis player's map unturned, his end of the field at the bottom: the stream bottom-left.
    EXPECT_EQ(JumpMapTurns(opening, datakit::kJumpMapFile), 0) << "the jump map as drawn";
    const std::optional<Point> dot = SelectedDot(opening);
    ASSERT_TRUE(dot.has_value()) << "the squad's dot, once on the jump map";
    const std::optional<CameraArrow> arrow = CameraArrowNear(opening, *dot, kArrowReach);
    ASSERT_TRUE(arrow.has_value()) << "the camera's arrow at the squad's dot (" << dot->x << ", " << dot->y << ")";
    // The camera looks at the squad: its dot lies ahead of the arrow's tip, about the arrow's line.
    const double dotX = dot->x - arrow->tipX;
    const double dotY = dot->y - arrow->tipY;
    const double ahead = dotX * arrow->towardsX + dotY * arrow->towardsY;
    const double aside = -dotX * arrow->towardsY + dotY * arrow->towardsX;
    EXPECT_LT(2.0 * std::abs(aside), ahead)
        << "the dot (" << dot->x << ", " << dot->y << ") ahead of the arrow's tip (" << arrow->tipX << ", "
        << arrow->tipY << ") pointing (" << arrow->towardsX << ", " << arrow->towardsY << ")";

    // Deployed by a click to the right, the squad stands there and leaves the ground it stood on.
    ClickAt(kFirstEntry);
    Input("key period");
    std::this_thread::sleep_for(kHold);
    ClickAt(kDeployAt);
    // The men are placed one after another: wait for the squad to stand there and to have left the ground it stood
    // on, not for the first few men. The men stand spread at random as the battle opens, a few of them at times on
    // the ground clicked: the squad's field grey is added to theirs.
    const int stoodThere = FieldGrey(opening, kWhereTheSquadStands);
    const int alreadyThere = FieldGrey(opening, kWhereItIsSent);
    const Pixels deployed = WaitForScreen(
        [&](const Pixels& p) {
            return FieldGrey(p, kWhereItIsSent) > alreadyThere + kSquadCloth &&
                   3 * FieldGrey(p, kWhereTheSquadStands) < stoodThere;
        },
        kWorldPatience);
    EXPECT_GT(FieldGrey(deployed, kWhereItIsSent), alreadyThere + kSquadCloth) << "the squad where the order sent it";
    EXPECT_LT(3 * FieldGrey(deployed, kWhereTheSquadStands), FieldGrey(opening, kWhereTheSquadStands))
        << "the squad gone from where it stood";
    const std::optional<Point> moved = SelectedDot(deployed);
    ASSERT_TRUE(moved.has_value()) << "the squad's dot, once on the jump map after the order";
    // The men went to the right of the view, which the camera looks along: so did the dot, to the right of the arrow.
    const double movedX = moved->x - dot->x;
    const double movedY = moved->y - dot->y;
    const double across = -movedX * arrow->towardsY + movedY * arrow->towardsX;
    const double along = movedX * arrow->towardsX + movedY * arrow->towardsY;
    EXPECT_GE(across, kDotSentAcross) << "the dot follows the squad from (" << dot->x << ", " << dot->y << ") to ("
                                      << moved->x << ", " << moved->y << ")";
    EXPECT_GT(across, std::abs(along)) << "the dot follows the squad across the view, moved " << along << " along";

    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
