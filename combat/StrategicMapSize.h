#pragma once

#include <cstdint>

namespace combat {

// The size in map cells of the strategic map that the victory locations and the computer opponent's zones lie on:
// the battle's square grid, or, before the grids are made, the one the loaded terrain map will give them. False
// without a terrain map of one square at least.
bool StrategicMapSize(std::int32_t& columns, std::int32_t& rows);

} // namespace combat
