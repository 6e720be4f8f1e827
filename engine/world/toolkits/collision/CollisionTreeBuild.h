#pragma once

#include "engine/world/toolkits/collision/Collision.h"

namespace engine {

// Builds the tree over the triangles and fills `map` (one entry per triangle) with their indices in leaf order.
// Null when memory runs out.
CollisionTree* CollisionTreeBuild(std::int32_t numVertices, const Vector3* positions, std::int32_t numTriangles,
                                  const std::uint16_t* triangles, std::int32_t stride, std::uint16_t* map);

// The bytes of one allocation holding a tree of `numLeaves` leaves; its pointers set up for that block.
std::size_t CollisionTreeBytes(std::int32_t numLeaves);
CollisionTree* CollisionTreeInitialize(void* block, std::int32_t numLeaves);

} // namespace engine
