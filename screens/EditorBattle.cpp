/*
 * Files the groups of the battle under edit and adds them up. A group's type alone decides its
 * side and tab, so AddToForce and AddToReserve need just the type index, and both go through
 * ListOf to reach the list. Counts and costs are summed anew from the lists at each call, so no
 * total has to be kept in step.
 */
#include "screens/EditorBattle.h"

#include "battle/records/GroupTypes.h"
#include "gamedata/TypeTables.h"

#include <algorithm>
#include <limits>

namespace screens {
namespace {

constexpr std::int32_t kInfantryClass = 0;
constexpr std::int32_t kFirstGunClass = 2;
constexpr std::int32_t kLastGunClass = 3;

std::int32_t Held(std::int64_t sum) {
    // Capped from above only: a sum of 3000000000 comes back as 2147483647.
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SumOver(const TabLists& lists, std::int32_t side, bool cost) {
    if (side < 0 || side >= kEditorSides) {
        return 0;
    }
    // Summed in 64 bits so that the three tabs together can't overflow before Held caps them.
    std::int64_t sum = 0;
    for (const RVI::GroupList& list : lists[static_cast<std::size_t>(side)]) {
        sum += cost ? list.GetCost() : list.GetTotal();
    }
    return Held(sum);
}

RVI::GroupList* ListOf(TabLists& lists, std::int32_t typeIndex) {
    // Without this check an unknown type would be filed under side 1, tab 2, the answers
    // GroupTypeSide and GroupTypeTab give for one.
    if (battle::group_type(typeIndex) == nullptr) {
        return nullptr;
    }
    return &lists[static_cast<std::size_t>(GroupTypeSide(typeIndex))]
                 [static_cast<std::size_t>(GroupTypeTab(typeIndex))];
}

} // namespace

std::int32_t GroupTypeSide(std::int32_t typeIndex) {
    const RV_GameSystem::GroupRecord* type = battle::group_type(typeIndex);
    return type != nullptr && (*type)[RV_GameSystem::group_slot::kCategory] == 0 ? 0 : 1;
}

std::int32_t GroupTypeTab(std::int32_t typeIndex) {
    const RV_GameSystem::GroupRecord* type = battle::group_type(typeIndex);
    // An unknown type gets -1, which matches no class and so falls to tab 2; class 1 lands there
    // too.
    const std::int32_t groupClass = type != nullptr ? (*type)[battle::group_type_slot::kGroupClass] : -1;
    if (groupClass == kInfantryClass) {
        return 0;
    }
    return groupClass >= kFirstGunClass && groupClass <= kLastGunClass ? 1 : 2;
}

void EditorBattle::AddToForce(std::int32_t typeIndex) {
    if (RVI::GroupList* list = ListOf(force, typeIndex)) {
        list->AddGroup(typeIndex);
    }
}

void EditorBattle::AddToReserve(std::int32_t typeIndex) {
    if (RVI::GroupList* list = ListOf(reserve, typeIndex)) {
        list->AddGroup(typeIndex);
    }
}

void EditorBattle::ClearGroupLists() {
    for (TabLists* lists : {&reserve, &force}) {
        for (auto& side : *lists) {
            for (RVI::GroupList& list : side) {
                list.Clear();
            }
        }
    }
}

void EditorBattle::ClearSupport() {
    for (auto& counts : support) {
        counts.fill(0);
    }
}

std::int32_t EditorBattle::GetForceCount(std::int32_t side) const {
    return SumOver(force, side, false);
}

std::int32_t EditorBattle::GetReserveCount(std::int32_t side) const {
    return SumOver(reserve, side, false);
}

std::int32_t EditorBattle::GetForceCost(std::int32_t side) const {
    return SumOver(force, side, true);
}

std::int32_t EditorBattle::GetReserveCost(std::int32_t side) const {
    return SumOver(reserve, side, true);
}

} // namespace screens
