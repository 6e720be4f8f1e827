/*
 * Writes and reads the 12-byte headers that frame every chunk, and searches a stream for a chunk
 * of a given type. Reading goes through ReadHeader, which fetches the bytes and has Decode split
 * the stamp into version and build. Only StreamFindChunk, and StreamReadStructBytes through it,
 * tests the version; the plain header readers hand back what they find.
 */
#include "engine/core/stream/ChunkHeader.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

struct DecodedHeader {
    std::uint32_t type;
    std::uint32_t length;
    std::uint32_t version;
    std::uint32_t build;
};

DecodedHeader Decode(const unsigned char (&bytes)[kChunkHeaderSize]) {
    DecodedHeader header{GetLittle32(bytes), GetLittle32(bytes + 4), 0, 0};
    const std::uint32_t stamp = GetLittle32(bytes + 8);
    // An empty high half marks the old form: stamp 0x310 becomes version 0x31000 with build 0. The
    // two forms cannot be confused for readable versions, as 0x30100 already puts 0x40 into the
    // high half.
    if ((stamp & 0xFFFF0000u) == 0) {
        // Libraries before the build number stamped the version alone, shifted down by 8.
        header.version = stamp << 8;
    } else {
        // Undoes ChunkLibraryStamp. For 0x0401FFFF the first part gives 0x1000 + 0x30000 =
        // 0x31000, the second adds 1, and the low half is build 0xFFFF.
        header.version = (((stamp >> 14) & 0x3FF00u) + 0x30000u) | ((stamp >> 16) & 0x3Fu);
        header.build = stamp & 0xFFFFu;
    }
    return header;
}

// Fewer than 12 bytes raise ErrorShortRead, so a search that runs off the end of the stream
// reports that error too.
bool ReadHeader(Stream* stream, DecodedHeader& header) {
    unsigned char bytes[kChunkHeaderSize];
    if (StreamRead(stream, bytes, kChunkHeaderSize) != kChunkHeaderSize) {
        RaiseCoreError(ErrorShortRead);
        return false;
    }
    header = Decode(bytes);
    return true;
}

// The chunk types whose contents are further chunks.
constexpr std::uint32_t kContainerChunkTypes[] = {5, 6, 7, 8, 9, 10, 11, ChunkTypeFrameList, 15, 16, 18, 20, 26};

bool IsContainerType(std::uint32_t type) {
    return std::find(std::begin(kContainerChunkTypes), std::end(kContainerChunkTypes), type) !=
           std::end(kContainerChunkTypes);
}

} // namespace

// The version is stored relative to 0x30000: 0x31001 leaves 0x1000, shifted to 0x04000000, and the
// low 6 bits, 1, shifted to 0x00010000. Bits 6 and 7 of the version have no place in the stamp and
// are lost.
std::uint32_t ChunkLibraryStamp(std::uint32_t version, std::uint32_t build) {
    return (((version - 0x30000u) & 0x3FF00u) << 14) | ((version & 0x3Fu) << 16) | (build & 0xFFFFu);
}

Stream* StreamWriteChunkHeader(Stream* stream, std::uint32_t type, std::uint32_t length, std::uint32_t version,
                               std::uint32_t build) {
    unsigned char bytes[kChunkHeaderSize];
    PutLittle32(bytes, type);
    PutLittle32(bytes + 4, length);
    PutLittle32(bytes + 8, ChunkLibraryStamp(version, build));
    return StreamWrite(stream, bytes, kChunkHeaderSize);
}

std::int32_t StreamFindChunk(Stream* stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version) {
    DecodedHeader header{};
    if (!ReadHeader(stream, header)) {
        return 0;
    }
    // Every pass reads a header, and no skip goes beyond the end: a stream of any content ends the search.
    while (header.type != type) {
        // The length covers everything nested in the chunk, so one skip passes the whole subtree
        // and the search stays on its level.
        if (StreamSkip(stream, header.length) == nullptr || !ReadHeader(stream, header)) {
            return 0;
        }
    }
    // Only the chunk that was asked for is tested; those passed over may have any version. The out
    // parameters are not written on failure.
    if (header.version < kOldestReadableVersion || header.version > kLibraryVersion) {
        RaiseCoreError(ErrorBadVersion);
        return 0;
    }
    if (length != nullptr) {
        *length = header.length;
    }
    if (version != nullptr) {
        *version = header.version;
    }
    return 1;
}

std::int32_t StreamReadChunkHeader(Stream* stream, std::uint32_t* type, std::uint32_t* length, std::uint32_t* version,
                                   std::uint32_t* build) {
    DecodedHeader header{};
    if (!ReadHeader(stream, header)) {
        return 0;
    }
    if (type != nullptr) {
        *type = header.type;
    }
    if (length != nullptr) {
        *length = header.length;
    }
    if (version != nullptr) {
        *version = header.version;
    }
    if (build != nullptr) {
        *build = header.build;
    }
    return 1;
}

// Unlike StreamReadChunkHeader it needs a valid target, which is filled only after a complete
// header.
Stream* StreamReadChunkInfo(Stream* stream, ChunkHeaderInfo* info) {
    DecodedHeader header{};
    if (!ReadHeader(stream, header)) {
        return nullptr;
    }
    *info = {header.type, header.length, header.version, header.build, IsContainerType(header.type) ? 1 : 0};
    return stream;
}

// Leaves the stream behind the struct chunk, ready for the next header. A struct of 16 bytes gives
// a total size of 28.
std::int32_t* StreamReadStructBytes(Stream* stream, std::int32_t pair[2], std::uint32_t* totalSize) {
    std::uint32_t length = 0;
    unsigned char word[4];
    // At least one whole word is required; this also keeps the subtraction for the skip below from
    // wrapping around.
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0 || length < sizeof word) {
        return nullptr;
    }
    if (StreamRead(stream, word, sizeof word) != sizeof word ||
        StreamSkip(stream, length - static_cast<std::uint32_t>(sizeof word)) == nullptr) {
        return nullptr;
    }
    *totalSize = length + kChunkHeaderSize;
    // The bytes are taken in file order, so the result is the same on processors of either byte
    // order.
    pair[0] = word[0];
    pair[1] = word[1];
    return pair;
}

} // namespace engine
