#pragma once

#include "battle/records/BattleLimits.h"
#include "gamedata/GroupList.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

// What the end of battle asks of the player manager: which player slot plays a side, and that player's force group
// list, which the carry-over cuts to what survived. The player manager installs its own when it comes; until then
// the base class stands in with no players, and the force lists stay as they are.
class PlayerForces {
public:
    virtual ~PlayerForces() = default;

    // The slot of the player of that side, -1 when none plays it.
    virtual std::int32_t FindPlayerBySide(Side /*side*/) const { return kNone; }
    virtual RVI::GroupList GetPlayerGroups(std::int32_t /*slot*/) const { return {}; }
    virtual void CopyPlayerGroups(std::int32_t /*slot*/, const RVI::GroupList& /*list*/) {}
};

inline QN_Util::Installed<PlayerForces> playerForces;

} // namespace battle
