#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// Writes a picture as a BMP in any of the forms the engine reads: 1, 4 or 8 bits through a palette (the picture's
// colours in the order they first appear; a colour beyond the palette's size takes entry 0), 15-bit 5-5-5, 16-bit
// 5-6-5, 24 or 32 bits; a Windows (40-byte) or OS/2 (12-byte) header; 8-bit run-length rows; bottom-up or top-down
// rows. Every header field can be set to anything, so that fixtures can also be files the engine must refuse; the
// stored pixels always follow the picture and the chosen form.
class BmpWriter {
public:
    explicit BmpWriter(const Picture& picture);

    BmpWriter& Bits(std::uint16_t bits);
    BmpWriter& Os2Header();
    BmpWriter& Rle8();
    // Rows top row first, with a negative height.
    BmpWriter& TopDown();
    // The palette entries stored and the header's count; 0 stores the whole palette.
    BmpWriter& ColorsUsed(std::uint32_t count);
    // A Windows header this long: zeros after its first 40 bytes.
    BmpWriter& LongInfoHeader(std::uint32_t size);
    // The header fields alone.
    BmpWriter& InfoHeaderSize(std::uint32_t size);
    BmpWriter& Signature(std::string_view twoCharacters);
    BmpWriter& Width(std::int32_t width);
    BmpWriter& Height(std::int32_t height);
    BmpWriter& BitCount(std::uint16_t bits);
    BmpWriter& Compression(std::uint32_t compression);
    // The pixel-data offset field, wherever the pixels really are.
    BmpWriter& PixelOffset(std::uint32_t offset);
    // Zero bytes between the palette and the pixels; the pixel-data offset counts them.
    BmpWriter& GapBeforePixels(std::uint32_t bytes);

    // The picture's palette as the file stores it (0x00RRGGBB), for the palettised forms.
    std::vector<std::uint32_t> Palette() const;
    std::string Bytes() const;

private:
    std::string InfoHeader(std::int32_t storedHeight, std::uint32_t imageSize) const;
    std::string PaletteBytes() const;
    std::string Rows() const;
    std::string Row(std::int32_t y, const std::vector<std::uint32_t>& palette) const;

    const Picture& picture_;
    std::uint16_t bits_ = 24;
    bool os2_ = false;
    bool rle8_ = false;
    bool topDown_ = false;
    std::uint32_t colorsUsed_ = 0;
    std::uint32_t infoSize_ = 40;
    std::optional<std::uint32_t> infoSizeField_;
    std::string signature_ = "BM";
    std::optional<std::int32_t> width_;
    std::optional<std::int32_t> height_;
    std::optional<std::uint16_t> bitCountField_;
    std::optional<std::uint32_t> compression_;
    std::optional<std::uint32_t> pixelOffset_;
    std::uint32_t gap_ = 0;
};

// The whole file of a picture as an uncompressed 24-bit Windows BMP, with every field as the picture says.
std::string Bmp24File(const Picture& picture);

// 8-bit run-length rows: runs of equal bytes as (count, value), stretches of 3 or more unequal bytes as literals,
// an end of line after each row but the last and an end of bitmap after it.
std::string Rle8Rows(const std::vector<std::vector<std::uint8_t>>& rows);

} // namespace datakit
