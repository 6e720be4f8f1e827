#pragma once

#include "engine/core/math/Vector.h"
#include "util/CheckedTruncation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The battle's distance measures: mostly the larger of the x and z differences, where height never counts.
namespace battle {

// Each difference truncated to whole units before its size is taken; a point too far off for an int is as far
// as an int reaches.
inline std::int32_t chebyshev_distance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::max(QN_Util::SaturatedTruncation(std::fabs(a.x - b.x)),
                    QN_Util::SaturatedTruncation(std::fabs(a.z - b.z)));
}

// Only the z difference is truncated.
inline float chebyshev_distance_f(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = std::fabs(a.x - b.x);
    const float dz = std::fabs(std::trunc(a.z - b.z));
    return std::max(dx, dz);
}

// Neither difference truncated.
inline float larger_axis_distance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.z - b.z));
}

// The straight line, height included.
inline float distance_3d(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The straight line in whole units, as far as an int reaches.
inline std::int32_t whole_distance_3d(const engine::Vector3& a, const engine::Vector3& b) {
    return QN_Util::SaturatedTruncation(distance_3d(a, b));
}

} // namespace battle
