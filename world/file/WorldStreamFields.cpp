/*
 * Converts single fields between memory and the file's little-endian bytes, on top of any
 * WorldStream. The 32-bit integers and floats share one pair of word helpers and differ only in
 * how the bits are taken. Readers fill a local first and assign on success, which keeps the
 * caller's value intact after a failure.
 */
#include "world/file/WorldStreamFields.h"

#include <bit>
#include <cstdint>

namespace {

std::uint32_t Little32(const std::uint8_t (&bytes)[4]) {
    // Built by shifts, so the host's byte order does not matter: 78 56 34 12 gives 0x12345678. The
    // casts come before the shifts because a byte would otherwise be promoted to a signed int,
    // which a shift by 24 can overflow.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool ReadWord(WorldStream& stream, std::uint32_t& word) {
    std::uint8_t bytes[4];
    if (!stream.Read(bytes, sizeof bytes)) {
        return false;
    }
    word = Little32(bytes);
    return true;
}

void WriteWord(WorldStream& stream, std::uint32_t word) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    stream.Write(bytes, 1, sizeof bytes);
}

} // namespace

bool ReadInt32(WorldStream& stream, std::int32_t& value) {
    std::uint32_t word = 0;
    if (!ReadWord(stream, word)) {
        return false;
    }
    value = static_cast<std::int32_t>(word);
    return true;
}

bool ReadFloat(WorldStream& stream, float& value) {
    std::uint32_t word = 0;
    if (!ReadWord(stream, word)) {
        return false;
    }
    // Takes the bits as they are, without converting the number: 0x3F800000 becomes 1.0.
    value = std::bit_cast<float>(word);
    return true;
}

bool ReadUint16(WorldStream& stream, std::uint16_t& value) {
    std::uint8_t bytes[2];
    if (!stream.Read(bytes, sizeof bytes)) {
        return false;
    }
    value = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

void WriteInt32(WorldStream& stream, std::int32_t value) {
    WriteWord(stream, static_cast<std::uint32_t>(value));
}

void WriteFloat(WorldStream& stream, float value) {
    WriteWord(stream, std::bit_cast<std::uint32_t>(value));
}

void WriteUint16(WorldStream& stream, std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    stream.Write(bytes, 1, sizeof bytes);
}

bool SkipBytes(WorldStream& stream, std::int64_t count) {
    // Checked beforehand because a stdio seek beyond the end of a file can succeed, and the error
    // would only show at a later read.
    if (count < 0 || count > stream.BytesLeft()) {
        return false;
    }
    return stream.Seek(static_cast<std::int32_t>(count), WorldStream::kSeekCurrent);
}
