#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>

namespace datakit {

// The kinds of ground the kit's worlds are painted with. Each kind's pattern is laid over the world in world units,
// so that a kind running from one land tile into the next meets itself without a seam.
enum class GroundKind {
    Meadow,   // grass in patches of lighter and darker green
    Pasture,  // shorter, darker grass under trees and along hedges
    Wheat,    // ripening wheat in drill rows along x
    Ploughed, // brown furrows along z
    Yard,     // trodden earth and gravel about a farm
    Bank,     // wet mud by the water
    Water,    // a stream's dark bed
};

// The colour of that kind of ground at world (x, z).
std::uint32_t GroundColour(GroundKind kind, float x, float z);

// A dirt road of `halfWidth`: two wheel ruts either side of a grassy crown, its edges worn into the grass beside it.
// `along` runs with the road, `across` from its middle. `outside` is the colour of the ground beside the road.
std::uint32_t RoadColour(float along, float across, float halfWidth, std::uint32_t outside);

// A shell hole of `radius` at `distance` from its middle, blown into ground of colour `outside`: a dark scorched
// pit with a rim of thrown earth; beyond the rim `outside` itself.
std::uint32_t CraterColour(float distance, float radius, std::uint32_t outside);

// Which kind of ground each field of a world is, at world (x, z).
using FieldPlan = GroundKind (*)(float x, float z);
// The ground of the plan's field at (x, z), with a strip of darker grass along the hedgerow's foot where two fields
// of different kinds meet.
std::uint32_t FieldColour(FieldPlan plan, float x, float z);

// The land's detail picture, repeated many times over each tile and added to its texture: mid grey (which changes
// nothing) with a fine grain of lighter and darker specks, the same at opposite edges so that it tiles without a seam.
Picture GroundDetailPicture(std::int32_t side);

} // namespace datakit
