#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/image/Image.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/plugin/PluginForwarders.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/world/material/Material.h"
#include "engine/world/material/MaterialList.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/EngineObject.h"

#include <cstdint>

namespace engine {

struct Atomic;
struct Geometry;
struct MeshHeader;
struct ResourceEntry;
struct Stream;

using Sphere = FrustumSphere;

enum GeometryFlags : std::uint32_t {
    GeometryTriangleStrips = 0x01,
    GeometryPositions = 0x02,
    GeometryTextured = 0x04,
    GeometryPreLit = 0x08,
    GeometryNormals = 0x10,
    GeometryLit = 0x20,
    GeometryModulateMaterialColor = 0x40,
    GeometryTextured2 = 0x80,
    GeometryNative = 0x01000000,
    GeometryInstancing = 0x02000000,
};

// What changed since the device data was made.
enum GeometryLockFlags : std::uint16_t {
    GeometryLockTriangles = 0x01,
    GeometryLockPositions = 0x02,
    GeometryLockNormals = 0x04,
    GeometryLockAll = 0x0FFF,
};

constexpr std::int32_t kMaxTexCoordSets = 8;
// The format word keeps the set count in bits 16 to 23.
constexpr std::int32_t kTexCoordSetsShift = 16;
constexpr std::uint32_t kTexCoordSetsMask = 0xFF;

// Vertex indices, then the material's index in the geometry's list (-1 for none).
struct GeometryTriangle {
    std::uint16_t vertex[3];
    std::int16_t material;
};

struct TexCoords {
    float u;
    float v;
};

// A key shape of the geometry.
struct MorphTarget {
    Geometry* parent;
    Sphere sphere;
    Vector3* positions; // null without vertices, or for a native geometry
    Vector3* normals;   // with GeometryNormals only
};

// Shape data that atomics share by reference count. One allocation holds the record, the plugins' blocks,
// then the pre-lit colours, the texture-coordinate sets and the triangles.
struct Geometry {
    EngineObject header; // type 8
    std::uint32_t flags;
    std::uint16_t lockFlags;
    std::int16_t refCount;
    std::int32_t numTriangles;
    std::int32_t numVertices;
    std::int32_t numMorphTargets;
    std::int32_t numTexCoordSets;
    MaterialList materials;
    GeometryTriangle* triangles;
    Rgba* preLitColors;
    TexCoords* texCoords[kMaxTexCoordSets];
    SurfaceProperties surface;
    MeshHeader* meshHeader;
    ResourceEntry* instanceData;
    MorphTarget* morphTargets; // the records, then each one's positions and normals
};

// The set count from `flags` (bits 16 to 23, else the two texture flags); at most kMaxTexCoordSets.
Geometry* GeometryCreate(std::int32_t numVertices, std::int32_t numTriangles, std::uint32_t flags);
Geometry* GeometryAddRef(Geometry* geometry);
std::int32_t GeometryDestroy(Geometry* geometry);
std::int32_t GeometryAddMorphTarget(Geometry* geometry);
std::int32_t GeometryAddMorphTargets(Geometry* geometry, std::int32_t count);
// Not the last morph target, and only an index the geometry has.
Geometry* GeometryRemoveMorphTarget(Geometry* geometry, std::int32_t index);
Geometry* GeometryLock(Geometry* geometry, std::uint16_t lockFlags);
Geometry* GeometryUnlock(Geometry* geometry);
Geometry* GeometryTransform(Geometry* geometry, const Matrix* matrix);
MorphTarget* MorphTargetCalcBoundingSphere(MorphTarget* morphTarget, Sphere* sphere);

Geometry* TriangleSetVertexIndices(Geometry* geometry, GeometryTriangle* triangle, std::uint16_t v1, std::uint16_t v2,
                                   std::uint16_t v3);
Geometry* TriangleGetVertexIndices(Geometry* geometry, const GeometryTriangle* triangle, std::uint16_t* v1,
                                   std::uint16_t* v2, std::uint16_t* v3);
Geometry* TriangleSetMaterial(Geometry* geometry, GeometryTriangle* triangle, Material* material);
Material* TriangleGetMaterial(const Geometry* geometry, const GeometryTriangle* triangle);

using MaterialCallback = Material* (*)(Material* material, void* data);
Geometry* GeometryForAllMaterials(Geometry* geometry, MaterialCallback callback, void* data);
// The meshes of its header; null when it has none.
Geometry* GeometryForAllMeshes(Geometry* geometry, MeshCallback callback, void* data);
Geometry* GeometrySetMaterialSurfaceProperties(Geometry* geometry, const SurfaceProperties* properties);
const SurfaceProperties* GeometryGetMaterialSurfaceProperties(const Geometry* geometry);
// Only for a geometry with one morph target: renders the atomic once in an instancing pass, then marks the
// geometry native. 0 otherwise.
std::int32_t GeometryInstance(Geometry* geometry, Atomic* atomic);
Geometry* GeometryCreateSphere(float radius);

// The geometry chunk (0xF): a struct of the counts, the vertex data, the triangles and the morph targets, then the
// material list and the extension chunk.
constexpr std::uint32_t ChunkTypeGeometry = 0xF;

// Reads the contents of a geometry chunk. Null, with nothing left made, for a chunk whose counts or indices its
// struct and lists cannot back, and for native (device-form) geometries, whose device data is not read here.
Geometry* GeometryStreamRead(Stream* stream);
const Geometry* GeometryStreamWrite(const Geometry* geometry, Stream* stream);
std::int32_t GeometryStreamGetSize(const Geometry* geometry);

// The first fields of a geometry's struct chunk, as stored.
struct GeometryStruct {
    std::uint32_t format; // flags in bits 0 to 7 and 24 to 31, the set count in bits 16 to 23
    std::int32_t numTriangles;
    std::int32_t numVertices;
    std::int32_t numMorphTargets;
    SurfaceProperties surface;
};

// Reads the first fields of the next struct chunk and passes over the rest; `size` receives its length with its
// header.
Stream* GeometryStreamReadStruct(Stream* stream, GeometryStruct* record, std::int32_t* size);

// Builds the mesh header from the triangles; false when it cannot be built.
bool GeometryBuildMeshHeader(Geometry* geometry);

PluginRegistry* GeometryRegistry();
inline constexpr auto GeometryRegisterPlugin = PluginForwarders<GeometryRegistry>::Register;
inline constexpr auto GeometryRegisterPluginStream = PluginForwarders<GeometryRegistry>::RegisterStream;
inline constexpr auto GeometrySetStreamAlwaysCallback = PluginForwarders<GeometryRegistry>::SetStreamAlways;
inline constexpr auto GeometryGetPluginOffset = PluginForwarders<GeometryRegistry>::GetOffset;
// The plugins' entries (data offset and size each), for copying plugin data between geometries.
const PluginRegistryEntry* GeometryGetPluginList();

// The geometry module (engine module 0x503).
bool GeometryModuleAttach();

} // namespace engine
