/*
 * Lays out an image chunk in one pass, as all the lengths are known from the arguments.
 */
#include "tools/datakit/formats/ImageChunkWriter.h"

#include "tools/datakit/formats/ChunkBytes.h"

namespace datakit {
namespace {

constexpr std::uint32_t kChunkTypeImage = 0x18;
constexpr std::uint32_t kStructSize = 16;

} // namespace

std::string ImageChunk(const ImageChunkFields& fields, std::string_view rows, std::string_view palette) {
    std::string bytes;
    // The outer length counts the struct chunk's header, its 16 bytes, the rows and the palette:
    // 64 bytes of rows alone give 92. The struct chunk's length covers only the four fields.
    PutChunkHeader(bytes, kChunkTypeImage,
                   static_cast<std::uint32_t>(kChunkHeaderSize + kStructSize + rows.size() + palette.size()));
    PutChunkHeader(bytes, kChunkTypeStruct, kStructSize);
    for (const std::int32_t field : {fields.width, fields.height, fields.depth, fields.stride}) {
        PutUInt(bytes, static_cast<std::uint32_t>(field));
    }
    bytes.append(rows);
    bytes.append(palette);
    return bytes;
}

} // namespace datakit
