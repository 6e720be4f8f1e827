#pragma once

#include "engine/world/geometry/Geometry.h"
#include "engine/world/sectors/World.h"

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr std::uint32_t kCollisionPluginId = 0x11D;

// Trees are at most this deep, so that every walk keeps its pending nodes on a fixed stack.
constexpr std::int32_t kCollisionTreeMaxDepth = 32;

enum CollisionChildType : std::uint8_t {
    CollisionChildLeaf = 1,
    CollisionChildBranch = 2,
};

// Splits a node's triangles on one axis; the two values overlap where triangles straddle the split.
struct CollisionBranch {
    std::uint16_t axis; // the coordinate's byte offset in a vector: 0, 4 or 8
    std::uint8_t leftType;
    std::uint8_t rightType;
    std::uint16_t leftIndex;
    std::uint16_t rightIndex;
    float leftMaximum;  // nothing on the left extends above it
    float rightMinimum; // nothing on the right extends below it
};

// A run of the triangle map.
struct CollisionLeaf {
    std::uint16_t count;
    std::uint16_t first;
};

// One allocation: the header, the branches, then the leaves. The root is branch 0, or leaf 0 without branches.
struct CollisionTree {
    std::int32_t numLeaves;
    CollisionBranch* branches; // numLeaves - 1 of them; null for one leaf
    CollisionLeaf* leaves;
};

// Set when the record, its tree and its map are one allocation (read from a stream).
constexpr std::uint32_t CollisionDataOneBlock = 0x1;

// A geometry's or world sector's tree over its triangles, and the triangles' indices in leaf order.
struct CollisionData {
    std::uint32_t flags;
    CollisionTree* tree;
    std::int32_t numTriangles;
    std::uint16_t* triangleMap; // after the record, in the same allocation
};

// Registers the plugin on the engine, world sectors, atomics and geometries; false at the first refusal.
bool CollisionPluginAttach();

// Builds from the triangles (three vertex indices each, at `stride` bytes from one to the next); null when memory
// runs out.
CollisionData* CollisionDataCreate(std::int32_t numVertices, const Vector3* positions, std::int32_t numTriangles,
                                   const std::uint16_t* triangles, std::int32_t stride);
void CollisionDataDestroy(CollisionData* data);

CollisionData* GeometryGetCollisionData(const Geometry* geometry);
CollisionData* WorldSectorGetCollisionData(const WorldSector* sector);

// Replaces the geometry's data with a new tree; null, with no data left, when it cannot be built.
Geometry* GeometryBuildCollisionData(Geometry* geometry);
// `parameters` is not used.
WorldSector* WorldSectorBuildCollisionData(WorldSector* sector, const void* parameters);
WorldSector* WorldSectorDestroyCollisionData(WorldSector* sector);
// Collision data of its own, or the packed polygon tree the world's stream gave it.
bool WorldSectorHasCollisionData(const WorldSector* sector);
EngineWorld* WorldBuildCollisionData(EngineWorld* world, const void* parameters);
EngineWorld* WorldDestroyCollisionData(EngineWorld* world);
bool WorldHasCollisionData(EngineWorld* world);
// Moves every sector tree's split values by the negated world origin.
bool WorldTranslateCollisionData(EngineWorld* world);

// The atomic queries' stamps: the current query's, and the last query that tested each atomic.
std::uint32_t* CollisionQueryStamp();
std::uint32_t* AtomicCollisionStamp(const Atomic* atomic);
// Engines open with the plugin attached.
std::int32_t CollisionOpenInstances();
// The engine's memory, with a failure recorded as the plugin's.
void* CollisionAlloc(std::size_t bytes);

} // namespace engine
