#pragma once

#include "tools/datakit/formats/WorldFileKit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Hill 115, the kit's second world, 360 units square on the kit's land as Hill 108 is: a valley running north to
// south with a stream winding along its floor, Hill 115's wooded crest west of it, a road crossing the valley from
// west to east through a ford, a farm of two houses with its orchard east of the stream and a mill on its west bank.
// Its terrain-logic cells use Hill 108's element types.
std::string Hill115World();
WldLand Hill115Land();
// The ground's height at world (x, z), and the x of the stream's middle at z.
float Hill115Height(float x, float z);
float Hill115StreamX(float z);
// The element types of its 144 x 144 terrain-logic cells (2.5 units square), row by row from z 0.
std::vector<std::uint32_t> Hill115TerrainCells();
std::vector<WldTree> Hill115Trees();

// Where the battles' places lie, in world units.
inline constexpr float kHill115RoadZ = 220.0f;
inline constexpr std::array<float, 2> kHill115Crest = {75.0f, 110.0f};
inline constexpr std::array<std::array<float, 2>, 3> kHill115Houses = {
    {{290.0f, 160.0f}, {300.0f, 265.0f}, {125.0f, 300.0f}}};

} // namespace datakit
