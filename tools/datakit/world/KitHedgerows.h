#pragma once

#include "tools/datakit/formats/WorldFileKit.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The bocage of the kit's worlds: fields closed by hedgerows of the kit's hedge species, planted close enough to read
// as one green wall, an oak standing in them here and there, a field gate now and then and a gap wherever the ground
// is not open to them (roads, streams, houses, the battles' ground).

struct WorldPoint {
    float x = 0.0f;
    float z = 0.0f;
};
// A hedgerow's line, from point to point.
using Hedgeline = std::vector<WorldPoint>;

// Where a world's hedges may stand: within the area (world units), 20 units or more from the middles of the battles'
// victory locations, and on open cells of the world's terrain-logic grid (144 x 144 cells of 2.5 units) a few units
// from any road, stream, house or other element.
struct HedgeGround {
    float west = 0.0f;
    float south = 0.0f;
    float east = 0.0f;
    float north = 0.0f;
    std::vector<WorldPoint> battlePlaces;
    std::vector<std::uint32_t> cells;
};

// The bushes and oaks of the lines' hedgerows.
std::vector<WldTree> Hedgerows(const std::vector<Hedgeline>& lines, const HedgeGround& ground);

// A line x = f(z) sampled every 10 units from z `from` to `to`.
Hedgeline HedgelineAlongZ(float (*x)(float z), float from, float to);

} // namespace datakit
