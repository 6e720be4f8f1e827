/*
 * Derives the low-resolution counterpart of a texture file from its name and bytes.
 * LowResolutionCopy filters and renames by path, then tries to decode the bytes as a plain 24-bit
 * BMP; what decodes is halved and encoded again, and what does not keeps its bytes. Nothing is
 * shared between calls.
 */
#include "tools/datakit/LowResolutionTextures.h"

#include "tools/datakit/formats/BmpWriter.h"

#include <algorithm>
#include <cstdint>

namespace datakit {
namespace {

constexpr std::string_view kHighResolution = "textures/";
constexpr std::string_view kLowResolution = "textureslr/";
constexpr std::string_view kInterface = "textures/interface/";
constexpr std::string_view kBmpExtension = ".bmp";

constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kBitCountAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kHeadersEnd = 54;
constexpr std::uint32_t kTrueColour = 24;

// Reads a little-endian number of up to 4 bytes, highest byte first; the caller must have checked
// that the range lies within the bytes. The cast to an unsigned byte stops values from 0x80 up
// from spreading sign bits over the result.
std::uint32_t ReadLe(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The picture of an uncompressed, bottom-up 24-bit BMP; nothing for any other form.
std::optional<Picture> ReadTrueColourBmp(const std::string& bytes) {
    if (bytes.size() < kHeadersEnd || bytes.compare(0, 2, "BM") != 0 || ReadLe(bytes, kBitCountAt, 2) != kTrueColour ||
        ReadLe(bytes, kCompressionAt, 4) != 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(ReadLe(bytes, kWidthAt, 4));
    const auto height = static_cast<std::int32_t>(ReadLe(bytes, kHeightAt, 4));
    const std::size_t offset = ReadLe(bytes, kPixelOffsetAt, 4);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // A top-down BMP stores a negative height, so it is refused here together with empty and
    // truncated pictures.
    if (width <= 0 || height <= 0 || offset + stride * static_cast<std::size_t>(height) > bytes.size()) {
        return std::nullopt;
    }
    Picture picture(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        // The file's first row is the picture's bottom one, so row 0 is read from the end.
        const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            // The bytes lie as blue, green, red, which read little-endian gives 0xRRGGBB.
            picture.Set(x, y, ReadLe(bytes, row + static_cast<std::size_t>(x) * 3, 3));
        }
    }
    return picture;
}

} // namespace

Picture HalfSizePicture(const Picture& picture) {
    const std::int32_t width = std::max(1, picture.Width() / 2);
    const std::int32_t height = std::max(1, picture.Height() / 2);
    Picture half(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t sums[3] = {0, 0, 0};
            std::uint32_t coloured = 0;
            std::uint32_t black = 0;
            for (std::int32_t dy = 0; dy < 2; ++dy) {
                for (std::int32_t dx = 0; dx < 2; ++dx) {
                    // The clamp matters for a side of one pixel, whose block would reach past the
                    // edge. With an odd side above 1 the last row or column is left out: 5 pixels
                    // become 2, made from the first 4.
                    const std::uint32_t pixel = picture.At(std::min(2 * x + dx, picture.Width() - 1),
                                                           std::min(2 * y + dy, picture.Height() - 1));
                    if (pixel == 0) {
                        ++black;
                        continue;
                    }
                    ++coloured;
                    for (int channel = 0; channel < 3; ++channel) {
                        sums[channel] += pixel >> (8 * channel) & 0xFF;
                    }
                }
            }
            std::uint32_t mean = 0;
            // A tie counts as coloured, so two black and two coloured pixels give the mean of the
            // two. Passing this test also means at least two coloured pixels, so the division
            // below never meets zero.
            if (coloured >= black) {
                for (int channel = 0; channel < 3; ++channel) {
                    // Adding half the divisor rounds to nearest: a sum of 5 over 2 pixels gives 3.
                    mean |= (sums[channel] + coloured / 2) / coloured << (8 * channel);
                }
            }
            half.Set(x, y, mean);
        }
    }
    return half;
}

std::optional<LowResolutionFile> LowResolutionCopy(std::string_view name, const std::string& bytes) {
    if (!name.starts_with(kHighResolution) || name.starts_with(kInterface)) {
        return std::nullopt;
    }
    LowResolutionFile copy{std::string(kLowResolution) + std::string(name.substr(kHighResolution.size())), bytes};
    // The comparison is case-sensitive, so a name ending in ".BMP" is copied without halving.
    if (name.ends_with(kBmpExtension)) {
        if (const std::optional<Picture> picture = ReadTrueColourBmp(bytes)) {
            copy.bytes = Bmp24File(HalfSizePicture(*picture));
        }
    }
    return copy;
}

} // namespace datakit
