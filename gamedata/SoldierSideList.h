#pragma once

#include <array>
#include <cstdint>

namespace RV_GameSystem {

inline constexpr std::int32_t kSideListCount = 4;

// The links a soldier carries so that the side lists thread through it without allocating: link k is the next
// soldier of the list whose slot is k, so one soldier can stand in several lists at once. The battle's soldier
// derives from it. A new, copied or reset soldier stands in no list.
class SideListMember {
public:
    SideListMember() = default;
    SideListMember(const SideListMember& /*other*/) {}
    SideListMember& operator=(const SideListMember& /*other*/) {
        ResetSideListLinks();
        return *this;
    }
    ~SideListMember() { ResetSideListLinks(); }

    void ResetSideListLinks() { sideListLinks.fill(nullptr); }

    std::array<SideListMember*, kSideListCount> sideListLinks{};
};

// The head of one side list: the first soldier and the link slot the list threads through. The list owns no
// soldier; the battle does.
struct SoldierSideList {
    SideListMember* first = nullptr;
    std::int32_t slot = 0;

    bool Contains(const SideListMember& soldier) const;
    // Adds the soldier at the tail; false, changing nothing, when it is in the list already.
    bool Append(SideListMember& soldier);
    // Unlinks the soldier when it is in the list; nothing else changes.
    void Remove(SideListMember& soldier);
    // The soldier after this one in this list, null at the tail.
    SideListMember* Next(const SideListMember& soldier) const { return soldier.sideListLinks[Slot()]; }
    // Empty, threading through link `side` (0-3; any other side is refused with false).
    bool Reset(std::int32_t side);

private:
    std::size_t Slot() const { return static_cast<std::size_t>(slot); }
};

// One head per side number; the battle set-up rebuilds sides 0 and 1.
inline std::array<SoldierSideList, kSideListCount> SideSoldierLists;

// The list of a side, as the enemy table names it; null (no enemies) for a side outside 0-3.
SoldierSideList* GetSideSoldierList(std::int32_t side);
// Empties every head, as at start-up: freeing a battle leaves no head pointing at its soldiers.
void ClearSideSoldierLists();

} // namespace RV_GameSystem
