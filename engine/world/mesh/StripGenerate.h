#pragma once

#include "engine/world/mesh/StripGraph.h"
#include "engine/world/mesh/StripList.h"

#include <cstdint>

namespace engine {

// The strips' room for one material of `triangles` triangles: at most one strip per triangle, each of at most
// two indices per triangle and two more.
constexpr std::uint32_t kStripIndicesPerTriangle = 4;

// Both emit strips into `strips` until every triangle of the graph is placed, and are false when that cannot
// be done within the room reserved (a graph they cannot walk whole).
// Each strip starts at the first unused triangle of the lowest degree, leaving it in its preferred direction or,
// with trial starts, in the direction whose trial strip is longest.
bool StripGenerateGreedy(StripGraph& graph, bool trialStarts, StripList& strips);
// Each strip starts where a forward strip, tried from every unused triangle in every direction, wastes least.
bool StripGenerateExhaustive(StripGraph& graph, StripList& strips);

// Extends the strip across `exit` for as long as unmarked triangles lead on, turning with a repeated index where
// the strip would otherwise end; the result is the number of triangles added.
std::uint32_t StripWalk(StripGraph& graph, StripIndices& strip, const StripEdge* exit, StripMode mode);

} // namespace engine
