/*
 * Decodes BMP files into 32-bit pixels with the top row first. The path version opens the file and
 * passes it to the stream version, which checks header and length before it touches a buffer. A
 * picture does not own its pixels: its span points into buffers shared by all reads here, so it
 * has to be used before the next read, and reads must not run at the same time on several threads.
 */
#include "world/textures/TexturePicture.h"

#include "engine/core/stream/Endian.h"
#include "platform/fs/FileSystem.h"

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr std::int64_t kHeaderSize = 54;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kBitCountField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::uint32_t kBitsPerPixel = 24;
constexpr std::int64_t kBytesPerPixel = 3;
constexpr std::int64_t kRowAlignment = 4;
constexpr std::int32_t kSharedSide = 128;

// The pictures of up to 128 x 128 pixels; and the last larger one, which lives until the next read.
std::array<std::uint32_t, kSharedSide * kSharedSide> sharedBuffer;
std::vector<std::uint32_t> largeBuffer;
std::vector<unsigned char> rowBuffer;

// Leaves the file at its start, where the header read begins. A negative length from a failed seek
// or tell is below the header size, so the reader refuses the file.
std::int64_t FileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return length;
}

} // namespace

std::uint32_t TexturePicture::At(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

bool ReadTexturePicture(const char* path, TexturePicture& picture) {
    const platform::fs::FilePtr file = platform::fs::OpenFile(path, "rb");
    return file && ReadTexturePicture(file.get(), picture);
}

bool ReadTexturePicture(std::FILE* file, TexturePicture& picture) {
    const std::int64_t length = FileLength(file);
    std::array<unsigned char, kHeaderSize> header{};
    if (length < kHeaderSize || std::fread(header.data(), header.size(), 1, file) != 1) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(engine::GetLittle32(header.data() + kWidthField));
    const auto height = static_cast<std::int32_t>(engine::GetLittle32(header.data() + kHeightField));
    const std::uint32_t bitCount = header[kBitCountField] | header[kBitCountField + 1] << 8;
    if (bitCount != kBitsPerPixel || engine::GetLittle32(header.data() + kCompressionField) != 0 || width < 1 ||
        height < 1) {
        return false;
    }
    const std::int64_t rowBytes = width * kBytesPerPixel;
    // Rounds up to a multiple of four: a width of 5 has 15 bytes a row, padded to 16, while a
    // width of 4 has 12 and needs no padding.
    const std::int64_t paddedRow = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    // The last row's padding may be missing from a file that is otherwise whole.
    const std::int64_t pixelBytes = length - kHeaderSize;
    // The division comes first so that a huge height is refused before the product could overflow.
    // A 5 x 2 picture needs 16 + 15 = 31 bytes after the header.
    if (height - 1 > pixelBytes / paddedRow || paddedRow * (height - 1) + rowBytes > pixelBytes) {
        return false;
    }
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint32_t* pixels = sharedBuffer.data();
    // Exactly 128 x 128, or 16384 pixels, still fits the shared buffer.
    if (count > sharedBuffer.size()) {
        largeBuffer.assign(count, 0);
        pixels = largeBuffer.data();
    }
    std::vector<unsigned char>& row = rowBuffer;
    row.resize(static_cast<std::size_t>(paddedRow));
    // The file holds the bottom row first, so the first row read goes to y = height - 1.
    for (std::int32_t y = height - 1; y >= 0; --y) {
        if (std::fread(row.data(), static_cast<std::size_t>(rowBytes), 1, file) != 1) {
            return false;
        }
        // Steps over the padding. After the last row this may pass the end of the file, but
        // nothing more is read then.
        std::fseek(file, static_cast<long>(paddedRow - rowBytes), SEEK_CUR);
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned char* bgr = row.data() + static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
            // The bytes come as blue, green, red: 0x10, 0x20, 0x30 become 0x302010.
            out[x] = static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        }
    }
    // Set only on success; a failed read leaves the caller's fields alone, though a row cut short
    // may already have changed the buffer behind an earlier picture.
    picture.width = width;
    picture.height = height;
    picture.pixels = std::span<const std::uint32_t>(pixels, count);
    return true;
}
