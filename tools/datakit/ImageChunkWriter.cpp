/*
 * Packs a picture into a binary image chunk: an outer header, a nested struct chunk with the four
 * picture fields, then the rows and the palette exactly as passed in.
 */
#include "tools/datakit/ImageChunkWriter.h"

namespace datakit {
namespace {

constexpr std::uint32_t kChunkTypeStruct = 0x1;
constexpr std::uint32_t kChunkTypeImage = 0x18;
// The stamp of library version 0x31001, build 0xFFFF.
constexpr std::uint32_t kLibraryStamp = 0x0401FFFF;
constexpr std::uint32_t kHeaderSize = 12;
constexpr std::uint32_t kStructSize = 16;

void PutUInt(std::string& bytes, std::uint32_t value) {
    // Low byte first, whatever the machine's own byte order: 0x18 is written as 18 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>(value >> shift));
    }
}

void PutHeader(std::string& bytes, std::uint32_t type, std::uint32_t length) {
    PutUInt(bytes, type);
    PutUInt(bytes, length);
    PutUInt(bytes, kLibraryStamp);
}

} // namespace

std::string ImageChunk(const ImageChunkFields& fields, std::string_view rows, std::string_view palette) {
    std::string bytes;
    // The length leaves out the outer header itself but counts the nested one: 64 bytes of rows
    // without a palette give 12 + 16 + 64 = 92.
    PutHeader(bytes, kChunkTypeImage,
              static_cast<std::uint32_t>(kHeaderSize + kStructSize + rows.size() + palette.size()));
    PutHeader(bytes, kChunkTypeStruct, kStructSize);
    for (const std::int32_t field : {fields.width, fields.height, fields.depth, fields.stride}) {
        PutUInt(bytes, static_cast<std::uint32_t>(field));
    }
    bytes.append(rows);
    bytes.append(palette);
    return bytes;
}

} // namespace datakit
