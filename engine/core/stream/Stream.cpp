/*
 * Gives callers one way to read, write and skip bytes, whether they lie in an open file, a named
 * file, a block of memory or behind callbacks. StreamOpen takes a Stream record from the module's
 * free list and OpenByType fills in the part its type needs; later calls switch on that type and
 * use the matching helper. Reads, writes and skips add what they moved to bytesPassed.
 * StreamModuleAttach has to register the module, and the engine has to start it, before StreamOpen
 * can return a stream.
 */
#include "engine/core/stream/Stream.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace engine {
namespace {

constexpr std::int32_t kStreamsPerBlock = 10;
constexpr std::uint32_t kMemoryGrowth = 512;

struct StreamModule {
    FreeList* streams;
};

std::int32_t moduleOffset = -1;

StreamModule* Module() {
    return static_cast<StreamModule*>(EnginePluginData(moduleOffset));
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<StreamModule*>(static_cast<std::byte*>(instance) + offset);
    module->streams = FreeListCreate(sizeof(Stream), kStreamsPerBlock, alignof(Stream));
    return module->streams != nullptr ? instance : nullptr;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<StreamModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->streams != nullptr) {
        FreeListDestroy(module->streams);
        module->streams = nullptr;
    }
    return instance;
}

const char* FileMode(StreamAccess access) {
    switch (access) {
        case StreamAccessRead:
            return "rb";
        case StreamAccessWrite:
            return "wb";
        case StreamAccessAppend:
            return "ab";
    }
    return nullptr;
}

// What position and length mean depends on the access. Reading starts at 0 on the caller's block,
// which is borrowed and not copied, so it must outlive the stream. Writing starts without a
// buffer, and WriteMemory allocates one on the first write. Appending starts with position equal
// to length: a block of 100 bytes has no free room, so the first write of a byte or more
// reallocates it.
bool OpenMemory(Stream* stream, const StreamMemory* memory) {
    switch (stream->access) {
        case StreamAccessRead:
            stream->memory = {0, memory->size, memory->start};
            return true;
        case StreamAccessWrite:
            stream->memory = {0, 0, nullptr};
            return true;
        case StreamAccessAppend:
            stream->memory = {memory->size, memory->size, memory->start};
            return true;
    }
    RaiseCoreError(ErrorBadStreamAccess);
    return false;
}

bool OpenByType(Stream* stream, const void* typeData) {
    // A memory stream opened for writing makes its own buffer, so it alone may come without
    // typeData.
    if (typeData == nullptr && !(stream->type == StreamTypeMemory && stream->access == StreamAccessWrite)) {
        RaiseCoreError(ErrorMissingArgument);
        return false;
    }
    switch (stream->type) {
        case StreamTypeFile:
            stream->file = static_cast<std::FILE*>(const_cast<void*>(typeData));
            return true;
        case StreamTypeFileName: {
            const char* mode = FileMode(stream->access);
            if (mode == nullptr) {
                RaiseCoreError(ErrorBadStreamAccess);
                return false;
            }
            const auto* name = static_cast<const char*>(typeData);
            stream->file = engineInstance->fileFuncs.FileOpen(name, mode);
            if (stream->file == nullptr) {
                RaiseCoreError(ErrorFileOpen, name);
                return false;
            }
            return true;
        }
        case StreamTypeMemory:
            return OpenMemory(stream, static_cast<const StreamMemory*>(typeData));
        case StreamTypeCallbacks:
            // The table is copied, so the caller's structure may go away after opening, but
            // whatever userData points at must stay valid.
            stream->callbacks = *static_cast<const StreamCallbacks*>(typeData);
            return true;
    }
    RaiseCoreError(ErrorBadStreamType);
    return false;
}

std::uint32_t ReadFile(Stream* stream, void* buffer, std::uint32_t length) {
    const EngineFileFunctions& files = engineInstance->fileFuncs;
    const auto count = static_cast<std::uint32_t>(files.FileRead(buffer, 1, length, stream->file));
    if (count < length) {
        RaiseCoreError(files.FileAtEnd(stream->file) != 0 ? ErrorEndOfData : ErrorShortRead);
    }
    return count;
}

std::uint32_t ReadMemory(Stream* stream, void* buffer, std::uint32_t length) {
    StreamMemoryState& memory = stream->memory;
    // Position stays at or below length, so the subtraction cannot wrap. With length 100 and
    // position 90, a request for 20 bytes records the end of the data and copies 10.
    const std::uint32_t remaining = memory.length - memory.position;
    if (length > remaining) {
        RaiseCoreError(ErrorEndOfData);
        length = remaining;
    }
    if (length > 0) {
        std::memcpy(buffer, memory.buffer + memory.position, length);
    }
    memory.position += length;
    return length;
}

bool WriteMemory(Stream* stream, const void* bytes, std::uint32_t length) {
    StreamMemoryState& memory = stream->memory;
    if (memory.buffer == nullptr) {
        memory.buffer = static_cast<std::byte*>(EngineMalloc(kMemoryGrowth));
        if (memory.buffer == nullptr) {
            return false;
        }
        memory.length = kMemoryGrowth;
    }
    // Position counts the bytes written and length the capacity, so the difference is the free
    // room. After 10 bytes in a new 512-byte buffer, a write of 600 finds 502 free, grows by 600
    // to 1112 and ends at position 610. Growing by at least the requested length gives enough room
    // in one step.
    if (memory.length - memory.position < length) {
        const std::uint32_t growth = std::max(kMemoryGrowth, length);
        // Checked by subtraction, because the sum itself could wrap and ask for a buffer smaller
        // than the data.
        if (growth > UINT32_MAX - memory.length) {
            RaiseCoreError(ErrorOutOfMemory, growth);
            return false;
        }
        auto* grown = static_cast<std::byte*>(EngineRealloc(memory.buffer, memory.length + growth));
        // Only a successful result replaces the pointer and the capacity, so after a failure the
        // stream still describes the buffer it had.
        if (grown == nullptr) {
            return false;
        }
        memory.buffer = grown;
        memory.length += growth;
    }
    if (length > 0) {
        std::memcpy(memory.buffer + memory.position, bytes, length);
    }
    memory.position += length;
    return true;
}

// A length read from a file may be anything: the skip stops at the end of the file rather than seeking
// beyond it.
bool SkipFile(Stream* stream, std::uint32_t length) {
    const EngineFileFunctions& files = engineInstance->fileFuncs;
    const long here = files.FileTell(stream->file);
    if (here < 0 || files.FileSeek(stream->file, 0, SEEK_END) != 0) {
        return false;
    }
    const long end = files.FileTell(stream->file);
    if (end < here) {
        return false;
    }
    const auto remaining = static_cast<std::uint64_t>(end - here);
    // The file stands at its end here, so a skip that is too long leaves it there and counts just
    // the bytes that were left.
    if (length > remaining) {
        stream->bytesPassed += remaining;
        RaiseCoreError(ErrorEndOfData);
        return false;
    }
    // Seeks back from the end, so the offset is zero or negative: from 100 in a file of 1000
    // bytes, skipping 50 seeks by 100 + 50 - 1000 = -850 and lands on 150.
    if (files.FileSeek(stream->file, static_cast<long>(here + static_cast<long>(length) - end), SEEK_CUR) != 0) {
        return false;
    }
    stream->bytesPassed += length;
    return true;
}

bool SkipMemory(Stream* stream, std::uint32_t length) {
    StreamMemoryState& memory = stream->memory;
    const std::uint32_t remaining = memory.length - memory.position;
    if (length > remaining) {
        memory.position = memory.length;
        stream->bytesPassed += remaining;
        RaiseCoreError(ErrorEndOfData);
        return false;
    }
    memory.position += length;
    stream->bytesPassed += length;
    return true;
}

bool SkipCallbacks(Stream* stream, std::uint32_t length) {
    if (stream->callbacks.skip(stream->callbacks.userData, length) == 0) {
        return false;
    }
    stream->bytesPassed += length;
    return true;
}

std::int32_t CloseByType(Stream* stream, StreamMemory* memory) {
    switch (stream->type) {
        case StreamTypeFile:
            return 1;
        case StreamTypeFileName:
            return engineInstance->fileFuncs.FileClose(stream->file) == 0 ? 1 : 0;
        case StreamTypeMemory:
            // The caller takes over the buffer, with position as its size: 610 bytes written into
            // a capacity of 1112 are handed back as 610. A block opened for reading stays the
            // caller's and is not freed here.
            if (stream->access != StreamAccessRead && memory != nullptr) {
                *memory = {stream->memory.buffer, stream->memory.position};
            } else if (stream->access == StreamAccessWrite) {
                EngineFree(stream->memory.buffer); // nobody asked for the bytes
            }
            return 1;
        case StreamTypeCallbacks:
            if (stream->callbacks.close != nullptr) {
                stream->callbacks.close(stream->callbacks.userData);
            }
            return 1;
    }
    RaiseCoreError(ErrorBadStreamType);
    return 0;
}

} // namespace

Stream* StreamOpen(StreamType type, StreamAccess access, const void* typeData) {
    StreamModule* module = Module();
    if (module == nullptr || module->streams == nullptr) {
        return nullptr;
    }
    auto* stream = static_cast<Stream*>(engineInstance->freeListAlloc(module->streams));
    if (stream == nullptr) {
        return nullptr;
    }
    *stream = {};
    stream->type = type;
    stream->access = access;
    stream->allocated = true;
    // OpenByType reads type and access from the record, so both have to be set first. On failure
    // the record goes straight back to the free list.
    if (!OpenByType(stream, typeData)) {
        engineInstance->freeListFree(module->streams, stream);
        return nullptr;
    }
    return stream;
}

std::int32_t StreamClose(Stream* stream, StreamMemory* memory) {
    const std::int32_t result = CloseByType(stream, memory);
    if (result == 0) {
        return 0;
    }
    StreamModule* module = Module();
    if (stream->allocated && module != nullptr && module->streams != nullptr) {
        engineInstance->freeListFree(module->streams, stream);
    }
    return result;
}

std::uint32_t StreamRead(Stream* stream, void* buffer, std::uint32_t length) {
    std::uint32_t count = 0;
    switch (stream->type) {
        case StreamTypeFile:
        case StreamTypeFileName:
            count = ReadFile(stream, buffer, length);
            break;
        case StreamTypeMemory:
            count = ReadMemory(stream, buffer, length);
            break;
        case StreamTypeCallbacks:
            // The count is cut to the requested length, so a callback that reports too much cannot
            // push bytesPassed beyond the bytes asked for. A short count records no error here,
            // unlike files and memory.
            count = std::min(stream->callbacks.read(stream->callbacks.userData, buffer, length), length);
            break;
        default:
            RaiseCoreError(ErrorBadStreamType);
            return 0;
    }
    stream->bytesPassed += count;
    return count;
}

Stream* StreamWrite(Stream* stream, const void* buffer, std::uint32_t length) {
    bool written = false;
    switch (stream->type) {
        case StreamTypeFile:
        case StreamTypeFileName:
            // Items of size 1 make the result a byte count, so anything below length is a short
            // write; bytesPassed then stays as it was.
            written = engineInstance->fileFuncs.FileWrite(buffer, 1, length, stream->file) == length;
            if (!written) {
                RaiseCoreError(ErrorShortWrite);
            }
            break;
        case StreamTypeMemory:
            written = WriteMemory(stream, buffer, length);
            break;
        case StreamTypeCallbacks:
            written = stream->callbacks.write(stream->callbacks.userData, buffer, length) != 0;
            break;
        default:
            RaiseCoreError(ErrorBadStreamType);
            return nullptr;
    }
    if (!written) {
        return nullptr;
    }
    stream->bytesPassed += length;
    return stream;
}

Stream* StreamSkip(Stream* stream, std::uint32_t length) {
    // Decided before the type is looked at, so an empty skip moves no file position and calls no
    // callback.
    if (length == 0) {
        return stream;
    }
    bool skipped = false;
    switch (stream->type) {
        case StreamTypeFile:
        case StreamTypeFileName:
            skipped = SkipFile(stream, length);
            break;
        case StreamTypeMemory:
            skipped = SkipMemory(stream, length);
            break;
        case StreamTypeCallbacks:
            skipped = SkipCallbacks(stream, length);
            break;
        default:
            RaiseCoreError(ErrorBadStreamType);
            return nullptr;
    }
    return skipped ? stream : nullptr;
}

bool StreamModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(StreamModule), CoreModuleStreams, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

std::uint64_t StreamBytesLeft(const Stream* stream) {
    switch (stream->type) {
        case StreamTypeMemory:
            return stream->memory.length - stream->memory.position;
        case StreamTypeFile:
        case StreamTypeFileName: {
            struct stat status {};
            const long at = std::ftell(stream->file);
            // ftell allows for buffered input, so it can be set against the size from fstat: at
            // 150 in a file of 1000 bytes, 850 are left. UINT64_MAX stands for an unknown amount,
            // so a file without a position does not look empty to a reader.
            if (fstat(fileno(stream->file), &status) != 0 || at < 0 || status.st_size < at) {
                return UINT64_MAX;
            }
            return static_cast<std::uint64_t>(status.st_size - at);
        }
        default:
            return UINT64_MAX;
    }
}

} // namespace engine
