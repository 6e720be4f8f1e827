#include "battle/records/Waypoint.h"

#include "util/StateHash.h"

#include <algorithm>
#include <span>

namespace battle {

void AddToStateHash(QN_Util::StateHasher& hasher, const Waypoints& waypoints, std::int32_t count) {
    const auto used = static_cast<std::size_t>(std::clamp(count, 0, kWaypointCount));
    for (const Waypoint& waypoint : std::span(waypoints).first(used)) {
        AddToStateHash(hasher, waypoint.point);
        hasher.AddInt32(waypoint.mode);
        hasher.AddInt32(waypoint.value_a);
        hasher.AddInt32(waypoint.value_b);
    }
}

} // namespace battle
