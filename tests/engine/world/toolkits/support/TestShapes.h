#pragma once

#include "engine/world/geometry/Geometry.h"
#include "engine/world/sectors/World.h"

#include <cstdint>
#include <string>

namespace enginetest {

// Shapes built in memory, and geometry chunks written and read.

// A grid of `cells` x `cells` squares of `size` on the y = 0 plane from the origin, two triangles each, facing up.
// Its heights rise with x so that no two cells lie in one plane.
engine::Geometry* MakeGridGeometry(std::int32_t cells, float size);
// The first `count` triangles of a fan about the origin on the y = 0 plane.
engine::Geometry* MakeFanGeometry(std::int32_t count);
// A sector of the created world whose polygons are the grid's over [x0, x0 + cells x size] on x.
void FillSectorWithGrid(engine::WorldSector* sector, float x0, std::int32_t cells, float size);

// The bytes of a geometry chunk, and the geometry read back from them (null when refused).
std::string WrittenGeometry(const engine::Geometry* geometry);
engine::Geometry* ReadGeometry(const std::string& bytes);

// A top-level chunk whose sub-chunk of `type` (the first of it) gets a new body, with the lengths of every chunk
// around it put right.
std::string WithSubChunkBody(const std::string& bytes, std::uint32_t type, const std::string& body);

} // namespace enginetest
