#pragma once

#include "engine/core/stream/Stream.h"

#include <cstdint>
#include <type_traits>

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
    bool Int32s(std::int32_t* values, std::uint32_t count) {
        return Words(values, count, sizeof *values, sizeof *values);
    }
    bool Reals(float* values, std::uint32_t count) { return Words(values, count, sizeof *values, sizeof *values); }
    bool Uint16s(std::uint16_t* values, std::uint32_t count) {
        return Words(values, count, sizeof *values, sizeof *values);
    }
    // Arrays of records made only of fields of `Field`'s width (vectors and texture coordinates of reals, triangles
    // of 16-bit indices): the records' bytes, each field then in memory order. A pointer to a record's first field
    // reaches only that field, never the array.
    template <typename Field, typename Record>
    bool Records(Record* records, std::uint32_t count) {
        static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) % sizeof(Field) == 0);
        return Words(records, count, sizeof(Record), sizeof(Field));
    }
    // Passes over what remains.
    bool SkipRest();

private:
    // `count` records of `size` bytes, made of little-endian words of `wordSize` (2 or 4) bytes.
    bool Words(void* records, std::uint32_t count, std::uint32_t size, std::uint32_t wordSize);

    Stream* stream_;
    std::uint32_t remaining_;
    std::uint64_t available_; // bytes left in the stream, as far as it can tell
};

// Finds the next chunk of `type` and checks its version; a missing chunk is recorded as a short read.
bool FindWorldChunk(Stream* stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version = nullptr);

} // namespace engine
