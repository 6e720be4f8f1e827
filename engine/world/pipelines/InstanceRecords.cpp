/*
 * Computes the size of the two kinds of instance record and constructs their heads in an arena
 * entry. A device record is one block: head, mesh entries, 16-bit indices, padding, then vertices.
 * The size and init functions must be given the same counts, or the parts run past the entry. Init
 * leaves meshes, indices and vertices for the caller to fill.
 */
#include "engine/world/pipelines/InstanceRecords.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/world/mesh/Mesh.h"

#include <limits>
#include <new>

namespace engine {
namespace {

constexpr std::uint64_t kVertexAlignment = alignof(InstanceVertex);
constexpr std::uint32_t kTriangleCorners = 3;
constexpr std::uint32_t kStripLead = 2; // indices of a strip before its first triangle

// Sizes are added up in 64 bits so that large counts do not wrap. A total above 2147483647 becomes
// 0, which callers must take as too large.
std::int32_t FitEntry(std::uint64_t bytes) {
    return bytes <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
               ? static_cast<std::int32_t>(bytes)
               : 0;
}

// Rounds up to a multiple: 101 with alignment 4 gives 104, and 104 stays 104.
std::uint64_t AlignUp(std::uint64_t bytes, std::uint64_t alignment) {
    return (bytes + alignment - 1) / alignment * alignment;
}

} // namespace

std::int32_t D3D7InstanceRecordSize(std::uint32_t meshes, std::uint32_t indices, std::uint32_t vertices) {
    const std::uint64_t head = sizeof(D3D7InstanceRecord) + std::uint64_t{meshes} * sizeof(D3D7InstanceMesh) +
                               std::uint64_t{indices} * sizeof(std::uint16_t);
    return FitEntry(AlignUp(head, kVertexAlignment) + std::uint64_t{vertices} * sizeof(InstanceVertex));
}

D3D7InstanceRecord* D3D7InstanceRecordInit(ResourceEntry* entry, std::uint32_t serial, std::uint32_t meshes,
                                           std::uint32_t indices, std::uint32_t vertices) {
    auto* record = new (ResourceEntryData(entry))
        D3D7InstanceRecord{InstanceKind::Device, serial, {}, false, nullptr, meshes, indices, vertices};
    // Aligns the address, where the size function aligned the offset; the two agree as long as the
    // entry's data itself starts on that alignment.
    const auto end = reinterpret_cast<std::uintptr_t>(record->Indices() + indices);
    record->vertices = reinterpret_cast<InstanceVertex*>(AlignUp(end, kVertexAlignment));
    return record;
}

void InstanceReleaseVertexBuffer(ResourceEntry* entry) {
    auto* record = static_cast<D3D7InstanceRecord*>(ResourceEntryData(entry));
    if (record->kind != InstanceKind::Software) {
        // The record was built with placement new, so its destructor has to be called by hand. A
        // software record is left alone.
        record->~D3D7InstanceRecord();
    }
}

std::uint32_t SoftwareInstanceTriangleRoom(MeshHeader* header) {
    if ((header->flags & MeshTriangleStrip) == 0) {
        return header->totalIndices / kTriangleCorners;
    }
    // Counted per mesh: a strip too short for a triangle must not lend its room to the others.
    std::uint32_t room = 0;
    const Mesh* meshes = MeshHeaderMeshes(header);
    for (std::uint32_t m = 0; m < header->numMeshes; ++m) {
        // Strips of 5, 1 and 4 indices give 3 + 0 + 2 = 5 triangles; the test also keeps the
        // unsigned subtraction from wrapping.
        room += meshes[m].numIndices > kStripLead ? meshes[m].numIndices - kStripLead : 0;
    }
    return room;
}

// Each triangle takes three 16-bit indices.
std::int32_t SoftwareInstanceRecordSize(std::uint32_t meshes, std::uint32_t vertices, std::uint32_t triangles) {
    return FitEntry(sizeof(SoftwareInstanceRecord) + std::uint64_t{meshes} * sizeof(SoftwareInstanceMesh) +
                    std::uint64_t{vertices} * sizeof(InstanceVertex) +
                    std::uint64_t{triangles} * kTriangleCorners * sizeof(std::uint16_t));
}

SoftwareInstanceRecord* SoftwareInstanceRecordInit(ResourceEntry* entry, std::uint32_t serial, std::uint32_t meshes,
                                                   std::uint32_t vertices) {
    return new (ResourceEntryData(entry)) SoftwareInstanceRecord{InstanceKind::Software, serial, meshes, vertices};
}

} // namespace engine
