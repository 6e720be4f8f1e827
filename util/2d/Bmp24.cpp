#include "util/2d/Bmp24.h"

#include "platform/fs/FileSystem.h"
#include "util/DebugLog.h"

#include <array>
#include <cstdio>

namespace QN_Util {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

std::uint32_t Le32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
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
    const std::uint32_t dataOffset = Le32(header.data() + 10);
    const std::int32_t fileWidth = static_cast<std::int32_t>(Le32(info + 4));
    const std::int32_t fileHeight = static_cast<std::int32_t>(Le32(info + 8));
    if (fileWidth > kMaxPictureWidth || fileHeight > kMaxPictureHeight) {
        DebugLog("Texture Error: Texture " + path + "is too large for buffer.");
        return false;
    }
    const bool uncompressed24 = header[0] == 'B' && header[1] == 'M' && Le32(info) >= kInfoHeaderSize &&
                                Le16(info + 14) == 24 && Le32(info + 16) == 0;
    if (!uncompressed24 || fileWidth < 1 || fileHeight < 1 || dataOffset < header.size() ||
        pixels.size() < static_cast<std::size_t>(kMaxPictureWidth) * kMaxPictureHeight) {
        return false;
    }
    if (std::fseek(file.get(), static_cast<long>(dataOffset), SEEK_SET) != 0) {
        return false;
    }
    std::array<std::uint8_t, kMaxPictureWidth * 3> row{};
    const auto rowBytes = static_cast<std::size_t>(fileWidth) * 3;
    const auto padding = static_cast<long>((4 - rowBytes % 4) % 4);
    for (std::int32_t y = fileHeight - 1; y >= 0; --y) {
        if (!ReadExactly(file.get(), row.data(), rowBytes)) {
            return false;
        }
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fileWidth);
        for (std::int32_t x = 0; x < fileWidth; ++x) {
            const std::uint8_t* bgr = row.data() + static_cast<std::size_t>(x) * 3;
            out[x] = static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        }
        // The last row's padding may be missing from a file that is otherwise whole.
        std::fseek(file.get(), padding, SEEK_CUR);
    }
    width = fileWidth;
    height = fileHeight;
    return true;
}

} // namespace QN_Util
