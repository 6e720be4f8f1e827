#pragma once

#include "battle/records/BattleLimits.h"
#include "gamedata/GroupList.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

// What the end of battle asks of the player manager: which player slot plays a side, and that player's force group
// list, which the carry-over cuts to what survived. The player manager installs it; while none is installed there are
// no players, and the force lists stay as they are.
class PlayerForces {
public:
    virtual ~PlayerForces() = default;

    // The slot of the player of that side, -1 when none plays it.
    virtual std::int32_t FindPlayerBySide(Side side) const = 0;
    virtual RVI::GroupList GetPlayerGroups(std::int32_t slot) const = 0;
    virtual void CopyPlayerGroups(std::int32_t slot, const RVI::GroupList& list) = 0;
};

inline QN_Util::Installed<PlayerForces> playerForces;

} // namespace battle
