#pragma once

#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"

#include <cstdint>

namespace engine {

// The world's writers stamp every chunk with the library's version.
inline bool WriteChunkHeader(Stream* stream, std::uint32_t type, std::uint32_t length) {
    return StreamWriteChunkHeader(stream, type, length, kLibraryVersion, kLibraryBuild) != nullptr;
}

inline bool WriteInt32(Stream* stream, std::int32_t value) {
    return StreamWriteInt32s(stream, &value, sizeof value) != nullptr;
}

} // namespace engine
