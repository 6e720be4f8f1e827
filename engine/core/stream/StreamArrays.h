#pragma once

#include <cstdint>

namespace engine {

struct Stream;

// Arrays of reals (IEEE single), 32-bit and 16-bit integers, little-endian in the stream; byte counts
// are whole multiples of the element size. The caller's array is not changed by a write.
Stream* StreamWriteReals(Stream* stream, const float* reals, std::uint32_t byteCount);
Stream* StreamWriteInt32s(Stream* stream, const std::int32_t* values, std::uint32_t byteCount);
Stream* StreamWriteInt16s(Stream* stream, const std::int16_t* values, std::uint32_t byteCount);

// Null unless every byte asked for was read.
Stream* StreamReadReals(Stream* stream, float* reals, std::uint32_t byteCount);
Stream* StreamReadInt32s(Stream* stream, std::int32_t* values, std::uint32_t byteCount);
Stream* StreamReadInt16s(Stream* stream, std::int16_t* values, std::uint32_t byteCount);

} // namespace engine
