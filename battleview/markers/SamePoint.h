#pragma once

#include "engine/core/math/Vector.h"

#include <bit>
#include <cstdint>

// Equal word for word: a point set to the value it holds stays clean, and -0 differs from 0 as a changed bit does.
inline bool SamePoint(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
