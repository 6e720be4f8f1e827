#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

struct Stream;

// Arrays of reals (IEEE single), 32-bit and 16-bit integers, little-endian in the stream; byte counts
// are whole multiples of the element size. The caller's array is not changed by a write.
Stream* StreamWriteReals(Stream* stream, const float* reals, std::uint32_t byteCount);
Stream* StreamWriteInt32s(Stream* stream, const std::int32_t* values, std::uint32_t byteCount);
Stream* StreamWriteInt16s(Stream* stream, const std::int16_t* values, std::uint32_t byteCount);
// Arrays of records made only of 32-bit fields (vectors, texture coordinates): the records' bytes, each field
// little-endian in the stream. A pointer to a record's first field reaches only that field, never the array.
Stream* StreamWriteWords32(Stream* stream, const void* words, std::uint32_t byteCount);
template <typename Record>
Stream* StreamWriteRecords32(Stream* stream, const Record* records, std::uint32_t count) {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) % 4 == 0);
    return StreamWriteWords32(stream, records, static_cast<std::uint32_t>(sizeof(Record)) * count);
}

// One unsigned 32-bit word.
Stream* StreamWriteWord(Stream* stream, std::uint32_t word);

// Null unless every byte asked for was read.
Stream* StreamReadReals(Stream* stream, float* reals, std::uint32_t byteCount);
Stream* StreamReadInt32s(Stream* stream, std::int32_t* values, std::uint32_t byteCount);
Stream* StreamReadInt16s(Stream* stream, std::int16_t* values, std::uint32_t byteCount);
Stream* StreamReadWord(Stream* stream, std::uint32_t* word);

} // namespace engine
