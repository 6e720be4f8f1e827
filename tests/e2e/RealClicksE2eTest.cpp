#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/RealClicks.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"
#include "tools/datakit/screens/BattleScreenPictures.h"
#include "tools/datakit/screens/MarkerPictures.h"

#include <array>
#include <csignal>
#include <string>
#include <thread>

namespace e2e {
namespace {

// The bottom panel's start and surrender buttons, and the surrender box with its No and Yes.
constexpr Point kStartButton{467, 715};
constexpr Point kSurrenderButton{557, 715};
constexpr Point kSurrenderNo{455, 362};
constexpr Point kSurrenderYes{567, 362};
// The panel's group entries' size.
constexpr int kEntryWidth = 83;
constexpr int kEntryHeight = 31;
// Where an entry shows its group's order icon.
constexpr int kOrderIconLeft = 61;
constexpr int kOrderIconTop = 22;
// The orders menu's assault and smoke buttons.
constexpr int kAssault = 0;
constexpr int kSmoke = 6;
// Where on the battlefield the assault goes, and the three legs of a chained one.
constexpr Point kGround{400, 400};
constexpr std::array<Point, 3> kLegEnds{{{150, 450}, {300, 350}, {200, 250}}};
// Where a click flips the toolbar's orders menu switch.
constexpr Point kOrdersMenuSwitchAt{kOrdersMenuSwitch * datakit::kToolbarCellSide + 10, 10};

// Somewhere on the battlefield away from the orders, where a placement's ribbon would follow the pointer.
constexpr Point kElsewhere{600, 200};
// How many pixels more than before mark a smoke line.
constexpr int kSmokeLineLeast = 100;

// Whether a leg of the assault runs from one point to the other: its ribbon's red about the leg's middle.
bool ShowsLeg(const Pixels& pixels, Point from, Point to) {
    constexpr int kReach = 20;
    constexpr int kLeast = 20;
    const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    return AssaultRed(pixels, middle.x - kReach, middle.y - kReach, middle.x + kReach, middle.y + kReach) > kLeast;
}

// The game itself under real clicks: the main menu's first button, mission selection, the strategic map and the
// purchase (both groups on offer bought) lead into the deployment, whose briefing the
// briefing's button closes; the panel's start starts the battle; a click on the second group's entry selects that
// group (its selector, its men in the soldier slots, the first of them framed) and opens the orders menu beside the
// pointer, its smoke order greyed for a team that carries no smoke; the menu's assault, lit under the pointer, closes
// the menu and places an assault whose marker follows the pointer, and a click on the ground gives it (the entry's
// order icon turns to assault); the smoke key starts nothing; Shift held, Z and two clicks chain three legs, given when
// Shift goes up; the toolbar's fourth switch off, a click on an entry selects its group without opening the menu, and
// on again it opens; the panel's surrender opens the surrender box, whose No closes it and whose Yes ends the battle
// in the debriefing.
TEST_F(RealClicksTest, RealClicksSelectOnThePanelOrderFromTheMenuAndSurrender) {
    std::string failure;
    ASSERT_TRUE(IntoMissionSelection(failure)) << failure << " " << Tail(Log());
    ClickAt({kSmallBattleX, kSmallBattleY});
    ASSERT_TRUE(OnToThePurchase(failure)) << failure << " " << Tail(Log());
    // The rifle squad bought leaves the list, and the machine gun team takes its line.
    ClickAt({kFirstOfferX, kFirstOfferY});
    ClickAt({kFirstOfferX, kFirstOfferY});
    ClickAt({kMissionNextX, kMissionNextY});
    ASSERT_TRUE(Until(ShowsTheBriefingWindow, kBattlePatience)) << "the deployment's briefing " << Tail(Log());
    // The battle screen fades in under the briefing.
    std::this_thread::sleep_for(2 * kHold);
    ClickAt(kBriefingClose);
    ASSERT_TRUE(Until([&](const Pixels& p) { return !ShowsTheBriefingWindow(p); })) << "the briefing closed";
    ClickAt(kStartButton);

    // The battle opens with the first group, the rifle squad, selected: its men fill all four slots of a row.
    const Point first = EntryAt(0);
    const Point entry = EntryAt(1);
    const Pixels before = screen_.Capture();
    EXPECT_TRUE(SelectorOn(before, first) && !SelectorOn(before, entry) && FitManIn(before, 3))
        << "the rifle squad selected";
    const Point onEntry{entry.x + kEntryWidth / 2, entry.y + kEntryHeight / 2};
    ClickAt(onEntry);
    // The machine gun team's three men take the first slots, the first of them framed; the menu opens beside the
    // pointer, above the panel.
    const Point menu = OrdersMenuOfClick(onEntry);
    const auto framed = [](const Pixels& p) {
        return PictureAt(p, "menus/ingame/soldier_selection.bmp", kSlotLefts[0] - 2, kSlotTop - 2);
    };
    const auto selected = [&](const Pixels& p) {
        return SelectorOn(p, entry) && !SelectorOn(p, first) && framed(p) && FitManIn(p, 0) && !FitManIn(p, 3) &&
               ShowsTheOrdersMenu(p, menu);
    };
    const Pixels picked = WaitForScreen(selected);
    ASSERT_TRUE(selected(picked)) << "selector " << SelectorOn(picked, entry) << SelectorOn(picked, first) << ", frame "
                                  << framed(picked) << ", men " << FitManIn(picked, 0) << FitManIn(picked, 3)
                                  << ", menu " << ShowsTheOrdersMenu(picked, menu) << Tail(Log());
    // The team carries no smoke: the menu shows its smoke order greyed.
    EXPECT_EQ(OrderButtonShown(picked, menu, kSmoke), OrderLook::Greyed) << "the greyed smoke order";

    // The assault button lights under the pointer; the click takes the order and closes the menu.
    const Point assault{menu.x + datakit::kOrderButtonWidth / 2,
                        menu.y + kFirstOrderOffset + kOrderPitch * kAssault + datakit::kOrderButtonHeight / 2};
    PointAt(assault);
    EXPECT_TRUE(Until([&](const Pixels& p) { return OrderButtonShown(p, menu, kAssault) == OrderLook::Lit; }))
        << "the lit assault button";
    ClickAt(assault);
    PointAt(kGround);
    const auto placing = [&](const Pixels& p) {
        return AssaultRibbonAt(p, kGround) && !ShowsTheOrdersMenu(p, menu) &&
               OrderButtonShown(p, menu, kAssault) != OrderLook::Lit;
    };
    ASSERT_TRUE(Until(placing)) << "the menu closed, the assault's marker following the pointer";
    ClickAt(kGround);
    // Given, the order leaves the pointer: no ribbon follows it elsewhere once the game has seen the pointer there.
    const auto placementEnded = [&] {
        PointAt(kElsewhere);
        EXPECT_TRUE(BattleTookEarlierInput()) << "the orders menu's key, after the pointer moved";
        return !AssaultRibbonAt(screen_.Capture(), kElsewhere);
    };
    EXPECT_TRUE(placementEnded()) << "the click gave it";
    const auto assaultIcon = [&](const Pixels& p) {
        return PictureAt(p, "menus/gizmos/assault_icon.bmp", entry.x + kOrderIconLeft, entry.y + kOrderIconTop);
    };
    EXPECT_TRUE(Until(assaultIcon)) << "the group's order icon";

    // Nor does its key start a smoke order: no smoke line (black and grey ribbons) follows the pointer, whose
    // surroundings show no more of their colours than before.
    PointAt(kLegEnds[0]);
    std::this_thread::sleep_for(2 * kHold);
    const auto smokeColours = [](const Pixels& p) {
        constexpr int kReach = 30;
        const auto near = [&](std::uint32_t colour) {
            return MarkerPixels(p, colour, kLegEnds[0].x - kReach, kLegEnds[0].y - kReach, kLegEnds[0].x + kReach,
                                kLegEnds[0].y + kReach);
        };
        return near(datakit::kMarkerPictures[6].colour) + near(datakit::kMarkerPictures[7].colour);
    };
    const int unsmoked = smokeColours(screen_.Capture());
    // A smoke line would follow the pointer once the game has seen the key.
    Input("key m");
    EXPECT_TRUE(BattleTookEarlierInput()) << "the orders menu's key, after the smoke key";
    EXPECT_LT(smokeColours(screen_.Capture()), unsmoked + kSmokeLineLeast) << "a smoke line";

    // Shift held through the window system chains the legs of a move: each click gives a leg and starts the next
    // from its end, so that two clicks show three legs, the third following the pointer; letting Shift go gives
    // them all and ends the placement. The person waits for each leg to follow the pointer elsewhere, then moves and
    // clicks at once: the click's leg must end where it was clicked, not where the pointer last was.
    Input("keydown shift");
    Input("key z");
    PointAt(kLegEnds[2]);
    EXPECT_TRUE(Until([](const Pixels& p) { return AssaultRibbonAt(p, kLegEnds[2]); })) << "the assault placed";
    ClickAt(kLegEnds[0]);
    PointAt(kLegEnds[2]);
    EXPECT_TRUE(Until([](const Pixels& p) { return ShowsLeg(p, kLegEnds[0], kLegEnds[2]); }))
        << "the leg from the first click following the pointer";
    ClickAt(kLegEnds[1]);
    PointAt(kLegEnds[2]);
    const auto chained = [](const Pixels& p) {
        return ShowsLeg(p, kLegEnds[0], kLegEnds[1]) && ShowsLeg(p, kLegEnds[1], kLegEnds[2]);
    };
    EXPECT_TRUE(Until(chained)) << "the legs from the first click to the second and on to the pointer";
    Input("keyup shift");
    EXPECT_TRUE(placementEnded()) << "Shift let go gave them";

    // The toolbar's fourth switch keeps the orders menu shut: a click on the first group's entry selects the rifle
    // squad and opens no menu. Switched on again, the menu opens at the click on the team's entry.
    const auto switchShows = [](SwitchLook look) {
        return [look](const Pixels& p) { return ToolbarSwitchShown(p, kOrdersMenuSwitch) == look; };
    };
    ClickAt(kOrdersMenuSwitchAt);
    EXPECT_TRUE(Until(switchShows(SwitchLook::Off))) << "the switch off";
    const Point onFirstEntry{EntryAt(0).x + kEntryWidth / 2, EntryAt(0).y + kEntryHeight / 2};
    ClickAt(onFirstEntry);
    EXPECT_TRUE(Until([&](const Pixels& p) { return SelectorOn(p, first); })) << "the squad selected";
    std::this_thread::sleep_for(kHold);
    EXPECT_FALSE(ShowsTheOrdersMenu(screen_.Capture(), OrdersMenuOfClick(onFirstEntry)))
        << "a menu with the switch off";
    ClickAt(kOrdersMenuSwitchAt);
    EXPECT_TRUE(Until(switchShows(SwitchLook::On))) << "the switch on";
    ClickAt(onEntry);
    EXPECT_TRUE(Until([&](const Pixels& p) { return SelectorOn(p, entry) && ShowsTheOrdersMenu(p, menu); }))
        << "the menu opened again";
    // The second button closes it.
    PointAt(kGround);
    Input("mousedown 3");
    std::this_thread::sleep_for(kHold);
    Input("mouseup 3");
    EXPECT_TRUE(Until([&](const Pixels& p) { return !ShowsTheOrdersMenu(p, menu); })) << "menu closed";

    // No closes the surrender box and the battle goes on: the team still selected, its entry shows its order (the
    // assault, or defend once it has walked the legs); the box opens again, and Yes surrenders.
    const auto boxShown = [](const Pixels& p) { return ShowsTheSurrenderBox(p); };
    const auto teamOrderShown = [&](const Pixels& p) {
        return SelectorOn(p, entry) && WhichShown(p, {"menus/gizmos/assault_icon.bmp", "menus/gizmos/defend_icon.bmp"},
                                                  entry.x + kOrderIconLeft, entry.y + kOrderIconTop) >= 0;
    };
    ClickAt(kSurrenderButton);
    ASSERT_TRUE(Until(boxShown)) << "the surrender box";
    ClickAt(kSurrenderNo);
    EXPECT_TRUE(Until([&](const Pixels& p) { return !boxShown(p) && teamOrderShown(p); }))
        << "No closed the box over the battle";
    ClickAt(kSurrenderButton);
    ASSERT_TRUE(Until(boxShown)) << "the surrender box again";
    ClickAt(kSurrenderYes);
    EXPECT_TRUE(Until([](const Pixels& p) { return ShowsTheDebriefing(p); }, kBattlePatience))
        << "the debriefing " << Tail(Log());

    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
