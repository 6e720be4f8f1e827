#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace engine {

enum StreamType : std::int32_t {
    StreamTypeFile = 1,     // a file handle the caller opened and closes
    StreamTypeFileName = 2, // a file the stream opens and closes itself
    StreamTypeMemory = 3,
    StreamTypeCallbacks = 4,
};

enum StreamAccess : std::int32_t {
    StreamAccessRead = 1,
    StreamAccessWrite = 2,
    StreamAccessAppend = 3,
};

// A block of memory to read, or to append to (then it must come from the engine's memory functions);
// also the bytes a written memory stream hands back on closing, which the caller frees with MemFree.
struct StreamMemory {
    std::byte* start;
    std::uint32_t size;
};

struct StreamCallbacks {
    void (*close)(void* userData);
    std::uint32_t (*read)(void* userData, void* buffer, std::uint32_t length);
    std::int32_t (*write)(void* userData, const void* buffer, std::uint32_t length);
    std::int32_t (*skip)(void* userData, std::uint32_t length);
    void* userData;
};

struct StreamMemoryState {
    std::uint32_t position; // the next byte to read, or the bytes written
    std::uint32_t length;   // the data's length when reading, the buffer's capacity when writing
    std::byte* buffer;
};

struct Stream {
    StreamType type;
    StreamAccess access;
    std::FILE* file;
    StreamMemoryState memory;
    StreamCallbacks callbacks;
    // Bytes read, written or skipped since the stream was opened: where a chunk ends is measured on it.
    std::uint64_t bytesPassed;
    bool allocated; // taken from the stream free list
};

// `typeData` is the file handle (StreamTypeFile), the file name (StreamTypeFileName), a StreamMemory or a
// StreamCallbacks. Null when the stream module is not started or the stream cannot be opened.
Stream* StreamOpen(StreamType type, StreamAccess access, const void* typeData);
// `memory` receives the bytes of a written memory stream.
std::int32_t StreamClose(Stream* stream, StreamMemory* memory);

// Bytes actually read; a short read records ErrorEndOfData at the end of the data.
std::uint32_t StreamRead(Stream* stream, void* buffer, std::uint32_t length);
Stream* StreamWrite(Stream* stream, const void* buffer, std::uint32_t length);
// Forward only, and never beyond the end of a file or of a memory stream's data.
Stream* StreamSkip(Stream* stream, std::uint32_t length);
// The bytes a stream still holds: exact for memory and files, unbounded for callback streams. Lengths read from
// data are held against it, so a header claiming gigabytes cannot make a reader ask for them.
std::uint64_t StreamBytesLeft(const Stream* stream);

// The stream module: its free list of streams lives from engine start to engine stop.
bool StreamModuleAttach();

} // namespace engine
