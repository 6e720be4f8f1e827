#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::d3d {

// FNV-1a over the bytes of a record that has no padding.
template <typename T>
size_t HashBytes(const T& record) {
    static_assert(std::has_unique_object_representations_v<T>, "padding bytes would make equal records differ");
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &record, sizeof bytes);
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return static_cast<size_t>(hash);
}

} // namespace platform::d3d
