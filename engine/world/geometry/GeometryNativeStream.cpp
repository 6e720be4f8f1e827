/*
 * Streams the device instance record of native geometries as one struct chunk: a platform word, a
 * seven-word head, the mesh records, the 16-bit indices and the vertices. The size and write
 * functions start from the same record lookup and size formula, so the announced length matches
 * what is written. Reading depends on the geometry's mesh header being there already, because the
 * meshes are checked against it and bound to it. The record is filled in stream order inside a
 * resource entry, and the vertex buffer is made last, from the finished record.
 */
#include "engine/world/geometry/GeometryNative.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/pipelines/DeviceInstance.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <bit>
#include <vector>

namespace engine {
namespace {

// The only platform whose instance data is streamed.
constexpr std::int32_t kPlatformDirect3D7 = 1;
// Sizes here are those of the stream, built from 4-byte words, and not those of the structs in
// memory, which hold pointers.
constexpr std::uint32_t kPlatformWordSize = 4;
constexpr std::uint32_t kHeadWords = 7;
constexpr std::uint32_t kMeshWords = 6;
constexpr std::uint32_t kVertexWords = 11;
constexpr std::uint64_t kHeadSize = 4 * kHeadWords;
constexpr std::uint64_t kMeshSize = 4 * kMeshWords;
constexpr std::uint64_t kIndexSize = sizeof(std::uint16_t);
constexpr std::uint64_t kVertexSize = 4 * kVertexWords;

// Finds the record to stream. Null for a geometry that is not native, one without instance data,
// or one whose record is not of the Device kind; the size and write functions then treat the
// geometry as having nothing to store.
const D3D7InstanceRecord* StreamedRecord(const Geometry* geometry) {
    if ((geometry->flags & GeometryNative) == 0 || geometry->instanceData == nullptr) {
        return nullptr;
    }
    const auto* record = static_cast<const D3D7InstanceRecord*>(ResourceEntryData(geometry->instanceData));
    return record->kind == InstanceKind::Device ? record : nullptr;
}

// Bytes after the platform word. One mesh, 6 indices and 4 vertices give 28 + 24 + 12 + 176 = 240.
// The 64-bit arithmetic lets the reader pass any 32-bit counts from the stream without the sum
// wrapping.
std::uint64_t DataSize(std::uint64_t meshes, std::uint64_t indices, std::uint64_t vertices) {
    return kHeadSize + kMeshSize * meshes + kIndexSize * indices + kVertexSize * vertices;
}

std::int32_t Word(float real) {
    return std::bit_cast<std::int32_t>(real);
}

float Real(std::int32_t word) {
    return std::bit_cast<float>(word);
}

// The eleven words must keep the order in which ReadVertices takes them: position, normal, colour,
// then two coordinate pairs.
bool WriteVertices(Stream* stream, const D3D7InstanceRecord& record) {
    for (std::uint32_t i = 0; i < record.numVertices; ++i) {
        const InstanceVertex& v = record.vertices[i];
        const std::int32_t words[kVertexWords] = {Word(v.position.x),
                                                  Word(v.position.y),
                                                  Word(v.position.z),
                                                  Word(v.normal.x),
                                                  Word(v.normal.y),
                                                  Word(v.normal.z),
                                                  static_cast<std::int32_t>(v.color),
                                                  Word(v.u),
                                                  Word(v.v),
                                                  Word(v.u2),
                                                  Word(v.v2)};
        if (StreamWriteInt32s(stream, words, sizeof words) == nullptr) {
            return false;
        }
    }
    return true;
}

// The mesh records as streamed, checked against the vertices, the geometry's materials and the header the mesh
// extension read before; each indexed mesh takes its indices in turn.
bool ReadMeshes(StructReader& reader, D3D7InstanceRecord& record, const Geometry* geometry) {
    // Indexing this array by the record's mesh number relies on the caller having compared the two
    // mesh counts.
    Mesh* sources = MeshHeaderMeshes(geometry->meshHeader);
    const bool unindexed = (geometry->meshHeader->flags & MeshUnindexed) != 0;
    std::uint16_t* indices = record.Indices();
    std::uint64_t taken = 0;
    for (std::uint32_t m = 0; m < record.numMeshes; ++m) {
        std::int32_t words[kMeshWords] = {};
        if (!reader.Int32s(words, kMeshWords)) {
            return false;
        }
        // Words 0 and 5 are written as zero and not looked at here.
        const auto count = static_cast<std::uint32_t>(words[1]);
        const auto first = static_cast<std::uint32_t>(words[2]);
        const auto vertices = static_cast<std::uint32_t>(words[3]);
        const std::int32_t material = words[4];
        // An unindexed or empty mesh gets a null index pointer and takes nothing from the shared
        // index array, though its count is still kept.
        const bool indexed = !unindexed && count > 0;
        taken += indexed ? count : 0;
        // The sums are 64-bit because 32-bit ones could wrap: a first vertex of 0xFFFFFFFF plus 2
        // vertices would come out as 1 and pass. A material of -1 stands for none. The check on
        // the running total comes before the index pointer is stored or moved on, which keeps it
        // within the record's index array.
        if (std::uint64_t{first} + vertices > record.numVertices || taken > record.totalIndices || material < -1 ||
            material >= geometry->materials.count) {
            RaiseWorldError(ErrorInvalidFormat);
            return false;
        }
        record.Meshes()[m] = {indexed ? indices : nullptr,
                              count,
                              first,
                              vertices,
                              material >= 0 ? geometry->materials.materials[material] : nullptr,
                              &sources[m]};
        indices += indexed ? count : 0;
    }
    return true;
}

// Every index names a vertex of its own mesh's range.
bool IndicesInRange(D3D7InstanceRecord& record) {
    for (std::uint32_t m = 0; m < record.numMeshes; ++m) {
        const D3D7InstanceMesh& mesh = record.Meshes()[m];
        for (std::uint32_t i = 0; mesh.indices != nullptr && i < mesh.numIndices; ++i) {
            // Indices count from the mesh's first vertex, so a mesh of 4 vertices starting at
            // vertex 10 may hold only 0 to 3.
            if (mesh.indices[i] >= mesh.numVertices) {
                RaiseWorldError(ErrorInvalidFormat);
                return false;
            }
        }
    }
    return true;
}

bool ReadVertices(StructReader& reader, D3D7InstanceRecord& record) {
    for (std::uint32_t i = 0; i < record.numVertices; ++i) {
        std::int32_t w[kVertexWords] = {};
        if (!reader.Int32s(w, kVertexWords)) {
            return false;
        }
        record.vertices[i] = {{Real(w[0]), Real(w[1]), Real(w[2])},
                              {Real(w[3]), Real(w[4]), Real(w[5])},
                              static_cast<std::uint32_t>(w[6]),
                              Real(w[7]),
                              Real(w[8]),
                              Real(w[9]),
                              Real(w[10])};
    }
    return true;
}

} // namespace

// The length of the extension data with the struct's own header, or 0 when
// GeometryNativeStreamWrite would write nothing.
std::int32_t GeometryNativeStreamGetSize(const void* object, std::int32_t, std::int32_t) {
    const D3D7InstanceRecord* record = StreamedRecord(static_cast<const Geometry*>(object));
    if (record == nullptr) {
        return 0;
    }
    return static_cast<std::int32_t>(kChunkHeaderSize + kPlatformWordSize +
                                     DataSize(record->numMeshes, record->totalIndices, record->numVertices));
}

// Writes the record in the order the reader expects. Returns the stream untouched when there is no
// record to store, and null as soon as a write fails, by which time earlier parts may already be
// in the stream.
Stream* GeometryNativeStreamWrite(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    const auto* geometry = static_cast<const Geometry*>(object);
    const D3D7InstanceRecord* record = StreamedRecord(geometry);
    if (record == nullptr) {
        return stream;
    }
    const std::uint64_t data = DataSize(record->numMeshes, record->totalIndices, record->numVertices);
    // Pointers and the vertex buffer mean nothing in a stream: they are made again when it is read.
    const std::int32_t head[kHeadWords] = {static_cast<std::int32_t>(record->serial),
                                           0,
                                           record->optimized ? 1 : 0,
                                           0,
                                           static_cast<std::int32_t>(record->numMeshes),
                                           static_cast<std::int32_t>(record->totalIndices),
                                           static_cast<std::int32_t>(record->numVertices)};
    if (!WriteChunkHeader(stream, ChunkTypeStruct, static_cast<std::uint32_t>(kPlatformWordSize + data)) ||
        !WriteInt32(stream, kPlatformDirect3D7) || StreamWriteInt32s(stream, head, sizeof head) == nullptr) {
        return nullptr;
    }
    auto* meshes = const_cast<D3D7InstanceRecord*>(record)->Meshes();
    for (std::uint32_t m = 0; m < record->numMeshes; ++m) {
        const D3D7InstanceMesh& mesh = meshes[m];
        // The material pointer is replaced by its place in the geometry's list, which the reader
        // turns back into a pointer to the material it has loaded.
        const std::int32_t words[kMeshWords] = {0,
                                                static_cast<std::int32_t>(mesh.numIndices),
                                                static_cast<std::int32_t>(mesh.firstVertex),
                                                static_cast<std::int32_t>(mesh.numVertices),
                                                MaterialListFindMaterial(&geometry->materials, mesh.material),
                                                0};
        if (StreamWriteInt32s(stream, words, sizeof words) == nullptr) {
            return nullptr;
        }
    }
    const std::uint16_t* indices = const_cast<D3D7InstanceRecord*>(record)->Indices();
    for (std::uint32_t i = 0; i < record->totalIndices; ++i) {
        // The cast keeps the 16 bits: index 40000 is written as -25536 and comes back as 40000
        // through the reader's unsigned read.
        const auto index = static_cast<std::int16_t>(indices[i]);
        if (StreamWriteInt16s(stream, &index, sizeof index) == nullptr) {
            return nullptr;
        }
    }
    return WriteVertices(stream, *record) ? stream : nullptr;
}

Stream* GeometryNativeStreamRead(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    auto* geometry = static_cast<Geometry*>(object);
    // Only a native geometry keeps its vertices here; any other passes over the data.
    if ((geometry->flags & GeometryNative) == 0) {
        return stream;
    }
    std::uint32_t structLength = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &structLength)) {
        return nullptr;
    }
    StructReader reader(stream, structLength);
    std::int32_t platform = 0;
    std::int32_t head[kHeadWords] = {};
    if (!reader.Int32(platform) || !reader.Int32s(head, kHeadWords)) {
        return nullptr;
    }
    // A negative count turns into a very large unsigned one here, which the comparison of DataSize
    // with the struct's length then refuses.
    const auto meshes = static_cast<std::uint32_t>(head[4]);
    const auto indices = static_cast<std::uint32_t>(head[5]);
    const auto vertices = static_cast<std::uint32_t>(head[6]);
    const MeshHeader* header = geometry->meshHeader;
    // The data must fill its struct exactly and describe the meshes the mesh extension read.
    if (platform != kPlatformDirect3D7 || std::uint64_t{structLength} + kChunkHeaderSize > length ||
        DataSize(meshes, indices, vertices) != structLength - kPlatformWordSize || header == nullptr ||
        header->numMeshes != meshes || vertices != static_cast<std::uint32_t>(geometry->numVertices)) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    // An entry the geometry already has is released before its pointer is used for the new one.
    if (geometry->instanceData != nullptr) {
        ResourcesFreeEntry(geometry->instanceData);
    }
    // A size of 0 is treated as a refusal of the counts, before anything is allocated.
    const std::int32_t size = D3D7InstanceRecordSize(meshes, indices, vertices);
    if (size == 0 ||
        ResourcesAllocateEntry(geometry, &geometry->instanceData, size, InstanceReleaseVertexBuffer) == nullptr) {
        return nullptr;
    }
    // Bound to the header just read, so that the instance node keeps it instead of building it from vertices the
    // geometry does not have.
    D3D7InstanceRecord* record =
        D3D7InstanceRecordInit(geometry->instanceData, header->serial, meshes, indices, vertices);
    // The order matters and the first failure stops the chain. ReadMeshes only points the meshes
    // into the index array, the next step fills that array, and only then can the indices be
    // checked. The vertices follow because the stream holds them last, and the buffer is made once
    // the whole record has been read and checked.
    const bool read = ReadMeshes(reader, *record, geometry) && reader.Uint16s(record->Indices(), indices) &&
                      IndicesInRange(*record) && ReadVertices(reader, *record) &&
                      DeviceInstanceCreateBuffer(*record, false);
    if (!read) {
        // The entry may be only partly filled at this point, so it is given up before null is
        // returned.
        ResourcesFreeEntry(geometry->instanceData);
        return nullptr;
    }
    return stream;
}

} // namespace engine
