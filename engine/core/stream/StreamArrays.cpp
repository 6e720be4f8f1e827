/*
 * Moves arrays of 16-bit and 32-bit values between memory and a stream that holds them
 * little-endian. The public functions only choose the element width for two templates:
 * WriteConverted converts copies and passes them to StreamWrite, while ReadConverted fills the
 * caller's array through StreamRead and converts it in place. Both return the stream on success
 * and null on failure.
 */
#include "engine/core/stream/StreamArrays.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// A multiple of both 2 and 4, so whole elements are not split between two pieces: 600 bytes go out
// as 256, 256 and 88.
constexpr std::uint32_t kStagingSize = 256;

// Converts through a small staging buffer, so that the caller's array stays as it is.
template <void* (*ToLittle)(void*, std::size_t)>
Stream* WriteConverted(Stream* stream, const void* values, std::uint32_t byteCount) {
    unsigned char staging[kStagingSize];
    const auto* bytes = static_cast<const unsigned char*>(values);
    for (std::uint32_t done = 0; done < byteCount;) {
        const std::uint32_t piece = std::min(kStagingSize, byteCount - done);
        std::memcpy(staging, bytes + done, piece);
        ToLittle(staging, piece);
        // Pieces written before a failure stay in the stream; nothing is undone.
        if (StreamWrite(stream, staging, piece) == nullptr) {
            return nullptr;
        }
        done += piece;
    }
    return stream;
}

// A short read is a failure: the rest of the caller's array would hold whatever it held before.
template <void* (*FromLittle)(void*, std::size_t)>
Stream* ReadConverted(Stream* stream, void* values, std::uint32_t byteCount) {
    const std::uint32_t count = StreamRead(stream, values, byteCount);
    if (count != byteCount) {
        // Recorded here as well because StreamRead itself records nothing when a callback delivers
        // too little.
        RaiseCoreError(ErrorShortRead);
        return nullptr;
    }
    // Runs only after a complete read, so a failed read can leave unconverted bytes in the array.
    FromLittle(values, byteCount);
    return stream;
}

} // namespace

Stream* StreamWriteReals(Stream* stream, const float* reals, std::uint32_t byteCount) {
    return WriteConverted<EndianToLittle32>(stream, reals, byteCount);
}

Stream* StreamWriteInt32s(Stream* stream, const std::int32_t* values, std::uint32_t byteCount) {
    return WriteConverted<EndianToLittle32>(stream, values, byteCount);
}

Stream* StreamWriteInt16s(Stream* stream, const std::int16_t* values, std::uint32_t byteCount) {
    return WriteConverted<EndianToLittle16>(stream, values, byteCount);
}

Stream* StreamWriteWords32(Stream* stream, const void* words, std::uint32_t byteCount) {
    return WriteConverted<EndianToLittle32>(stream, words, byteCount);
}

Stream* StreamWriteWord(Stream* stream, std::uint32_t word) {
    return WriteConverted<EndianToLittle32>(stream, &word, sizeof word);
}

Stream* StreamReadWord(Stream* stream, std::uint32_t* word) {
    return ReadConverted<EndianFromLittle32>(stream, word, sizeof *word);
}

Stream* StreamReadReals(Stream* stream, float* reals, std::uint32_t byteCount) {
    return ReadConverted<EndianFromLittle32>(stream, reals, byteCount);
}

Stream* StreamReadInt32s(Stream* stream, std::int32_t* values, std::uint32_t byteCount) {
    return ReadConverted<EndianFromLittle32>(stream, values, byteCount);
}

Stream* StreamReadInt16s(Stream* stream, std::int16_t* values, std::uint32_t byteCount) {
    return ReadConverted<EndianFromLittle16>(stream, values, byteCount);
}

} // namespace engine
