/*
 * Compares vectors part by part and prints them when a check fails.
 */
#pragma once

#include "engine/core/math/Vector.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Vector3.
inline void PrintTo(const Vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

} // namespace engine

namespace enginetest {

// The tolerance is inclusive, and a NaN part never matches.
MATCHER_P2(VectorNear, expected, tolerance, "") {
    return std::fabs(arg.x - expected.x) <= tolerance && std::fabs(arg.y - expected.y) <= tolerance &&
           std::fabs(arg.z - expected.z) <= tolerance;
}

MATCHER_P(VectorEq, expected, "") {
    return arg.x == expected.x && arg.y == expected.y && arg.z == expected.z;
}

} // namespace enginetest
