#pragma once

#include <cstdint>

// The byte stream the world file's readers and writers work on. The file stream of the world file is one; tests
// read and write the same bytes in memory. Values are little-endian, field by field (WorldStreamFields.h).
class WorldStream {
public:
    virtual ~WorldStream() = default;

    // Reads one item of `size` bytes; false, having read nothing useful, when the stream holds fewer.
    virtual bool Read(void* destination, std::int32_t size) = 0;
    // Writes `count` items of `size` bytes.
    virtual bool Write(const void* source, std::int32_t size, std::int32_t count) = 0;
    // Origin 0 counts from the start, 1 from the present position.
    virtual bool Seek(std::int32_t offset, std::int32_t origin) = 0;
    // The present position in bytes from the start.
    virtual std::int32_t Tell() = 0;
    // Bytes between the present position and the end: counts read from the file are held against it before
    // anything is allocated for them.
    virtual std::int64_t BytesLeft() = 0;
    // The file's path; empty for a stream that has none.
    virtual const char* Path() const = 0;

    static constexpr std::int32_t kSeekSet = 0;
    static constexpr std::int32_t kSeekCurrent = 1;
};
