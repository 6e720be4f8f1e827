#pragma once

#include "tools/datakit/formats/WorldFileKit.h"

#include <array>
#include <cstdint>

namespace datakit {

// The ground of the kit's worlds, 360 units square: 2 x 2 tiles of 180 units, each of 19 x 19 vertices 10 units
// apart (37 x 37 heights), their normals from the neighbouring heights, three equal levels of detail, each tile
// taking a land texture of its own painted from the world's ground colours over the tile (row 0 at the tile's
// least z, column 0 at its least x), so that fields, roads and streams run on from one tile into the next.
using GroundHeight = float (*)(float x, float z);
using GroundPainter = std::uint32_t (*)(float x, float z);
WldLand KitLand(GroundHeight height, GroundPainter paint);

// The kit's worlds' lights: a sun shining in that direction, and a warm lamp 5 units above the ground at `position`
// that fades out over about 40 units.
WldLight KitSun(const std::array<float, 4>& diffuse, const std::array<float, 3>& direction);
WldLight KitLamp(const char* name, const std::array<float, 3>& position);
// A point of a wall running along z, at its foot.
WldDividerPoint KitWallPoint(const std::array<float, 3>& foot);

} // namespace datakit
