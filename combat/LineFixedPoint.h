#pragma once

#include <cstdint>

namespace combat {

// The line walks step across cells in 16.16 fixed point: one cell, and half of one.
inline constexpr std::int64_t kFixedOne = 65536;
inline constexpr std::int64_t kFixedHalf = 0x8000;

} // namespace combat
