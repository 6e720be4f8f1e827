#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>

#include "battle/records/BattleLimits.h"

namespace QN_Util {
class StateHasher;
}

namespace battle {

struct Waypoint {
    engine::Vector3 point{};
    // Movement mode of the leg.
    std::int32_t mode = 1;
    std::int32_t value_a = 0;
    std::int32_t value_b = 0;
};

using Waypoints = std::array<Waypoint, kWaypointCount>;

void AddToStateHash(QN_Util::StateHasher& hasher, const engine::Vector3& v);
void AddToStateHash(QN_Util::StateHasher& hasher, const Waypoints& waypoints);

} // namespace battle
