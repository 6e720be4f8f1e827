/*
 * Converts a surface description to and from the fixed little-endian layout stored in DDS files,
 * and computes how many bytes one mip level takes. Encoding and decoding share one set of byte
 * offsets, so the stored form does not depend on how the compiler lays out the structures or how
 * wide a pointer is.
 */
#include "engine/core/device/textures/DdsDescription.h"

#include "engine/core/stream/Endian.h"

#include <cstring>
#include <iterator>

namespace engine {
namespace {

using namespace platform::ddraw;

// DXT formats store pixels in blocks of 4 by 4.
constexpr std::uint32_t kBlockSide = 4;
constexpr std::uint64_t kDxt1BlockBytes = 8;
constexpr std::uint64_t kDxtBlockBytes = 16;

// Field offsets of the stored description.
enum DdsOffset : std::size_t {
    OffsetSize = 0,
    OffsetFlags = 4,
    OffsetHeight = 8,
    OffsetWidth = 12,
    OffsetPitchOrLinearSize = 16,
    OffsetBackBufferCount = 20,
    OffsetMipMapCount = 24,
    OffsetSurface = 36,
    OffsetSourceColorKey = 64,
    OffsetPixelFormat = 72,
    OffsetCaps = 104,
    OffsetTextureStage = 120,
};
constexpr std::uint32_t kPixelFormatSize = 32;

void Put(std::uint8_t* out, std::size_t offset, std::uint32_t value) {
    PutLittle32(out + offset, value);
}

std::uint32_t Get(const std::uint8_t* in, std::size_t offset) {
    return GetLittle32(in + offset);
}

} // namespace

void DdsEncodeDescription(const DdsDescription& description, std::uint8_t out[kDdsDescriptionSize]) {
    const SurfaceDesc& desc = description.desc;
    // Clears the whole buffer first, so the gaps between the named offsets are stored as zeros
    // instead of leftover memory.
    std::memset(out, 0, kDdsDescriptionSize);
    Put(out, OffsetSize, kDdsDescriptionSize);
    Put(out, OffsetFlags, desc.flags);
    Put(out, OffsetHeight, desc.height);
    Put(out, OffsetWidth, desc.width);
    // One stored word serves as either pitch or linear size, and the LinearSize flag says which.
    // Decoding makes the same choice, which is why it reads the flags first.
    Put(out, OffsetPitchOrLinearSize,
        (desc.flags & DescFlag::LinearSize) != 0 ? desc.linearSize : std::uint32_t(desc.pitch));
    Put(out, OffsetBackBufferCount, desc.backBufferCount);
    Put(out, OffsetMipMapCount, desc.mipMapCount);
    // The slot where the in-memory structure has its surface pointer, which means nothing in a
    // file, carries this mark instead.
    Put(out, OffsetSurface, description.autoMipMark);
    Put(out, OffsetSourceColorKey, desc.sourceColorKey.low);
    Put(out, OffsetSourceColorKey + 4, desc.sourceColorKey.high);
    const PixelFormat& format = desc.pixelFormat;
    // The order is the stored order: entry i goes to offset 72 + 4 * i, so fourCC, entry 2, lands
    // at 80, where decoding looks for it.
    const std::uint32_t fields[] = {kPixelFormatSize, format.flags,     format.fourCC,   format.bitCount,
                                    format.redMask,   format.greenMask, format.blueMask, format.alphaMask};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        Put(out, OffsetPixelFormat + 4 * i, fields[i]);
    }
    Put(out, OffsetCaps, desc.caps.caps);
    Put(out, OffsetCaps + 4, desc.caps.caps2);
    Put(out, OffsetCaps + 8, desc.caps.caps3);
    Put(out, OffsetCaps + 12, desc.caps.caps4);
    Put(out, OffsetTextureStage, desc.textureStage);
}

// Reads exactly kDdsDescriptionSize bytes' worth of layout and skips the two stored size fields,
// which encoding fills from constants.
DdsDescription DdsDecodeDescription(const std::uint8_t in[kDdsDescriptionSize]) {
    DdsDescription description;
    SurfaceDesc& desc = description.desc;
    desc.flags = Get(in, OffsetFlags);
    desc.height = Get(in, OffsetHeight);
    desc.width = Get(in, OffsetWidth);
    if ((desc.flags & DescFlag::LinearSize) != 0) {
        desc.linearSize = Get(in, OffsetPitchOrLinearSize);
    } else {
        desc.pitch = std::int32_t(Get(in, OffsetPitchOrLinearSize));
    }
    desc.backBufferCount = Get(in, OffsetBackBufferCount);
    desc.mipMapCount = Get(in, OffsetMipMapCount);
    description.autoMipMark = Get(in, OffsetSurface);
    desc.sourceColorKey = {Get(in, OffsetSourceColorKey), Get(in, OffsetSourceColorKey + 4)};
    PixelFormat& format = desc.pixelFormat;
    format.flags = Get(in, OffsetPixelFormat + 4);
    format.fourCC = Get(in, OffsetPixelFormat + 8);
    format.bitCount = Get(in, OffsetPixelFormat + 12);
    format.redMask = Get(in, OffsetPixelFormat + 16);
    format.greenMask = Get(in, OffsetPixelFormat + 20);
    format.blueMask = Get(in, OffsetPixelFormat + 24);
    format.alphaMask = Get(in, OffsetPixelFormat + 28);
    desc.caps = {Get(in, OffsetCaps), Get(in, OffsetCaps + 4), Get(in, OffsetCaps + 8), Get(in, OffsetCaps + 12)};
    desc.textureStage = Get(in, OffsetTextureStage);
    return description;
}

bool DdsIsCompressed(const PixelFormat& format) {
    return (format.flags & PixelFormatFlag::FourCC) != 0;
}

std::uint64_t DdsLevelSize(const PixelFormat& format, std::uint32_t width, std::uint32_t height) {
    if (!DdsIsCompressed(format)) {
        // Bits per pixel round up to whole bytes, so 15 bits take (15 + 7) / 8 = 2. Rows are
        // counted without padding, and the 64-bit width keeps large products from overflowing.
        return std::uint64_t{width} * ((format.bitCount + 7) / 8) * height;
    }
    // Partial blocks count as whole ones: 10 by 6 pixels need 3 * 2 = 6 blocks, 48 bytes in DXT1
    // and 96 in the others. Even a 1 by 1 level takes a full block.
    const std::uint64_t blocks =
        std::uint64_t{(width + kBlockSide - 1) / kBlockSide} * ((height + kBlockSide - 1) / kBlockSide);
    switch (format.fourCC) {
        case kFourCcDxt1:
            return blocks * kDxt1BlockBytes;
        case kFourCcDxt2:
        case kFourCcDxt3:
        case kFourCcDxt4:
        case kFourCcDxt5:
            return blocks * kDxtBlockBytes;
        default:
            // Zero marks a four-character code whose block size is not known here.
            return 0;
    }
}

} // namespace engine
