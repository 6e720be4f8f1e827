/*
 * Saves and restores the plugins' data of an object as one extension chunk, with a sub-chunk for
 * each plugin that has something to write. Writing first adds up the sizes, because the chunk's
 * length precedes its contents, and then lets each plugin write its part. Reading and skipping
 * share one walk over the sub-chunks, which matches data to plugins by id and checks each length
 * against what is left. After a read, the plugins' always callbacks run, whether or not the stream
 * held data for them.
 */
#include "engine/core/plugin/PluginRegistryStream.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"

namespace engine {
namespace {

// The size pass and the write pass both use this test, so they agree on which plugins take part.
bool WritesData(const PluginRegistryEntry* entry) {
    return entry->streamGetSize != nullptr && entry->streamWrite != nullptr;
}

// Finds the extension chunk and walks its sub-chunks. Each one must lie within the chunk; `visit` reads
// what it wants of it, and the walk then puts the stream at the sub-chunk's end.
template <typename Visit>
bool WalkSubChunks(Stream* stream, Visit visit) {
    std::uint32_t length = 0;
    if (StreamFindChunk(stream, ChunkTypeExtension, &length, nullptr) == 0) {
        return false;
    }
    // Checked before any sub-chunk is read, so a length beyond the end of the stream fails early
    // and no plugin sees partial data.
    if (length > StreamBytesLeft(stream)) {
        RaiseCoreError(ErrorShortRead);
        return false;
    }
    // What remains is reduced by header and contents in turn and must reach exactly 0. If headers
    // take 12 bytes, a length of 32 holds one sub-chunk of 20; a tail too short for a header is an
    // error.
    for (std::uint32_t remaining = length; remaining > 0;) {
        std::uint32_t pluginId = 0;
        std::uint32_t subLength = 0;
        if (remaining < kChunkHeaderSize ||
            StreamReadChunkHeader(stream, &pluginId, &subLength, nullptr, nullptr) == 0) {
            RaiseCoreError(ErrorShortRead);
            return false;
        }
        remaining -= kChunkHeaderSize;
        if (subLength > remaining) {
            RaiseCoreError(ErrorShortRead);
            return false;
        }
        // The end is fixed before the visit, since the visitor may read any part of the sub-chunk.
        // After it takes 8 of 20 bytes, the skip below covers the other 12.
        const std::uint64_t end = stream->bytesPassed + subLength;
        if (!visit(pluginId, subLength)) {
            return false;
        }
        // Reading too far has consumed bytes of whatever follows, and the walk only moves forward.
        if (stream->bytesPassed > end) {
            RaiseCoreError(ErrorShortRead);
            return false;
        }
        if (StreamSkip(stream, static_cast<std::uint32_t>(end - stream->bytesPassed)) == nullptr) {
            return false;
        }
        remaining -= subLength;
    }
    return true;
}

} // namespace

// Counts each sub-chunk with its header but leaves out the header of the extension chunk itself,
// just as the chunk's length field requires.
std::int32_t PluginRegistryGetDataChunksSize(const PluginRegistry* registry, const void* object) {
    std::int32_t size = 0;
    for (const PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        if (WritesData(entry)) {
            const std::int32_t count = entry->streamGetSize(object, entry->offset, entry->size);
            if (count > 0) {
                size += count + static_cast<std::int32_t>(kChunkHeaderSize);
            }
        }
    }
    return size;
}

const PluginRegistry* PluginRegistryWriteDataChunks(const PluginRegistry* registry, Stream* stream,
                                                    const void* object) {
    const auto length = static_cast<std::uint32_t>(PluginRegistryGetDataChunksSize(registry, object));
    // Written even when the length is 0, because the reading side fails if it finds no extension
    // chunk.
    if (StreamWriteChunkHeader(stream, ChunkTypeExtension, length, kLibraryVersion, kLibraryBuild) == nullptr) {
        return nullptr;
    }
    for (const PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        if (!WritesData(entry)) {
            continue;
        }
        // Asked a second time after the size pass. A plugin must give the same answer for an
        // unchanged object, or the length already written no longer fits the contents.
        const std::int32_t count = entry->streamGetSize(object, entry->offset, entry->size);
        if (count <= 0) {
            continue;
        }
        const auto announced = static_cast<std::uint32_t>(count);
        if (StreamWriteChunkHeader(stream, entry->pluginId, announced, kLibraryVersion, kLibraryBuild) == nullptr) {
            return nullptr;
        }
        // Taken after the sub-chunk header, so that the comparison below covers the plugin's own
        // bytes alone.
        const std::uint64_t start = stream->bytesPassed;
        if (entry->streamWrite(stream, announced, object, entry->offset, entry->size) == nullptr) {
            return nullptr;
        }
        // Another count would put every later chunk of the file out of step.
        if (stream->bytesPassed - start != announced) {
            RaiseCoreError(ErrorShortWrite);
            return nullptr;
        }
    }
    return registry;
}

PluginRegistry* PluginRegistryReadDataChunks(PluginRegistry* registry, Stream* stream, void* object) {
    const bool read = WalkSubChunks(stream, [&](std::uint32_t pluginId, std::uint32_t length) {
        const PluginRegistryEntry* entry = PluginRegistryFindEntry(registry, pluginId);
        // An unknown id or a plugin without a reader counts as success, and the walk skips its
        // data. Only a reader that returns null stops the load.
        return entry == nullptr || entry->streamRead == nullptr ||
               entry->streamRead(stream, length, object, entry->offset, entry->size) != nullptr;
    });
    if (!read) {
        return nullptr;
    }
    // Runs once all sub-chunks are read, so a callback can rely on every plugin's loaded data and
    // can fill in what the stream lacked.
    for (const PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        if (entry->streamAlways != nullptr && entry->streamAlways(object, entry->offset, entry->size) == nullptr) {
            return nullptr;
        }
    }
    return registry;
}

// The pointer only signals success: it is handed back as it came and is never dereferenced.
const void* PluginRegistrySkipDataChunks(const void* anything, Stream* stream) {
    return WalkSubChunks(stream, [](std::uint32_t, std::uint32_t) { return true; }) ? anything : nullptr;
}

} // namespace engine
