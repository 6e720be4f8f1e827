#include "battle/records/Waypoint.h"

#include "util/StateHash.h"

#include <algorithm>
#include <bit>

namespace battle {

// The legs go in as bytes, as the machine holds them (little-endian on every machine the game runs on); a leg has no
// padding that could carry what the memory held before.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Waypoint) == sizeof(engine::Vector3) + 3 * sizeof(std::int32_t));
static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));

void AddToStateHash(QN_Util::StateHasher& hasher, const Waypoints& waypoints, std::int32_t count) {
    const auto used = static_cast<std::size_t>(std::clamp(count, 0, kWaypointCount));
    hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(waypoints.data()), used * sizeof(Waypoint)});
}

} // namespace battle
