/*
 * Turns clicks on the panel and picks of soldiers or groups into changes of the shared
 * CurrentSelection, then brings the panel into line with it. Methods that can change the primary
 * group note it beforehand and hand it to AfterPrimaryChange, which rebuilds the texts and cards
 * if it differs. The selection frame is placed after the cards, because its position is looked up
 * in soldierList. Clicking again on the sole selected group or the selected soldier's card opens
 * the orders menu or, failing that, asks the camera to follow.
 */
#include "screens/InGamePanel.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battleview/CameraControlStates.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/InGameWindows.h"
#include "battleview/orders/PlacementInput.h"
#include "gamedata/AIOptionsC.h"
#include "shell/input/MouseState.h"

namespace screens {
namespace {

QN_AI::SelectList& Selection() {
    return QN_AI::CurrentSelection;
}

// Returns a copy, or a default state when there is no mouse object, so callers need no null test.
shell::MouseState Mouse() {
    const shell::MouseState* mouse = shell::mouseState.Get();
    return mouse != nullptr ? *mouse : shell::MouseState{};
}

// The orders menu is open with the mouse over it: the click was the menu's.
bool MenuUnderMouse() {
    const shell::MouseState mouse = Mouse();
    return BattleWindows().OrdersMenuCovers(mouse.mouseX, mouse.mouseY);
}

bool OrdersMenuWanted() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr && options->showOrdersMenu;
}

// A menu window that exists but is hidden counts as closed.
bool OrdersMenuOpen() {
    const shell::GameWindowClass* menu = BattleWindows().Find(InGameWindows::kOrdersMenu);
    return menu != nullptr && menu->visible;
}

// With Ctrl a group that is not selected is added, a selected one removed unless it is the last; without Ctrl the
// group alone becomes the selection.
void ToggleOrTake(battle::GroupIndex group, bool control) {
    QN_AI::SelectList& selection = Selection();
    if (!control) {
        selection.Clear();
        selection.AddGroup(group);
    } else if (!selection.ContainsGroup(group)) {
        selection.AddGroup(group);
    } else if (selection.GetGroupCount() > 1) {
        selection.RemoveGroup(group);
    }
}

// The soldier a pick stands for: a vehicle or gun for the man after him in the group, or, when he is the last, for
// the group's first infantryman; null when there is none.
battle::soldier* StandIn(battle::soldier* picked) {
    if (picked == nullptr || !picked->is_vehicle()) {
        return picked;
    }
    if (picked->next_in_group != nullptr) {
        return picked->next_in_group;
    }
    const battle::full_group* group = battle::group_at(picked->identity.group_index);
    return group != nullptr ? group->first_infantry() : nullptr;
}

} // namespace

void InGamePanel::AfterPrimaryChange(battle::GroupIndex before, bool placeFrame) {
    // The selection has already changed by now, so the caller must have read the old primary group
    // before touching it.
    if (Selection().GetPrimaryGroup() == before) {
        return;
    }
    RefreshGroupTexts();
    RefreshSoldierSlots();
    // Comes after RefreshSoldierSlots, which fills the list the frame's position is found in.
    // Callers that place the frame themselves pass false.
    if (placeFrame) {
        PlaceSelectionFrame();
    }
}

void InGamePanel::OnGroupClicked(std::int32_t entry) {
    const battle::GroupIndex group = GroupOfEntry(entry);
    // Done before the test for an empty entry, so a click there ends a placement too.
    CancelPlacement();
    // An entry without a group selects nothing.
    if (group == battle::kNone) {
        return;
    }
    const bool control = ControlHeld();
    // Ctrl is excluded because it asks for a toggle, and ToggleOrTake keeps the last group
    // selected.
    if (!control && Selection().GetGroupCount() == 1 && Selection().ContainsGroup(group)) {
        if (!OpenOrdersMenuAtCursor()) {
            CameraFollowsGroup();
        }
        return;
    }
    const battle::GroupIndex before = Selection().GetPrimaryGroup();
    ToggleOrTake(group, control);
    RefreshSelectors();
    if (MenuUnderMouse()) {
        return;
    }
    // Ctrl may just have removed this group, and a group outside the selection must not become
    // primary.
    if (Selection().ContainsGroup(group)) {
        Selection().SetPrimaryGroup(group);
    }
    AfterPrimaryChange(before, true);
    OpenOrdersMenuAtCursor();
}

void InGamePanel::OnSoldierSlotClicked(std::int32_t slot) {
    // A slot out of range becomes kNone and leaves through the same test as an empty card.
    const battle::SoldierIndex soldier =
        slot >= 0 && slot < kSoldierSlots ? soldierList[static_cast<std::size_t>(slot)] : battle::kNone;
    if (battle::soldier_at(soldier) == nullptr) {
        return;
    }
    if (soldier == Selection().GetSelectedSoldierIndex()) {
        if (!OpenOrdersMenuAtCursor()) {
            CameraFollowsSoldier();
        }
        return;
    }
    if (MenuUnderMouse()) {
        return;
    }
    // The cards show the men of the primary group, so another card changes the soldier but not the
    // group. Moving the frame is enough, and the cards are not rebuilt.
    Selection().SetSelectedSoldier(soldier);
    PlaceSelectionFrame();
    OpenOrdersMenuAtCursor();
}

void InGamePanel::SelectSoldier(battle::SoldierIndex index) {
    const battle::soldier* member = StandIn(battle::soldier_at(index));
    if (member == nullptr || MenuUnderMouse()) {
        return;
    }
    const battle::SoldierIndex soldier = member->identity.soldier_index;
    // The group count matters: with two groups selected, picking the already selected soldier
    // without Ctrl still narrows the selection to his group.
    const bool again = Selection().GetGroupCount() == 1 && Selection().GetSelectedSoldierIndex() == soldier;
    if (!again) {
        const battle::GroupIndex before = Selection().GetPrimaryGroup();
        const battle::GroupIndex group = member->identity.group_index;
        ToggleOrTake(group, ControlHeld());
        // The selectors follow the selection whichever way it changed.
        RefreshSelectors();
        // When Ctrl has removed his group, the soldier is not selected either.
        if (Selection().ContainsGroup(group)) {
            Selection().SetPrimaryGroup(group);
            Selection().SetSelectedSoldier(soldier);
        }
        // Passes false because the frame is placed next in any case: the soldier can change while
        // the primary group stays the same.
        AfterPrimaryChange(before, false);
        PlaceSelectionFrame();
    }
    OpenOrdersMenuAtCursor();
}

void InGamePanel::SelectGroups(const QN_AI::SelectList& groups) {
    // An empty pick leaves the selection as it was, even without Ctrl.
    if (groups.IsEmpty()) {
        return;
    }
    const battle::GroupIndex before = Selection().GetPrimaryGroup();
    // Ctrl adds the picked groups to the selection; otherwise they replace it.
    if (ControlHeld()) {
        Selection().Merge(groups);
    } else {
        Selection() = groups;
    }
    AfterPrimaryChange(before, false);
    RefreshSelectors();
    PlaceSelectionFrame();
    OpenOrdersMenuAtCursor();
}

// Returns whether the menu was asked to open. The click handlers take false, for an inactive or
// missing soldier or the menu switched off in the options, as the cue to try the camera.
bool InGamePanel::OpenOrdersMenuAtCursor() {
    const battle::soldier* selected = Selection().GetSelectedSoldier();
    if (selected == nullptr || !battle::IsActive(selected->life_state) || !OrdersMenuWanted()) {
        return false;
    }
    const shell::MouseState mouse = Mouse();
    BattleWindows().OpenOrdersMenuAt(mouse.mouseX, mouse.mouseY);
    return true;
}

bool InGamePanel::CameraFollowsGroup() const {
    const battle::GroupIndex primary = Selection().GetPrimaryGroup();
    const battle::full_group* group = Selection().GetSelectedGroup();
    // Refuses when the camera already follows this group in third person, when the group is
    // missing or not in action, or when the menu is switched on in the options but not open.
    if ((TheCameraController.GetMode() == CameraControlState::kThirdPerson &&
         TheCameraController.GetFollowedGroupIndex() == primary) ||
        group == nullptr || group->group_state != battle::full_group::kInAction ||
        (OrdersMenuWanted() && !OrdersMenuOpen())) {
        return false;
    }
    return TheCameraController.FollowGroup(primary, true);
}

bool InGamePanel::CameraFollowsSoldier() const {
    const battle::soldier* selected = Selection().GetSelectedSoldier();
    // The soldier's counterpart of CameraFollowsGroup: it tests for first person, and for an
    // active man instead of a group in action.
    if (selected == nullptr || !battle::IsActive(selected->life_state) ||
        (TheCameraController.GetMode() == CameraControlState::kFirstPerson &&
         TheCameraController.GetFollowedSoldierIndex() == selected->identity.soldier_index) ||
        (OrdersMenuWanted() && !OrdersMenuOpen())) {
        return false;
    }
    return TheCameraController.FollowSoldier(selected->identity.soldier_index, true);
}

} // namespace screens
