#pragma once

#include "tools/datakit/Picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// Writes a picture as an uncompressed 24-bit Windows BMP: the 14-byte file header, the 40-byte information
// header, then the rows bottom row first, blue, green, red, each row padded to 4 bytes. The header fields can be
// set to anything, so that fixtures can also be files the game must refuse; the pixel rows always follow the
// picture's own size.
class Bmp24Writer {
public:
    explicit Bmp24Writer(const Picture& picture);

    Bmp24Writer& Signature(std::string_view twoCharacters);
    Bmp24Writer& InfoHeaderSize(std::uint32_t size);
    Bmp24Writer& Width(std::int32_t width);
    Bmp24Writer& Height(std::int32_t height);
    Bmp24Writer& BitCount(std::uint16_t bits);
    Bmp24Writer& Compression(std::uint32_t compression);
    // Bytes of zeros between the headers and the pixels; the pixel-data offset counts them.
    Bmp24Writer& GapBeforePixels(std::uint32_t bytes);

    std::string Bytes() const;

private:
    const Picture& picture_;
    std::string signature_ = "BM";
    std::uint32_t infoHeaderSize_ = 40;
    std::int32_t width_;
    std::int32_t height_;
    std::uint16_t bitCount_ = 24;
    std::uint32_t compression_ = 0;
    std::uint32_t gap_ = 0;
};

// The whole file of a picture, with every field as the picture says.
std::string Bmp24File(const Picture& picture);

} // namespace datakit
