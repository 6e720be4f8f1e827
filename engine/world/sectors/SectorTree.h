#pragma once

#include "engine/world/sectors/World.h"

namespace engine {

// The pieces of a created world's tree, each from the engine's memory functions so that WorldDestroy frees it.

// An empty world sector over the box, with the sector plugins' data constructed; null when memory runs out or a
// constructor fails.
WorldSector* WorldSectorCreate(const BBox* box);
// A plane sector over two subtrees; null when memory runs out.
PlaneSector* PlaneSectorCreate(std::int32_t axis, float value, Sector* left, Sector* right, float leftExtent,
                               float rightExtent);

} // namespace engine
