#pragma once

#include <cstdint>

namespace engine {

struct Stream;

// A string chunk holds 8-bit characters with their terminator and zeros up to a multiple of 4; a wide string chunk
// 16-bit characters, which are read as their low 8 bits.
constexpr std::uint32_t ChunkTypeWideString = 0x13;

// The longest string chunk read into memory the reader allocates; longer ones are refused.
constexpr std::uint32_t kStringChunkMaxLength = 1u << 16;

// The length of the chunk that holds the string (null is the empty string).
std::int32_t StringStreamGetSize(const char* string);
// Null when a write fails.
const char* StringStreamWrite(const char* string, Stream* stream);
// Reads the next string chunk at this level, passing over chunks of other types. Into `buffer` of `size` bytes: what
// fits, always terminated, with the rest of the chunk skipped; with a null buffer into memory of its own, freed
// with StringStreamFree. Null at the end of the stream, for a version that is not read or a chunk that ends early.
char* StringStreamRead(char* buffer, std::int32_t size, Stream* stream);
std::int32_t StringStreamFree(char* string);

} // namespace engine
