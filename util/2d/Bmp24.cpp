/*
 * Reads the 54 header bytes and judges them before it writes a pixel, then copies the rows one at
 * a time from the file's bottom-up order into a buffer whose first row is the top one. Header
 * fields are put together byte by byte, so neither struct packing nor the machine's byte order
 * matters. The caller's width and height are set only at the very end, so they keep their old
 * values on a failure.
 */
#include "util/2d/Bmp24.h"

#include "platform/fs/FileSystem.h"
#include "util/2d/RgbPixel.h"
#include "util/DebugLog.h"

#include <array>
#include <cstdio>

namespace QN_Util {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// Where the fields lie: the first two in the file header, the others in the information header after it.
constexpr std::size_t kSignatureField = 0;
constexpr std::size_t kDataOffsetField = 10;
constexpr std::size_t kInfoSizeField = 0;
constexpr std::size_t kWidthField = 4;
constexpr std::size_t kHeightField = 8;
constexpr std::size_t kBitCountField = 14;
constexpr std::size_t kCompressionField = 16;
// The shift binds tighter than the or, so this is 0x42 | 0x4D00 = 0x4D42, which is what
// LittleEndian makes of the bytes 'B', 'M' in file order.
constexpr std::uint16_t kSignature = 'B' | 'M' << 8;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;
// A pixel is three bytes, blue, green, red; a row is padded to whole words.
constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kBlueByte = 0;
constexpr std::size_t kGreenByte = 1;
constexpr std::size_t kRedByte = 2;
constexpr std::size_t kRowAlignment = 4;
constexpr std::uint32_t kBitsPerByte = 8;

// The little-endian value of `Size` bytes.
template <class Value, std::size_t Size = sizeof(Value)>
Value LittleEndian(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    // Goes from the last, most significant byte down: 00 04 00 00 gives 0, 0, 4 and then 4 * 256 +
    // 0 = 1024.
    for (std::size_t i = Size; i-- > 0;) {
        value = value << kBitsPerByte | bytes[i];
    }
    return static_cast<Value>(value);
}

bool ReadExactly(std::FILE* file, void* buffer, std::size_t size) {
    return std::fread(buffer, 1, size, file) == size;
}

} // namespace

bool ReadBmp24(const String& path, std::span<std::uint32_t> pixels, std::int32_t& width, std::int32_t& height) {
    DebugLog("Texture Remark: Loading file " + path);
    const platform::fs::FilePtr file = platform::fs::OpenFile(path.ToChars(), "rb");
    if (!file) {
        DebugLog("Texture Error: Failed to open file " + path + ".");
        return false;
    }
    std::array<std::uint8_t, kFileHeaderSize + kInfoHeaderSize> header{};
    if (!ReadExactly(file.get(), header.data(), header.size())) {
        return false;
    }
    const std::uint8_t* info = header.data() + kFileHeaderSize;
    const auto dataOffset = LittleEndian<std::uint32_t>(header.data() + kDataOffsetField);
    const auto fileWidth = LittleEndian<std::int32_t>(info + kWidthField);
    const auto fileHeight = LittleEndian<std::int32_t>(info + kHeightField);
    // Negative sizes pass this test and are turned away by the next one.
    if (fileWidth > kMaxPictureWidth || fileHeight > kMaxPictureHeight) {
        DebugLog("Texture Error: Texture " + path + "is too large for buffer.");
        return false;
    }
    const bool uncompressed24 = LittleEndian<std::uint16_t>(header.data() + kSignatureField) == kSignature &&
                                LittleEndian<std::uint32_t>(info + kInfoSizeField) >= kInfoHeaderSize &&
                                LittleEndian<std::uint16_t>(info + kBitCountField) == kBitsPerPixel &&
                                LittleEndian<std::uint32_t>(info + kCompressionField) == kUncompressed;
    // Pixel data cannot begin inside the 54 bytes just read. The buffer must hold the largest
    // picture, 1024 x 768 = 786432 pixels, however small this one is, so no row below can run past
    // its end.
    if (!uncompressed24 || fileWidth < 1 || fileHeight < 1 || dataOffset < header.size() ||
        pixels.size() < static_cast<std::size_t>(kMaxPictureWidth) * kMaxPictureHeight) {
        return false;
    }
    // Going by the stored offset skips whatever lies between the headers and the pixels, such as a
    // longer information header.
    if (std::fseek(file.get(), static_cast<long>(dataOffset), SEEK_SET) != 0) {
        return false;
    }
    std::array<std::uint8_t, kMaxPictureWidth * kBytesPerPixel> row{};
    const auto rowBytes = static_cast<std::size_t>(fileWidth) * kBytesPerPixel;
    // A width of 5 gives 15 bytes and 1 of padding; a width of 4 gives 12 bytes, where the outer
    // remainder turns 4 into 0.
    const auto padding = static_cast<long>((kRowAlignment - rowBytes % kRowAlignment) % kRowAlignment);
    for (std::int32_t y = fileHeight - 1; y >= 0; --y) {
        if (!ReadExactly(file.get(), row.data(), rowBytes)) {
            return false;
        }
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fileWidth);
        for (std::int32_t x = 0; x < fileWidth; ++x) {
            const std::uint8_t* bgr = row.data() + static_cast<std::size_t>(x) * kBytesPerPixel;
            out[x] = RgbPixel(bgr[kRedByte], bgr[kGreenByte], bgr[kBlueByte]);
        }
        // The last row's padding may be missing from a file that is otherwise whole.
        std::fseek(file.get(), padding, SEEK_CUR);
    }
    width = fileWidth;
    height = fileHeight;
    return true;
}

} // namespace QN_Util
