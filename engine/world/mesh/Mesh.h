#pragma once

#include <cstdint>

namespace engine {

struct Material;
struct MaterialList;
struct Stream;

// The primitive kind of every mesh of a header (its flags' low bits), and the unindexed bit.
enum MeshFlags : std::uint32_t {
    MeshTriangleList = 0x0,
    MeshTriangleStrip = 0x1,
    MeshTriangleFan = 0x2,
    MeshLineList = 0x4,
    MeshPolyLine = 0x8,
    MeshPointList = 0x10,
    MeshUnindexed = 0x100,
};

// The pipelines' primitive type of a mesh kind (1 line list, 2 poly-line, 3 triangle list, 4 strip, 5 fan, 6 point
// list), and back; 0 for a kind or type the tables do not know.
std::uint8_t MeshFlagsToPrimitive(std::uint32_t flags);
std::uint32_t MeshPrimitiveToFlags(std::uint8_t primitive);

// The triangles of one material, as indices into its owner's vertices.
struct Mesh {
    std::uint16_t* indices; // inside the header's allocation
    std::uint32_t numIndices;
    Material* material; // holds no reference: the owner's material list does
};

// An owner's triangles grouped by material, in one allocation: these fields, the meshes, then every index.
// Device data remembers the serial of the header it was made from; serials are 32 bits wide, so that a header
// built anew never takes the serial of one whose device data is still kept.
struct alignas(Mesh) MeshHeader {
    std::uint32_t flags;
    std::uint16_t numMeshes;
    std::uint32_t serial;
    std::uint32_t totalIndices;
    std::uint32_t firstMeshOffset; // bytes from the end of these fields to the first mesh
};

inline Mesh* MeshHeaderMeshes(MeshHeader* header) {
    return reinterpret_cast<Mesh*>(reinterpret_cast<std::uint8_t*>(header + 1) + header->firstMeshOffset);
}

struct MeshBuildTriangle {
    std::uint16_t vertex[3];
    Material* material; // may be null; holds no reference
};

// The triangles gathered for a header.
struct MeshBuild {
    std::uint32_t capacity;
    std::uint32_t count;
    MeshBuildTriangle* triangles;
};

using StripBuilder = MeshHeader* (*)(MeshBuild* build, void* userData);

MeshBuild* MeshBuildCreate(std::uint32_t expectedTriangles);
MeshBuild* MeshBuildAddTriangle(MeshBuild* build, Material* material, std::uint16_t index1, std::uint16_t index2,
                                std::uint16_t index3);
std::int32_t MeshBuildDestroy(MeshBuild* build);

// Owner flag bit 0 asks for strips. Frees the build on success; null leaves it to the caller.
MeshHeader* MeshHeaderCreateFromBuild(MeshBuild* build, std::uint32_t ownerFlags);
// The builder of strip owners' headers (StripBuilders.h); null selects StripBuildDefault.
std::int32_t MeshSetStripBuilder(StripBuilder builder, void* userData);
std::int32_t MeshGetStripBuilder(StripBuilder* builder, void** userData);
MeshHeader* MeshBuildTriangleList(MeshBuild* build, void* userData);

// The shared header of owners without triangles, which is never freed.
MeshHeader* MeshHeaderEmpty();
// A header with its fields set and room for the meshes and indices, which the builder fills; null when memory runs
// out.
MeshHeader* MeshHeaderAllocate(std::uint32_t flags, std::uint16_t numMeshes, std::uint32_t serial,
                               std::uint32_t totalIndices);
std::int32_t MeshHeaderDestroy(MeshHeader* header);
using MeshCallback = Mesh* (*)(Mesh* mesh, MeshHeader* header, void* data);
MeshHeader* MeshHeaderForAllMeshes(MeshHeader* header, MeshCallback callback, void* data);
std::uint32_t MeshHeaderNextSerial();

// The order of triangles by material in a sorted build: opaque before translucent, no material first.
std::int32_t MeshCompareMaterialKeys(const Material* a, const Material* b);
// Rewrites a list mesh's triangles so that no two triangles of one pass share a vertex.
void MeshOrderDisjointTriangles(Mesh* mesh);

// The mesh extension (plugin 0x50E) of geometries and world sectors. A native owner stores no indices. The reader
// takes `length` bytes and refuses a body whose counts disagree with it or with each other, unknown mesh flags,
// a material index outside the list and a vertex index of `vertexCount` or more.
MeshHeader* MeshHeaderStreamRead(Stream* stream, std::uint32_t length, bool nativeOwner, const MaterialList* materials,
                                 std::int32_t vertexCount);
const MeshHeader* MeshHeaderStreamWrite(MeshHeader* header, bool nativeOwner, Stream* stream,
                                        const MaterialList* materials);
std::int32_t MeshHeaderStreamGetSize(const MeshHeader* header, bool nativeOwner);

// Registers the extension's stream callbacks on geometries and world sectors.
bool MeshExtensionAttach();

// The mesh module (engine module 0x502).
bool MeshModuleAttach();

} // namespace engine
