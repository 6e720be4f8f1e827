#pragma once

#include <cstdint>

namespace engine {

struct Stream;

// Everything the engine stores is a tree of chunks: a 12-byte header (type, length of the contents that
// follow, library stamp; little-endian), then plain data or further chunks.
constexpr std::uint32_t kChunkHeaderSize = 12;

constexpr std::uint32_t ChunkTypeStruct = 0x1;
constexpr std::uint32_t ChunkTypeString = 0x2;
constexpr std::uint32_t ChunkTypeExtension = 0x3;
constexpr std::uint32_t ChunkTypeFrameList = 0xE;

// What every writer stamps, and the oldest library version whose chunks are read.
constexpr std::uint32_t kLibraryVersion = 0x31001;
constexpr std::uint32_t kLibraryBuild = 0xFFFF;
constexpr std::uint32_t kOldestReadableVersion = 0x30100;

// Filled by StreamReadChunkInfo. `isContainer` is 1 for the types whose contents are further chunks.
struct ChunkHeaderInfo {
    std::uint32_t type;
    std::uint32_t length;
    std::uint32_t version;
    std::uint32_t build;
    std::int32_t isContainer;
};

// The library stamp of a version and build: 0x0401FFFF for version 0x31001, build 0xFFFF.
std::uint32_t ChunkLibraryStamp(std::uint32_t version, std::uint32_t build);

Stream* StreamWriteChunkHeader(Stream* stream, std::uint32_t type, std::uint32_t length, std::uint32_t version,
                               std::uint32_t build);

// Passes over the chunks of other types at the current level until one of `type`, and leaves the stream
// at its contents. 1, or 0 at the end of the stream or for a version that is not read (ErrorBadVersion).
std::int32_t StreamFindChunk(Stream* stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version);

// One header, without a version test. Any out pointer may be null.
std::int32_t StreamReadChunkHeader(Stream* stream, std::uint32_t* type, std::uint32_t* length, std::uint32_t* version,
                                   std::uint32_t* build);
Stream* StreamReadChunkInfo(Stream* stream, ChunkHeaderInfo* info);

// Finds a struct chunk and passes over it, keeping the lowest two bytes of its first word in `pair`;
// `totalSize` receives the chunk's size with its header.
std::int32_t* StreamReadStructBytes(Stream* stream, std::int32_t pair[2], std::uint32_t* totalSize);

} // namespace engine
