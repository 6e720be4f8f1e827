#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// The pieces of the engine's chunked files: little-endian words and reals, and the 12-byte chunk header.

constexpr std::uint32_t kChunkTypeStruct = 0x1;
constexpr std::uint32_t kChunkTypeExtension = 0x3;
// The stamp of library version 0x31001, build 0xFFFF.
constexpr std::uint32_t kLibraryStamp = 0x0401FFFF;
constexpr std::uint32_t kChunkHeaderSize = 12;

inline void PutUInt(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>(value >> shift));
    }
}

inline void PutInt(std::string& bytes, std::int32_t value) {
    PutUInt(bytes, static_cast<std::uint32_t>(value));
}

inline void PutReal(std::string& bytes, float value) {
    PutUInt(bytes, std::bit_cast<std::uint32_t>(value));
}

inline void PutChunkHeader(std::string& bytes, std::uint32_t type, std::uint32_t length) {
    PutUInt(bytes, type);
    PutUInt(bytes, length);
    PutUInt(bytes, kLibraryStamp);
}

// A header whose length is the body's, then the body.
inline std::string Chunk(std::uint32_t type, std::string_view body) {
    std::string bytes;
    PutChunkHeader(bytes, type, static_cast<std::uint32_t>(body.size()));
    bytes.append(body);
    return bytes;
}

} // namespace datakit
