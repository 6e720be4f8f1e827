#include "battleview/InGameScreen.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battleview/BottomPanelView.h"
#include "battleview/CameraControlStates.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/InGameGroups.h"
#include "shell/base/LocalSide.h"

namespace {

// The next group of the local side still in action from `start`, one step at a time in `direction` round the table;
// none when the walk comes back to the start.
battle::GroupIndex FindGroup(battle::GroupIndex start, std::int32_t direction) {
    const std::int32_t count = battle::table_marks.groups;
    battle::GroupIndex index = start;
    for (std::int32_t step = 0; step < count; ++step) {
        if (direction > 0) {
            index = index + 1 >= count ? 0 : index + 1;
        } else {
            index = index <= 0 ? count - 1 : index - 1;
        }
        if (index == start) {
            break;
        }
        const battle::full_group* group = battle::group_at(index);
        if (!GroupOutOfAction(group) && group->side == shell::GetLocalSide()) {
            return index;
        }
    }
    return battle::kNone;
}

// The group's soldier to select: its first infantryman in play, else its first man on foot; null for a group of
// vehicles and guns alone.
const battle::soldier* SoldierToSelect(const battle::full_group& group) {
    if (const battle::soldier* infantry = group.first_infantry()) {
        return infantry;
    }
    for (const battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (!member->is_vehicle()) {
            return member;
        }
    }
    return nullptr;
}

bool InPlay(const battle::soldier& member) {
    return battle::IsActive(member.life_state);
}

} // namespace

void InGameScreen::SelectPreviousGroup() {
    CycleGroups(-1);
}

void InGameScreen::SelectNextGroup() {
    CycleGroups(1);
}

void InGameScreen::CycleGroups(std::int32_t direction) {
    const battle::GroupIndex found = FindGroup(QN_AI::CurrentSelection.GetPrimaryGroup(), direction);
    const battle::full_group* group = battle::group_at(found);
    // A group of vehicles alone offers no soldier to select: the selection stays as it was.
    if (const battle::soldier* member = group != nullptr ? SoldierToSelect(*group) : nullptr) {
        BottomPanel().SelectSoldier(member->identity.soldier_index);
    }
    TheCameraController.FollowGroup(QN_AI::CurrentSelection.GetPrimaryGroup(), true);
}

void InGameScreen::SelectNextSoldier() {
    const battle::full_group* group = QN_AI::CurrentSelection.GetSelectedGroup();
    if (GroupOutOfAction(group) || group->first_soldier == nullptr) {
        return;
    }
    // From the selected soldier on, round the group's chain; from its head when he is not one of the group.
    const battle::soldier* start = QN_AI::CurrentSelection.GetSelectedSoldier();
    if (start != nullptr && start->identity.group_index != group->group_index) {
        start = nullptr;
    }
    const auto after = [&](const battle::soldier* member) {
        return member->next_in_group != nullptr ? member->next_in_group : group->first_soldier;
    };
    const battle::soldier* member = start != nullptr ? after(start) : group->first_soldier;
    for (std::int32_t step = 0; step < battle::kMaxSoldiers && member != start; ++step, member = after(member)) {
        if (!member->is_vehicle() && InPlay(*member)) {
            BottomPanel().SelectSoldier(member->identity.soldier_index);
            TheCameraController.FollowSoldier(member->identity.soldier_index, true);
            return;
        }
    }
}

void InGameScreen::ToggleFollowGroup() {
    const battle::GroupIndex primary = QN_AI::CurrentSelection.GetPrimaryGroup();
    if (TheCameraController.GetMode() == CameraControlState::kThirdPerson &&
        TheCameraController.GetFollowedGroupIndex() == primary) {
        TheCameraController.SetFreeMode();
    } else if (!GroupOutOfAction(QN_AI::CurrentSelection.GetSelectedGroup())) {
        TheCameraController.FollowGroup(primary, true);
    }
}

void InGameScreen::ToggleFollowSoldier() {
    const battle::soldier* selected = QN_AI::CurrentSelection.GetSelectedSoldier();
    if (selected == nullptr) {
        return;
    }
    const battle::SoldierIndex index = selected->identity.soldier_index;
    if (TheCameraController.GetMode() == CameraControlState::kFirstPerson &&
        TheCameraController.GetFollowedSoldierIndex() == index) {
        TheCameraController.SetFreeMode();
    } else if (InPlay(*selected)) {
        TheCameraController.FollowSoldier(index, true);
    }
}
