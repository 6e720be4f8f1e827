#pragma once

#include "platform/ddraw/SurfaceDesc.h"

#include <cstdint>

namespace engine {

// DDS data: the magic, a 124-byte surface description, every mip level's pixels, and for palettised formats the
// palette's capability word and entries.
constexpr std::uint32_t kDdsMagicSize = 4;
constexpr std::uint32_t kDdsDescriptionSize = 124;
constexpr std::uint32_t kDdsHeaderSize = kDdsMagicSize + kDdsDescriptionSize;
constexpr char kDdsMagic[] = "DDS ";

// The four-character codes of the compressed formats, as the description stores them.
constexpr std::uint32_t FourCharacterCode(char a, char b, char c, char d) {
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
           std::uint32_t(std::uint8_t(d)) << 24;
}
constexpr std::uint32_t kFourCcDxt1 = FourCharacterCode('D', 'X', 'T', '1');
constexpr std::uint32_t kFourCcDxt2 = FourCharacterCode('D', 'X', 'T', '2');
constexpr std::uint32_t kFourCcDxt3 = FourCharacterCode('D', 'X', 'T', '3');
constexpr std::uint32_t kFourCcDxt4 = FourCharacterCode('D', 'X', 'T', '4');
constexpr std::uint32_t kFourCcDxt5 = FourCharacterCode('D', 'X', 'T', '5');

// A description as DDS data stores it: the surface's description, and the word the description's surface pointer
// field carries (1 for a raster whose levels the device builds).
struct DdsDescription {
    platform::ddraw::SurfaceDesc desc;
    std::uint32_t autoMipMark = 0;
};

void DdsEncodeDescription(const DdsDescription& description, std::uint8_t out[kDdsDescriptionSize]);
DdsDescription DdsDecodeDescription(const std::uint8_t in[kDdsDescriptionSize]);

bool DdsIsCompressed(const platform::ddraw::PixelFormat& format);
// The bytes of one level of that size: whole 4 x 4 blocks for a compressed format, else unpadded rows. 0 for a
// compressed format this does not know.
std::uint64_t DdsLevelSize(const platform::ddraw::PixelFormat& format, std::uint32_t width, std::uint32_t height);

} // namespace engine
