/*
 * Attaches collision storage to engine objects and manages the trees kept there. Registration
 * yields an offset for each kind of object, and the rest of the code finds its slot in an object
 * through that offset, so CollisionPluginAttach has to succeed first. Geometries and sectors own a
 * CollisionData pointer, which is freed when it is replaced or its owner is destroyed; the engine
 * and atomics hold a query stamp. The world functions run the sector operations over the world's
 * sectors and pass results back through the callback's data.
 */
#include "engine/world/toolkits/collision/Collision.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/toolkits/collision/CollisionStream.h"
#include "engine/world/toolkits/collision/CollisionTreeBuild.h"

#include <cstddef>

namespace engine {
namespace {

// A geometry's or sector's triangles lie this many bytes apart.
constexpr std::int32_t kTriangleStride = 8;

// Negative until registered. The two data getters test for that and return null; the build and
// stamp functions use their offset unchecked.
std::int32_t engineOffset = -1;
std::int32_t sectorOffset = -1;
std::int32_t atomicOffset = -1;
std::int32_t geometryOffset = -1;
std::int32_t openInstances = 0;

void* OpenEngine(void* instance, std::int32_t offset, std::int32_t) {
    *reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(instance) + offset) = 0;
    ++openInstances;
    return instance;
}

void* CloseEngine(void* instance, std::int32_t, std::int32_t) {
    --openInstances;
    return instance;
}

// Starts at 0 like the engine's own stamp, so a new atomic matches that stamp until it moves on.
void* ConstructStamp(void* atomic, std::int32_t offset, std::int32_t) {
    *reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(atomic) + offset) = 0;
    return atomic;
}

void* ConstructData(void* owner, std::int32_t offset, std::int32_t) {
    // The slot has to hold null before its first use, because DestructData frees whatever else it
    // finds.
    CollisionDataAt(owner, offset) = nullptr;
    return owner;
}

void* DestructData(void* owner, std::int32_t offset, std::int32_t) {
    CollisionData*& data = CollisionDataAt(owner, offset);
    if (data != nullptr) {
        CollisionDataDestroy(data);
        data = nullptr;
    }
    return owner;
}

void SetData(void* owner, std::int32_t offset, CollisionData* data) {
    DestructData(owner, offset, 0);
    CollisionDataAt(owner, offset) = data;
}

bool HasTriangles(const WorldSector* sector) {
    return sector->numTriangles > 0 && sector->triangles != nullptr;
}

} // namespace

bool CollisionPluginAttach() {
    engineOffset = EngineRegisterPlugin(sizeof(std::uint32_t), kCollisionPluginId, OpenEngine, CloseEngine);
    if (engineOffset < 0) {
        return false;
    }
    sectorOffset =
        WorldSectorRegisterPlugin(sizeof(CollisionData*), kCollisionPluginId, ConstructData, DestructData, nullptr);
    // The offset is tested first, so the stream callbacks are registered only once the slot
    // exists. A refusal leaves the earlier registrations in place.
    if (sectorOffset < 0 || WorldSectorRegisterPluginStream(kCollisionPluginId, WorldSectorCollisionStreamRead,
                                                            CollisionStreamWrite, CollisionStreamGetSize) < 0) {
        return false;
    }
    atomicOffset = AtomicRegisterPlugin(sizeof(std::uint32_t), kCollisionPluginId, ConstructStamp, nullptr, nullptr);
    if (atomicOffset < 0) {
        return false;
    }
    geometryOffset =
        GeometryRegisterPlugin(sizeof(CollisionData*), kCollisionPluginId, ConstructData, DestructData, nullptr);
    return geometryOffset >= 0 && GeometryRegisterPluginStream(kCollisionPluginId, GeometryCollisionStreamRead,
                                                               CollisionStreamWrite, CollisionStreamGetSize) >= 0;
}

void* CollisionAlloc(std::size_t bytes) {
    void* block = engineInstance->memoryFuncs.MemAlloc(bytes);
    if (block == nullptr) {
        ErrorSet({static_cast<std::int32_t>(kCollisionPluginId), ErrorMakeCode(ErrorOutOfMemory, bytes)});
    }
    return block;
}

CollisionData* CollisionDataCreate(std::int32_t numVertices, const Vector3* positions, std::int32_t numTriangles,
                                   const std::uint16_t* triangles, std::int32_t stride) {
    // Null here sets no error; the geometry and sector builders filter out empty input beforehand,
    // so for them null means a failure.
    if (numTriangles <= 0) {
        return nullptr;
    }
    // The map shares the record's block: 100 triangles add 200 bytes behind the record.
    const std::size_t bytes = sizeof(CollisionData) + sizeof(std::uint16_t) * static_cast<std::size_t>(numTriangles);
    auto* data = static_cast<CollisionData*>(CollisionAlloc(bytes));
    if (data == nullptr) {
        return nullptr;
    }
    auto* map = reinterpret_cast<std::uint16_t*>(data + 1);
    *data = {0, nullptr, numTriangles, map};
    // The builder receives map to put the triangle indices in leaf order. Flags stay 0 because the
    // tree is its own allocation, which CollisionDataDestroy then frees separately.
    data->tree = CollisionTreeBuild(numVertices, positions, numTriangles, triangles, stride, map);
    if (data->tree == nullptr) {
        EngineFree(data);
        return nullptr;
    }
    return data;
}

void CollisionDataDestroy(CollisionData* data) {
    // A one-block tree lies inside the record's allocation, so freeing it by itself would hand the
    // allocator a pointer it never gave out.
    if ((data->flags & CollisionDataOneBlock) == 0) {
        EngineFree(data->tree);
    }
    EngineFree(data);
}

CollisionData* GeometryGetCollisionData(const Geometry* geometry) {
    return geometryOffset < 0 ? nullptr : CollisionDataAt(geometry, geometryOffset);
}

CollisionData* WorldSectorGetCollisionData(const WorldSector* sector) {
    return sectorOffset < 0 ? nullptr : CollisionDataAt(sector, sectorOffset);
}

Geometry* GeometryBuildCollisionData(Geometry* geometry) {
    // Dropped before any check, so a failed or empty build leaves null and not a tree for outdated
    // triangles.
    SetData(geometry, geometryOffset, nullptr);
    // Like a sector without polygons, a geometry without triangles has nothing to build.
    if (geometry->numTriangles <= 0) {
        return geometry;
    }
    if (geometry->numMorphTargets < 1 || geometry->morphTargets[0].positions == nullptr ||
        geometry->triangles == nullptr) {
        return nullptr;
    }
    // Only the first morph target's positions go into the tree, so the other targets' shapes are
    // not reflected in it.
    CollisionData* data = CollisionDataCreate(geometry->numVertices, geometry->morphTargets[0].positions,
                                              geometry->numTriangles, geometry->triangles[0].vertex, kTriangleStride);
    CollisionDataAt(geometry, geometryOffset) = data;
    return data != nullptr ? geometry : nullptr;
}

WorldSector* WorldSectorBuildCollisionData(WorldSector* sector, const void*) {
    SetData(sector, sectorOffset, nullptr);
    // Returning the sector here keeps null for real failures.
    if (!HasTriangles(sector)) {
        return sector;
    }
    CollisionData* data = CollisionDataCreate(sector->numVertices, sector->positions, sector->numTriangles,
                                              sector->triangles[0].vertex, kTriangleStride);
    CollisionDataAt(sector, sectorOffset) = data;
    return data != nullptr ? sector : nullptr;
}

WorldSector* WorldSectorDestroyCollisionData(WorldSector* sector) {
    SetData(sector, sectorOffset, nullptr);
    return sector;
}

bool WorldSectorHasCollisionData(const WorldSector* sector) {
    return WorldSectorGetCollisionData(sector) != nullptr || sector->collisionTree != nullptr;
}

EngineWorld* WorldBuildCollisionData(EngineWorld* world, const void* parameters) {
    bool built = true;
    WorldForAllWorldSectors(
        world,
        [](WorldSector* sector, void* data) -> WorldSector* {
            // The first failure stops the work; sectors built before it keep their new trees.
            if (HasTriangles(sector) && WorldSectorBuildCollisionData(sector, nullptr) == nullptr) {
                *static_cast<bool*>(data) = false;
                return nullptr;
            }
            return sector;
        },
        &built);
    static_cast<void>(parameters);
    return built ? world : nullptr;
}

EngineWorld* WorldDestroyCollisionData(EngineWorld* world) {
    WorldForAllWorldSectors(
        world,
        [](WorldSector* sector, void*) -> WorldSector* {
            if (HasTriangles(sector)) {
                // Frees only the plugin's own data; a packed tree in collisionTree stays, so
                // WorldHasCollisionData can still be true afterwards.
                WorldSectorDestroyCollisionData(sector);
            }
            return sector;
        },
        nullptr);
    return world;
}

bool WorldHasCollisionData(EngineWorld* world) {
    bool has = false;
    WorldForAllWorldSectors(
        world,
        [](WorldSector* sector, void* data) -> WorldSector* {
            // One sector is enough, so true does not mean that every sector has data.
            if (HasTriangles(sector) && WorldSectorHasCollisionData(sector)) {
                *static_cast<bool*>(data) = true;
                return nullptr;
            }
            return sector;
        },
        &has);
    return has;
}

bool WorldTranslateCollisionData(EngineWorld* world) {
    if (world->origin.x == 0.0f && world->origin.y == 0.0f && world->origin.z == 0.0f) {
        return true;
    }
    // The origin is not cleared here, so a second call would shift the trees again.
    WorldForAllWorldSectors(
        world,
        [](WorldSector* sector, void* data) -> WorldSector* {
            const Vector3& origin = *static_cast<const Vector3*>(data);
            CollisionData* collision = WorldSectorGetCollisionData(sector);
            if (collision == nullptr) {
                return sector;
            }
            CollisionTree* tree = collision->tree;
            // A tree has one branch fewer than leaves; with a single leaf, branches is null and
            // the loop never runs.
            for (std::int32_t i = 0; i + 1 < tree->numLeaves; ++i) {
                CollisionBranch& branch = tree->branches[i];
                // With origin x at 10 and axis 0, a leftMaximum of 25 becomes 15; both values move
                // alike, so their overlap is kept.
                const float shift = -AxisValue(origin, branch.axis);
                branch.leftMaximum += shift;
                branch.rightMinimum += shift;
            }
            return sector;
        },
        &world->origin);
    return true;
}

std::uint32_t* CollisionQueryStamp() {
    return static_cast<std::uint32_t*>(EnginePluginData(engineOffset));
}

std::uint32_t* AtomicCollisionStamp(const Atomic* atomic) {
    // The const is cast away so that a query can mark an atomic it was handed as read-only.
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(const_cast<Atomic*>(atomic)) + atomicOffset);
}

std::int32_t CollisionOpenInstances() {
    return openInstances;
}

} // namespace engine
