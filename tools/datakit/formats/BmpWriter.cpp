/*
 * Serialises a picture into BMP bytes held in memory. The chained setters only record choices;
 * nothing is encoded until Bytes() runs. Bytes() packs the rows first, then builds the palette and
 * the info header, because the size and offset fields depend on their lengths. Some settings
 * change the layout itself (depth, header form, row order, gap), while the optional overrides
 * replace one stored field and move no other byte.
 */
#include "tools/datakit/formats/BmpWriter.h"

#include <algorithm>

namespace datakit {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kWindowsInfoSize = 40;
constexpr std::uint32_t kOs2InfoSize = 12;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 pixels per inch
constexpr std::size_t kMaxRun = 255;
// After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so a literal
// stretch cannot be shorter than 3.
constexpr std::size_t kMinLiteral = 3;

// Negative values arrive cast to unsigned: a height of -2 in 4 bytes becomes FE FF FF FF. With a
// size of 2 only the low 16 bits are kept.
void PutLe(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

// The first match wins, so black used by the picture keeps its own entry even when Palette() pads
// the end with more zeros.
std::uint32_t PaletteIndex(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
    const auto found = std::find(palette.begin(), palette.end(), colour);
    return found != palette.end() ? std::uint32_t(found - palette.begin()) : 0;
}

// `at` must lie inside the row. The cap keeps the count within one byte: 300 equal bytes are
// reported as 255, then as 45 from the next position.
std::size_t RunLength(const std::vector<std::uint8_t>& row, std::size_t at) {
    std::size_t length = 1;
    while (at + length < row.size() && row[at + length] == row[at] && length < kMaxRun) {
        ++length;
    }
    return length;
}

} // namespace

// Only a reference is kept, so the picture must outlive the writer.
BmpWriter::BmpWriter(const Picture& picture) : picture_(picture) {}

BmpWriter& BmpWriter::Bits(std::uint16_t bits) {
    bits_ = bits;
    return *this;
}

BmpWriter& BmpWriter::Os2Header() {
    os2_ = true;
    infoSize_ = kOs2InfoSize;
    return *this;
}

BmpWriter& BmpWriter::Rle8() {
    rle8_ = true;
    // Run-length rows need one palette index per byte. A later Bits() call replaces this depth.
    bits_ = 8;
    return *this;
}

BmpWriter& BmpWriter::TopDown() {
    topDown_ = true;
    return *this;
}

BmpWriter& BmpWriter::ColorsUsed(std::uint32_t count) {
    colorsUsed_ = count;
    return *this;
}

BmpWriter& BmpWriter::LongInfoHeader(std::uint32_t size) {
    // A size below 40 is raised to 40, so the resize at the end of InfoHeader can add zeros but
    // cannot cut fields off.
    infoSize_ = std::max(size, kWindowsInfoSize);
    return *this;
}

BmpWriter& BmpWriter::InfoHeaderSize(std::uint32_t size) {
    infoSizeField_ = size;
    return *this;
}

BmpWriter& BmpWriter::Signature(std::string_view twoCharacters) {
    signature_ = std::string(twoCharacters.substr(0, 2));
    // The signature always takes two bytes, or every later field would shift; "B" is stored as 42
    // 00.
    signature_.resize(2, '\0');
    return *this;
}

BmpWriter& BmpWriter::Width(std::int32_t width) {
    width_ = width;
    return *this;
}

BmpWriter& BmpWriter::Height(std::int32_t height) {
    height_ = height;
    return *this;
}

BmpWriter& BmpWriter::BitCount(std::uint16_t bits) {
    bitCountField_ = bits;
    return *this;
}

BmpWriter& BmpWriter::Compression(std::uint32_t compression) {
    compression_ = compression;
    return *this;
}

BmpWriter& BmpWriter::PixelOffset(std::uint32_t offset) {
    pixelOffset_ = offset;
    return *this;
}

BmpWriter& BmpWriter::GapBeforePixels(std::uint32_t bytes) {
    gap_ = bytes;
    return *this;
}

std::vector<std::uint32_t> BmpWriter::Palette() const {
    std::vector<std::uint32_t> palette;
    if (bits_ > 8) {
        return palette;
    }
    const std::size_t size = std::size_t{1} << bits_;
    for (const std::uint32_t colour : picture_.Pixels()) {
        if (palette.size() < size && std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            palette.push_back(colour);
        }
    }
    // The palette is filled up to its full size: 3 colours at 4 bits give 16 entries, the last 13
    // of them zero.
    palette.resize(size, 0);
    return palette;
}

std::string BmpWriter::InfoHeader(std::int32_t storedHeight, std::uint32_t imageSize) const {
    std::string bytes;
    // An override changes only the number stored here; the header's real length still follows
    // infoSize_.
    PutLe(bytes, infoSizeField_.value_or(infoSize_), 4);
    const std::int32_t width = width_.value_or(picture_.Width());
    const std::int32_t height = height_.value_or(storedHeight);
    const std::uint16_t bitCount = bitCountField_.value_or(bits_);
    // The OS/2 form ends after 12 bytes: the size in 4, then four 16-bit fields. It has no
    // compression, image size or colour count.
    if (os2_) {
        PutLe(bytes, std::uint32_t(width), 2);
        PutLe(bytes, std::uint32_t(height), 2);
        PutLe(bytes, 1, 2);
        PutLe(bytes, bitCount, 2);
        return bytes;
    }
    PutLe(bytes, std::uint32_t(width), 4);
    PutLe(bytes, std::uint32_t(height), 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, bitCount, 2);
    PutLe(bytes, compression_.value_or(rle8_ ? kCompressionRle8 : 0), 4);
    PutLe(bytes, imageSize, 4);
    PutLe(bytes, kPixelsPerMetre, 4);
    PutLe(bytes, kPixelsPerMetre, 4);
    PutLe(bytes, colorsUsed_, 4);
    PutLe(bytes, 0, 4);
    bytes.resize(infoSize_, '\0');
    return bytes;
}

std::string BmpWriter::PaletteBytes() const {
    std::vector<std::uint32_t> palette = Palette();
    // A count above the palette's size adds no entries, though the Windows header still stores it.
    // Row() looks colours up in the untrimmed palette.
    if (colorsUsed_ > 0 && colorsUsed_ < palette.size()) {
        palette.resize(colorsUsed_);
    }
    std::string bytes;
    for (const std::uint32_t colour : palette) {
        // Little-endian order turns 0x00RRGGBB into blue, green, red; Windows entries add a zero
        // fourth byte.
        PutLe(bytes, colour & 0xFFFFFF, os2_ ? 3 : 4);
    }
    return bytes;
}

// Returns the row without padding, because the run-length form needs exactly one byte per pixel;
// Rows() pads the uncompressed forms.
std::string BmpWriter::Row(std::int32_t y, const std::vector<std::uint32_t>& palette) const {
    std::string bytes;
    std::uint32_t bitBuffer = 0;
    int bitsHeld = 0;
    for (std::int32_t x = 0; x < picture_.Width(); ++x) {
        const std::uint32_t colour = picture_.At(x, y);
        const std::uint32_t red = colour >> 16 & 0xFF;
        const std::uint32_t green = colour >> 8 & 0xFF;
        const std::uint32_t blue = colour & 0xFF;
        switch (bits_) {
            case 1:
            case 4:
            case 8:
                // The leftmost pixel ends up in the highest bits: at 4 bits, indices 1, 2, 3 give
                // 0x12 and then, after the loop, 0x30.
                bitBuffer = bitBuffer << bits_ | PaletteIndex(palette, colour);
                bitsHeld += bits_;
                if (bitsHeld == 8) {
                    bytes.push_back(static_cast<char>(bitBuffer));
                    bitBuffer = 0;
                    bitsHeld = 0;
                }
                break;
            case 15:
                // The low bits of each channel are dropped: 0xFF8040 becomes 31, 16, 8 and is
                // packed as 0x7E08.
                PutLe(bytes, (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3, 2);
                break;
            case 16:
                PutLe(bytes, (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3, 2);
                break;
            case 32:
                PutLe(bytes, colour & 0xFFFFFF, 4);
                break;
            default:
                PutLe(bytes, colour & 0xFFFFFF, 3);
                break;
        }
    }
    if (bitsHeld > 0) {
        bytes.push_back(static_cast<char>(bitBuffer << (8 - bitsHeld)));
    }
    return bytes;
}

std::string BmpWriter::Rows() const {
    const std::vector<std::uint32_t> palette = Palette();
    std::vector<std::int32_t> order;
    for (std::int32_t i = 0; i < picture_.Height(); ++i) {
        order.push_back(topDown_ ? i : picture_.Height() - 1 - i);
    }
    if (rle8_) {
        std::vector<std::vector<std::uint8_t>> rows;
        for (const std::int32_t y : order) {
            const std::string row = Row(y, palette);
            rows.emplace_back(row.begin(), row.end());
        }
        return Rle8Rows(rows);
    }
    std::string bytes;
    for (const std::int32_t y : order) {
        std::string row = Row(y, palette);
        // Rounds up to a multiple of 4, as BMP rows require: 3 pixels at 24 bits take 9 bytes and
        // are stored as 12.
        row.resize((row.size() + 3) & ~std::size_t{3}, '\0');
        bytes += row;
    }
    return bytes;
}

std::string BmpWriter::Bytes() const {
    const std::int32_t storedHeight = topDown_ ? -picture_.Height() : picture_.Height();
    const std::string rows = Rows();
    const std::string palette = PaletteBytes();
    const std::string info = InfoHeader(storedHeight, std::uint32_t(rows.size()));
    // A 2 by 2 picture at 24 bits has its pixels at 14 + 40 = 54 and, with 16 bytes of rows, a
    // file size of 70.
    const std::uint32_t dataOffset = kFileHeaderSize + std::uint32_t(info.size() + palette.size()) + gap_;

    std::string bytes = signature_;
    PutLe(bytes, dataOffset + std::uint32_t(rows.size()), 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, pixelOffset_.value_or(dataOffset), 4);
    bytes += info;
    bytes += palette;
    bytes.append(gap_, '\0');
    bytes += rows;
    return bytes;
}

std::string Bmp24File(const Picture& picture) {
    return BmpWriter(picture).Bytes();
}

// Bytes 1 2 3 3 as the only row become 01 01, 01 02, 02 03, 00 01: the two unequal bytes are too
// few for a literal. An empty list of rows gives no bytes, not even the end of bitmap.
std::string Rle8Rows(const std::vector<std::vector<std::uint8_t>>& rows) {
    std::string bytes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::uint8_t>& row = rows[r];
        std::size_t at = 0;
        while (at < row.size()) {
            std::size_t literal = 0;
            // The literal stops before the first byte that starts a run of two or more, leaving
            // that run to the next pass.
            while (at + literal < row.size() && RunLength(row, at + literal) == 1 && literal < kMaxRun) {
                ++literal;
            }
            if (literal >= kMinLiteral) {
                bytes.push_back(0);
                bytes.push_back(static_cast<char>(literal));
                bytes.append(row.begin() + std::ptrdiff_t(at), row.begin() + std::ptrdiff_t(at + literal));
                // Literals are padded to an even length: 5 6 7 is stored as 00 03 05 06 07 00. The
                // count leaves the padding out.
                if (literal % 2 == 1) {
                    bytes.push_back(0);
                }
                at += literal;
                continue;
            }
            const std::size_t run = RunLength(row, at);
            bytes.push_back(static_cast<char>(run));
            bytes.push_back(static_cast<char>(row[at]));
            at += run;
        }
        bytes.push_back(0);
        bytes.push_back(r + 1 < rows.size() ? 0 : 1);
    }
    return bytes;
}

} // namespace datakit
