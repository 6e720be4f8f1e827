/*
 * Creates, edits and destroys reference-counted geometries. Colours, texture coordinates and
 * triangles share one allocation with the geometry, while the morph targets sit in a second block
 * that is rebuilt whenever their number changes. The mesh header is derived from the triangles:
 * locking the triangles discards it and unlocking builds it again, so triangle edits belong
 * between the two. Pointers to morph targets or their vertices do not survive adding or removing a
 * target.
 */
#include "engine/world/geometry/Geometry.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// Create flags outside this mask are dropped. The texture flags are missing from it because
// GeometryCreate sets them again from the number of sets.
constexpr std::uint32_t kKeptCreateFlags = GeometryTriangleStrips | GeometryPositions | GeometryPreLit |
                                           GeometryNormals | GeometryLit | GeometryModulateMaterialColor | 0x0F000000u;
constexpr std::int32_t kMaxVertices = 0x10000; // indices are 16-bit
// Leaves a margin of a tenth of a percent for rounding: a radius of 10 is stored as 10.01.
constexpr float kSphereEnlargement = 1.001f;
constexpr float kHalf = 0.5f;

// Lives inside the engine instance, at the offset passed to Open and Close, and counts opens not
// yet matched by a close.
struct GeometryModule {
    std::int32_t opens;
};

// GeometryCreate takes its base allocation size from here, so a geometry has room only for the
// plugin data registered before it was made.
PluginRegistry geometryRegistry = MakePluginRegistry(sizeof(Geometry));

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    ++reinterpret_cast<GeometryModule*>(static_cast<std::byte*>(instance) + offset)->opens;
    return instance;
}

void* Close(void* instance, std::int32_t offset, std::int32_t) {
    --reinterpret_cast<GeometryModule*>(static_cast<std::byte*>(instance) + offset)->opens;
    return instance;
}

// An explicit count in the flag bits wins over the two texture flags, which can only say one or
// two sets. A count field of 3 gives 3 whatever the flags say; with an empty field,
// GeometryTextured2 gives 2 even if GeometryTextured is set too.
std::int32_t TexCoordSetCount(std::uint32_t flags) {
    const auto fromBits = static_cast<std::int32_t>((flags >> kTexCoordSetsShift) & kTexCoordSetsMask);
    if (fromBits != 0) {
        return fromBits;
    }
    if ((flags & GeometryTextured2) != 0) {
        return 2;
    }
    return (flags & GeometryTextured) != 0 ? 1 : 0;
}

// Bytes of one morph target's vertex data.
std::size_t MorphVertexBytes(const Geometry* geometry) {
    // Native geometries keep no vertex arrays in the morph block, so their targets get null
    // pointers.
    if ((geometry->flags & GeometryNative) != 0) {
        return 0;
    }
    // With 12-byte vectors, 100 vertices take 1200 bytes, or 2400 when normals follow the
    // positions.
    const std::size_t positions = sizeof(Vector3) * static_cast<std::size_t>(geometry->numVertices);
    return (geometry->flags & GeometryNormals) != 0 ? 2 * positions : positions;
}

// The block holds all target headers first, then one run of vertex data per target, positions
// before normals. The pointers refer into the block itself, so they must be set again each time it
// is moved or its target count changes.
void PointMorphTargets(Geometry* geometry, MorphTarget* block, std::int32_t count) {
    const std::size_t vertexBytes = MorphVertexBytes(geometry);
    auto* data = reinterpret_cast<std::byte*>(block + count);
    for (std::int32_t i = 0; i < count; ++i) {
        MorphTarget& target = block[i];
        target.positions = nullptr;
        target.normals = nullptr;
        if (vertexBytes == 0) {
            continue;
        }
        std::byte* own = data + vertexBytes * static_cast<std::size_t>(i);
        target.positions = reinterpret_cast<Vector3*>(own);
        if ((geometry->flags & GeometryNormals) != 0) {
            target.normals = target.positions + geometry->numVertices;
        }
    }
}

// Colours, texture coordinates and triangles lie in the geometry's own allocation and go with it.
// The mesh header and plugin data are not handled here; GeometryDestroy deals with them
// beforehand. Returns null so that GeometryCreate can return the result directly.
Geometry* FreeGeometry(Geometry* geometry) {
    MaterialListDeinitialize(&geometry->materials);
    engineInstance->memoryFuncs.MemFree(geometry->morphTargets);
    engineInstance->memoryFuncs.MemFree(geometry);
    return nullptr;
}

} // namespace

Geometry* GeometryCreate(std::int32_t numVertices, std::int32_t numTriangles, std::uint32_t flags) {
    const std::int32_t sets = TexCoordSetCount(flags);
    // The vertex limit is inclusive: 65536 vertices use the indices 0 to 65535, which still fit in
    // 16 bits.
    if (sets > kMaxTexCoordSets || numVertices < 0 || numVertices > kMaxVertices || numTriangles < 0) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    std::uint32_t kept = flags & kKeptCreateFlags;
    // Reduces the texture flags to one of the two, or none, so they agree with numTexCoordSets.
    // Three sets are marked GeometryTextured2, and only the count field tells them from two.
    if (sets == 1) {
        kept |= GeometryTextured;
    } else if (sets >= 2) {
        kept |= GeometryTextured2;
    }
    const bool native = (kept & GeometryNative) != 0;
    const auto vertices = static_cast<std::size_t>(numVertices);
    std::size_t bytes = static_cast<std::size_t>(geometryRegistry.objectSize);
    if (!native) {
        if ((kept & GeometryPreLit) != 0) {
            bytes += sizeof(Rgba) * vertices;
        }
        bytes += sizeof(TexCoords) * vertices * static_cast<std::size_t>(sets);
        bytes += sizeof(GeometryTriangle) * static_cast<std::size_t>(numTriangles);
    }
    auto* geometry = static_cast<Geometry*>(WorldAlloc(bytes));
    if (geometry == nullptr) {
        return nullptr;
    }
    // Zeroing leaves array pointers null for whatever is not laid out below, such as colours
    // without GeometryPreLit or the arrays of a native geometry.
    std::memset(static_cast<void*>(geometry), 0, bytes);
    geometry->header.type = ObjectTypeGeometry;
    geometry->flags = kept;
    geometry->refCount = 1;
    geometry->numTriangles = numTriangles;
    geometry->numVertices = numVertices;
    geometry->numTexCoordSets = sets;
    MaterialListInitialize(&geometry->materials);
    if (!native) {
        // Carves the arrays out of the block in the order their sizes were summed above; the two
        // must change together. The first array starts after the plugin data, not after
        // sizeof(Geometry).
        std::byte* next = reinterpret_cast<std::byte*>(geometry) + geometryRegistry.objectSize;
        if ((kept & GeometryPreLit) != 0 && numVertices > 0) {
            geometry->preLitColors = reinterpret_cast<Rgba*>(next);
            next += sizeof(Rgba) * vertices;
        }
        for (std::int32_t set = 0; set < sets && numVertices > 0; ++set) {
            geometry->texCoords[set] = reinterpret_cast<TexCoords*>(next);
            next += sizeof(TexCoords) * vertices;
        }
        if (numTriangles > 0) {
            geometry->triangles = reinterpret_cast<GeometryTriangle*>(next);
            for (std::int32_t i = 0; i < numTriangles; ++i) {
                // The zeroed value would mean material 0, so "no material" has to be written
                // explicitly.
                geometry->triangles[i].material = -1;
            }
        }
    }
    // Needs flags and numVertices already set, because they give the size of the vertex data. Each
    // geometry starts with one target, which GeometryRemoveMorphTarget refuses to take away.
    if (GeometryAddMorphTarget(geometry) < 0) {
        return FreeGeometry(geometry);
    }
    geometry->surface = kUnitSurfaceProperties;
    // Runs last, so plugin constructors see a complete geometry.
    if (PluginRegistryInitObject(&geometryRegistry, geometry) == nullptr) {
        return FreeGeometry(geometry);
    }
    return geometry;
}

Geometry* GeometryAddRef(Geometry* geometry) {
    ++geometry->refCount;
    return geometry;
}

// Returns 1 whether or not the last reference went, so the result does not tell if the geometry
// still exists.
std::int32_t GeometryDestroy(Geometry* geometry) {
    if (--geometry->refCount > 0) {
        return 1;
    }
    if (geometry->instanceData != nullptr) {
        ResourcesFreeEntry(geometry->instanceData);
    }
    ++geometry->refCount; // the teardown's own reference
    // GeometryLock is what destroys the mesh header, which FreeGeometry leaves alone.
    GeometryLock(geometry, GeometryLockAll);
    PluginRegistryDeinitObject(&geometryRegistry, geometry);
    FreeGeometry(geometry);
    return 1;
}

std::int32_t GeometryAddMorphTarget(Geometry* geometry) {
    return GeometryAddMorphTargets(geometry, 1);
}

// Returns the index of the first new target, or -1 with the geometry's fields unchanged. New
// targets start with zeroed vertices and an empty sphere. The initial call from GeometryCreate
// finds no block and an old count of 0.
std::int32_t GeometryAddMorphTargets(Geometry* geometry, std::int32_t count) {
    const std::int32_t old = geometry->numMorphTargets;
    const std::size_t vertexBytes = MorphVertexBytes(geometry);
    const auto total = static_cast<std::size_t>(old + count);
    const std::size_t bytes = (sizeof(MorphTarget) + vertexBytes) * total;
    auto* block = static_cast<MorphTarget*>(WorldRealloc(geometry->morphTargets, bytes));
    if (block == nullptr) {
        return -1;
    }
    auto* data = reinterpret_cast<std::byte*>(block);
    // More headers push the vertex data back. Going from 1 to 2 targets, the data of target 0
    // moves up by one sizeof(MorphTarget). This must come before the new headers are written,
    // since they land where that data was, and the ranges can overlap, hence memmove.
    std::memmove(data + sizeof(MorphTarget) * total, data + sizeof(MorphTarget) * static_cast<std::size_t>(old),
                 vertexBytes * static_cast<std::size_t>(old));
    std::memset(data + sizeof(MorphTarget) * total + vertexBytes * static_cast<std::size_t>(old), 0,
                vertexBytes * static_cast<std::size_t>(count));
    for (std::int32_t i = old; i < old + count; ++i) {
        block[i] = {geometry, {{0.0f, 0.0f, 0.0f}, 0.0f}, nullptr, nullptr};
    }
    geometry->morphTargets = block;
    geometry->numMorphTargets = old + count;
    PointMorphTargets(geometry, block, geometry->numMorphTargets);
    return old;
}

Geometry* GeometryRemoveMorphTarget(Geometry* geometry, std::int32_t index) {
    const std::int32_t old = geometry->numMorphTargets;
    // The last remaining target cannot be removed.
    if (old <= 1 || index < 0 || index >= old) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    const std::size_t vertexBytes = MorphVertexBytes(geometry);
    const auto remaining = static_cast<std::size_t>(old - 1);
    // Copies into a new block instead of shifting in place, so a failed allocation leaves the
    // geometry as it was.
    auto* block = static_cast<MorphTarget*>(WorldAlloc((sizeof(MorphTarget) + vertexBytes) * remaining));
    if (block == nullptr) {
        return nullptr;
    }
    const auto* oldData = reinterpret_cast<const std::byte*>(geometry->morphTargets + old);
    auto* newData = reinterpret_cast<std::byte*>(block + remaining);
    std::size_t kept = 0;
    for (std::int32_t i = 0; i < old; ++i) {
        if (i == index) {
            continue;
        }
        // Removing index 1 of 3 copies target 0 to slot 0 and target 2 to slot 1. The copied
        // headers still point into the old block until PointMorphTargets corrects them.
        block[kept] = geometry->morphTargets[i];
        std::memcpy(newData + vertexBytes * kept, oldData + vertexBytes * static_cast<std::size_t>(i), vertexBytes);
        ++kept;
    }
    engineInstance->memoryFuncs.MemFree(geometry->morphTargets);
    geometry->morphTargets = block;
    geometry->numMorphTargets = old - 1;
    PointMorphTargets(geometry, block, geometry->numMorphTargets);
    return geometry;
}

// Lock flags accumulate over calls. Only the triangle flag costs the mesh header, so changes to
// positions or normals alone keep it.
Geometry* GeometryLock(Geometry* geometry, std::uint16_t lockFlags) {
    geometry->lockFlags |= lockFlags;
    if ((lockFlags & GeometryLockTriangles) != 0 && geometry->meshHeader != nullptr) {
        MeshHeaderDestroy(geometry->meshHeader);
        geometry->meshHeader = nullptr;
    }
    return geometry;
}

// Overwrites meshHeader without releasing an earlier one, so it must be null on entry;
// GeometryUnlock and GeometryTransform test for that. A failure leaves it null.
bool GeometryBuildMeshHeader(Geometry* geometry) {
    MeshBuild* build = MeshBuildCreate(static_cast<std::uint32_t>(geometry->numTriangles));
    if (build == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < geometry->numTriangles; ++i) {
        const GeometryTriangle& triangle = geometry->triangles[i];
        if (MeshBuildAddTriangle(build, TriangleGetMaterial(geometry, &triangle), triangle.vertex[0],
                                 triangle.vertex[1], triangle.vertex[2]) == nullptr) {
            MeshBuildDestroy(build);
            return false;
        }
    }
    MeshHeader* header = MeshHeaderCreateFromBuild(build, geometry->flags);
    if (header == nullptr) {
        MeshBuildDestroy(build);
        return false;
    }
    geometry->meshHeader = header;
    return true;
}

// Does nothing when the mesh header survived the lock. The gathered lockFlags stay set.
Geometry* GeometryUnlock(Geometry* geometry) {
    if (geometry->meshHeader == nullptr && !GeometryBuildMeshHeader(geometry)) {
        return nullptr;
    }
    return geometry;
}

// Centres the sphere on the bounding box and reaches to the farthest vertex, which need not give
// the smallest sphere. For (0,0,0) and (6,8,0) the centre is (3,4,0), the largest squared distance
// 25 and the radius about 5 * 1.001 = 5.005. Comparing squares needs just one root at the end. The
// result goes to the sphere argument, not into the target unless that is what was passed.
MorphTarget* MorphTargetCalcBoundingSphere(MorphTarget* morphTarget, Sphere* sphere) {
    const Geometry* geometry = morphTarget->parent;
    const Vector3* positions = morphTarget->positions;
    if (positions == nullptr || geometry->numVertices == 0) {
        *sphere = {{0.0f, 0.0f, 0.0f}, 0.0f};
        return morphTarget;
    }
    BBox box{};
    BBoxCalculate(&box, positions, geometry->numVertices);
    const Vector3 centre = Vector3Scale(Vector3Add(box.sup, box.inf), kHalf);
    float radiusSquared = 0.0f;
    for (std::int32_t i = 0; i < geometry->numVertices; ++i) {
        const float distance = Vector3LengthSquared(Vector3Sub(positions[i], centre));
        if (distance > radiusSquared) {
            radiusSquared = distance;
        }
    }
    const float radius = radiusSquared > 0.0f ? SqrtFromTable(radiusSquared) : 0.0f;
    *sphere = {centre, kSphereEnlargement * radius};
    return morphTarget;
}

// Transforms the vertices in place. If the mesh header cannot be built, the caller's reference is
// dropped and null returned, so the geometry must not be released again.
Geometry* GeometryTransform(Geometry* geometry, const Matrix* matrix) {
    GeometryLock(geometry, GeometryLockPositions | GeometryLockNormals);
    for (std::int32_t i = 0; i < geometry->numMorphTargets; ++i) {
        MorphTarget& target = geometry->morphTargets[i];
        if (target.positions != nullptr) {
            Vector3TransformPoints(target.positions, target.positions, geometry->numVertices, matrix);
        }
        if (target.normals != nullptr) {
            Vector3TransformVectors(target.normals, target.normals, geometry->numVertices, matrix);
            for (std::int32_t v = 0; v < geometry->numVertices; ++v) {
                // A matrix with scale changes the length of the normals, so they are brought back
                // to unit length.
                Vector3NormalizeFast(&target.normals[v], &target.normals[v]);
            }
        }
        MorphTargetCalcBoundingSphere(&target, &target.sphere);
    }
    if (geometry->meshHeader == nullptr && !GeometryBuildMeshHeader(geometry)) {
        GeometryDestroy(geometry);
        return nullptr;
    }
    return geometry;
}

// Neither checks the indices against numVertices nor touches the mesh header. Lock with
// GeometryLockTriangles beforehand and unlock afterwards, or the meshes keep the old indices.
Geometry* TriangleSetVertexIndices(Geometry* geometry, GeometryTriangle* triangle, std::uint16_t v1, std::uint16_t v2,
                                   std::uint16_t v3) {
    triangle->vertex[0] = v1;
    triangle->vertex[1] = v2;
    triangle->vertex[2] = v3;
    return geometry;
}

Geometry* TriangleGetVertexIndices(Geometry* geometry, const GeometryTriangle* triangle, std::uint16_t* v1,
                                   std::uint16_t* v2, std::uint16_t* v3) {
    std::uint16_t* outputs[] = {v1, v2, v3};
    for (std::int32_t i = 0; i < 3; ++i) {
        // A caller that wants only some of the indices passes null for the others.
        if (outputs[i] != nullptr) {
            *outputs[i] = triangle->vertex[i];
        }
    }
    return geometry;
}

Geometry* TriangleSetMaterial(Geometry* geometry, GeometryTriangle* triangle, Material* material) {
    if (material == nullptr) {
        triangle->material = -1;
        return geometry;
    }
    // Reuses the slot of a material already in the list, so triangles sharing a material share an
    // index. If appending fails, the triangle keeps its previous material.
    std::int32_t index = MaterialListFindMaterial(&geometry->materials, material);
    if (index < 0) {
        index = MaterialListAppendMaterial(&geometry->materials, material);
        if (index < 0) {
            return nullptr;
        }
    }
    triangle->material = static_cast<std::int16_t>(index);
    return geometry;
}

Material* TriangleGetMaterial(const Geometry* geometry, const GeometryTriangle* triangle) {
    return triangle->material < 0 ? nullptr : MaterialListGetMaterial(&geometry->materials, triangle->material);
}

// A null from the callback ends the walk early but is not reported: the geometry is returned
// either way.
Geometry* GeometryForAllMaterials(Geometry* geometry, MaterialCallback callback, void* data) {
    for (std::int32_t i = 0; i < geometry->materials.count; ++i) {
        if (callback(geometry->materials.materials[i], data) == nullptr) {
            break;
        }
    }
    return geometry;
}

Geometry* GeometryForAllMeshes(Geometry* geometry, MeshCallback callback, void* data) {
    // There are no meshes between locking the triangles and unlocking, so null is returned without
    // calling back.
    if (geometry->meshHeader == nullptr) {
        return nullptr;
    }
    MeshHeaderForAllMeshes(geometry->meshHeader, callback, data);
    return geometry;
}

// Writes into the materials themselves, so another geometry using the same material changes too.
// The geometry's own surface field is left alone.
Geometry* GeometrySetMaterialSurfaceProperties(Geometry* geometry, const SurfaceProperties* properties) {
    for (std::int32_t i = 0; i < geometry->materials.count; ++i) {
        geometry->materials.materials[i]->surface = *properties;
    }
    return geometry;
}

// Speaks for the first material only, and returns a pointer into it rather than a copy.
const SurfaceProperties* GeometryGetMaterialSurfaceProperties(const Geometry* geometry) {
    return geometry->materials.count > 0 ? &geometry->materials.materials[0]->surface : nullptr;
}

// Runs the atomic's render callback while GeometryInstancing is set, then marks the geometry
// native. With more than one morph target it returns 0 and changes nothing.
std::int32_t GeometryInstance(Geometry* geometry, Atomic* atomic) {
    if (geometry->numMorphTargets != 1) {
        return 0;
    }
    geometry->flags |= GeometryInstancing;
    atomic->render(atomic);
    geometry->flags &= ~GeometryInstancing;
    geometry->flags |= GeometryNative;
    return 1;
}

Geometry* GeometryCreateSphere(float radius) {
    Geometry* geometry = GeometryCreate(0, 0, 0);
    if (geometry == nullptr) {
        return nullptr;
    }
    // Set by hand because there are no vertices to measure; MorphTargetCalcBoundingSphere would
    // reset the radius to 0 for this geometry.
    geometry->morphTargets[0].sphere = {{0.0f, 0.0f, 0.0f}, radius};
    // Built even with no triangles, so the geometry comes back with a mesh header, as after an
    // unlock.
    if (!GeometryBuildMeshHeader(geometry)) {
        GeometryDestroy(geometry);
        return nullptr;
    }
    return geometry;
}

const PluginRegistryEntry* GeometryGetPluginList() {
    return geometryRegistry.firstEntry;
}

PluginRegistry* GeometryRegistry() {
    return &geometryRegistry;
}

bool GeometryModuleAttach() {
    return EngineRegisterPlugin(sizeof(GeometryModule), WorldModuleGeometries, Open, Close) >= 0;
}

} // namespace engine
