#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/StateHash.h"

#include <array>
#include <cstdint>

namespace battle {

struct Waypoint {
    engine::Vector3 point{};
    // Movement mode of the leg.
    std::int32_t mode = 1;
    std::int32_t value_a = 0;
    std::int32_t value_b = 0;
};

using Waypoints = std::array<Waypoint, kWaypointCount>;

// Inline: the records hash a point at almost every turn.
inline void AddToStateHash(QN_Util::StateHasher& hasher, const engine::Vector3& v) {
    hasher.AddFloat(v.x);
    hasher.AddFloat(v.y);
    hasher.AddFloat(v.z);
}
// The legs below `count` (clamped into the array): nothing reads a leg at or past the count, and nothing but a copy
// of the whole array writes past the first.
void AddToStateHash(QN_Util::StateHasher& hasher, const Waypoints& waypoints, std::int32_t count);

} // namespace battle
