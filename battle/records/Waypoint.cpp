#include "battle/records/Waypoint.h"

#include "util/StateHash.h"

namespace battle {

void AddToStateHash(QN_Util::StateHasher& hasher, const engine::Vector3& v) {
    hasher.AddFloat(v.x);
    hasher.AddFloat(v.y);
    hasher.AddFloat(v.z);
}

void AddToStateHash(QN_Util::StateHasher& hasher, const Waypoints& waypoints) {
    for (const Waypoint& waypoint : waypoints) {
        AddToStateHash(hasher, waypoint.point);
        hasher.AddInt32(waypoint.mode);
        hasher.AddInt32(waypoint.value_a);
        hasher.AddInt32(waypoint.value_b);
    }
}

} // namespace battle
