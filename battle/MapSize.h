#pragma once

#include "util/String.h"

#include <cstdint>

namespace battle {

// The map-size file: a section per world (the world file's name without its extension) with SIZE_X and SIZE_Z in
// world units.
inline constexpr const char* kMapSizeFile = "data\\MapSize.txt";
// The extent a missing (or not positive) value stands for.
inline constexpr std::int32_t kDefaultMapSize = 360;
inline constexpr std::int32_t kUnitsPerMapCell = 10;

// The world's extent; true only when its section and both sizes were found. Whatever was not found is 360.
bool ReadMapSize(const QN_Util::String& world_name, std::int32_t& x, std::int32_t& z);
// The same extent in cells of 10 units (integer division: the default gives 36), with ReadMapSize's answer.
bool get_map_size_cells(const QN_Util::String& world_name, std::int32_t& x_cells, std::int32_t& z_cells);

} // namespace battle
