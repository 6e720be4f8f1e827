#include "tests/screens/InGamePanelTest.h"

#include "battle/records/ShellSoldier.h"
#include "battleview/CameraControlStates.h"
#include "screens/InGamePanelLayout.h"

#include <gtest/gtest.h>

namespace screens::test {
namespace {

std::set<battle::GroupIndex> Groups(std::initializer_list<battle::GroupIndex> groups) {
    return groups;
}

// A second click on the only selected group brings the orders menu to the cursor while the option is on, else the
// camera follows the group in third person.
TEST_F(InGamePanelTest, SecondClickOnTheGroupOpensTheMenuOrFollowsIt) {
    battle::full_group& group = Squad(0, 2);
    Open();
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu);
        options_->showOrdersMenu = menu;
        windows_.calls.clear();
        ClickEntry(0);
        const panel_layout::Point at = panel_layout::GroupEntryAt(0);
        EXPECT_EQ(windows_.calls,
                  menu ? std::vector<std::string>{"menu " + std::to_string(at.x + 60) + " " + std::to_string(at.y + 5)}
                       : std::vector<std::string>{});
        EXPECT_EQ(TheCameraController.GetMode(), menu ? CameraControlState::kFree : CameraControlState::kThirdPerson);
        EXPECT_EQ(Selection().GetGroups(), Groups({group.group_index}));
    }
}

// Ctrl toggles: the only group stays, a selected one of two leaves (the lowest left becomes primary, the slots
// follow), an unselected one joins as primary. Without Ctrl a click takes the group alone.
TEST_F(InGamePanelTest, ControlClicksToggleGroups) {
    battle::full_group& a = Squad(0, 2);
    battle::full_group& b = Squad(0, 3);
    battle::full_group& c = Squad(0, 1);
    Open();
    struct Step {
        std::int32_t entry;
        bool control;
        std::set<battle::GroupIndex> selected;
        battle::GroupIndex primary;
    };
    for (const Step& step :
         {Step{0, true, {a.group_index}, a.group_index}, Step{1, true, {a.group_index, b.group_index}, b.group_index},
          Step{2, true, {a.group_index, b.group_index, c.group_index}, c.group_index},
          Step{2, true, {a.group_index, b.group_index}, a.group_index}, Step{0, true, {b.group_index}, b.group_index},
          Step{2, false, {c.group_index}, c.group_index}}) {
        SCOPED_TRACE(step.entry);
        HoldControl(step.control);
        ClickEntry(step.entry);
        EXPECT_EQ(Selection().GetGroups(), step.selected);
        EXPECT_EQ(Selection().GetPrimaryGroup(), step.primary);
        EXPECT_EQ(panel_.soldierList[0], battle::group_at(step.primary)->first_soldier->identity.soldier_index);
        for (std::int32_t entry = 0; entry < 3; ++entry) {
            EXPECT_EQ(panel_.groupEntries[static_cast<std::size_t>(entry)].selector->hidden,
                      !step.selected.contains(panel_.groupList[static_cast<std::size_t>(entry)]))
                << entry;
        }
    }
    HoldControl(false);
}

// A slot click selects its man and moves the frame; a second click on him brings the menu or, with it off, the first
// person camera, unless he is out of action. With the orders menu under the mouse the click is the menu's.
TEST_F(InGamePanelTest, SlotClicksSelectTheManThenFollowHim) {
    battle::full_group& group = Squad(0, 3);
    Open();
    const battle::soldier& second = *group.first_soldier->next_in_group;
    windows_.menuCovers = true;
    ClickSlot(1);
    EXPECT_NE(Selection().GetSelectedSoldierIndex(), second.identity.soldier_index);
    windows_.menuCovers = false;
    ClickSlot(1);
    EXPECT_EQ(Selection().GetSelectedSoldierIndex(), second.identity.soldier_index);
    EXPECT_EQ(panel_.selectionFrame->destination, (QN_Util::BitmapRect{697, 627, 808, 676}));
    struct Case {
        std::int32_t life;
        std::int32_t mode;
    };
    for (const Case& c : {Case{battle::kIncapacitated, CameraControlState::kFree},
                          Case{battle::kWounded, CameraControlState::kFirstPerson}}) {
        Soldier(second.identity.soldier_index).life_state = c.life;
        ClickSlot(1);
        EXPECT_EQ(TheCameraController.GetMode(), c.mode) << c.life;
    }
    ClickSlot(5);
    EXPECT_EQ(Selection().GetSelectedSoldierIndex(), second.identity.soldier_index) << "an empty slot does nothing";
}

// A vehicle or gun picked in the world stands for the man after him; last in his group for its first infantryman;
// alone, for nobody.
TEST_F(InGamePanelTest, APickedVehicleStandsForAMan) {
    battle::full_group& ahead = Squad(0, 3);
    battle::soldier& leadVehicle = *ahead.first_soldier;
    leadVehicle.kind = 2;
    battle::full_group& behind = Squad(0, 3);
    battle::soldier* lastVehicle = behind.first_soldier->next_in_group->next_in_group;
    lastVehicle->kind = 2;
    battle::full_group& alone = Squad(0, 1);
    alone.first_soldier->kind = 2;
    Open();
    struct Case {
        battle::SoldierIndex picked;
        battle::SoldierIndex selected;
    };
    for (const Case& c :
         {Case{leadVehicle.identity.soldier_index, leadVehicle.next_in_group->identity.soldier_index},
          Case{lastVehicle->identity.soldier_index, behind.first_soldier->identity.soldier_index},
          Case{alone.first_soldier->identity.soldier_index, behind.first_soldier->identity.soldier_index},
          Case{battle::kNone, behind.first_soldier->identity.soldier_index},
          Case{battle::kMaxSoldiers, behind.first_soldier->identity.soldier_index}}) {
        BottomPanel().SelectSoldier(c.picked);
        EXPECT_EQ(Selection().GetSelectedSoldierIndex(), c.selected) << c.picked;
    }
    EXPECT_EQ(battle::soldier_of(*controller_.selectedUnit).identity.soldier_index,
              behind.first_soldier->identity.soldier_index)
        << "the input controller holds the selected man";
}

// A box of groups replaces the selection, with Ctrl joins it; an empty box changes nothing. A map icon's click takes
// its group.
TEST_F(InGamePanelTest, BoxSelectionsReplaceOrJoin) {
    battle::full_group& a = Squad(0, 1);
    battle::full_group& b = Squad(0, 2);
    battle::full_group& c = Squad(0, 1);
    Open();
    BottomPanel().SelectGroups(QN_AI::SelectList(b.group_index));
    EXPECT_EQ(Selection().GetGroups(), Groups({b.group_index}));
    EXPECT_EQ(panel_.soldierList[1], b.first_soldier->next_in_group->identity.soldier_index);
    BottomPanel().SelectGroups(QN_AI::SelectList());
    EXPECT_EQ(Selection().GetGroups(), Groups({b.group_index}));
    HoldControl(true);
    BottomPanel().SelectGroups(QN_AI::SelectList(c.group_index));
    HoldControl(false);
    EXPECT_EQ(Selection().GetGroups(), Groups({b.group_index, c.group_index}));
    EXPECT_EQ(Selection().GetPrimaryGroup(), c.group_index);
    EXPECT_TRUE(panel_.groupEntries[0].selector->hidden);
    EXPECT_FALSE(panel_.groupEntries[2].selector->hidden);
    EXPECT_EQ(panel_.EntryOfGroup(a.group_index), 0);
    // A click on a group's icon on the overlay map is a click on its entry.
    BottomPanel().ClickGroup(a.group_index);
    EXPECT_EQ(Selection().GetGroups(), Groups({a.group_index}));
    BottomPanel().ClickGroup(battle::kNone);
    EXPECT_EQ(Selection().GetGroups(), Groups({a.group_index}));
}

// The menu opens only for a man in play and while the option is on; Ctrl-picking a man of another group adds it.
TEST_F(InGamePanelTest, PickingAManOpensTheMenuForAManInPlay) {
    battle::full_group& a = Squad(0, 2);
    battle::full_group& b = Squad(0, 2);
    Open();
    options_->showOrdersMenu = true;
    rig_.MoveTo(958, 477);
    HoldControl(true);
    BottomPanel().SelectSoldier(b.first_soldier->identity.soldier_index);
    HoldControl(false);
    EXPECT_EQ(Selection().GetGroups(), Groups({a.group_index, b.group_index}));
    EXPECT_EQ(windows_.calls, std::vector<std::string>{"menu 958 477"});
    windows_.calls.clear();
    b.first_soldier->next_in_group->life_state = battle::kDead;
    BottomPanel().SelectSoldier(b.first_soldier->next_in_group->identity.soldier_index);
    EXPECT_TRUE(windows_.calls.empty());
    windows_.menuCovers = true;
    BottomPanel().SelectSoldier(a.first_soldier->identity.soldier_index);
    EXPECT_EQ(Selection().GetPrimaryGroup(), b.group_index) << "the menu under the mouse takes the pick";
}

} // namespace
} // namespace screens::test
