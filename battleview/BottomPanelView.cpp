/*
 * Changes the current selection directly when no panel is installed, ignoring soldiers and groups
 * that the battle's tables do not hold.
 */
#include "battleview/BottomPanelView.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"

void BottomPanelView::SelectSoldier(battle::SoldierIndex soldier) {
    const battle::soldier* member = battle::soldier_at(soldier);
    if (member == nullptr) {
        return;
    }
    QN_AI::CurrentSelection = QN_AI::SelectList(member->identity.group_index);
    // This must follow the assignment above, which replaces the whole list and would drop a
    // soldier selected earlier.
    QN_AI::CurrentSelection.SetSelectedSoldier(soldier);
}

void BottomPanelView::SelectGroups(const QN_AI::SelectList& groups) {
    QN_AI::CurrentSelection = groups;
}

void BottomPanelView::ClickGroup(battle::GroupIndex group) {
    if (battle::group_at(group) != nullptr) {
        QN_AI::CurrentSelection = QN_AI::SelectList(group);
    }
}

BottomPanelView& BottomPanel() {
    return QN_Util::InstalledOrBase(bottomPanelView);
}
