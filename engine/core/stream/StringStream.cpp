/*
 * Writes and reads strings as chunks, each a header followed by the characters and zeros.
 * StringStreamWrite takes the chunk length from StringStreamGetSize; StringStreamRead passes over
 * other chunks until it meets a string and lets ReadCharacters consume exactly that chunk's
 * length. After a successful read the stream therefore stands behind the chunk, even when the text
 * was cut to fit.
 */
#include "engine/core/stream/StringStream.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kWideCharacter = 2;
constexpr std::uint32_t kSkipStep = 256;

bool Readable(std::uint32_t version) {
    return version >= kOldestReadableVersion && version <= kLibraryVersion;
}

// Reads `length` bytes of the chunk's characters (of `width` bytes each) into `out`, keeping at most `capacity`
// characters, and passes over the rest. The number kept, or -1 when the chunk ends early.
std::int64_t ReadCharacters(Stream* stream, std::uint32_t length, std::uint32_t width, char* out,
                            std::uint32_t capacity) {
    std::uint32_t kept = 0;
    std::uint8_t chunk[kSkipStep];
    // Goes on reading once capacity is reached, so that the whole chunk is consumed. kSkipStep is
    // even, so a wide character does not straddle two steps; an odd last byte is read and dropped.
    for (std::uint32_t done = 0; done < length;) {
        const std::uint32_t step = length - done < kSkipStep ? length - done : kSkipStep;
        if (StreamRead(stream, chunk, step) != step) {
            return -1;
        }
        for (std::uint32_t i = 0; i + width <= step; i += width) {
            if (kept < capacity) {
                out[kept++] = static_cast<char>(chunk[i]); // the low byte of a little-endian wide character
            }
        }
        done += step;
    }
    return kept;
}

} // namespace

std::int32_t StringStreamGetSize(const char* string) {
    const std::size_t length = string != nullptr ? std::strlen(string) : 0;
    // Rounds up with room for at least one zero: lengths 0 to 3 give 4, and length 4 gives 8.
    return static_cast<std::int32_t>((length + 4) & ~std::size_t{3});
}

const char* StringStreamWrite(const char* string, Stream* stream) {
    const char* text = string != nullptr ? string : "";
    const auto size = static_cast<std::uint32_t>(StringStreamGetSize(text));
    const auto length = static_cast<std::uint32_t>(std::strlen(text));
    // The size exceeds the length by 1 to 4, so four zeros cover both terminator and padding.
    const char zeros[4] = {};
    if (StreamWriteChunkHeader(stream, ChunkTypeString, size, kLibraryVersion, kLibraryBuild) == nullptr ||
        StreamWrite(stream, text, length) == nullptr || StreamWrite(stream, zeros, size - length) == nullptr) {
        return nullptr;
    }
    // For a null string this is the empty literal, so a null result still means only a failed
    // write.
    return text;
}

char* StringStreamRead(char* buffer, std::int32_t size, Stream* stream) {
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    std::uint32_t version = 0;
    for (;;) {
        if (StreamReadChunkHeader(stream, &type, &length, &version, nullptr) == 0) {
            return nullptr;
        }
        if (!Readable(version)) {
            RaiseCoreError(ErrorBadVersion);
            return nullptr;
        }
        if (type == ChunkTypeString || type == ChunkTypeWideString) {
            break;
        }
        if (StreamSkip(stream, length) == nullptr) {
            return nullptr;
        }
    }
    const std::uint32_t width = type == ChunkTypeWideString ? kWideCharacter : 1;
    char* out = buffer;
    std::uint32_t capacity = size > 0 ? std::uint32_t(size) - 1 : 0;
    if (buffer == nullptr) {
        if (length > kStringChunkMaxLength) {
            RaiseCoreError(ErrorOutOfMemory, length);
            return nullptr;
        }
        // The length comes from the stream, so it is bounded above before it sizes an allocation.
        // A wide chunk of 12 bytes holds 6 characters and gets 7 bytes.
        capacity = length / width;
        out = static_cast<char*>(EngineMalloc(capacity + 1));
        if (out == nullptr) {
            return nullptr;
        }
    } else if (size <= 0) {
        return nullptr;
    }
    const std::int64_t kept = ReadCharacters(stream, length, width, out, capacity);
    if (kept < 0) {
        if (buffer == nullptr) {
            EngineFree(out);
        }
        return nullptr;
    }
    // At most capacity characters were kept, and both kinds of buffer have one byte beyond that
    // for the terminator.
    out[kept] = '\0';
    return out;
}

std::int32_t StringStreamFree(char* string) {
    EngineFree(string);
    return 1;
}

} // namespace engine
