#pragma once

#include "engine/world/toolkits/collision/Intersection.h"

namespace engine {

// The walks of a world's sector tree: each world sector reached goes to `visit`, which answers false to end the
// walk. Each walk keeps at most kWorldWalkStack pending subtrees and ends where a tree would need more.
constexpr std::int32_t kWorldWalkStack = 63;

using SectorVisit = bool (*)(WorldSector* sector, void* context);

// Sectors whose range meets the box, left before right; a point is a box of no size.
bool WalkSectorsInBox(Sector* root, const BBox& box, SectorVisit visit, void* context);
// Sectors whose box (the world's, narrowed at each plane) lies within the sphere's reach.
bool WalkSectorsInSphere(Sector* root, const BBox& worldBox, const Sphere& sphere, SectorVisit visit, void* context);
// The sectors an atomic is tied to, in its tie order.
bool WalkAtomicSectors(Atomic* atomic, SectorVisit visit, void* context);

// The packed polygon tree a world's stream gives a sector: nodes of three bytes numbered from 1, the children of
// node k at 2k and 2k + 1. `test` gets a run of the sector's polygons (count, first) and answers false to stop.
using PolygonRunTest = bool (*)(std::int32_t count, std::int32_t first, void* context);
bool PackedTreeForAllOnLine(const WorldSector* sector, const Vector3& start, const Vector3& end,
                            const LineSlopes& slopes, PolygonRunTest test, void* context);
bool PackedTreeForAllInBox(const WorldSector* sector, const BBox& box, PolygonRunTest test, void* context);

} // namespace engine
