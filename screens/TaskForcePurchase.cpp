/*
 * Moves one group at a time between a slot's available and chosen lists and settles its points,
 * and computes the scroll positions of such lists. Buying and returning share one order: check
 * slot and index, add to the receiving list, and take from the other once that worked.
 */
#include "screens/TaskForcePurchase.h"

#include <algorithm>
#include <cstddef>

namespace screens {
namespace {

// Callers index the three containers with one number, so it must fit each of them.
bool HasSlot(const TaskForces& forces, std::int32_t slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < forces.points.size() &&
           static_cast<std::size_t>(slot) < forces.available.size() &&
           static_cast<std::size_t>(slot) < forces.chosen.size();
}

bool HasEntry(const RVI::GroupList& list, std::int32_t index) {
    return index >= 0 && index < list.GetCount();
}

} // namespace

bool ForceCanGo(const RVI::GroupList& chosen) {
    const std::int32_t total = chosen.GetTotal();
    return total >= kFewestGroups && total <= kMostGroups;
}

bool BuyGroup(TaskForces& forces, std::int32_t slot, std::int32_t index) {
    if (!HasSlot(forces, slot)) {
        return false;
    }
    const auto at = static_cast<std::size_t>(slot);
    RVI::GroupList& available = forces.available[at];
    if (!HasEntry(available, index)) {
        return false;
    }
    // Held as a copy: the reserve count tested after the removal is still the one from before it.
    const RVI::GroupList::Entry entry = available.GetEntry(index);
    const std::int32_t cost = RVI::GetGroupTypeCost(entry.groupType);
    std::int32_t& points = forces.points[at];
    if (entry.reserveCount == 0 && points < cost) {
        return false;
    }
    if (!forces.chosen[at].AddGroup(entry.groupType)) {
        return false;
    }
    // The list takes a reserve group first, which is free.
    available.RemoveGroup(entry.groupType);
    if (entry.reserveCount == 0) {
        points -= cost;
    }
    return true;
}

bool ReturnGroup(TaskForces& forces, std::int32_t slot, std::int32_t index, const RVI::GroupList* heldBefore) {
    if (!HasSlot(forces, slot)) {
        return false;
    }
    const auto at = static_cast<std::size_t>(slot);
    RVI::GroupList& chosen = forces.chosen[at];
    if (!HasEntry(chosen, index)) {
        return false;
    }
    const std::int32_t type = chosen.GetEntry(index).groupType;
    // With 2 of the type held before and 3 chosen, 2 < 3 refunds the first return; the next finds
    // 2 < 2 false and goes back as a reserve.
    const std::int32_t before = heldBefore != nullptr ? heldBefore->GetCountOf(type) : 0;
    const bool boughtHere = before < chosen.GetCountOf(type);
    const bool added = boughtHere ? forces.available[at].AddGroup(type) : forces.available[at].AddReserveGroup(type);
    if (!added) {
        return false;
    }
    if (boughtHere) {
        forces.points[at] += RVI::GetGroupTypeCost(type);
    }
    chosen.RemoveGroup(type);
    return true;
}

std::int32_t PageUp(std::int32_t top, std::int32_t rows) {
    // With 22 rows, top 30 becomes 9 and top 5 becomes 0.
    return top > 0 ? std::max(0, top - (rows - 1)) : top;
}

std::int32_t PageDown(std::int32_t top, std::int32_t rows, std::int32_t lines) {
    // With 22 rows and 50 lines, top 0 becomes 21, then 28, the last full page. A list shorter
    // than the rows keeps its top at 0.
    return top < lines - rows ? std::min(top + rows - 1, lines - rows) : top;
}

std::int32_t TopWithin(std::int32_t top, std::int32_t rows, std::int32_t lines) {
    return std::min(top, std::max(0, lines - rows));
}

} // namespace screens
