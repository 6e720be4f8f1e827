#include "tests/screens/InGamePanelTest.h"

#include "battle/records/BattleTables.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/GroupTypes.h"
#include "gamedata/TypeTables.h"
#include "net/ControlEvents.h"
#include "screens/InGamePanelLayout.h"
#include "shell/widgets/Switch.h"
#include "tests/battle/records/support/TwoPlayers.h"
#include "tests/shell/base/support/PlayedSide.h"

#include <gtest/gtest.h>

namespace screens::test {
namespace {

using panel_layout::GroupEntryAt;
using panel_layout::Point;
using panel_layout::SoldierSlotAt;

std::string PictureOf(const QN_UI::Gadget& gadget, std::int32_t state) {
    const QN_Util::Bitmap* picture = gadget.GetStateBitmap(static_cast<std::uint32_t>(state));
    return picture != nullptr ? picture->fileName.ToChars() : std::string();
}

// The centre of a button.
Point CentreOf(const QN_Util::BitmapRect& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The group list holds the first 20 groups of the local side and nothing past them; an entry shows at most 12 pips.
// Only a group with a type gets its icon, which shows its monitor. The first group is selected.
TEST_F(InGamePanelTest, LoadListsTwentyLocalGroupsWithTwelvePipsAtMost) {
    battle::full_group& large = Squad(0, 7);
    NewTeam(large, 7, battletest::kRifleman);
    std::vector<battle::SoldierIndex> men;
    for (const battle::soldier* member = large.first_soldier; member != nullptr; member = member->next_in_group) {
        men.push_back(member->identity.soldier_index);
    }
    ASSERT_EQ(men.size(), 14u);
    std::vector<battle::GroupIndex> local{large.group_index};
    for (int n = 0; n < 22; ++n) {
        Squad(1, 1);
        local.push_back(Squad(0, 2).group_index);
    }
    battle::full_group& untyped = Squad(0, 1);
    untyped.type_index = battle::kNone;
    Open();

    for (std::size_t entry = 0; entry < 20; ++entry) {
        EXPECT_EQ(panel_.groupList[entry], local[entry]) << entry;
    }
    EXPECT_EQ(panel_.EntryOfGroup(local[20]), InGamePanel::kNoEntry) << "surplus groups get no entry";
    EXPECT_EQ(panel_.EntryOfGroup(untyped.group_index), InGamePanel::kNoEntry);
    const InGamePanel::GroupEntry& first = panel_.groupEntries[0];
    for (std::size_t pip = 0; pip < 12; ++pip) {
        ASSERT_TRUE(first.pips[pip]) << pip;
    }
    const Point at = GroupEntryAt(0);
    EXPECT_EQ(first.pips[11]->rect, (QN_Util::BitmapRect{at.x + 75, at.y + 6, at.x + 81, at.y + 12}));
    EXPECT_TRUE(panel_.groupEntries[1].pips[1]);
    EXPECT_FALSE(panel_.groupEntries[1].pips[2]);
    const RV_GameSystem::GroupRecord& type = *battle::group_type(large.type_index);
    EXPECT_EQ(PictureOf(*first.icon, 0), "USGroupIcons\\" + std::to_string(type[18]) + ".bmp");
    EXPECT_TRUE(first.monitor->enabled);
    EXPECT_FALSE(first.monitor->hidden);
    EXPECT_EQ(Selection().GetGroups(), (std::set<battle::GroupIndex>{large.group_index}));
    EXPECT_FALSE(first.selector->hidden);
    EXPECT_TRUE(panel_.groupEntries[1].selector->hidden);
    // Twelve of his fourteen men fill the slots; a thirteenth selected has no slot and no frame.
    for (std::size_t slot = 0; slot < 12; ++slot) {
        EXPECT_EQ(panel_.soldierList[slot], men[slot]) << slot;
    }
    EXPECT_TRUE(panel_.frameShown);
    EXPECT_EQ(panel_.selectionFrame->destination, (QN_Util::BitmapRect{588, 627, 699, 676}));
    ASSERT_TRUE(Selection().SetSelectedSoldier(men[12]));
    panel_.PlaceSelectionFrame();
    EXPECT_FALSE(panel_.frameShown);
}

// A group of the other side, or one without a type, keeps a disabled, hidden monitor; the buttons sit first.
TEST_F(InGamePanelTest, ButtonsComeFirstWithTheirPictures) {
    Squad(0, 1);
    Open();
    struct Case {
        std::int32_t index;
        QN_Util::BitmapRect rect;
        std::int32_t state;
        const char* picture;
    };
    for (const Case& c :
         {Case{InGamePanel::kSurrender, {542, 699, 572, 732}, 1, "Gizmos\\Surrender_h.bmp"},
          Case{InGamePanel::kStart, {452, 699, 482, 732}, 3, "Gizmos\\Start_1.bmp"},
          Case{InGamePanel::kMap, {482, 699, 512, 732}, 2, "Gizmos\\JumpMap_1.bmp"},
          Case{InGamePanel::kBriefing, {512, 699, 542, 732}, 3, "Gizmos\\View_Brief.bmp"},
          Case{InGamePanel::kAirSupport, {458, 735, 495, 767}, 0, "Gizmos\\Support_Air_g.bmp"},
          Case{InGamePanel::kArtillerySupport, {493, 735, 530, 767}, 1, "Gizmos\\Support_Artillery_g.bmp"},
          Case{InGamePanel::kNavalSupport, {530, 735, 567, 767}, 1, "Gizmos\\Support_Naval_g.bmp"}}) {
        const QN_UI::Gadget& button = *panel_.GetGadget(static_cast<std::size_t>(c.index));
        EXPECT_EQ(button.rect, c.rect) << c.index;
        EXPECT_EQ(PictureOf(button, c.state), c.picture) << c.index;
    }
    EXPECT_EQ(panel_.pages[0]->fileName.ToChars(), std::string("InGame\\InGameScreen.bmp"));
    EXPECT_EQ(panel_.pages[0]->destination, (QN_Util::BitmapRect{0, 619, 1024, 768}));
}

// Without a group of the local side the panel loads with twelve empty slots and no names; the frame marks the first
// empty slot, where the selected soldier "none" is.
TEST_F(InGamePanelTest, NoGroupLeavesTwelveEmptySlots) {
    Squad(1, 3);
    Open();
    EXPECT_TRUE(Selection().IsEmpty());
    for (const InGamePanel::SoldierSlot& slot : panel_.soldierSlots) {
        EXPECT_FALSE(slot.monitor->enabled);
        EXPECT_EQ(slot.monitor->state, 0);
        EXPECT_TRUE(slot.name.IsEmpty());
    }
    EXPECT_EQ(panel_.soldierList,
              (std::array<battle::SoldierIndex, 12>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(panel_.groupText1.IsEmpty());
    rig_.Passes(3);
}

// The panel is the side's this machine plays, as the player manager answers it, whatever side the options hold: its
// groups, its men in the slots and its nation's grenade.
TEST_F(InGamePanelTest, ThePanelShowsTheSideThisMachinePlays) {
    const battle::full_group& allied = Squad(0, 2);
    const battle::full_group& axis = Squad(1, 3);
    options_->localSide = 0;
    const shell::test::PlayedSide played(1);
    Open();
    EXPECT_EQ(panel_.groupList[0], axis.group_index);
    EXPECT_EQ(panel_.EntryOfGroup(allied.group_index), InGamePanel::kNoEntry);
    std::vector<battle::SoldierIndex> men;
    for (const battle::soldier* member = axis.first_soldier; member != nullptr; member = member->next_in_group) {
        men.push_back(member->identity.soldier_index);
    }
    ASSERT_EQ(men.size(), 3u);
    for (std::size_t slot = 0; slot < men.size(); ++slot) {
        EXPECT_EQ(panel_.soldierList[slot], men[slot]) << slot;
    }
    EXPECT_EQ(panel_.soldierList[3], battle::kNone);
    EXPECT_EQ(PictureOf(*panel_.soldierSlots[0].grenade, 1), panel_layout::kAxisGrenadePicture);
}

TEST(InGamePanelReadouts, RankPicturesAndTheBattleClock) {
    struct Rank {
        std::int32_t nation;
        std::int32_t rank;
        const char* picture;
    };
    for (const Rank& c : {Rank{0, 3, "Ranks\\us_ssgt.bmp"}, Rank{0, 0, "Ranks\\us_pvt.bmp"},
                          Rank{4, 5, "Ranks\\h_2lt.bmp"}, Rank{6, 7, "Ranks\\fj_cpt.bmp"},
                          Rank{7, 7, "Ranks\\fj_cpt.bmp"}, Rank{8, 0, ""}, Rank{0, 8, ""}, Rank{-1, 0, ""}}) {
        EXPECT_EQ(panel_layout::RankPicture(panel_layout::RankState(c.nation, c.rank)).ToChars(),
                  std::string(c.picture))
            << c.nation << " " << c.rank;
    }
    struct Clock {
        std::int32_t ms;
        const char* minutes;
        const char* seconds;
    };
    for (const Clock& c :
         {Clock{725000, "12", ":05"}, Clock{0, "0", ":00"}, Clock{59999, "0", ":59"}, Clock{3600000, "60", ":00"}}) {
        EXPECT_EQ(BattleClockMinutes(c.ms).ToChars(), std::string(c.minutes)) << c.ms;
        EXPECT_EQ(BattleClockSeconds(c.ms).ToChars(), std::string(c.seconds)) << c.ms;
    }
}

// The group's order kind picks its icon, its morale state or its end the status light; the warning light blinks
// 360 ms on, 360 ms off while it is under fire; each man's life state lights his pip.
TEST_F(InGamePanelTest, GroupLightsFollowTheGroup) {
    battle::full_group& group = Squad(0, 3);
    Open();
    const InGamePanel::GroupEntry& entry = panel_.groupEntries[0];
    const std::array<std::int32_t, 11> icons{0, 1, 2, 3, 4, 5, 6, 8, 7, 7, 0};
    for (std::int32_t kind = -1; kind <= 9; ++kind) {
        group.orders.current_order.valid = kind >= 0 ? 1 : 0;
        group.orders.current_order.kind = kind;
        rig_.Pass();
        EXPECT_EQ(entry.orderIcon->state, icons[static_cast<std::size_t>(kind + 1)]) << kind;
    }
    struct Status {
        std::int32_t strength;
        std::int32_t morale;
        std::int32_t state;
        std::int32_t light;
    };
    group.base_strength_points = 5;
    for (const Status& c :
         {Status{5, battle::Normal, 0, 1}, Status{3, battle::Broken, 0, 2}, Status{3, battle::Berserk, 0, 4},
          Status{3, battle::Routed, 0, 3}, Status{3, battle::Surrendered, 0, 5}, Status{3, battle::Eliminated, 0, 3},
          Status{3, 9, 0, 3}, Status{0, battle::Normal, battle::full_group::kOutOfBattle, 5},
          Status{0, battle::Normal, battle::full_group::kDestroyed, 6}}) {
        group.strength_points = c.strength;
        group.orders.morale.state = c.morale;
        group.group_state = c.state;
        rig_.Pass();
        EXPECT_EQ(entry.statusLight->state, c.light) << c.strength << " " << c.morale << " " << c.state;
    }
    group.under_fire = 1;
    std::set<std::int32_t> seen;
    for (int pass = 0; pass < 25; ++pass) {
        rig_.Pass();
        seen.insert(entry.warningLight->state);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1}));
    group.under_fire = 0;
    rig_.Passes(12);
    EXPECT_EQ(entry.warningLight->state, 0);
    const std::array<std::int32_t, 3> lives{battle::kWounded, battle::kDead, 7};
    battle::soldier* member = group.first_soldier;
    for (const std::int32_t life : lives) {
        member->life_state = life;
        member = member->next_in_group;
    }
    rig_.Pass();
    EXPECT_EQ(entry.pips[0]->state, 2);
    EXPECT_EQ(entry.pips[1]->state, 4);
    EXPECT_EQ(entry.pips[2]->state, 0);
}

// A filled slot shows the man's morale (dead: red), health, grenades, smoke grenade, rank and ammunition kind; an
// empty slot shows nothing.
TEST_F(InGamePanelTest, SoldierSlotsShowTheirMen) {
    battle::full_group& group = Squad(0, 2);
    battle::soldier& man = *group.first_soldier;
    man.facts.ratings[0] = 3;
    man.give_name("Baker");
    Open();
    const InGamePanel::SoldierSlot& slot = panel_.soldierSlots[0];
    EXPECT_EQ(PictureOf(*slot.rank, slot.rank->state), "Ranks\\us_ssgt.bmp");
    EXPECT_EQ(std::string(slot.name.ToChars()), "BAKER");
    struct Case {
        std::int32_t life;
        std::int32_t morale;
        std::int32_t grenades;
        std::int32_t smoke;
        std::int32_t moraleLight;
        std::int32_t healthLight;
    };
    for (const Case& c : {Case{battle::kFit, 0, 1, 0, 1, 1}, Case{battle::kWounded, 6, 0, 2, 7, 2},
                          Case{battle::kDead, 2, 0, 0, 8, 4}, Case{battle::kFit, 7, 0, 0, 0, 1}}) {
        man.life_state = c.life;
        man.morale_level = c.morale;
        man.ammunition[battle::kThrownSlot] = {0, c.grenades, 0, c.smoke, 0};
        rig_.Pass();
        EXPECT_EQ(slot.morale->state, c.moraleLight) << c.life << " " << c.morale;
        EXPECT_EQ(slot.health->state, c.healthLight);
        EXPECT_EQ(slot.grenade->state, c.grenades > 0 ? 1 : 0);
        EXPECT_EQ(slot.smokeGrenade->state, c.smoke > 0 ? 1 : 0);
    }
    man.forced_kind = 1;
    rig_.Pass();
    EXPECT_EQ(slot.ammunition->state, 2) << "HE";
    const InGamePanel::SoldierSlot& empty = panel_.soldierSlots[2];
    for (const QN_UI::Gadget* gadget :
         {empty.morale.Get(), empty.health.Get(), empty.weapon.Get(), empty.ammunition.Get(), empty.grenade.Get()}) {
        EXPECT_EQ(gadget->state, 0);
    }
}

// A support button is off from the start when the player has no mission of its kind, and goes off within a frame of
// the last one's use, for good; a click on one that is on places that support order.
TEST_F(InGamePanelTest, SupportButtonsPlaceTheirOrdersAndGoOffForGood) {
    Squad(0, 1);
    battletest::TwoPlayers players;
    QN_Util::ScopedInstall<decltype(battle::forceManagers)> usePlayers{battle::forceManagers, players};
    Battle().support_counts[0].fill(1);
    Open();
    struct Case {
        std::int32_t button;
        std::int32_t order;
    };
    for (const Case& c : {Case{InGamePanel::kAirSupport, OrderPlacementClass::kAirAttack},
                          Case{InGamePanel::kArtillerySupport, OrderPlacementClass::kArtillery},
                          Case{InGamePanel::kNavalSupport, OrderPlacementClass::kNavalBarrage}}) {
        const QN_UI::Gadget& button = *panel_.GetGadget(static_cast<std::size_t>(c.button));
        EXPECT_TRUE(button.enabled) << c.button;
        const Point centre = CentreOf(button.rect);
        rig_.Click(centre.x, centre.y);
        EXPECT_EQ(placement_.GetOrderType(), c.order) << c.button;
    }
    Battle().support_counts[0].fill(0);
    rig_.Pass();
    Battle().support_counts[0].fill(1);
    rig_.Passes(2);
    for (std::int32_t button = InGamePanel::kAirSupport; button <= InGamePanel::kNavalSupport; ++button) {
        EXPECT_FALSE(panel_.GetGadget(static_cast<std::size_t>(button))->enabled) << button;
    }
    placement_.ClearMarkers();
    const Point air = CentreOf(panel_.GetGadget(InGamePanel::kAirSupport)->rect);
    rig_.Click(air.x, air.y);
    EXPECT_FALSE(placement_.IsActive());
}

// The start switch posts the start once and goes off; surrender opens its pop-up, the briefing pauses the game and
// opens over a closed orders menu, the map switch swaps the maps. A locked panel takes no click at all.
TEST_F(InGamePanelTest, ButtonsActUnlessThePanelIsLocked) {
    Squad(0, 1);
    Open();
    const Point start = CentreOf(panel_.GetGadget(InGamePanel::kStart)->rect);
    rig_.Click(start.x, start.y);
    rig_.Click(start.x, start.y);
    EXPECT_EQ(Queued<QN_Net::EventStartGame>(), 1u);
    EXPECT_FALSE(panel_.GetGadget(InGamePanel::kStart)->enabled);

    placement_.SetOrderMode(OrderPlacementClass::kArtillery);
    const Point surrender = CentreOf(panel_.GetGadget(InGamePanel::kSurrender)->rect);
    rig_.Click(surrender.x, surrender.y);
    EXPECT_TRUE(windows_.Find(InGameWindows::kSurrenderPopUp)->visible);
    EXPECT_FALSE(placement_.IsActive());
    rig_.stack.Open(windows_.Find(InGameWindows::kOrdersMenu), 0);
    const Point briefing = CentreOf(panel_.GetGadget(InGamePanel::kBriefing)->rect);
    rig_.Click(briefing.x, briefing.y);
    EXPECT_EQ(Queued<QN_Net::EventPauseGame>(), 1u);
    EXPECT_TRUE(windows_.Find(InGameWindows::kBriefing)->visible);
    EXPECT_FALSE(windows_.Find(InGameWindows::kOrdersMenu)->visible);
    const Point map = CentreOf(panel_.GetGadget(InGamePanel::kMap)->rect);
    rig_.Click(map.x, map.y);
    EXPECT_EQ(windows_.calls, (std::vector<std::string>{"maps"}));

    // The orders menu over the mouse takes the button clicks.
    windows_.menuCovers = true;
    rig_.Click(map.x, map.y);
    EXPECT_EQ(windows_.calls.size(), 1u);
    windows_.menuCovers = false;

    panel_.SetLocked(true);
    windows_.calls.clear();
    rig_.Click(map.x, map.y);
    rig_.Click(briefing.x, briefing.y);
    ClickEntry(0);
    EXPECT_TRUE(windows_.calls.empty());
    EXPECT_EQ(Queued<QN_Net::EventPauseGame>(), 1u);
    rig_.MoveTo(10, 700);
    EXPECT_FALSE(panel_.HandleMouse(ScreenRig::kStep));
    panel_.SetLocked(false);
    EXPECT_TRUE(panel_.HandleMouse(ScreenRig::kStep)) << "the panel's strip takes the mouse";
    rig_.MoveTo(10, 600);
    EXPECT_FALSE(panel_.HandleMouse(ScreenRig::kStep));
}

// The distance readout follows the order placement; the highlighter marks the entry of one group at a time.
TEST_F(InGamePanelTest, DistanceAndHighlight) {
    battle::full_group& first = Squad(0, 1);
    battle::full_group& second = Squad(0, 1);
    Open();
    BottomPanel().ShowDistance(42.9f);
    EXPECT_TRUE(panel_.distanceShown);
    EXPECT_FLOAT_EQ(panel_.distance, 42.9f);
    BottomPanel().HideDistance();
    EXPECT_FALSE(panel_.distanceShown);
    BottomPanel().HighlightGroup(second.group_index);
    EXPECT_TRUE(panel_.groupEntries[0].highlighter->hidden);
    EXPECT_FALSE(panel_.groupEntries[1].highlighter->hidden);
    BottomPanel().HighlightGroup(first.group_index);
    EXPECT_FALSE(panel_.groupEntries[0].highlighter->hidden);
    EXPECT_TRUE(panel_.groupEntries[1].highlighter->hidden);
    BottomPanel().HighlightGroup(battle::kNone);
    EXPECT_TRUE(panel_.groupEntries[0].highlighter->hidden);
    panel_.Unload();
    EXPECT_EQ(bottomPanelView.Get(), nullptr) << "an unloaded panel is nobody's view";
}

} // namespace
} // namespace screens::test
