#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace engine {

// Numbers in engine files are little-endian. These convert arrays in place between file order and memory
// order: nothing to do on a little-endian processor, a byte swap of every whole element on another.
// A byte count that is not a multiple of the element size leaves the trailing bytes as they are.

template <typename Word>
void SwapWordsInPlace(void* values, std::size_t byteCount) {
    if constexpr (std::endian::native == std::endian::big) {
        auto* bytes = static_cast<unsigned char*>(values);
        for (std::size_t at = 0; at + sizeof(Word) <= byteCount; at += sizeof(Word)) {
            std::reverse(bytes + at, bytes + at + sizeof(Word));
        }
    } else {
        static_cast<void>(values);
        static_cast<void>(byteCount);
    }
}

inline void* EndianToLittle32(void* values, std::size_t byteCount) {
    SwapWordsInPlace<std::uint32_t>(values, byteCount);
    return values;
}

inline void* EndianFromLittle32(void* values, std::size_t byteCount) {
    SwapWordsInPlace<std::uint32_t>(values, byteCount);
    return values;
}

inline void* EndianToLittle16(void* values, std::size_t byteCount) {
    SwapWordsInPlace<std::uint16_t>(values, byteCount);
    return values;
}

inline void* EndianFromLittle16(void* values, std::size_t byteCount) {
    SwapWordsInPlace<std::uint16_t>(values, byteCount);
    return values;
}

inline std::int32_t EndianFromLittleInt(std::int32_t value) {
    EndianFromLittle32(&value, sizeof value);
    return value;
}

// Reals are IEEE single precision, stored like 32-bit integers.
inline float* RealsToLittleEndian(float* reals, std::size_t byteCount) {
    EndianToLittle32(reals, byteCount);
    return reals;
}

inline float* RealsFromLittleEndian(float* reals, std::size_t byteCount) {
    EndianFromLittle32(reals, byteCount);
    return reals;
}

// One little-endian 16-bit field.
inline void PutLittle16(unsigned char* to, std::uint16_t value) {
    to[0] = static_cast<unsigned char>(value);
    to[1] = static_cast<unsigned char>(value >> 8);
}

inline std::uint16_t GetLittle16(const unsigned char* from) {
    return static_cast<std::uint16_t>(from[0] | from[1] << 8);
}

// One little-endian 32-bit field.
inline void PutLittle32(unsigned char* to, std::uint32_t value) {
    to[0] = static_cast<unsigned char>(value);
    to[1] = static_cast<unsigned char>(value >> 8);
    to[2] = static_cast<unsigned char>(value >> 16);
    to[3] = static_cast<unsigned char>(value >> 24);
}

inline std::uint32_t GetLittle32(const unsigned char* from) {
    return static_cast<std::uint32_t>(from[0]) | static_cast<std::uint32_t>(from[1]) << 8 |
           static_cast<std::uint32_t>(from[2]) << 16 | static_cast<std::uint32_t>(from[3]) << 24;
}

} // namespace engine
