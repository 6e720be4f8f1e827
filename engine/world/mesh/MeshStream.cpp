/*
 * Saves and loads mesh headers as plugin data of geometries and world sectors. A chunk is a
 * 12-byte head (flags, mesh count, total indices), then for each mesh its index count and material
 * position, followed by its indices widened to 32 bits. Native owners store no indices. The size,
 * write and read functions must agree on this layout, because the reader refuses a chunk whose
 * length differs from what its head implies. MeshExtensionAttach registers the callbacks, which
 * pass on the owner's material list and native flag.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/MaterialList.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/World.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kHeadSize = 12;
constexpr std::uint32_t kMeshRecordSize = 8;
constexpr std::uint32_t kIndexSize = 4;
// Indices travel through a buffer of this many values at a time.
constexpr std::uint32_t kIndexBatch = 256;
constexpr std::uint32_t kPrimitiveMask = 0xFF;
constexpr std::uint32_t kKnownPrimitives[] = {MeshTriangleList, MeshTriangleStrip, MeshTriangleFan,
                                              MeshLineList,     MeshPolyLine,      MeshPointList};

// Accepts one known primitive type in the low eight bits, with or without MeshUnindexed. A bit
// outside those makes the whole chunk invalid instead of being ignored.
bool KnownFlags(std::uint32_t flags) {
    if ((flags & ~(kPrimitiveMask | MeshUnindexed)) != 0) {
        return false;
    }
    for (std::uint32_t primitive : kKnownPrimitives) {
        if ((flags & kPrimitiveMask) == primitive) {
            return true;
        }
    }
    return false;
}

// For a header that only the reader holds: it is freed here, so it must not have been attached to
// a geometry or sector yet.
MeshHeader* Refuse(MeshHeader* header) {
    RaiseWorldError(ErrorInvalidFormat);
    engineInstance->memoryFuncs.MemFree(header);
    return nullptr;
}

Stream* ReadGeometryMeshes(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    auto* geometry = static_cast<Geometry*>(object);
    MeshHeader* header = MeshHeaderStreamRead(stream, length, (geometry->flags & GeometryNative) != 0,
                                              &geometry->materials, geometry->numVertices);
    if (header == nullptr) {
        return nullptr;
    }
    // The old header is destroyed only once the new one has been read in full, so a failed read
    // leaves the geometry with the meshes it had.
    if (geometry->meshHeader != nullptr) {
        MeshHeaderDestroy(geometry->meshHeader);
    }
    geometry->meshHeader = header;
    return stream;
}

Stream* WriteGeometryMeshes(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    const auto* geometry = static_cast<const Geometry*>(object);
    return MeshHeaderStreamWrite(geometry->meshHeader, (geometry->flags & GeometryNative) != 0, stream,
                                 &geometry->materials) != nullptr
               ? stream
               : nullptr;
}

std::int32_t GeometryMeshesSize(const void* object, std::int32_t, std::int32_t) {
    const auto* geometry = static_cast<const Geometry*>(object);
    return geometry->meshHeader != nullptr
               ? MeshHeaderStreamGetSize(geometry->meshHeader, (geometry->flags & GeometryNative) != 0)
               : 0;
}

Stream* ReadSectorMeshes(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    auto* sector = static_cast<WorldSector*>(object);
    // The material list and the native flag come from the sector's world, while the vertex count
    // comes from the sector itself. Without a world the read fails before it takes anything from
    // the stream.
    const EngineWorld* world = WorldSectorGetWorld(sector);
    if (world == nullptr) {
        return nullptr;
    }
    MeshHeader* header = MeshHeaderStreamRead(stream, length, (world->flags & GeometryNative) != 0, &world->materials,
                                              sector->numVertices);
    if (header == nullptr) {
        return nullptr;
    }
    if (sector->meshHeader != nullptr) {
        MeshHeaderDestroy(sector->meshHeader);
    }
    sector->meshHeader = header;
    return stream;
}

Stream* WriteSectorMeshes(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    const auto* sector = static_cast<const WorldSector*>(object);
    const EngineWorld* world = WorldSectorGetWorld(sector);
    return world != nullptr && MeshHeaderStreamWrite(sector->meshHeader, (world->flags & GeometryNative) != 0, stream,
                                                     &world->materials) != nullptr
               ? stream
               : nullptr;
}

std::int32_t SectorMeshesSize(const void* object, std::int32_t, std::int32_t) {
    const auto* sector = static_cast<const WorldSector*>(object);
    const EngineWorld* world = WorldSectorGetWorld(sector);
    return sector->meshHeader != nullptr && world != nullptr
               ? MeshHeaderStreamGetSize(sector->meshHeader, (world->flags & GeometryNative) != 0)
               : 0;
}

} // namespace

// Two meshes with 30 indices in total take 12 + 16 + 120 = 148 bytes, or 28 for a native owner.
std::int32_t MeshHeaderStreamGetSize(const MeshHeader* header, bool nativeOwner) {
    const std::uint32_t indices = nativeOwner ? 0 : kIndexSize * header->totalIndices;
    return static_cast<std::int32_t>(kHeadSize + kMeshRecordSize * header->numMeshes + indices);
}

const MeshHeader* MeshHeaderStreamWrite(MeshHeader* header, bool nativeOwner, Stream* stream,
                                        const MaterialList* materials) {
    if (!WriteInt32(stream, static_cast<std::int32_t>(header->flags)) || !WriteInt32(stream, header->numMeshes) ||
        !WriteInt32(stream, static_cast<std::int32_t>(header->totalIndices))) {
        return nullptr;
    }
    const Mesh* meshes = MeshHeaderMeshes(header);
    for (std::uint16_t m = 0; m < header->numMeshes; ++m) {
        const Mesh& mesh = meshes[m];
        // The position in the list is stored, not the material itself. A material missing from the
        // list is written as 0, which reads back as the first material of the reader's list, or as
        // null when that list is empty.
        const std::int32_t found = MaterialListFindMaterial(materials, mesh.material);
        if (!WriteInt32(stream, static_cast<std::int32_t>(mesh.numIndices)) ||
            !WriteInt32(stream, found < 0 ? 0 : found)) {
            return nullptr;
        }
        // Widens the 16-bit indices through a stack buffer: 600 indices go out as 256, 256 and 88.
        // A native owner skips the loop, though its counts are still written.
        for (std::uint32_t done = 0; !nativeOwner && done < mesh.numIndices;) {
            std::int32_t batch[kIndexBatch];
            const std::uint32_t count = std::min(kIndexBatch, mesh.numIndices - done);
            for (std::uint32_t i = 0; i < count; ++i) {
                batch[i] = mesh.indices[done + i];
            }
            if (StreamWriteInt32s(stream, batch, count * kIndexSize) == nullptr) {
                return nullptr;
            }
            done += count;
        }
    }
    return header;
}

MeshHeader* MeshHeaderStreamRead(Stream* stream, std::uint32_t length, bool nativeOwner, const MaterialList* materials,
                                 std::int32_t vertexCount) {
    StructReader reader(stream, length);
    std::int32_t head[3] = {};
    if (!reader.Int32s(head, 3)) {
        return nullptr;
    }
    const auto flags = static_cast<std::uint32_t>(head[0]);
    const auto meshCount = static_cast<std::uint32_t>(head[1]);
    const auto totalIndices = static_cast<std::uint32_t>(head[2]);
    // Computed in 64 bits: 0x40000000 indices times 4 would wrap to 0 in 32 bits and slip past the
    // length test.
    const std::uint64_t indexBytes = nativeOwner ? 0 : std::uint64_t{kIndexSize} * totalIndices;
    // The head has already been consumed, so its 12 bytes are not part of the comparison. Testing
    // the length before WorldAlloc keeps the allocation in proportion to the chunk. A negative
    // mesh count becomes a large unsigned value and fails the 16-bit limit.
    if (!KnownFlags(flags) || meshCount > UINT16_MAX ||
        std::uint64_t{kMeshRecordSize} * meshCount + indexBytes != reader.Backed()) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    const std::size_t indexArea = nativeOwner ? 0 : sizeof(std::uint16_t) * std::size_t{totalIndices};
    const std::size_t bytes = sizeof(MeshHeader) + sizeof(Mesh) * meshCount + indexArea;
    auto* header = static_cast<MeshHeader*>(WorldAlloc(bytes));
    if (header == nullptr) {
        return nullptr;
    }
    *header = {flags, static_cast<std::uint16_t>(meshCount), MeshHeaderNextSerial(), totalIndices, 0};
    Mesh* meshes = MeshHeaderMeshes(header);
    // For a native owner no index storage follows the meshes, so this pointer never moves and each
    // mesh gets the same one, which must not be read through.
    auto* position = reinterpret_cast<std::uint16_t*>(meshes + meshCount);
    std::uint64_t indicesSeen = 0;
    for (std::uint32_t m = 0; m < meshCount; ++m) {
        std::int32_t record[2] = {};
        if (!reader.Int32s(record, 2)) {
            engineInstance->memoryFuncs.MemFree(header);
            return nullptr;
        }
        const auto count = static_cast<std::uint32_t>(record[0]);
        const std::int32_t material = record[1];
        // Added up before the indices of this mesh are stored, so position cannot run past the
        // index area. With a total of 6, meshes of 4 and 3 are refused at the second one. The sum
        // is 64-bit, so large counts cannot wrap it.
        indicesSeen += count;
        // A material outside the list is only the writer's 0 for a mesh whose material no list held.
        const bool listed = material >= 0 && material < materials->count;
        if (indicesSeen > totalIndices || !(listed || (material == 0 && materials->count == 0))) {
            return Refuse(header);
        }
        meshes[m] = {position, count, listed ? materials->materials[material] : nullptr};
        for (std::uint32_t done = 0; !nativeOwner && done < count;) {
            std::int32_t batch[kIndexBatch];
            const std::uint32_t take = std::min(kIndexBatch, count - done);
            if (!reader.Int32s(batch, take)) {
                engineInstance->memoryFuncs.MemFree(header);
                return nullptr;
            }
            for (std::uint32_t i = 0; i < take; ++i) {
                // Only the low 16 bits of the stored value are kept, so -1 turns into 65535; the
                // result must then lie below the owner's vertex count.
                const auto index = static_cast<std::uint32_t>(batch[i]) & UINT16_MAX;
                if (index >= static_cast<std::uint32_t>(vertexCount)) {
                    return Refuse(header);
                }
                *position++ = static_cast<std::uint16_t>(index);
            }
            done += take;
        }
    }
    // A sum short of the total would leave index slots unfilled. For a native owner, this also
    // ties the total in the head to the mesh records.
    if (indicesSeen != totalIndices) {
        return Refuse(header);
    }
    return header;
}

// Each stream registration runs only after its plugin registration succeeded. Sectors are tried
// even when geometries failed, so false can still leave one of the two registered.
bool MeshExtensionAttach() {
    const bool geometries = GeometryRegisterPlugin(0, WorldPluginMeshExtension, nullptr, nullptr, nullptr) >= 0 &&
                            GeometryRegisterPluginStream(WorldPluginMeshExtension, ReadGeometryMeshes,
                                                         WriteGeometryMeshes, GeometryMeshesSize) >= 0;
    const bool sectors = WorldSectorRegisterPlugin(0, WorldPluginMeshExtension, nullptr, nullptr, nullptr) >= 0 &&
                         WorldSectorRegisterPluginStream(WorldPluginMeshExtension, ReadSectorMeshes, WriteSectorMeshes,
                                                         SectorMeshesSize) >= 0;
    return geometries && sectors;
}

} // namespace engine
