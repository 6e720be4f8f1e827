#include "engine/core/frame/FrameList.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

constexpr std::uint32_t kCountSize = 4;
// How far a matrix read from a file may be from a rotation and still count as one.
constexpr float kReadTolerance = 0.01f;
constexpr float kLeastRotationDeterminant = 0.99f;
constexpr std::int32_t kFirstCapacity = 16;

void PutVector(unsigned char* to, const Vector3& v) {
    PutLittle32(to, std::bit_cast<std::uint32_t>(v.x));
    PutLittle32(to + 4, std::bit_cast<std::uint32_t>(v.y));
    PutLittle32(to + 8, std::bit_cast<std::uint32_t>(v.z));
}

Vector3 GetVector(const unsigned char* from) {
    return {std::bit_cast<float>(GetLittle32(from)), std::bit_cast<float>(GetLittle32(from + 4)),
            std::bit_cast<float>(GetLittle32(from + 8))};
}

// The list's first frame is its root whatever hangs above it (a model's frame may sit under a scene's), so that
// the chunk holds a whole hierarchy; every other frame's parent must be in the list.
bool ParentIndex(const FrameList* list, std::int32_t index, std::int32_t& parentIndex) {
    parentIndex = -1;
    const EngineFrame* parent = list->frames[index]->parent;
    return index == 0 || parent == nullptr || FrameListFindFrame(list, parent, &parentIndex) != 0;
}

bool EveryParentListed(const FrameList* list) {
    std::int32_t parentIndex = -1;
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (!ParentIndex(list, i, parentIndex)) {
            return false;
        }
    }
    return true;
}

bool WriteRecord(const FrameList* list, std::int32_t index, Stream* stream) {
    std::int32_t parentIndex = -1;
    ParentIndex(list, index, parentIndex);
    const EngineFrame* frame = list->frames[index];
    unsigned char record[kFrameRecordSize];
    const Matrix& m = frame->modelling;
    PutVector(record, m.right);
    PutVector(record + 12, m.up);
    PutVector(record + 24, m.at);
    PutVector(record + 36, m.position);
    PutLittle32(record + 48, static_cast<std::uint32_t>(parentIndex));
    PutLittle32(record + 52, m.flags);
    return StreamWrite(stream, record, kFrameRecordSize) != nullptr;
}

// The flags written with the matrix are not trusted: a matrix close enough to a rotation counts as orthonormal,
// any other as nothing, and neither as the identity.
void SetModelling(EngineFrame* frame, const unsigned char* record) {
    Matrix& m = frame->modelling;
    m.right = GetVector(record);
    m.up = GetVector(record + 12);
    m.at = GetVector(record + 24);
    m.position = GetVector(record + 36);
    Matrix probe = m;
    MatrixClassify(&probe, kReadTolerance);
    constexpr std::uint32_t orthonormal = MatrixTypeNormal | MatrixTypeOrthogonal;
    const bool rotation =
        (probe.flags & orthonormal) == orthonormal && MatrixDeterminant(&m) >= kLeastRotationDeterminant;
    m.flags &= rotation ? ~static_cast<std::uint32_t>(MatrixTypeIdentity) : ~static_cast<std::uint32_t>(MatrixTypeMask);
}

// Children before their parents: every parent comes earlier in the list.
void DestroyFrames(FrameList* list, std::int32_t made) {
    for (std::int32_t i = made - 1; i >= 0; --i) {
        FrameDestroy(list->frames[i]);
    }
    EngineFree(list->frames);
    list->frames = nullptr;
    list->count = 0;
}

// Makes room for one more frame. The array grows with the records that really arrive, so that a count that
// only the chunk's length bounds cannot claim memory for frames that are not there.
bool RoomFor(FrameList* list, std::int32_t index, std::int32_t& capacity) {
    if (index < capacity) {
        return true;
    }
    const std::int32_t grown = std::min(list->count, std::max(kFirstCapacity, capacity * 2));
    auto* frames =
        static_cast<EngineFrame**>(EngineRealloc(list->frames, static_cast<std::size_t>(grown) * sizeof(EngineFrame*)));
    if (frames == nullptr) {
        return false;
    }
    list->frames = frames;
    capacity = grown;
    return true;
}

// Reads the records into new frames; the number made so far goes to `made`.
bool ReadRecords(Stream* stream, FrameList* list, std::int32_t& made) {
    std::int32_t capacity = 0;
    for (std::int32_t i = 0; i < list->count; ++i) {
        unsigned char record[kFrameRecordSize];
        if (StreamRead(stream, record, kFrameRecordSize) != kFrameRecordSize || !RoomFor(list, i, capacity)) {
            return false;
        }
        EngineFrame* frame = FrameCreate();
        if (frame == nullptr) {
            return false;
        }
        list->frames[i] = frame;
        made = i + 1;
        SetModelling(frame, record);
        const auto parentIndex = static_cast<std::int32_t>(GetLittle32(record + 48));
        if (parentIndex >= i) {
            RaiseCoreError(ErrorShortRead);
            return false;
        }
        if (parentIndex >= 0) {
            FrameAddChild(list->frames[parentIndex], frame);
        }
    }
    return true;
}

} // namespace

FrameList* FrameListInitialize(FrameList* list, EngineFrame* root) {
    const std::int32_t count = FrameCount(root);
    auto** frames = static_cast<EngineFrame**>(EngineMalloc(static_cast<std::size_t>(count) * sizeof(EngineFrame*)));
    if (frames == nullptr) {
        return nullptr;
    }
    // The frames waiting for their turn are stacked at the back of the array: together with those placed at
    // the front they never number more than the hierarchy holds.
    std::int32_t placed = 0;
    std::int32_t waiting = 0;
    const auto wait = [&](EngineFrame* frame) {
        if (frame != nullptr) {
            frames[count - 1 - waiting++] = frame;
        }
    };
    frames[placed++] = root;
    wait(root->firstChild);
    while (waiting > 0) {
        EngineFrame* frame = frames[count - waiting--];
        frames[placed++] = frame;
        wait(frame->firstChild);
        wait(frame->nextSibling);
    }
    list->frames = frames;
    list->count = count;
    return list;
}

FrameList* FrameListDeinitialize(FrameList* list) {
    if (list->count != 0) {
        EngineFree(list->frames);
    }
    return list;
}

std::int32_t FrameListFindFrame(const FrameList* list, const EngineFrame* frame, std::int32_t* index) {
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (list->frames[i] == frame) {
            *index = i;
            return 1;
        }
    }
    return 0;
}

std::int32_t FrameListStreamGetSize(const FrameList* list) {
    std::int32_t size = static_cast<std::int32_t>(kChunkHeaderSize + kCountSize);
    for (std::int32_t i = 0; i < list->count; ++i) {
        size += static_cast<std::int32_t>(kFrameRecordSize + kChunkHeaderSize) +
                PluginRegistryGetDataChunksSize(FrameRegistry(), list->frames[i]);
    }
    return size;
}

const FrameList* FrameListStreamWrite(const FrameList* list, Stream* stream) {
    const auto records = static_cast<std::uint32_t>(list->count) * kFrameRecordSize;
    unsigned char count[kCountSize];
    PutLittle32(count, static_cast<std::uint32_t>(list->count));
    // Checked before the first byte, so that a list that cannot be written leaves no chunk behind.
    if (!EveryParentListed(list) ||
        StreamWriteChunkHeader(stream, ChunkTypeFrameList, static_cast<std::uint32_t>(FrameListStreamGetSize(list)),
                               kLibraryVersion, kLibraryBuild) == nullptr ||
        StreamWriteChunkHeader(stream, ChunkTypeStruct, kCountSize + records, kLibraryVersion, kLibraryBuild) ==
            nullptr ||
        StreamWrite(stream, count, kCountSize) == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (!WriteRecord(list, i, stream)) {
            return nullptr;
        }
    }
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (PluginRegistryWriteDataChunks(FrameRegistry(), stream, list->frames[i]) == nullptr) {
            return nullptr;
        }
    }
    return list;
}

FrameList* FrameListStreamRead(Stream* stream, FrameList* list) {
    std::uint32_t length = 0;
    unsigned char countBytes[kCountSize];
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0) {
        return nullptr;
    }
    if (length < kCountSize || StreamRead(stream, countBytes, kCountSize) != kCountSize) {
        RaiseCoreError(ErrorShortRead);
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(GetLittle32(countBytes));
    const std::uint32_t recordRoom = length - kCountSize;
    if (count < 0 || static_cast<std::uint32_t>(count) > recordRoom / kFrameRecordSize) {
        RaiseCoreError(ErrorShortRead);
        return nullptr;
    }
    list->count = count;
    list->frames = nullptr;
    std::int32_t made = 0;
    bool read = ReadRecords(stream, list, made) &&
                StreamSkip(stream, recordRoom - static_cast<std::uint32_t>(count) * kFrameRecordSize) != nullptr;
    for (std::int32_t i = 0; read && i < count; ++i) {
        read = PluginRegistryReadDataChunks(FrameRegistry(), stream, list->frames[i]) != nullptr;
    }
    if (!read) {
        DestroyFrames(list, made);
        return nullptr;
    }
    return list;
}

std::int32_t FrameRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                       PluginStreamGetSize getSize) {
    return PluginRegistryAddPluginStream(FrameRegistry(), pluginId, read, write, getSize);
}

std::int32_t FrameSetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback) {
    return PluginRegistrySetStreamAlwaysCallback(FrameRegistry(), pluginId, callback);
}

} // namespace engine
