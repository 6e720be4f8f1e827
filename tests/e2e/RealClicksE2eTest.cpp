#include "tests/e2e/RealClicks.h"
#include "tools/datakit/BattleMapPictures.h"
#include "tools/datakit/BattlePopUpPictures.h"
#include "tools/datakit/BattleScreenPictures.h"
#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/MarkerPictures.h"
#include "tools/datakit/PanelPictures.h"

#include <array>
#include <csignal>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr Point kBriefingClose{694, 486};
// The bottom panel's start and surrender buttons, and the surrender box with its No and Yes.
constexpr Point kStartButton{467, 715};
constexpr Point kSurrenderButton{557, 715};
constexpr Point kSurrenderNo{455, 362};
constexpr Point kSurrenderYes{567, 362};
// The panel's group entries (five to a row) and its soldier slots (four to a row, 46 pixels apart).
constexpr int kEntryWidth = 83;
constexpr int kEntryHeight = 31;
constexpr std::array<int, 4> kSlotLefts{590, 699, 807, 915};
constexpr int kSlotTop = 629;
constexpr int kSlotPitch = 46;
// The orders menu opens this far right of the click and, over the bottom panel, no lower than this; its buttons
// are 15 pixels apart from 2 below its top.
constexpr int kMenuRightOfClick = 10;
constexpr int kMenuLowestTop = 477;
constexpr int kFirstOrderOffset = 2;
constexpr int kOrderPitch = 15;
constexpr int kAssault = 0;
constexpr int kSmoke = 6;
// Where on the battlefield the assault goes, and the three legs of a chained one.
constexpr Point kGround{400, 400};
constexpr std::array<Point, 3> kLegEnds{{{150, 450}, {300, 350}, {200, 250}}};
// The toolbar's fourth switch, which lets the orders menu open or keeps it shut.
constexpr int kOrdersMenuSwitch = 3;
constexpr Point kOrdersMenuSwitchAt{kOrdersMenuSwitch * datakit::kToolbarCellSide + 10, 10};

Point EntryAt(int entry) {
    return {7 + 86 * (entry % 5), 629 + 34 * (entry / 5)};
}

// The screen point of the key block of a picture of that size drawn with its top-left corner there.
Point KeyOn(Point corner, int width, int height) {
    const datakit::PicturePoint key = datakit::KeyPointOf(width, height);
    return {corner.x + key.x, corner.y + key.y};
}

// Where the health light of soldier slot 0-11 shows its key.
Point HealthKeyOfSlot(int slot) {
    return KeyOn({kSlotLefts[static_cast<std::size_t>(slot % 4)] + 16, kSlotTop + kSlotPitch * (slot / 4) + 9}, 39, 10);
}

bool Shows(const Pixels& pixels, Point at, std::uint32_t key) {
    return !pixels.empty() && Near(At(pixels, at.x, at.y), key, kTolerance);
}

// Whether a leg of the assault from one point to the other shows its key block, which lies on the leg's middle.
bool ShowsLeg(const Pixels& pixels, Point from, Point to) {
    constexpr int kReach = 20;
    constexpr int kLeast = 20;
    const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    return PixelsNear(pixels, datakit::kMarkerPictures[1].key, middle.x - kReach, middle.y - kReach, middle.x + kReach,
                      middle.y + kReach) > kLeast;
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
    Start();
    ASSERT_TRUE(SkipTheIntro()) << Tail(Log());
    // Buttons take no clicks while the screen fades.
    std::this_thread::sleep_for(kHold);
    ClickAt(kFirstMenuButton);
    ASSERT_TRUE(Until(ShowsMissionSelection, kBattlePatience)) << "mission selection " << Tail(Log());
    std::this_thread::sleep_for(kHold);
    ClickAt({kSmallBattleX, kSmallBattleY});
    std::string failure;
    ASSERT_TRUE(OnToThePurchase(failure)) << failure << " " << Tail(Log());
    // The rifle squad bought leaves the list, and the machine gun team takes its line.
    ClickAt({kFirstOfferX, kFirstOfferY});
    ClickAt({kFirstOfferX, kFirstOfferY});
    ClickAt({kMissionNextX, kMissionNextY});
    const Point briefing = KeyOn(kBriefingWindow, kBriefingWidth, kBriefingHeight);
    const auto briefingShown = [&](const Pixels& p) { return Shows(p, briefing, datakit::kBriefingWindowKey); };
    ASSERT_TRUE(Until(briefingShown, kBattlePatience)) << "the deployment's briefing " << Tail(Log());
    // The battle screen fades in under the briefing.
    std::this_thread::sleep_for(2 * kHold);
    ClickAt(kBriefingClose);
    ASSERT_TRUE(Until([&](const Pixels& p) { return !briefingShown(p); })) << "the briefing closed";
    ClickAt(kStartButton);

    // The battle opens with the first group, the rifle squad, selected: its men fill all four slots of a row.
    const Point first = KeyOn(EntryAt(0), datakit::kGroupIconWidth, datakit::kGroupIconHeight);
    const Point entry = EntryAt(1);
    const Point selector = KeyOn(entry, datakit::kGroupIconWidth, datakit::kGroupIconHeight);
    const std::uint32_t fit = datakit::PanelPictureKey("menus/gizmos/green_health.bmp");
    const Point fourthMan = HealthKeyOfSlot(3);
    const Pixels before = screen_.Capture();
    EXPECT_TRUE(Shows(before, first, datakit::kSelectorKey) && !Shows(before, selector, datakit::kSelectorKey) &&
                Shows(before, fourthMan, fit))
        << "the rifle squad selected";
    const Point onEntry{entry.x + kEntryWidth / 2, entry.y + kEntryHeight / 2};
    ClickAt(onEntry);
    // The machine gun team's three men take the first slots, the first of them framed; the menu opens beside the
    // pointer, above the panel.
    const Point frame = KeyOn({kSlotLefts[0] - 2, kSlotTop - 2}, 111, 49);
    const Point menu{onEntry.x + kMenuRightOfClick, kMenuLowestTop};
    const Point menuKey = KeyOn(menu, datakit::kOrdersMenuWidth, datakit::kOrdersMenuHeight);
    const auto selected = [&](const Pixels& p) {
        return Shows(p, selector, datakit::kSelectorKey) && !Shows(p, first, datakit::kSelectorKey) &&
               Shows(p, frame, datakit::PanelPictureKey("menus/ingame/soldier_selection.bmp")) &&
               Shows(p, HealthKeyOfSlot(0), fit) && !Shows(p, fourthMan, fit) &&
               Shows(p, menuKey, datakit::kOrdersMenuKey);
    };
    const Pixels picked = WaitForScreen(selected);
    ASSERT_TRUE(selected(picked)) << "selector " << Hex(At(picked, selector.x, selector.y)) << ", frame "
                                  << Hex(At(picked, frame.x, frame.y)) << ", fourth man "
                                  << Hex(At(picked, fourthMan.x, fourthMan.y)) << ", menu "
                                  << Hex(At(picked, menuKey.x, menuKey.y)) << Tail(Log());
    // The team carries no smoke: the menu shows its smoke order greyed.
    const Point smokeKey = KeyOn({menu.x, menu.y + kFirstOrderOffset + kOrderPitch * kSmoke},
                                 datakit::kOrderButtonWidth, datakit::kOrderButtonHeight);
    EXPECT_TRUE(Shows(picked, smokeKey, datakit::OrderButtonGreyedKey(kSmoke)))
        << "the greyed smoke order " << Hex(At(picked, smokeKey.x, smokeKey.y));

    // The assault button lights under the pointer; the click takes the order and closes the menu.
    const Point assault{menu.x, menu.y + kFirstOrderOffset + kOrderPitch * kAssault};
    const Point assaultKey = KeyOn(assault, datakit::kOrderButtonWidth, datakit::kOrderButtonHeight);
    PointAt({assault.x + datakit::kOrderButtonWidth / 2, assault.y + datakit::kOrderButtonHeight / 2});
    EXPECT_TRUE(Until([&](const Pixels& p) { return Shows(p, assaultKey, datakit::OrderButtonLitKey(kAssault)); }))
        << "the lit assault button";
    ClickAt({assault.x + datakit::kOrderButtonWidth / 2, assault.y + datakit::kOrderButtonHeight / 2});
    PointAt(kGround);
    const std::uint32_t assaultMarker = datakit::kMarkerPictures[1].key;
    const auto placing = [&](const Pixels& p) {
        return PixelsNear(p, assaultMarker) > 0 && !Shows(p, menuKey, datakit::kOrdersMenuKey) &&
               !Shows(p, assaultKey, datakit::OrderButtonLitKey(kAssault));
    };
    ASSERT_TRUE(Until(placing)) << "the menu closed, the assault's marker following the pointer";
    ClickAt(kGround);
    EXPECT_TRUE(Until([&](const Pixels& p) { return PixelsNear(p, assaultMarker) == 0; })) << "the click gave it";
    const Point orderIcon = KeyOn({entry.x + 61, entry.y + 22}, 22, 9);
    const std::uint32_t assaultIcon = datakit::PanelPictureKey("menus/gizmos/assault_icon.bmp");
    EXPECT_TRUE(Until([&](const Pixels& p) { return Shows(p, orderIcon, assaultIcon); })) << "the group's order icon";

    // Nor does its key start a smoke order: no smoke line follows the pointer.
    Input("key m");
    PointAt(kLegEnds[0]);
    std::this_thread::sleep_for(2 * kHold);
    const Pixels afterSmokeKey = screen_.Capture();
    EXPECT_EQ(PixelsNear(afterSmokeKey, datakit::kMarkerPictures[6].key, 0, 0, kWidth, kPanelTop) +
                  PixelsNear(afterSmokeKey, datakit::kMarkerPictures[7].key, 0, 0, kWidth, kPanelTop),
              0)
        << "a smoke line";

    // Shift held through the window system chains the legs of a move: each click gives a leg and starts the next
    // from its end, so that two clicks show three legs, the third following the pointer; letting Shift go gives
    // them all and ends the placement. The person waits for each leg to follow the pointer elsewhere, then moves and
    // clicks at once: the click's leg must end where it was clicked, not where the pointer last was.
    Input("keydown shift");
    Input("key z");
    PointAt(kLegEnds[2]);
    EXPECT_TRUE(Until([&](const Pixels& p) { return PixelsNear(p, assaultMarker) > 0; })) << "the assault placed";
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
    EXPECT_TRUE(Until([&](const Pixels& p) { return PixelsNear(p, assaultMarker) == 0; })) << "Shift let go gave them";

    // The toolbar's fourth switch keeps the orders menu shut: a click on the first group's entry selects the rifle
    // squad and opens no menu. Switched on again, the menu opens at the click on the team's entry.
    const Point switchKey{3 + kOrdersMenuSwitch * datakit::kToolbarCellSide, 3};
    const auto switchShows = [&](const std::array<std::uint32_t, datakit::kToolbarCells>& keys) {
        return [&, keys](const Pixels& p) { return Shows(p, switchKey, keys[kOrdersMenuSwitch]); };
    };
    ClickAt(kOrdersMenuSwitchAt);
    EXPECT_TRUE(Until(switchShows(datakit::kToolbarOffKeys))) << "the switch off";
    const Point onFirstEntry{EntryAt(0).x + kEntryWidth / 2, EntryAt(0).y + kEntryHeight / 2};
    const Point firstMenuKey = KeyOn({onFirstEntry.x + kMenuRightOfClick, kMenuLowestTop}, datakit::kOrdersMenuWidth,
                                     datakit::kOrdersMenuHeight);
    ClickAt(onFirstEntry);
    EXPECT_TRUE(Until([&](const Pixels& p) { return Shows(p, first, datakit::kSelectorKey); })) << "the squad selected";
    std::this_thread::sleep_for(kHold);
    EXPECT_FALSE(Shows(screen_.Capture(), firstMenuKey, datakit::kOrdersMenuKey)) << "a menu with the switch off";
    ClickAt(kOrdersMenuSwitchAt);
    EXPECT_TRUE(Until(switchShows(datakit::kToolbarOnKeys))) << "the switch on";
    ClickAt(onEntry);
    EXPECT_TRUE(Until([&](const Pixels& p) {
        return Shows(p, selector, datakit::kSelectorKey) && Shows(p, menuKey, datakit::kOrdersMenuKey);
    })) << "the menu opened again";
    // The second button closes it.
    PointAt(kGround);
    Input("mousedown 3");
    std::this_thread::sleep_for(kHold);
    Input("mouseup 3");
    EXPECT_TRUE(Until([&](const Pixels& p) { return !Shows(p, menuKey, datakit::kOrdersMenuKey); })) << "menu closed";

    // No closes the surrender box and the battle goes on: the box opens again, and Yes surrenders.
    const auto boxShown = [](const Pixels& p) { return ShowsTheSurrenderBox(p); };
    ClickAt(kSurrenderButton);
    ASSERT_TRUE(Until(boxShown)) << "the surrender box";
    ClickAt(kSurrenderNo);
    EXPECT_TRUE(Until([&](const Pixels& p) { return !boxShown(p) && Shows(p, orderIcon, assaultIcon); }))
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
