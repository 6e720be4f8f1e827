/*
 * Converts a geometry to and from the contents of its chunk: a struct with head, vertex data,
 * triangles and morph targets, then the material list and the plugins' data. Writing needs each
 * chunk's length before its contents, so the length functions repeat the writer's conditions and
 * must change together with it. Reading checks the counts before making the geometry, fills it in
 * stream order, and checks material indices once the list is known. A mesh header that arrives
 * with the plugin data is kept; otherwise one is built from the triangles. Any failure destroys
 * the partly read geometry.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/MaterialList.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"

namespace engine {
namespace {

// Four 32-bit integers and three floats, as ReadHead takes them.
constexpr std::uint32_t kHeadSize = 28;
// The four sphere values and the two words that tell whether positions and normals follow.
constexpr std::uint32_t kMorphHeadSize = 24;
constexpr std::uint32_t kTriangleSize = 8;
// Leaves out bits 8 to 23, so that the writer can put the current set count into bits 16 to 23
// without mixing it with old bits.
constexpr std::uint32_t kFormatFlagBits = 0xFF0000FFu;
constexpr std::uint32_t kSphereReals = 4;

bool Native(const Geometry* geometry) {
    return (geometry->flags & GeometryNative) != 0;
}

// Decides whether colours, texture coordinates and triangles are in the struct. The length, the
// reader and the writer all ask this one function, which keeps them in agreement.
bool HasVertexData(const Geometry* geometry) {
    return !Native(geometry) && geometry->numVertices > 0;
}

// A native geometry's vertices live in its device data: its morph target streams neither positions nor normals.
const Vector3* StreamedPositions(const Geometry* geometry, const MorphTarget& target) {
    return Native(geometry) ? nullptr : target.positions;
}

const Vector3* StreamedNormals(const Geometry* geometry, const MorphTarget& target) {
    return Native(geometry) ? nullptr : target.normals;
}

// The struct's length without its header. It must count exactly what GeometryStreamWrite puts out:
// 4 vertices, 2 triangles, one texture-coordinate set, no colours and one morph target with
// positions only give 28 + 32 + 16 + 24 + 48 = 148 bytes.
std::uint32_t StructLength(const Geometry* geometry) {
    const auto vertices = static_cast<std::uint32_t>(geometry->numVertices);
    std::uint32_t length = kHeadSize;
    if (HasVertexData(geometry)) {
        if (geometry->preLitColors != nullptr) {
            length += sizeof(Rgba) * vertices;
        }
        length += sizeof(TexCoords) * vertices * static_cast<std::uint32_t>(geometry->numTexCoordSets);
        length += kTriangleSize * static_cast<std::uint32_t>(geometry->numTriangles);
    }
    for (std::int32_t i = 0; i < geometry->numMorphTargets; ++i) {
        const MorphTarget& target = geometry->morphTargets[i];
        length += kMorphHeadSize;
        length += StreamedPositions(geometry, target) != nullptr ? sizeof(Vector3) * vertices : 0;
        length += StreamedNormals(geometry, target) != nullptr ? sizeof(Vector3) * vertices : 0;
    }
    return length;
}

// Fills `head` only when all 28 bytes could be read; on failure it keeps its old contents.
bool ReadHead(StructReader& reader, GeometryStruct& head) {
    std::int32_t words[4] = {};
    float coefficients[3] = {};
    if (!reader.Int32s(words, 4) || !reader.Reals(coefficients, 3)) {
        return false;
    }
    head = {static_cast<std::uint32_t>(words[0]),
            words[1],
            words[2],
            words[3],
            {coefficients[0], coefficients[1], coefficients[2]}};
    return true;
}

// The counts a struct of this length can back; every array below is read against what remains of it.
bool PlausibleHead(const GeometryStruct& head, const StructReader& reader) {
    // Triangles are stored only with vertices to name: without vertices there are none.
    if (head.numTriangles < 0 || head.numVertices < 0 || head.numMorphTargets < 1 ||
        (head.numVertices == 0 && head.numTriangles > 0)) {
        return false;
    }
    // A native geometry has one shape, kept in its device data, and nothing else in the struct.
    if ((head.format & GeometryNative) != 0) {
        return head.numMorphTargets == 1;
    }
    // Each morph target of a geometry with vertices carries its positions: the struct must hold them all, so that
    // no count makes room for more than the file backs.
    const std::uint64_t triangleBytes = std::uint64_t{kTriangleSize} * static_cast<std::uint32_t>(head.numTriangles);
    // Each target costs its 24-byte head and 12 bytes a vertex: 100 vertices give 1224 bytes.
    // Colours, texture coordinates and normals are left out of this minimum.
    const std::uint64_t morphBytes =
        kMorphHeadSize + std::uint64_t{sizeof(Vector3)} * static_cast<std::uint32_t>(head.numVertices);
    return triangleBytes + morphBytes * static_cast<std::uint32_t>(head.numMorphTargets) <= reader.Backed();
}

// Fills the arrays that GeometryCreate made room for, in the writer's order. Vertex indices are
// checked here, but material indices have to wait, because the material list comes later in the
// stream.
bool ReadVertexData(StructReader& reader, Geometry* geometry) {
    const auto vertices = static_cast<std::uint32_t>(geometry->numVertices);
    if (geometry->preLitColors != nullptr && !reader.Bytes(geometry->preLitColors, sizeof(Rgba) * vertices)) {
        return false;
    }
    for (std::int32_t set = 0; set < geometry->numTexCoordSets; ++set) {
        if (!reader.Records<float>(geometry->texCoords[set], vertices)) {
            return false;
        }
    }
    for (std::int32_t i = 0; i < geometry->numTriangles; ++i) {
        std::uint16_t stored[4] = {};
        if (!reader.Uint16s(stored, 4)) {
            return false;
        }
        GeometryTriangle& triangle = geometry->triangles[i];
        // The stream holds the second vertex, the first, the material and then the third: stored
        // 5, 4, 0, 6 becomes the triangle 4, 5, 6 with material 0.
        triangle = {{stored[1], stored[0], stored[3]}, static_cast<std::int16_t>(stored[2])};
        for (std::uint16_t vertex : triangle.vertex) {
            // Equal to the count is already too large, as indices start at 0.
            if (vertex >= vertices) {
                RaiseWorldError(ErrorInvalidFormat);
                return false;
            }
        }
    }
    return true;
}

bool ReadMorphTargets(StructReader& reader, Geometry* geometry) {
    const auto vertices = static_cast<std::uint32_t>(geometry->numVertices);
    for (std::int32_t i = 0; i < geometry->numMorphTargets; ++i) {
        MorphTarget& target = geometry->morphTargets[i];
        float sphere[kSphereReals] = {};
        std::int32_t has[2] = {};
        if (!reader.Reals(sphere, kSphereReals) || !reader.Int32s(has, 2)) {
            return false;
        }
        target.sphere = {{sphere[0], sphere[1], sphere[2]}, sphere[3]};
        // Only arrays the geometry's flags and vertex count made room for; a geometry with vertices has positions.
        const bool positions = has[0] == 1 && target.positions != nullptr;
        const bool normals = has[1] == 1 && target.normals != nullptr;
        // A flag other than 0 or 1 is refused, and so is one that announces an array the target
        // has no room for. Positions must be there exactly when the target has an array for them;
        // normals may be absent even when there is room.
        if (positions != (target.positions != nullptr) || (has[0] != 0 && !positions) || (has[1] != 0 && !normals)) {
            RaiseWorldError(ErrorInvalidFormat);
            return false;
        }
        if ((positions && !reader.Records<float>(target.positions, vertices)) ||
            (normals && !reader.Records<float>(target.normals, vertices))) {
            return false;
        }
    }
    return true;
}

// A native geometry keeps no triangles in memory: nothing to check.
bool TrianglesNameListedMaterials(const Geometry* geometry) {
    for (std::int32_t i = 0; geometry->triangles != nullptr && i < geometry->numTriangles; ++i) {
        const std::int16_t material = geometry->triangles[i].material;
        // -1 means no material and is allowed; with a list of 3 materials, -1 to 2 pass.
        if (material < -1 || material >= geometry->materials.count) {
            RaiseWorldError(ErrorInvalidFormat);
            return false;
        }
    }
    return true;
}

bool ReadMaterials(Stream* stream, Geometry* geometry) {
    if (!FindWorldChunk(stream, ChunkTypeMaterialList, nullptr)) {
        return false;
    }
    // Materials that carry no coefficients take the geometry's.
    MaterialSetDefaultSurfaceProperties(&geometry->surface);
    // The result is held back so that the default is reset after a failed read too; otherwise
    // materials read later would take this geometry's coefficients.
    const bool read = MaterialListStreamRead(stream, &geometry->materials) != nullptr;
    MaterialSetDefaultSurfaceProperties(nullptr);
    return read;
}

} // namespace

// Looks at a geometry's head without making a geometry. On success the rest of the struct is
// skipped, which leaves the stream at whatever follows the struct.
Stream* GeometryStreamReadStruct(Stream* stream, GeometryStruct* record, std::int32_t* size) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    if (!ReadHead(reader, *record) || !reader.SkipRest()) {
        return nullptr;
    }
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

Geometry* GeometryStreamRead(Stream* stream) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    GeometryStruct head{};
    if (!ReadHead(reader, head)) {
        return nullptr;
    }
    // Has to come before GeometryCreate, which allocates by these counts.
    if (!PlausibleHead(head, reader)) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    Geometry* geometry = GeometryCreate(head.numVertices, head.numTriangles, head.format);
    if (geometry == nullptr) {
        return nullptr;
    }
    // Set before the material list is read, because ReadMaterials offers these values as the
    // default.
    geometry->surface = head.surface;
    // The new geometry already has one morph target, so a file with 3 asks for 2 more. The steps
    // then follow the stream, and each relies on those before it: material indices can be checked
    // only against a loaded list, and the plugin data may bring the mesh header that the last step
    // looks for. The header is built only when none came, and only from triangles whose vertices
    // and materials have been checked.
    const bool read = (head.numMorphTargets == 1 || GeometryAddMorphTargets(geometry, head.numMorphTargets - 1) >= 0) &&
                      (!HasVertexData(geometry) || ReadVertexData(reader, geometry)) &&
                      ReadMorphTargets(reader, geometry) && reader.SkipRest() && ReadMaterials(stream, geometry) &&
                      TrianglesNameListedMaterials(geometry) &&
                      PluginRegistryReadDataChunks(GeometryRegistry(), stream, geometry) != nullptr &&
                      // A native geometry keeps no triangles to build meshes from: its file must bring them.
                      (geometry->meshHeader != nullptr || (!Native(geometry) && GeometryBuildMeshHeader(geometry)));
    if (!read) {
        // Everything read so far hangs on the geometry, so destroying it is the only cleanup
        // needed here.
        GeometryDestroy(geometry);
        return nullptr;
    }
    return geometry;
}

// The length of the geometry chunk's contents: the struct, the material list and the plugin data,
// each with its header. The geometry chunk's own header is not counted, since this value is what
// the writer stores in it.
std::int32_t GeometryStreamGetSize(const Geometry* geometry) {
    return static_cast<std::int32_t>(kChunkHeaderSize + StructLength(geometry) + kChunkHeaderSize +
                                     MaterialListStreamGetSize(&geometry->materials) + kChunkHeaderSize +
                                     PluginRegistryGetDataChunksSize(GeometryRegistry(), geometry));
}

// Writes the chunk with its header, whereas GeometryStreamRead expects that header to have been
// read already. Null means that some write failed, possibly after part of the chunk had gone out.
const Geometry* GeometryStreamWrite(const Geometry* geometry, Stream* stream) {
    const auto vertices = static_cast<std::uint32_t>(geometry->numVertices);
    // The set count is taken from the geometry's field: flag bits 0x16 with one set give
    // 0x00010016.
    const std::uint32_t format = (geometry->flags & kFormatFlagBits) |
                                 static_cast<std::uint32_t>(geometry->numTexCoordSets) << kTexCoordSetsShift;
    const std::int32_t counts[4] = {static_cast<std::int32_t>(format), geometry->numTriangles, geometry->numVertices,
                                    geometry->numMorphTargets};
    const float coefficients[3] = {geometry->surface.ambient, geometry->surface.specular, geometry->surface.diffuse};
    if (!WriteChunkHeader(stream, ChunkTypeGeometry, static_cast<std::uint32_t>(GeometryStreamGetSize(geometry))) ||
        !WriteChunkHeader(stream, ChunkTypeStruct, StructLength(geometry)) ||
        StreamWriteInt32s(stream, counts, sizeof counts) == nullptr ||
        StreamWriteReals(stream, coefficients, sizeof coefficients) == nullptr) {
        return nullptr;
    }
    if (HasVertexData(geometry)) {
        if (geometry->preLitColors != nullptr &&
            StreamWrite(stream, geometry->preLitColors, sizeof(Rgba) * vertices) == nullptr) {
            return nullptr;
        }
        for (std::int32_t set = 0; set < geometry->numTexCoordSets; ++set) {
            if (StreamWriteRecords32(stream, geometry->texCoords[set], vertices) == nullptr) {
                return nullptr;
            }
        }
        for (std::int32_t i = 0; i < geometry->numTriangles; ++i) {
            const GeometryTriangle& triangle = geometry->triangles[i];
            // The first two vertices change places, the reverse of what ReadVertexData does:
            // triangle 4, 5, 6 with material 0 goes out as 5, 4, 0, 6.
            const std::int16_t stored[4] = {static_cast<std::int16_t>(triangle.vertex[1]),
                                            static_cast<std::int16_t>(triangle.vertex[0]), triangle.material,
                                            static_cast<std::int16_t>(triangle.vertex[2])};
            if (StreamWriteInt16s(stream, stored, sizeof stored) == nullptr) {
                return nullptr;
            }
        }
    }
    for (std::int32_t i = 0; i < geometry->numMorphTargets; ++i) {
        const MorphTarget& target = geometry->morphTargets[i];
        const float sphere[kSphereReals] = {target.sphere.centre.x, target.sphere.centre.y, target.sphere.centre.z,
                                            target.sphere.radius};
        const Vector3* positions = StreamedPositions(geometry, target);
        const Vector3* normals = StreamedNormals(geometry, target);
        // Both words are 0 for a native geometry, so with its one morph target its struct is just
        // 28 + 24 = 52 bytes.
        const std::int32_t has[2] = {positions != nullptr ? 1 : 0, normals != nullptr ? 1 : 0};
        if (StreamWriteReals(stream, sphere, sizeof sphere) == nullptr ||
            StreamWriteInt32s(stream, has, sizeof has) == nullptr ||
            (positions != nullptr && StreamWriteRecords32(stream, positions, vertices) == nullptr) ||
            (normals != nullptr && StreamWriteRecords32(stream, normals, vertices) == nullptr)) {
            return nullptr;
        }
    }
    // The material list goes out before the plugin data because the reader needs the materials
    // first; its native-data extension looks them up by index.
    const bool written = MaterialListStreamWrite(&geometry->materials, stream) != nullptr &&
                         PluginRegistryWriteDataChunks(GeometryRegistry(), stream, geometry) != nullptr;
    return written ? geometry : nullptr;
}

} // namespace engine
