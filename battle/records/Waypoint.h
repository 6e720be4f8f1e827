#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/StateHash.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
// of the whole array writes past the first. The legs go in as bytes, as the machine holds them; a leg has no padding
// that could carry what the memory held before. Inline, as a soldier's lanes stay in registers across it.
inline void AddToStateHash(QN_Util::StateHasher& hasher, const Waypoints& waypoints, std::int32_t count) {
    static_assert(sizeof(Waypoint) == sizeof(engine::Vector3) + 3 * sizeof(std::int32_t));
    static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
    const auto used = static_cast<std::size_t>(std::clamp(count, 0, kWaypointCount));
    hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(waypoints.data()), used * sizeof(Waypoint)});
}

} // namespace battle
