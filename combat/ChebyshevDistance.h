#pragma once

#include "battle/records/FlatDistance.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Combat's distance measures: the larger of the x and z differences, height never counts.
namespace combat {

using battle::chebyshev_distance;
using battle::chebyshev_distance_f;

inline std::int32_t chebyshev_distance_cells(std::int32_t x1, std::int32_t z1, std::int32_t x2, std::int32_t z2) {
    return std::max(std::abs(x1 - x2), std::abs(z1 - z2));
}

// The severity row of a blast at distance e from a blast of radius r: 2 within the inner third, 1 within two
// thirds, else 0 (integer thirds).
inline std::int32_t blast_band(std::int32_t e, std::int32_t r) {
    if (e <= r / 3) {
        return 2;
    }
    return e <= 2 * r / 3 ? 1 : 0;
}

} // namespace combat
