#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

struct TextureFile {
    std::string name;
    std::string bytes;
};

// An engine texture as BMP files: `name`.bmp of `size` x `size` (a power of two) labelled with its name, and each
// smaller mip level down to 1 x 1 in its own file, `name` plus "m" and the level's hexadecimal digit, labelled with
// the level where the label fits. Level 0 is 24-bit, the levels after it 8-bit.
std::vector<TextureFile> MipmappedTextureFiles(std::string_view name, std::int32_t size, std::uint32_t colour);

// A texture and its mask: `name`.bmp in 4 bits and `name`mask.bmp in 1 bit, white on the left half, black (clear) on
// the right.
std::vector<TextureFile> MaskedTextureFiles(std::string_view name, std::int32_t size, std::uint32_t colour);

} // namespace datakit
