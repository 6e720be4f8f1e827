#pragma once

#include "battle/records/FullGroup.h"

// A group the player can no longer command: gone, or out of the battle (ended, destroyed or surrendered).
inline bool GroupOutOfAction(const battle::full_group* group) {
    return group == nullptr || group->group_state != battle::full_group::kInAction;
}
