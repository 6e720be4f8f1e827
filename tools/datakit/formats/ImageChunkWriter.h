#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// The fields of the engine's image chunk as they are stored.
struct ImageChunkFields {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::int32_t stride = 0;
};

// Composes an image chunk (type 0x18) as the engine stores it: the chunk header, the struct chunk with the four
// fields, then `rows` and `palette` as given, the chunk's length counting all of them. Nothing is checked, so
// fixtures can hold sizes, depths and strides the engine never writes, or rows cut short.
std::string ImageChunk(const ImageChunkFields& fields, std::string_view rows, std::string_view palette = {});

} // namespace datakit
