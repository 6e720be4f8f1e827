#pragma once

#include "engine/core/stream/Stream.h"

#include <cstdint>

namespace engine {

// Reads the fields of a struct chunk whose length the chunk header gave, and never beyond it: a file whose counts
// promise more than the chunk holds fails where the count is checked against what remains, before anything is
// allocated for it.
class StructReader {
public:
    StructReader(Stream* stream, std::uint32_t length);

    std::uint32_t Remaining() const { return remaining_; }
    // True when `count` records of `size` bytes fit in what remains of the struct and of the stream, so that a
    // length the stream does not hold makes no room either.
    bool Holds(std::uint64_t count, std::uint64_t size) const {
        return size == 0 || count <= (remaining_ < available_ ? remaining_ : available_) / size;
    }
    // What remains of the struct, as far as the stream holds it.
    std::uint64_t Backed() const { return remaining_ < available_ ? remaining_ : available_; }

    bool Bytes(void* buffer, std::uint32_t length);
    bool Int32(std::int32_t& value);
    bool Int32s(std::int32_t* values, std::uint32_t count);
    bool Reals(float* values, std::uint32_t count);
    bool Uint16s(std::uint16_t* values, std::uint32_t count);
    // Passes over what remains.
    bool SkipRest();

private:
    Stream* stream_;
    std::uint32_t remaining_;
    std::uint64_t available_; // bytes left in the stream, as far as it can tell
};

// Finds the next chunk of `type` and checks its version; a missing chunk is recorded as a short read.
bool FindWorldChunk(Stream* stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version = nullptr);

} // namespace engine
