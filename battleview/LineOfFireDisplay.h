#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>

// How the fire order's line reads the battlefield: the walk of the line of fire from the shooter to a point over the
// loaded battle's grid, at the battle's eye heights for the two line-of-fire height classes. The distances (in map
// cells) at which the summed obstruction first reached the first three thresholds, and the one at which the line was
// stopped; each stays 0 when that did not happen. Read only: it stores nothing.
struct LineOfFireReading {
    std::array<float, 4> distances{};
    // The line reaches the point (or was stopped in its first cell).
    bool reaches = false;
};

// Without a battle the line reaches the point unobstructed.
LineOfFireReading ReadLineOfFire(const engine::Vector3& from, const engine::Vector3& to, std::int32_t shooterClass,
                                 std::int32_t targetClass, const std::array<std::int32_t, 4>& thresholds);
