#pragma once

#include "battle/records/Soldier.h"

#include <algorithm>

namespace battletest {

// The last action queued for him (an entry with a type or an animation), or null while nothing is queued.
inline const battle::PendingAction* LastQueued(const battle::soldier& member) {
    const auto& queued = member.pending_actions;
    const auto end = std::ranges::find_if(queued, [](const battle::PendingAction& entry) {
        return entry.type == battle::kNone && entry.animation == battle::kNone;
    });
    return end == queued.begin() ? nullptr : &*(end - 1);
}

} // namespace battletest
