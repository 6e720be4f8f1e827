/*
 * Keeps singly linked lists of soldiers, threaded through link number slot of each soldier. Append
 * and Remove first walk the list with Contains, so each costs time in proportion to its length. A
 * null link marks the tail.
 */
#include "gamedata/SoldierSideList.h"

namespace RV_GameSystem {

bool SoldierSideList::Contains(const SideListMember& soldier) const {
    for (const SideListMember* walk = first; walk != nullptr; walk = Next(*walk)) {
        if (walk == &soldier) {
            return true;
        }
    }
    return false;
}

bool SoldierSideList::Append(SideListMember& soldier) {
    // Appending a member again would clear its link and cut off everyone behind it.
    if (Contains(soldier)) {
        return false;
    }
    if (first == nullptr) {
        first = &soldier;
    } else {
        SideListMember* tail = first;
        while (Next(*tail) != nullptr) {
            tail = Next(*tail);
        }
        tail->sideListLinks[Slot()] = &soldier;
    }
    soldier.sideListLinks[Slot()] = nullptr;
    return true;
}

void SoldierSideList::Remove(SideListMember& soldier) {
    if (!Contains(soldier)) {
        return;
    }
    if (first == &soldier) {
        first = Next(soldier);
    } else {
        SideListMember* before = first;
        // Needs no null test, since Contains has shown that the soldier is in the list.
        while (Next(*before) != &soldier) {
            before = Next(*before);
        }
        before->sideListLinks[Slot()] = Next(soldier);
    }
    soldier.sideListLinks[Slot()] = nullptr;
}

bool SoldierSideList::Reset(std::int32_t side) {
    if (side < 0 || side >= kSideListCount) {
        return false;
    }
    // Only the head is dropped; the soldiers' links keep their values until Append overwrites
    // them.
    first = nullptr;
    slot = side;
    return true;
}

SoldierSideList* GetSideSoldierList(std::int32_t side) {
    return side >= 0 && side < kSideListCount ? &SideSoldierLists[static_cast<std::size_t>(side)] : nullptr;
}

void ClearSideSoldierLists() {
    // This also puts every slot back to 0, so a list needs Reset with its side before it threads
    // through its own link again.
    SideSoldierLists.fill(SoldierSideList{});
}

} // namespace RV_GameSystem
