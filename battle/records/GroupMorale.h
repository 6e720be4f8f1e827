#pragma once

#include <cstdint>

namespace battle {

// A group's morale state: the `state` of its morale record.
enum GroupMorale : std::int32_t {
    Normal = 0,
    Broken = 1,
    Berserk = 2,
    Routed = 3,
    Surrendered = 4,
    Eliminated = 5,
};

} // namespace battle
