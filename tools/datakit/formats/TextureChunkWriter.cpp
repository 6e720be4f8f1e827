/*
 * Builds texture chunks from the inside out: a body is composed as a string, then Chunk wraps it
 * with its type, and the result can become part of a larger body. DdsPayload lays out a surface
 * description from DdsFields, which Dds565 and DdsDxt fill for common formats. Its result goes
 * into NativeTextureChunk, and those chunks go into TexDictionaryChunk.
 */
#include "tools/datakit/formats/TextureChunkWriter.h"

#include "tools/datakit/formats/ChunkBytes.h"

namespace datakit {
namespace {

constexpr std::uint32_t kString = 0x2;
constexpr std::uint32_t kTexture = 0x6;
constexpr std::uint32_t kWideString = 0x13;
constexpr std::uint32_t kNativeTexture = 0x15;
constexpr std::uint32_t kTexDictionary = 0x16;
constexpr std::uint32_t kDescriptionSize = 124;
constexpr std::uint32_t kFlagLinearSize = 0x80000;
constexpr std::uint32_t kPixelFormatSize = 32;
constexpr std::uint32_t kPixelFourCC = 0x4;
constexpr std::uint32_t kPixelRgb = 0x40;
constexpr std::uint32_t kCapsTexture = 0x1000;

std::string Word(std::uint32_t value) {
    std::string bytes;
    PutUInt(bytes, value);
    return bytes;
}

std::uint32_t Code(std::string_view code) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < code.size(); ++i) {
        // The first character lands in the lowest byte, so "DXT1" becomes 0x31545844. The cast to
        // unsigned char keeps characters above 127 from setting the higher bytes; a code shorter
        // than four leaves them zero.
        value |= std::uint32_t(static_cast<unsigned char>(code[i])) << (8 * i);
    }
    return value;
}

} // namespace

std::string StringChunk(std::string_view text) {
    std::string body(text);
    // Adding 4 before rounding down leaves room for at least one NUL: 3 characters take 4 bytes, 4
    // take 8, and an empty text takes 4.
    body.resize((text.size() + 4) & ~std::size_t{3}, '\0');
    return Chunk(kString, body);
}

std::string WideStringChunk(std::string_view text) {
    std::string body;
    // Each byte is widened with a zero high byte; no terminator or padding is added.
    for (const char c : text) {
        body.push_back(c);
        body.push_back('\0');
    }
    return Chunk(kWideString, body);
}

std::string TextureChunk(std::uint32_t word, std::string_view name, std::string_view mask, std::string_view extension) {
    return Chunk(kTexture, Chunk(kChunkTypeStruct, Word(word)) + StringChunk(name) + StringChunk(mask) +
                               Chunk(kChunkTypeExtension, extension));
}

std::string DdsPayload(const DdsFields& fields, std::string_view levels, std::string_view palette) {
    std::string description;
    // Seven values fill bytes 0 to 27, height before width, with a zero for the depth. The order
    // is the layout, as are the resizes below, which pad with zeros up to the next field's fixed
    // offset: 36, then 72. Offsets count from after "DDS ".
    for (const std::uint32_t value :
         {kDescriptionSize, fields.flags, fields.height, fields.width, fields.linearSize, 0u, fields.mipMapCount}) {
        PutUInt(description, value);
    }
    description.resize(36, '\0');
    PutUInt(description, fields.autoMipMark);
    description.resize(72, '\0');
    for (const std::uint32_t value : {kPixelFormatSize, fields.pixelFlags, fields.fourCC, fields.bitCount,
                                      fields.masks[0], fields.masks[1], fields.masks[2], fields.masks[3]}) {
        PutUInt(description, value);
    }
    // The eight pixel format values end at byte 104, where the caps belong.
    PutUInt(description, fields.caps);
    PutUInt(description, fields.caps2);
    description.resize(kDescriptionSize, '\0');
    return "DDS " + description + std::string(levels) + std::string(palette);
}

DdsFields Dds565(std::uint32_t width, std::uint32_t height) {
    DdsFields fields;
    fields.width = width;
    fields.height = height;
    fields.pixelFlags = kPixelRgb;
    fields.bitCount = 16;
    // Five bits of red on top, six of green, five of blue; the alpha mask stays 0.
    fields.masks[0] = 0xF800;
    fields.masks[1] = 0x07E0;
    fields.masks[2] = 0x001F;
    fields.caps = kCapsTexture;
    return fields;
}

DdsFields DdsDxt(std::string_view code, std::uint32_t width, std::uint32_t height) {
    DdsFields fields;
    fields.width = width;
    fields.height = height;
    fields.flags |= kFlagLinearSize;
    fields.pixelFlags = kPixelFourCC;
    fields.fourCC = Code(code);
    const std::uint32_t blockBytes = code == "DXT1" ? 8 : 16;
    // DXT stores blocks of 4 x 4 pixels, so both sides round up: 10 x 6 in DXT1 is 3 * 2 blocks of
    // 8 bytes, 48 in all. Any code other than "DXT1" counts 16 bytes a block.
    fields.linearSize = ((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
    fields.caps = kCapsTexture;
    return fields;
}

std::string NativeTextureChunk(std::uint32_t word, std::string_view name, std::string_view mask,
                               std::string_view ddsPayload) {
    // The explicit length 4 keeps the NUL in the string; without it the word would start one byte
    // early.
    const std::string platform = Chunk(kChunkTypeStruct, std::string("D3D\0", 4) + Word(word));
    return Chunk(kNativeTexture, platform + StringChunk(name) + StringChunk(mask) +
                                     Chunk(kChunkTypeStruct, ddsPayload) + Chunk(kChunkTypeExtension, {}));
}

std::string TexDictionaryChunk(const std::vector<std::string>& nativeChunks, std::int64_t count) {
    // A count of 0 or more is written even if it differs from the number of chunks that follow.
    std::string contents = Chunk(
        kChunkTypeStruct, Word(static_cast<std::uint32_t>(count < 0 ? std::int64_t(nativeChunks.size()) : count)));
    for (const std::string& native : nativeChunks) {
        contents += native;
    }
    return Chunk(kTexDictionary, contents + Chunk(kChunkTypeExtension, {}));
}

} // namespace datakit
