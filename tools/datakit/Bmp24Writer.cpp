/*
 * Lays out a whole BMP file in memory as one byte string. The constructor takes the header's width
 * and height from the picture, each setter overwrites one header value and returns the writer so
 * that calls chain, and Bytes then writes headers, gap and rows in file order. Row size, image
 * size and the pixel loop come from the picture itself, so a changed Width or Height alters the
 * header alone. The picture is held by reference and must outlive the writer.
 */
#include "tools/datakit/Bmp24Writer.h"

namespace datakit {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;

// Appends the low `size` bytes of the value, lowest first: 54 in 4 bytes gives 36 00 00 00 in hex.
void PutLe(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

} // namespace

Bmp24Writer::Bmp24Writer(const Picture& picture)
    : picture_(picture), width_(picture.Width()), height_(picture.Height()) {}

Bmp24Writer& Bmp24Writer::Signature(std::string_view twoCharacters) {
    signature_ = std::string(twoCharacters.substr(0, 2));
    // A signature shorter than two characters is filled up with zero bytes, so that the fields
    // after it keep their offsets.
    signature_.resize(2, '\0');
    return *this;
}

Bmp24Writer& Bmp24Writer::InfoHeaderSize(std::uint32_t size) {
    infoHeaderSize_ = size;
    return *this;
}

Bmp24Writer& Bmp24Writer::Width(std::int32_t width) {
    width_ = width;
    return *this;
}

Bmp24Writer& Bmp24Writer::Height(std::int32_t height) {
    height_ = height;
    return *this;
}

Bmp24Writer& Bmp24Writer::BitCount(std::uint16_t bits) {
    bitCount_ = bits;
    return *this;
}

Bmp24Writer& Bmp24Writer::Compression(std::uint32_t compression) {
    compression_ = compression;
    return *this;
}

Bmp24Writer& Bmp24Writer::GapBeforePixels(std::uint32_t bytes) {
    gap_ = bytes;
    return *this;
}

std::string Bmp24Writer::Bytes() const {
    const auto width = static_cast<std::uint32_t>(picture_.Width());
    // Rounds three bytes per pixel up to a multiple of 4: a width of 5 gives 15 + 3 = 18, masked
    // down to 16.
    const std::uint32_t rowSize = (width * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(picture_.Height());
    // The 40 stays fixed whatever infoHeaderSize_ claims, because the fields written below take 40
    // bytes in any case.
    const std::uint32_t dataOffset = kFileHeaderSize + 40 + gap_;

    std::string bytes = signature_;
    PutLe(bytes, dataOffset + imageSize, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, dataOffset, 4);

    PutLe(bytes, infoHeaderSize_, 4);
    PutLe(bytes, static_cast<std::uint32_t>(width_), 4);
    PutLe(bytes, static_cast<std::uint32_t>(height_), 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, bitCount_, 2);
    PutLe(bytes, compression_, 4);
    PutLe(bytes, imageSize, 4);
    PutLe(bytes, 2835, 4); // 72 pixels per inch
    PutLe(bytes, 2835, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 0, 4);
    bytes.append(gap_, '\0');

    for (std::int32_t y = picture_.Height() - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < picture_.Width(); ++x) {
            const std::uint32_t pixel = picture_.At(x, y);
            bytes.push_back(static_cast<char>(pixel & 0xFF));
            bytes.push_back(static_cast<char>(pixel >> 8 & 0xFF));
            bytes.push_back(static_cast<char>(pixel >> 16 & 0xFF));
        }
        // Pads with 0 to 3 zero bytes, one for a width of 5.
        bytes.append(rowSize - width * 3, '\0');
    }
    return bytes;
}

std::string Bmp24File(const Picture& picture) {
    return Bmp24Writer(picture).Bytes();
}

} // namespace datakit
