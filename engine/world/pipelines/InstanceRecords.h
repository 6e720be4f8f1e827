#pragma once

#include "engine/core/pipeline/StandardClusters.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/ddraw/RefCounted.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct Material;
struct Mesh;
struct MeshHeader;
struct ResourceEntry;

// The device's vertex of the world: position, normal, ARGB colour and two coordinate pairs, 44 bytes.
using InstanceVertex = ObjectSpaceVertex;
constexpr std::uint32_t kInstanceVertexFormat = 0x252; // position, normal, diffuse, two coordinate sets

// The pipeline kind that built an instance record. The kinds keep their records in the same owner slots, the
// software one with a different layout, so a node meeting a record of another kind frees it and builds its own.
enum class InstanceKind : std::uint32_t {
    Device = 1,
    Software = 2,
    Skinned = 3, // a device record whose vertices are posed again at every draw
};

// One mesh of a device record: a range of the shared vertex buffer and, for indexed meshes, indices rebased to
// its first vertex.
struct D3D7InstanceMesh {
    std::uint16_t* indices; // null for unindexed meshes
    std::uint32_t numIndices;
    std::uint32_t firstVertex;
    std::uint32_t numVertices;
    Material* material;
    Mesh* sourceMesh;
};

// The device form of a sector or an atomic in one arena entry: this header, the mesh records, the rebased index
// copies back to back, then the vertices.
struct D3D7InstanceRecord {
    InstanceKind kind;
    std::uint32_t serial; // of the mesh header it was built from
    platform::ddraw::Ref<platform::d3d::VertexBuffer> vertexBuffer;
    bool optimized; // filled and optimised: it can no longer be locked
    InstanceVertex* vertices;
    std::uint32_t numMeshes;
    std::uint32_t totalIndices;
    std::uint32_t numVertices;

    D3D7InstanceMesh* Meshes() { return reinterpret_cast<D3D7InstanceMesh*>(this + 1); }
    std::uint16_t* Indices() { return reinterpret_cast<std::uint16_t*>(Meshes() + numMeshes); }
};

// What the submit node draws from when no software light changed the vertices.
struct D3D7VertexBufferInfo {
    platform::d3d::VertexBuffer* vertexBuffer;
    std::uint32_t firstVertex;
    std::uint32_t numVertices;
};

// Bytes of a device record; 0 when the counts cannot fit an arena entry.
std::int32_t D3D7InstanceRecordSize(std::uint32_t meshes, std::uint32_t indices, std::uint32_t vertices);
// Makes the record in a new arena entry's data, its parts placed and empty.
D3D7InstanceRecord* D3D7InstanceRecordInit(ResourceEntry* entry, std::uint32_t serial, std::uint32_t meshes,
                                           std::uint32_t indices, std::uint32_t vertices);
// The arena's destroy notification of device records: releases the vertex buffer.
void InstanceReleaseVertexBuffer(ResourceEntry* entry);

// One mesh of a software record: a triangle list over its own range of the vertices.
struct SoftwareInstanceMesh {
    std::uint16_t* triangles;
    std::uint32_t numIndices; // three per triangle written
    InstanceVertex* vertices;
    std::uint32_t numVertices;
    std::uint32_t stride;
    Material* material;
    Mesh* sourceMesh;
};

// The software-lit form in one arena entry: this header, the mesh records, the vertices, then the triangles.
struct SoftwareInstanceRecord {
    InstanceKind kind;
    std::uint32_t serial;
    std::uint32_t numMeshes;
    std::uint32_t numVertices;

    SoftwareInstanceMesh* Meshes() { return reinterpret_cast<SoftwareInstanceMesh*>(this + 1); }
    InstanceVertex* Vertices() { return reinterpret_cast<InstanceVertex*>(Meshes() + numMeshes); }
    std::uint16_t* Triangles() { return reinterpret_cast<std::uint16_t*>(Vertices() + numVertices); }
};

// Room for the triangles of a header's meshes: strips give n - 2 triangles per mesh of n indices, lists n / 3.
std::uint32_t SoftwareInstanceTriangleRoom(MeshHeader* header);
std::int32_t SoftwareInstanceRecordSize(std::uint32_t meshes, std::uint32_t vertices, std::uint32_t triangles);
SoftwareInstanceRecord* SoftwareInstanceRecordInit(ResourceEntry* entry, std::uint32_t serial, std::uint32_t meshes,
                                                   std::uint32_t vertices);

} // namespace engine
