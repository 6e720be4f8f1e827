/*
 * Saves and loads clumps and stand-alone atomics as nested chunks. Writing gathers a clump's
 * frames and distinct geometries into lists, then stores each atomic as indices into them; reading
 * rebuilds the lists first and resolves the indices against them. The size functions have to
 * mirror the writers piece by piece, because a chunk header carries a length computed before its
 * contents go out. One atomic reader and one writer serve both forms, depending on whether the
 * geometry travels inside the atomic chunk. AtomicRightsAttach must succeed before an atomic is
 * read, since reading touches the rights data at the offset it records.
 */
#include "engine/world/atomic/ClumpStream.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/PipelineRights.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

constexpr std::uint32_t kCountStructSize = 4;
constexpr std::uint32_t kAtomicStructSize = 16;
constexpr std::uint32_t kOldAtomicStructSize = 12;
// The last library version whose atomics carry their geometries and no geometry list.
constexpr std::uint32_t kLastOldVersion = 0x303FF;

// Byte offset of the rights data inside an atomic, set by AtomicRightsAttach. It is negative until
// then, and RightsOf adds it without a check.
std::int32_t rightsOffset = -1;

PipelineRights& RightsOf(Atomic* atomic) {
    return *reinterpret_cast<PipelineRights*>(reinterpret_cast<std::byte*>(atomic) + rightsOffset);
}

// Fills the atomic's own plugin data in place; ReadAtomicExtensions acts on it once the extensions
// have been read.
Stream* ReadRights(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    return PipelineRightsStreamRead(stream, length, &RightsOf(static_cast<Atomic*>(object)));
}

// Written only for an atomic whose own pipeline belongs to a plugin.
std::int32_t RightsSize(const void* object, std::int32_t, std::int32_t) {
    return PipelineRightsStreamGetSize(static_cast<const Atomic*>(object)->pipeline);
}

// The output comes from the atomic's current pipeline, not from the data at rightsOffset, so a
// pipeline changed after loading is saved as it now stands.
Stream* WriteRights(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    return PipelineRightsStreamWrite(stream, static_cast<const Atomic*>(object)->pipeline);
}

// Owns both lists for one read, write or size query, so every early return gives back the list
// memory and the geometry references. Both start empty because the destructor also runs when only
// one of them, or neither, was filled.
struct ClumpLists {
    FrameList frames{nullptr, 0};
    GeometryList geometries{nullptr, 0};
    ~ClumpLists() {
        FrameListDeinitialize(&frames);
        GeometryListDeinitialize(&geometries);
    }
};

// False covers a clump without a frame as well as a list that could not be made. Whatever was
// built by then is left for the ClumpLists destructor.
bool MakeLists(Clump* clump, ClumpLists& lists) {
    EngineFrame* root = ClumpGetFrame(clump);
    return root != nullptr && FrameListInitialize(&lists.frames, root) != nullptr &&
           GeometryListInitialize(&lists.geometries, clump) != nullptr;
}

// Length of the list chunk's contents. Its own header is left out, as WriteChunkHeader wants, and
// ClumpSize adds it separately.
std::int32_t GeometryListSize(const GeometryList& list) {
    std::int32_t size = kChunkHeaderSize + kCountStructSize;
    for (std::int32_t i = 0; i < list.count; ++i) {
        size += kChunkHeaderSize + GeometryStreamGetSize(list.geometries[i]);
    }
    return size;
}

// Counts the struct chunk and the extension chunk with their headers, but not the atomic's own
// header. A stand-alone atomic also counts its geometry chunk; inside a clump that geometry is
// already counted in the geometry list.
std::int32_t AtomicChunkSize(Atomic* atomic, bool alone) {
    std::int32_t size = kChunkHeaderSize + kAtomicStructSize + kChunkHeaderSize +
                        PluginRegistryGetDataChunksSize(AtomicRegistry(), atomic);
    if (alone) {
        size += kChunkHeaderSize + GeometryStreamGetSize(atomic->geometry);
    }
    return size;
}

std::int32_t ClumpSize(Clump* clump, const ClumpLists& lists) {
    std::int32_t size = kChunkHeaderSize + kCountStructSize;
    size += kChunkHeaderSize + FrameListStreamGetSize(&lists.frames);
    size += kChunkHeaderSize + GeometryListSize(lists.geometries);
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        size += kChunkHeaderSize + AtomicChunkSize(AtomicOfClumpLink(link), false);
    }
    return size + kChunkHeaderSize + PluginRegistryGetDataChunksSize(ClumpRegistry(), clump);
}

// The order is struct, geometry if alone, then extensions, which is the order ReadAtomic looks for
// them. An atomic on frame 2 with geometry 1 and flags 5 is stored as {2, 1, 5, 0}. The chain
// stops at the first failure and leaves what was already written in the stream.
bool WriteAtomic(Atomic* atomic, Stream* stream, std::int32_t frameIndex, std::int32_t geometryIndex, bool alone) {
    const std::int32_t fields[4] = {frameIndex, geometryIndex, atomic->object.flags, 0};
    return WriteChunkHeader(stream, ChunkTypeAtomic, static_cast<std::uint32_t>(AtomicChunkSize(atomic, alone))) &&
           WriteChunkHeader(stream, ChunkTypeStruct, kAtomicStructSize) &&
           StreamWriteInt32s(stream, fields, sizeof fields) != nullptr &&
           (!alone || GeometryStreamWrite(atomic->geometry, stream) != nullptr) &&
           PluginRegistryWriteDataChunks(AtomicRegistry(), stream, atomic) != nullptr;
}

// Compares addresses, so two equal but separate geometries get separate indices.
std::int32_t GeometryIndex(const GeometryList& list, const Geometry* geometry) {
    for (std::int32_t i = 0; i < list.count; ++i) {
        if (list.geometries[i] == geometry) {
            return i;
        }
    }
    return -1;
}

Geometry* ReadGeometryChunk(Stream* stream) {
    return FindWorldChunk(stream, ChunkTypeGeometry, nullptr) ? GeometryStreamRead(stream) : nullptr;
}

// The atomic's extensions, then the rights callback of the plugin they name.
bool ReadAtomicExtensions(Atomic* atomic, Stream* stream) {
    // Cleared first because a stream without a rights extension leaves these fields untouched, and
    // a stale nonzero pluginId would invoke a callback below.
    RightsOf(atomic) = {0, 0};
    if (PluginRegistryReadDataChunks(AtomicRegistry(), stream, atomic) == nullptr) {
        return false;
    }
    const PipelineRights rights = RightsOf(atomic);
    if (rights.pluginId != 0) {
        PluginRegistryInvokeRights(AtomicRegistry(), rights.pluginId, atomic, rights.data);
    }
    return true;
}

// One atomic chunk's contents, with its frame and geometry taken from the clump's lists (or its own geometry
// chunk when the list is empty). Null for indices beyond the lists.
Atomic* ReadAtomic(Stream* stream, std::uint32_t version, const FrameList* frames, const GeometryList& geometries) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length)) {
        return nullptr;
    }
    // Old atomics store {frame, flags, unused} and new ones {frame, geometry, flags, unused}. So
    // {2, 5, 0} in an old chunk means frame 2 and flags 5, while a new chunk says the same for
    // geometry 1 as {2, 1, 5, 0}.
    const bool old = version <= kLastOldVersion;
    const std::uint32_t expected = old ? kOldAtomicStructSize : kAtomicStructSize;
    StructReader reader(stream, length);
    std::int32_t fields[4] = {};
    if (length != expected) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    if (!reader.Int32s(fields, expected / sizeof(std::int32_t))) {
        return nullptr;
    }
    const std::int32_t frameIndex = fields[0];
    const std::int32_t geometryIndex = old ? 0 : fields[1];
    const std::int32_t flags = old ? fields[1] : fields[2];
    const bool ownGeometry = old || geometries.count == 0;
    // Both indices are checked before the atomic exists, so nothing has to be undone here. With a
    // list of 3 frames, 0 to 2 pass and -1 or 3 is refused. A null frame list means a stand-alone
    // atomic, whose frame index is ignored.
    if ((frames != nullptr && (frameIndex < 0 || frameIndex >= frames->count)) ||
        (!ownGeometry && (geometryIndex < 0 || geometryIndex >= geometries.count))) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    Atomic* atomic = AtomicCreate();
    if (atomic == nullptr) {
        return nullptr;
    }
    // Only the low 8 bits are kept: a stored 0x105 becomes 5.
    atomic->object.flags = static_cast<std::uint8_t>(flags);
    if (frames != nullptr) {
        AtomicSetFrame(atomic, frames->frames[frameIndex]);
    }
    // A geometry read here comes with a reference that this function must drop, while one from the
    // list is borrowed and stays owned by the list. That is why only the first kind is destroyed
    // after AtomicSetGeometry.
    Geometry* geometry = ownGeometry ? ReadGeometryChunk(stream) : geometries.geometries[geometryIndex];
    if (geometry == nullptr) {
        AtomicDestroy(atomic);
        return nullptr;
    }
    AtomicSetGeometry(atomic, geometry, 0);
    if (ownGeometry) {
        GeometryDestroy(geometry); // the atomic holds it now
    }
    if (!ReadAtomicExtensions(atomic, stream)) {
        AtomicDestroy(atomic);
        return nullptr;
    }
    return atomic;
}

bool ReadGeometryList(Stream* stream, GeometryList& list) {
    std::uint32_t length = 0;
    std::int32_t count = 0;
    std::int32_t structSize = 0;
    if (!FindWorldChunk(stream, ChunkTypeGeometryList, &length) ||
        ClumpStreamReadStructCount(stream, &count, &structSize) == nullptr) {
        return false;
    }
    // Each geometry takes at least its chunk header.
    const auto structBytes = static_cast<std::uint32_t>(structSize);
    // Bytes that can really hold geometries: what the list chunk has left after its struct, capped
    // by what the stream still has. In a 100-byte list whose struct takes 16 with its header, at
    // most 84 remain, and a count whose headers alone need more is refused before memory is
    // allocated for it. The inner min keeps the unsigned subtraction from wrapping.
    const std::uint64_t backed =
        std::min<std::uint64_t>(length - std::min(length, structBytes), StreamBytesLeft(stream));
    if (count < 0 || structBytes > length ||
        std::uint64_t{kChunkHeaderSize} * static_cast<std::uint32_t>(count) > backed) {
        RaiseWorldError(ErrorInvalidFormat);
        return false;
    }
    if (count == 0) {
        return true;
    }
    list.geometries = static_cast<Geometry**>(WorldAlloc(sizeof(Geometry*) * static_cast<std::size_t>(count)));
    if (list.geometries == nullptr) {
        return false;
    }
    // The count advances only after a geometry is stored, so if a read fails the list covers just
    // the valid entries and its owner releases exactly those.
    for (; list.count < count; ++list.count) {
        if ((list.geometries[list.count] = ReadGeometryChunk(stream)) == nullptr) {
            return false;
        }
    }
    return true;
}

// A model has one frame hierarchy: a frame list with a second root is refused.
bool OneRoot(const FrameList& frames) {
    // Starts at 1 because the first frame is the one ClumpStreamRead hands to the clump as its
    // root.
    for (std::int32_t i = 1; i < frames.count; ++i) {
        if (frames.frames[i]->parent == nullptr) {
            return false;
        }
    }
    return true;
}

void DestroyRoots(const FrameList& frames) {
    for (std::int32_t i = 0; i < frames.count; ++i) {
        if (frames.frames[i]->parent == nullptr) {
            FrameDestroyHierarchy(frames.frames[i]);
        }
    }
}

} // namespace

GeometryList* GeometryListInitialize(GeometryList* list, Clump* clump) {
    *list = {nullptr, 0};
    const std::int32_t atomics = ClumpGetNumAtomics(clump);
    if (atomics == 0) {
        return list;
    }
    // One slot per atomic is the upper bound; shared geometries leave the tail unused.
    list->geometries = static_cast<Geometry**>(WorldAlloc(sizeof(Geometry*) * static_cast<std::size_t>(atomics)));
    if (list->geometries == nullptr) {
        return nullptr;
    }
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        Geometry* geometry = AtomicOfClumpLink(link)->geometry;
        if (geometry == nullptr) {
            GeometryListDeinitialize(list);
            return nullptr;
        }
        // Atomics using geometries A, B, A give the list {A, B} and later the indices 0, 1, 0. One
        // reference is taken per distinct geometry, matching the one release in
        // GeometryListDeinitialize.
        if (GeometryIndex(*list, geometry) < 0) {
            list->geometries[list->count++] = GeometryAddRef(geometry);
        }
    }
    return list;
}

// Drops the list's references and empties it, so a second call, such as the ClumpLists destructor
// after a failed GeometryListInitialize, releases no geometry twice.
GeometryList* GeometryListDeinitialize(GeometryList* list) {
    for (std::int32_t i = 0; i < list->count; ++i) {
        GeometryDestroy(list->geometries[i]);
    }
    engineInstance->memoryFuncs.MemFree(list->geometries);
    *list = {nullptr, 0};
    return list;
}

Stream* ClumpStreamReadStructCount(Stream* stream, std::int32_t* count, std::int32_t* size) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    if (!reader.Int32(*count) || !reader.SkipRest()) {
        return nullptr;
    }
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

std::int32_t ClumpStreamGetSize(Clump* clump) {
    ClumpLists lists;
    return MakeLists(clump, lists) ? ClumpSize(clump, lists) : 0;
}

const Clump* ClumpStreamWrite(Clump* clump, Stream* stream) {
    ClumpLists lists;
    if (!MakeLists(clump, lists)) {
        return nullptr;
    }
    const GeometryList& geometries = lists.geometries;
    // The chunks go out in the order ClumpStreamRead expects: atomic count, frame list, geometry
    // list, atomics, extensions. The lists are complete before the first byte is written, so a
    // clump that cannot be listed leaves the stream untouched.
    if (!WriteChunkHeader(stream, ChunkTypeClump, static_cast<std::uint32_t>(ClumpSize(clump, lists))) ||
        !WriteChunkHeader(stream, ChunkTypeStruct, kCountStructSize) ||
        !WriteInt32(stream, ClumpGetNumAtomics(clump)) || FrameListStreamWrite(&lists.frames, stream) == nullptr ||
        !WriteChunkHeader(stream, ChunkTypeGeometryList, static_cast<std::uint32_t>(GeometryListSize(geometries))) ||
        !WriteChunkHeader(stream, ChunkTypeStruct, kCountStructSize) || !WriteInt32(stream, geometries.count)) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < geometries.count; ++i) {
        if (GeometryStreamWrite(geometries.geometries[i], stream) == nullptr) {
            return nullptr;
        }
    }
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        Atomic* atomic = AtomicOfClumpLink(link);
        std::int32_t frameIndex = 0;
        // An atomic must hang on a frame inside the clump's hierarchy, otherwise it has no index
        // to store. Earlier chunks are already in the stream when this returns null.
        if (AtomicGetFrame(atomic) == nullptr ||
            FrameListFindFrame(&lists.frames, AtomicGetFrame(atomic), &frameIndex) == 0 ||
            !WriteAtomic(atomic, stream, frameIndex, GeometryIndex(geometries, atomic->geometry), false)) {
            return nullptr;
        }
    }
    return PluginRegistryWriteDataChunks(ClumpRegistry(), stream, clump) != nullptr ? clump : nullptr;
}

Clump* ClumpStreamRead(Stream* stream) {
    std::uint32_t length = 0;
    std::uint32_t version = 0;
    std::int32_t atomics = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length, &version)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    if (!reader.Int32(atomics) || !reader.SkipRest()) {
        return nullptr;
    }
    if (atomics < 0) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    Clump* clump = ClumpCreate();
    if (clump == nullptr) {
        return nullptr;
    }
    ClumpLists lists;
    bool read =
        FindWorldChunk(stream, ChunkTypeFrameList, nullptr) && FrameListStreamRead(stream, &lists.frames) != nullptr;
    if (read && !OneRoot(lists.frames)) {
        RaiseWorldError(ErrorInvalidFormat);
        DestroyRoots(lists.frames);
        read = false;
    }
    if (read && lists.frames.count > 0) {
        ClumpSetFrame(clump, lists.frames.frames[0]);
    }
    // The version of the clump's struct chunk decides whether a geometry list follows. For old
    // clumps the list stays empty and ReadAtomic takes each geometry from its atomic chunk.
    read = read && (version <= kLastOldVersion || ReadGeometryList(stream, lists.geometries));
    for (std::int32_t i = 0; read && i < atomics; ++i) {
        std::uint32_t atomicVersion = 0;
        Atomic* atomic = nullptr;
        read = FindWorldChunk(stream, ChunkTypeAtomic, nullptr, &atomicVersion) &&
               (atomic = ReadAtomic(stream, atomicVersion, &lists.frames, lists.geometries)) != nullptr;
        if (read) {
            // Added at once, so that a failure on a later atomic leaves this one in the clump that
            // is destroyed below.
            ClumpAddAtomic(clump, atomic);
        }
    }
    read = read && PluginRegistryReadDataChunks(ClumpRegistry(), stream, clump) != nullptr;
    if (!read) {
        ClumpDestroy(clump);
        return nullptr;
    }
    return clump;
}

std::int32_t AtomicStreamGetSize(Atomic* atomic) {
    return AtomicChunkSize(atomic, true);
}

// Both indices are written as 0, since the geometry follows in the chunk and AtomicStreamRead
// ignores the frame. A missing geometry is refused before anything is written.
const Atomic* AtomicStreamWriteAlone(Atomic* atomic, Stream* stream) {
    return atomic->geometry != nullptr && WriteAtomic(atomic, stream, 0, 0, true) ? atomic : nullptr;
}

Atomic* AtomicStreamRead(Stream* stream) {
    std::uint32_t version = 0;
    if (!FindWorldChunk(stream, ChunkTypeAtomic, nullptr, &version)) {
        return nullptr;
    }
    // No frame list and an empty geometry list make ReadAtomic skip the index checks and read the
    // geometry from the atomic's own chunk.
    return ReadAtomic(stream, version, nullptr, GeometryList{nullptr, 0});
}

bool AtomicRightsAttach() {
    // The data must be registered first: the stream callbacks find it through the offset returned
    // here.
    rightsOffset = AtomicRegisterPlugin(sizeof(PipelineRights), WorldPluginRights, nullptr, nullptr, nullptr);
    return rightsOffset >= 0 && AtomicRegisterPluginStream(WorldPluginRights, ReadRights, WriteRights, RightsSize) >= 0;
}

} // namespace engine
