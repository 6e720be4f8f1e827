/*
 * Turns the engine's separate arrays of positions, normals, texture coordinates and colours into
 * interleaved instance vertices, and its meshes into records with rebased indices. An atomic's
 * geometry and a world sector take the same path for texture coordinates and colours, and differ
 * in where positions and normals come from. Colours are written plain first and then overwritten
 * where the material modulates them, so that order must stay. Morph interpolation touches
 * positions and normals alone, which lets it run again by itself over vertices filled earlier.
 */
#include "engine/world/pipelines/InstanceFill.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/sectors/World.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// The colour of a vertex without pre-lit colours, already in packed ARGB form.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr float kNormalByteScale = 1.0f / 128.0f;
// Start value for the search of the lowest index: no 16-bit index is larger, so the result is
// right even when the only index is 0xFFFF.
constexpr std::uint16_t kNoLowestIndex = 0xFFFF;
constexpr std::uint32_t kTexturedFlags = GeometryTextured | GeometryTextured2;

// The count is (indices - offset) / divisor. A strip of 5 indices gives (5 - 2) / 1 = 3 triangles,
// and a triangle list of 7 gives 7 / 3 = 2 with one index left over.
struct PrimitiveShape {
    std::uint32_t divisor; // 0: the type draws nothing
    std::uint32_t offset;  // indices before the first primitive is complete
};

// By engine primitive type: none, line list, poly-line, triangle list, strip, fan, point list.
constexpr std::array<PrimitiveShape, PrimitivePointList + 1> kShapes{
    {{0, 0}, {2, 0}, {1, 1}, {3, 0}, {1, 2}, {1, 2}, {1, 0}}};

// Divides by 256 and not 255, so full by full is 255 * 255 >> 8 = 254, and 128 by 128 is 64. The
// result always fits in eight bits, which the packing in InstanceModulateColor relies on.
std::uint32_t Channel(std::uint8_t a, std::uint8_t b) {
    return (std::uint32_t{a} * b) >> 8;
}

Vector3 Lerp(const Vector3& from, const Vector3& to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// Both flags are needed, along with the colours and a mesh header, since the material of a vertex
// is only known through the meshes that name it.
bool Modulated(std::uint32_t flags, const Rgba* preLit, const MeshHeader* header) {
    constexpr std::uint32_t kBoth = GeometryPreLit | GeometryModulateMaterialColor;
    return (flags & kBoth) == kBoth && preLit != nullptr && header != nullptr;
}

// Each vertex a mesh names takes its pre-lit colour scaled by the mesh's material colour; a vertex that several
// meshes share keeps the last mesh's colour.
void ModulateByMaterials(InstanceVertex* vertices, std::int32_t count, const Rgba* preLit, MeshHeader* header) {
    const Mesh* meshes = MeshHeaderMeshes(header);
    for (std::uint32_t m = 0; m < header->numMeshes; ++m) {
        // A mesh without a material is scaled by white.
        const Rgba material = meshes[m].material != nullptr ? meshes[m].material->color : kMaterialWhite;
        for (std::uint32_t k = 0; k < meshes[m].numIndices; ++k) {
            const std::uint16_t index = meshes[m].indices[k];
            // Indices beyond the vertex count are skipped, so they neither read past the colours
            // nor write past the vertices. Vertices that no mesh names keep their plain pre-lit
            // colour.
            if (index < count) {
                vertices[index].color = InstanceModulateColor(preLit[index], material);
            }
        }
    }
}

} // namespace

void InstanceFillSurface(InstanceVertex& vertex, const InstanceSurfaceSource& source, std::int32_t i,
                         std::uint32_t firstSetFlags, bool secondSet) {
    // Zeroed first, so a vertex whose flag or array is missing does not keep what the memory held
    // before.
    vertex.u = vertex.v = 0.0f;
    if ((source.flags & firstSetFlags) != 0 && source.texCoords[0] != nullptr) {
        vertex.u = source.texCoords[0][i].u;
        vertex.v = source.texCoords[0][i].v;
    }
    // Without `secondSet` the fields u2 and v2 are left untouched, not zeroed.
    if (secondSet) {
        vertex.u2 = vertex.v2 = 0.0f;
        if ((source.flags & GeometryTextured2) != 0 && source.texCoords[1] != nullptr) {
            vertex.u2 = source.texCoords[1][i].u;
            vertex.v2 = source.texCoords[1][i].v;
        }
    }
    vertex.color = (source.flags & GeometryPreLit) != 0 && source.preLitColors != nullptr
                       ? InstancePackColor(source.preLitColors[i])
                       : kOpaqueBlack;
}

std::uint32_t InstancePrimitiveCount(std::uint32_t primitiveType, std::uint32_t numIndices) {
    // Types past the point list have no entry in the table and draw nothing.
    if (primitiveType >= kShapes.size()) {
        return 0;
    }
    const PrimitiveShape& shape = kShapes[primitiveType];
    // A strip or fan of one index would otherwise wrap round to billions of primitives.
    if (shape.divisor == 0 || numIndices < shape.offset) {
        return 0;
    }
    return (numIndices - shape.offset) / shape.divisor;
}

std::uint32_t InstancePackColor(Rgba color) {
    return (std::uint32_t{color.alpha} << 24) | (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) |
           color.blue;
}

std::uint32_t InstanceModulateColor(Rgba preLit, Rgba material) {
    return (Channel(material.alpha, preLit.alpha) << 24) | (Channel(material.red, preLit.red) << 16) |
           (Channel(material.green, preLit.green) << 8) | Channel(material.blue, preLit.blue);
}

// Writes only the position and normal of each vertex, `stride` bytes apart. The blend factor is
// position * recipTime: position 1 with recipTime 0.25 gives 0.25, which puts a coordinate going
// from 0 to 8 at 2. The factor is not clamped and blended normals are not brought back to unit
// length. The geometry must have at least one morph target.
void InstanceInterpolateMorphTargets(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry,
                                     std::uint32_t stride) {
    const AtomicInterpolation& blend = atomic->interpolation;
    std::int32_t start = blend.startMorphTarget;
    std::int32_t end = blend.endMorphTarget;
    if (start < 0 || end < 0 || start >= geometry->numMorphTargets || end >= geometry->numMorphTargets) {
        start = end = 0;
    }
    const MorphTarget& from = geometry->morphTargets[start];
    const MorphTarget& to = geometry->morphTargets[end];
    // Both targets need normals; if either lacks them, every normal becomes zero.
    const bool normals = (geometry->flags & GeometryNormals) != 0 && from.normals != nullptr && to.normals != nullptr;
    const float t = blend.position * blend.recipTime;
    auto* bytes = reinterpret_cast<std::byte*>(vertices);
    for (std::int32_t i = 0; i < geometry->numVertices; ++i) {
        auto& vertex = *reinterpret_cast<InstanceVertex*>(bytes + std::size_t(i) * stride);
        // Equal targets are copied directly, so the blend factor has no influence then.
        vertex.position = start == end ? from.positions[i] : Lerp(from.positions[i], to.positions[i], t);
        vertex.normal = Vector3{0.0f, 0.0f, 0.0f};
        if (normals) {
            vertex.normal = start == end ? from.normals[i] : Lerp(from.normals[i], to.normals[i], t);
        }
    }
}

// Only the first three bytes are used: 64 becomes 0.5, -128 becomes -1 and 127 becomes about
// 0.992, so +1 is never reached.
Vector3 InstanceSectorNormal(const WorldSector* sector, std::int32_t index) {
    std::int8_t bytes[4];
    std::memcpy(bytes, &sector->normals[index], sizeof(bytes));
    return {bytes[0] * kNormalByteScale, bytes[1] * kNormalByteScale, bytes[2] * kNormalByteScale};
}

// A mesh without indices comes back as lowest 0xFFFF and highest 0, which is no usable range;
// InstanceBuildMeshRecords skips such meshes before calling.
void InstanceIndexRange(const Mesh& mesh, std::uint16_t& lowest, std::uint16_t& highest) {
    lowest = kNoLowestIndex;
    highest = 0;
    for (std::uint32_t k = mesh.numIndices; k-- > 0;) {
        lowest = mesh.indices[k] < lowest ? mesh.indices[k] : lowest;
        highest = mesh.indices[k] > highest ? mesh.indices[k] : highest;
    }
}

void InstanceFillVertices(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry) {
    const std::uint32_t flags = geometry->flags;
    const std::int32_t count = geometry->numVertices;
    const InstanceSurfaceSource source{flags, geometry->texCoords, geometry->preLitColors};
    for (std::int32_t i = 0; i < count; ++i) {
        InstanceFillSurface(vertices[i], source, i, kTexturedFlags, true);
    }
    // Must follow the loop above, which would otherwise replace the modulated colours with the
    // plain ones.
    if (Modulated(flags, geometry->preLitColors, geometry->meshHeader)) {
        ModulateByMaterials(vertices, count, geometry->preLitColors, geometry->meshHeader);
    }
    InstanceInterpolateMorphTargets(vertices, atomic, geometry);
}

void InstanceFillWorldSectorVertices(InstanceVertex* vertices, std::uint32_t worldFlags, const WorldSector* sector) {
    const std::int32_t count = sector->numVertices;
    // The flags are the world's, but the arrays are the sector's, so both the flag and the array
    // pointer are checked before anything is read.
    const InstanceSurfaceSource source{worldFlags, sector->texCoords, sector->preLitColors};
    for (std::int32_t i = 0; i < count; ++i) {
        InstanceVertex& vertex = vertices[i];
        InstanceFillSurface(vertex, source, i, kTexturedFlags, true);
        vertex.normal = {0.0f, 0.0f, 0.0f};
        if ((worldFlags & GeometryNormals) != 0 && sector->normals != nullptr) {
            vertex.normal = InstanceSectorNormal(sector, i);
        }
        vertex.position = sector->positions[i];
    }
    if (Modulated(worldFlags, sector->preLitColors, sector->meshHeader)) {
        ModulateByMaterials(vertices, count, sector->preLitColors, sector->meshHeader);
    }
}

// `indexArea` needs room for the indices of all meshes of an indexed header; an unindexed header
// never writes to it. Each record keeps a pointer to its source mesh, so the header must outlive
// the records.
void InstanceBuildMeshRecords(MeshHeader* header, D3D7InstanceMesh* records, std::uint16_t* indexArea) {
    Mesh* meshes = MeshHeaderMeshes(header);
    const bool unindexed = (header->flags & MeshUnindexed) != 0;
    std::uint32_t base = 0;
    for (std::uint32_t m = 0; m < header->numMeshes; ++m) {
        Mesh& mesh = meshes[m];
        D3D7InstanceMesh& record = records[m];
        record = {nullptr, mesh.numIndices, 0, 0, mesh.material, &mesh};
        if (unindexed) {
            // Unindexed meshes take consecutive runs of vertices: meshes of 6 and 3 start at
            // vertices 0 and 6.
            record.firstVertex = base;
            record.numVertices = mesh.numIndices;
            base += mesh.numIndices;
            continue;
        }
        if (mesh.numIndices == 0) {
            continue; // nothing to draw, and no lowest index to rebase to
        }
        std::uint16_t lowest = 0;
        std::uint16_t highest = 0;
        InstanceIndexRange(mesh, lowest, highest);
        record.indices = indexArea;
        record.firstVertex = lowest;
        // Widened to 32 bits because the range 0 to 65535 holds 65536 vertices. The span counts
        // vertices in between that the mesh does not use.
        record.numVertices = std::uint32_t{highest} - lowest + 1;
        for (std::uint32_t k = 0; k < mesh.numIndices; ++k) {
            // Indices 10, 12, 11 are stored as 0, 2, 1 with firstVertex 10 and numVertices 3. The
            // subtraction cannot go below zero, as `lowest` is the minimum of this same mesh.
            indexArea[k] = static_cast<std::uint16_t>(mesh.indices[k] - lowest);
        }
        indexArea += mesh.numIndices;
    }
}

} // namespace engine
