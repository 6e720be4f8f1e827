/*
 * Fills the vertices, mesh records and triangle lists of a software instance record, in memory the
 * caller has already laid out. Surface data and shape are written separately for atomics, so that
 * the shape can be refreshed alone. Both mesh functions go through BuildMeshes, which gives each
 * mesh its own vertex range and packs the triangles of successive meshes one after another.
 * Indices are 16-bit and relative to the mesh's range, so a record's vertex pointer and its
 * triangles must be used together.
 */
#include "engine/world/pipelines/SoftwareInstanceFill.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/InstanceFill.h"
#include "engine/world/sectors/World.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::uint32_t kCorners = 3;

// The stride is in bytes, so the step is taken on a byte pointer and not on InstanceVertex.
InstanceVertex& At(InstanceVertex* vertices, std::int32_t i, std::uint32_t stride) {
    return *reinterpret_cast<InstanceVertex*>(reinterpret_cast<std::byte*>(vertices) + std::size_t(i) * stride);
}

// `turned` swaps the first two corners: a strip's odd triangles, so that all face the same way.
void PutTriangle(std::uint16_t* out, std::uint16_t a, std::uint16_t b, std::uint16_t c, bool turned) {
    out[0] = turned ? b : a;
    out[1] = turned ? a : b;
    out[2] = c;
}

// The triangles of one mesh of n indices (`indices` null: 0 to n - 1), rebased by `lowest`: their index count.
std::uint32_t WriteTriangles(std::uint16_t* out, const std::uint16_t* indices, std::uint32_t n, std::uint16_t lowest,
                             bool strip) {
    // For unindexed meshes `lowest` is 0, because their vertex pointer is already moved to the
    // mesh's start.
    auto index = [&](std::uint32_t k) {
        return static_cast<std::uint16_t>((indices != nullptr ? indices[k] : k) - lowest);
    };
    std::uint32_t written = 0;
    if (!strip) {
        // With n = 7 this writes the triangles at 0 and 3 and stops, as 6 + 3 exceeds 7: six
        // indices.
        for (std::uint32_t k = 0; k + kCorners <= n; k += kCorners) {
            PutTriangle(out + written, index(k), index(k + 1), index(k + 2), false);
            written += kCorners;
        }
        // Only whole triangles count: a partial one would send indices that were never written.
        return written;
    }
    // Written as j + 2 < n because n - 2 would wrap for n below 2. Indices 5, 6, 7, 8 with lowest
    // 5 give 0, 1, 2 and then, turned, 2, 1, 3.
    for (std::uint32_t j = 0; j + 2 < n; ++j) {
        const std::uint16_t a = index(j);
        const std::uint16_t b = index(j + 1);
        const std::uint16_t c = index(j + 2);
        // A strip's joins repeat indices; their empty triangles are not kept.
        if (indices != nullptr && (a == b || b == c || a == c)) {
            continue;
        }
        // Facing follows the position j in the strip, not the count written, so a dropped triangle
        // still flips the next one.
        PutTriangle(out + written, a, b, c, (j & 1) != 0);
        written += kCorners;
    }
    return written;
}

void BuildMeshes(SoftwareInstanceMesh* records, MeshHeader* header, std::uint16_t* indexArea,
                 InstanceVertex* vertexArea, std::uint32_t stride) {
    Mesh* meshes = MeshHeaderMeshes(header);
    const bool unindexed = (header->flags & MeshUnindexed) != 0;
    const bool strip = (header->flags & MeshTriangleStrip) != 0;
    std::uint32_t base = 0;
    for (std::uint32_t m = 0; m < header->numMeshes; ++m) {
        Mesh& mesh = meshes[m];
        const std::uint32_t n = mesh.numIndices;
        SoftwareInstanceMesh& record = records[m];
        // An empty indexed mesh keeps these zero counts and the null vertex pointer, and the node
        // skips it by the counts.
        record = {indexArea, 0, nullptr, 0, stride, mesh.material, &mesh};
        if (unindexed) {
            // Unindexed meshes own consecutive vertices: with 4 and 6 of them, the second mesh
            // starts at vertex 4.
            record.vertices = &At(vertexArea, static_cast<std::int32_t>(base), stride);
            record.numVertices = n;
            base += n;
            record.numIndices = WriteTriangles(indexArea, nullptr, n, 0, strip);
        } else if (n != 0) {
            std::uint16_t lowest = 0;
            std::uint16_t highest = 0;
            InstanceIndexRange(mesh, lowest, highest);
            record.vertices = &At(vertexArea, lowest, stride);
            // Both ends are used, hence the + 1: 10 to 14 is five vertices.
            record.numVertices = std::uint32_t{highest} - lowest + 1;
            record.numIndices = WriteTriangles(indexArea, mesh.indices, n, lowest, strip);
        }
        // Advances by what was written, not by the room reserved, so the lists stay packed when
        // degenerate triangles are dropped.
        indexArea += record.numIndices;
    }
}

} // namespace

void SoftwareInstanceMorphPositions(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry,
                                    std::uint32_t stride) {
    InstanceInterpolateMorphTargets(vertices, atomic, geometry, stride);
}

void SoftwareInstanceAtomicVertices(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry,
                                    std::uint32_t stride) {
    const InstanceSurfaceSource source{geometry->flags, geometry->texCoords, geometry->preLitColors};
    for (std::int32_t i = 0; i < geometry->numVertices; ++i) {
        InstanceFillSurface(At(vertices, i, stride), source, i, GeometryTextured, false);
    }
    SoftwareInstanceMorphPositions(vertices, atomic, geometry, stride);
}

void SoftwareInstanceWorldSectorVertices(InstanceVertex* vertices, const WorldSector* sector, std::uint32_t stride) {
    const EngineWorld* world = engineInstance->currentWorld;
    // Without a current world the flags are 0, which leaves the normals at zero.
    const std::uint32_t flags = world != nullptr ? world->flags : 0;
    const InstanceSurfaceSource source{flags, sector->texCoords, sector->preLitColors};
    for (std::int32_t i = 0; i < sector->numVertices; ++i) {
        InstanceVertex& vertex = At(vertices, i, stride);
        InstanceFillSurface(vertex, source, i, GeometryTextured, false);
        // Zero rather than whatever the arena held: lighting reads them.
        vertex.normal = Vector3{0.0f, 0.0f, 0.0f};
        if ((flags & GeometryNormals) != 0 && sector->normals != nullptr) {
            vertex.normal = InstanceSectorNormal(sector, i);
        }
        vertex.position = sector->positions[i];
    }
}

void SoftwareInstanceAtomicMeshes(SoftwareInstanceMesh* records, MeshHeader* header, std::uint16_t* indexArea,
                                  InstanceVertex* vertexArea, std::uint32_t stride) {
    BuildMeshes(records, header, indexArea, vertexArea, stride);
}

void SoftwareInstanceWorldSectorMeshes(SoftwareInstanceMesh* records, MeshHeader* header, std::uint16_t* indexArea,
                                       InstanceVertex* vertexArea, std::uint32_t stride) {
    BuildMeshes(records, header, indexArea, vertexArea, stride);
}

} // namespace engine
