// The plugin's sub-chunk: a 64-byte struct chunk of the record, then a geometry chunk for each level that has a
// geometry and is not the current one (that one is the atomic's own). Reading never leaves the sub-chunk.

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/lod/LodAtomicRecord.h"

#include <bit>

namespace engine {
namespace {

constexpr std::int32_t kWordCount = kLodStructBytes / sizeof(std::int32_t);
constexpr std::int32_t kFirstSlotWord = kWordCount - kLodLevelCount;

enum RecordWord : std::int32_t {
    WordHooked = 0,
    WordFarRange = 3,
    WordLevelScale = 4,
    WordCurrentLevel = 5,
};

bool Written(const LODAtomicData& record, std::int32_t level) {
    return record.levels[level] != nullptr && level != record.currentLevel;
}

// The chunks inside the sub-chunk, found without reading past its end.
class SubChunkReader {
public:
    SubChunkReader(Stream* stream, std::uint32_t length) : stream_(stream), left_(length) {}

    // The next chunk of `type`, passing over others; false at the sub-chunk's end or for a malformed header.
    bool Find(std::uint32_t type, std::uint32_t& length) {
        while (left_ >= kChunkHeaderSize) {
            std::uint32_t found = 0;
            std::uint32_t version = 0;
            if (StreamReadChunkHeader(stream_, &found, &length, &version, nullptr) == 0) {
                left_ = 0;
                return false;
            }
            left_ -= kChunkHeaderSize;
            if (length > left_ || version < kOldestReadableVersion || version > kLibraryVersion) {
                left_ = 0;
                return false;
            }
            if (found == type) {
                return true;
            }
            if (!Skip(length)) {
                return false;
            }
        }
        return false;
    }

    bool ReadWords(std::int32_t* words, std::uint32_t bytes) {
        left_ -= bytes;
        return StreamReadInt32s(stream_, words, bytes) != nullptr;
    }

    bool Skip(std::uint32_t length) {
        left_ -= length;
        return StreamSkip(stream_, length) != nullptr;
    }

    // A geometry chunk's contents; null when it cannot be read, or when its reader ran past the chunk.
    Geometry* ReadGeometry(std::uint32_t length) {
        const std::uint64_t start = stream_->bytesPassed;
        Geometry* geometry = GeometryStreamRead(stream_);
        const std::uint64_t used = stream_->bytesPassed - start;
        if (used > length) {
            if (geometry != nullptr) {
                GeometryDestroy(geometry);
            }
            left_ = 0;
            return nullptr;
        }
        left_ -= static_cast<std::uint32_t>(used);
        if (!Skip(length - static_cast<std::uint32_t>(used)) && geometry != nullptr) {
            GeometryDestroy(geometry);
            return nullptr;
        }
        return geometry;
    }

private:
    Stream* stream_;
    std::uint32_t left_;
};

} // namespace

Stream* LodStreamRead(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    auto* atomic = static_cast<Atomic*>(object);
    SubChunkReader reader(stream, length);
    std::uint32_t structLength = 0;
    if (!reader.Find(ChunkTypeStruct, structLength)) {
        ErrorSet({static_cast<std::int32_t>(kLodPluginId), ErrorInvalidFormat});
        return nullptr;
    }
    // A record of another size is not this plugin's: the atomic keeps no detail levels, the model still reads.
    std::int32_t words[kWordCount] = {};
    if (structLength != kLodStructBytes) {
        return reader.Skip(structLength) ? stream : nullptr;
    }
    if (!reader.ReadWords(words, kLodStructBytes)) {
        return nullptr;
    }
    LODAtomicData* record = LodTakeRecord();
    if (record == nullptr) {
        return stream;
    }
    record->farRange = std::bit_cast<float>(words[WordFarRange]);
    record->levelScale = std::bit_cast<float>(words[WordLevelScale]);
    record->currentLevel = words[WordCurrentLevel];
    for (std::int32_t level = 0; level < kLodLevelCount; ++level) {
        std::uint32_t chunkLength = 0;
        if (words[kFirstSlotWord + level] != 0 && level != record->currentLevel &&
            reader.Find(ChunkTypeGeometry, chunkLength)) {
            record->levels[level] = reader.ReadGeometry(chunkLength);
        }
    }
    const std::int32_t current = record->currentLevel;
    if (current >= 0 && current < kLodLevelCount && atomic->geometry != nullptr) {
        record->levels[current] = GeometryAddRef(atomic->geometry);
    }
    LodDropRecord(atomic);
    LodSetRecord(atomic, record);
    LODAtomicHookRender(atomic);
    return stream;
}

Stream* LodStreamWrite(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    const LODAtomicData* record = LodRecordOf(static_cast<const Atomic*>(object));
    // The callback words are addresses of this run: they are written as 0.
    std::int32_t words[kWordCount] = {};
    words[WordHooked] = record->hooked;
    words[WordFarRange] = std::bit_cast<std::int32_t>(record->farRange);
    words[WordLevelScale] = std::bit_cast<std::int32_t>(record->levelScale);
    words[WordCurrentLevel] = record->currentLevel;
    for (std::int32_t level = 0; level < kLodLevelCount; ++level) {
        words[kFirstSlotWord + level] = record->levels[level] != nullptr ? 1 : 0;
    }
    if (StreamWriteChunkHeader(stream, ChunkTypeStruct, kLodStructBytes, kLibraryVersion, kLibraryBuild) == nullptr ||
        StreamWriteInt32s(stream, words, kLodStructBytes) == nullptr) {
        return nullptr;
    }
    for (std::int32_t level = 0; level < kLodLevelCount; ++level) {
        if (Written(*record, level) && GeometryStreamWrite(record->levels[level], stream) == nullptr) {
            return nullptr;
        }
    }
    return stream;
}

std::int32_t LodStreamGetSize(const void* object, std::int32_t, std::int32_t) {
    const LODAtomicData* record = LodRecordOf(static_cast<const Atomic*>(object));
    if (record == nullptr) {
        return 0;
    }
    std::int32_t size = kChunkHeaderSize + kLodStructBytes;
    for (std::int32_t level = 0; level < kLodLevelCount; ++level) {
        if (Written(*record, level)) {
            size += kChunkHeaderSize + GeometryStreamGetSize(record->levels[level]);
        }
    }
    return size;
}

} // namespace engine
