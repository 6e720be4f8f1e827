/*
 * Saves what a DirectDraw surface holds as an uncompressed 24-bit bitmap file. The surface is
 * checked first, then the file is opened, then the surface is locked. After that a single row
 * buffer carries the pixels, row by row, from surface memory to the file. Once locked, the surface
 * has to be unlocked before the function returns.
 */
#include "world/textures/WriteSurfaceBitmap.h"

#include "engine/core/stream/Endian.h"
#include "platform/ddraw/Surface.h"
#include "platform/fs/FileSystem.h"
#include "world/textures/ChannelLayout.h"
#include "world/textures/SurfacePixels.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::int32_t kMaxWidth = 640;
constexpr std::int32_t kMaxHeight = 480;
constexpr std::uint32_t kHeaderSize = 54;
constexpr std::uint32_t kInfoSize = 40;
constexpr std::int32_t kBytesPerPixel = 3;

// Fields not set here stay zero, which in the compression field means plain uncompressed rows. At
// 640 x 480 the size field holds 1920 * 480 + 54 = 921654.
std::array<unsigned char, kHeaderSize> BitmapHeader(std::int32_t width, std::int32_t height, std::int32_t rowBytes) {
    std::array<unsigned char, kHeaderSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    engine::PutLittle32(header.data() + 2, static_cast<std::uint32_t>(rowBytes * height) + kHeaderSize);
    engine::PutLittle32(header.data() + 10, kHeaderSize);
    engine::PutLittle32(header.data() + 14, kInfoSize);
    engine::PutLittle32(header.data() + 18, static_cast<std::uint32_t>(width));
    engine::PutLittle32(header.data() + 22, static_cast<std::uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    return header;
}

} // namespace

std::int32_t WriteSurfaceBitmap(platform::ddraw::Surface* surface, const char* fileName) {
    platform::ddraw::SurfaceDesc desc;
    // Tested before the file is opened, so a surface of another depth never creates or empties a
    // file.
    if (surface == nullptr || platform::ddraw::Failed(surface->GetSurfaceDesc(desc)) ||
        (desc.pixelFormat.bitCount != 16 && desc.pixelFormat.bitCount != 32)) {
        return 0;
    }
    const platform::fs::FilePtr file = platform::fs::OpenFile(fileName, "wb", platform::fs::Origin::Program);
    if (!file) {
        return 0;
    }
    platform::ddraw::SurfaceDesc locked;
    if (platform::ddraw::Failed(surface->Lock(nullptr, locked, platform::ddraw::LockFlag::Wait))) {
        return 0;
    }
    const std::int32_t width = std::min(static_cast<std::int32_t>(desc.width), kMaxWidth);
    const std::int32_t height = std::min(static_cast<std::int32_t>(desc.height), kMaxHeight);
    // Rounds up to a multiple of four, as the format requires: 638 pixels need 1914 bytes and get
    // 1916.
    const std::int32_t rowBytes = (width * kBytesPerPixel + 3) / 4 * 4;
    const ChannelLayout layout = ChannelLayout::Of(desc.pixelFormat);
    const std::int32_t bytes = static_cast<std::int32_t>(desc.pixelFormat.bitCount) / 8;
    const auto header = BitmapHeader(width, height, rowBytes);
    std::fwrite(header.data(), header.size(), 1, file.get());
    // Zero-filled once and reused: the loop writes only the pixel bytes, so the padding at the end
    // stays zero.
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes), 0);
    // A positive height in the header means that the bottom row is stored first.
    for (std::int32_t y = height - 1; y >= 0; --y) {
        // Steps by the locked pitch, since a surface row can be longer than its visible pixels.
        const auto* pixels =
            static_cast<const std::uint8_t*>(locked.surface) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = ReadSurfacePixel(pixels, x, bytes);
            unsigned char* bgr = row.data() + static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
            bgr[0] = static_cast<unsigned char>(layout.blue.Get(pixel));
            bgr[1] = static_cast<unsigned char>(layout.green.Get(pixel));
            bgr[2] = static_cast<unsigned char>(layout.red.Get(pixel));
        }
        std::fwrite(row.data(), row.size(), 1, file.get());
    }
    surface->Unlock(nullptr);
    return 1;
}
