#pragma once

#include "tools/datakit/WorldFileKit.h"

#include <array>
#include <cstdint>

namespace datakit {

// The ground of the kit's worlds, 360 units square: 2 x 2 tiles of 180 units, each of 19 x 19 vertices 10 units
// apart (37 x 37 heights), their normals from the neighbouring heights, three equal levels of detail, the tiles
// taking the two labelled land textures in turn.
struct KitLandTexture {
    const char* label;
    std::uint32_t colour;
};
using GroundHeight = float (*)(float x, float z);
WldLand KitLand(GroundHeight height, const std::array<KitLandTexture, 2>& textures);

// The kit's worlds' lights: a sun shining in that direction, and a warm lamp 5 units above the ground at `position`
// that fades out over about 40 units.
WldLight KitSun(const std::array<float, 4>& diffuse, const std::array<float, 3>& direction);
WldLight KitLamp(const char* name, const std::array<float, 3>& position);
// A point of a wall running along z, at its foot.
WldDividerPoint KitWallPoint(const std::array<float, 3>& foot);

} // namespace datakit
