#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// The engine's texture chunks composed field by field, with nothing checked, so that fixtures can also be broken.

// A string chunk (0x2): the characters, a terminator and zeros to a multiple of 4.
std::string StringChunk(std::string_view text);
// A wide string chunk (0x13): each character as 16 bits.
std::string WideStringChunk(std::string_view text);
// A texture chunk (0x6): the word (filter, addressing in u and v, bit 16 for level files), name, mask, and an
// extension chunk holding `extension`.
std::string TextureChunk(std::uint32_t word, std::string_view name, std::string_view mask,
                         std::string_view extension = {});

// The fields of DDS data's surface description that matter to the engine.
struct DdsFields {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t flags = 0x1007; // caps, height, width, pixel format
    std::uint32_t linearSize = 0; // with flag 0x80000
    std::uint32_t mipMapCount = 0;
    std::uint32_t autoMipMark = 0; // the surface pointer field
    std::uint32_t pixelFlags = 0;  // 0x4 four-character code, 0x40 RGB, 0x1 alpha, 0x8 or 0x20 palette
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha
    std::uint32_t caps = 0;      // 0x400008 for a mip chain
    std::uint32_t caps2 = 0;
};

// "DDS ", the 124-byte description, then `levels` and `palette` as given.
std::string DdsPayload(const DdsFields& fields, std::string_view levels, std::string_view palette = {});
// A 16-bit 5-6-5 description of that size.
DdsFields Dds565(std::uint32_t width, std::uint32_t height);
// A DXT description ("DXT1" to "DXT5") of that size, with its level-0 linear size.
DdsFields DdsDxt(std::string_view code, std::uint32_t width, std::uint32_t height);

// A native texture chunk (0x15) of the Direct3D device: the "D3D" struct with the word, the names, the DDS data in
// a struct chunk, and an empty extension.
std::string NativeTextureChunk(std::uint32_t word, std::string_view name, std::string_view mask,
                               std::string_view ddsPayload);
// A texture dictionary chunk (0x16) of `count` textures (the chunks' number when negative) and an empty extension.
std::string TexDictionaryChunk(const std::vector<std::string>& nativeChunks, std::int64_t count = -1);

} // namespace datakit
