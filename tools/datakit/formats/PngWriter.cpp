/*
 * Turns numeric samples into a PNG held in memory. Samples, Colours, Transparency and Interlaced
 * only store their input; Bytes packs the samples through Rows, gathers plain pointers in an
 * Encoding and lets Encode drive libpng, which hands its output to Append. PngFile runs the same
 * path for a Picture.
 */
#include "tools/datakit/formats/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <utility>

namespace datakit {
namespace {

constexpr std::int32_t kRgbChannels = 3;

std::int32_t ChannelsOf(std::int32_t colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_RGB:
            return kRgbChannels;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        // Grey and palette pixels have one sample each.
        default:
            return 1;
    }
}

// Plain data for the one function that calls libpng: its errors come back through longjmp.
struct Encoding {
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    int bitDepth;
    int interlace;
    const png_color* palette;
    int paletteSize;
    const png_byte* alphas;
    int alphaCount;
    const png_byte* rows;
    png_size_t rowBytes;
    std::string* out;
};

void Append(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the output string that Encode registers with png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Does nothing, but has to be passed: libpng's own flush expects a FILE behind the io pointer.
void Flush(png_structp) {}

// An error inside libpng jumps back to the setjmp below and skips destructors on the way, so this
// function keeps no C++ objects of its own.
bool Encode(const Encoding* encoding) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A failed png leaves info null too, so this one test covers both and setjmp only runs with a
    // valid png. The destroy call accepts null pointers.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, encoding->out, Append, Flush);
    png_set_IHDR(png, info, encoding->width, encoding->height, encoding->bitDepth, encoding->colourType,
                 encoding->interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (encoding->paletteSize > 0) {
        png_set_PLTE(png, info, encoding->palette, encoding->paletteSize);
    }
    if (encoding->alphaCount > 0) {
        png_set_tRNS(png, info, encoding->alphas, encoding->alphaCount, nullptr);
    }
    png_write_info(png, info);
    // Gives 7 passes for Adam7 and 1 otherwise. Every pass is fed all full rows, and libpng picks
    // the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < encoding->height; ++y) {
            png_write_row(png, encoding->rows + y * encoding->rowBytes);
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// The samples start as zeros, so Bytes has a full image to pack even if Samples is never called.
PngWriter::PngWriter(std::int32_t width, std::int32_t height, ColourType colourType, std::int32_t bitDepth)
    : width_(width), height_(height), colourType_(colourType), bitDepth_(bitDepth),
      samples_(std::size_t(width) * std::size_t(height) * std::size_t(ChannelsOf(colourType))) {}

PngWriter& PngWriter::Samples(std::vector<std::uint16_t> samples) {
    // Rows indexes without a check, so the count set by the constructor is kept: short input is
    // filled with zeros, long input is cut.
    samples.resize(samples_.size());
    samples_ = std::move(samples);
    return *this;
}

PngWriter& PngWriter::Colours(std::vector<std::uint32_t> colours) {
    palette_ = std::move(colours);
    return *this;
}

PngWriter& PngWriter::Transparency(std::vector<std::uint8_t> alphas) {
    alphas_ = std::move(alphas);
    return *this;
}

PngWriter& PngWriter::Interlaced() {
    interlaced_ = true;
    return *this;
}

// Samples packed as PNG stores them: below 8 bits the first sample in the high bits, 16 bits big-endian.
std::string PngWriter::Rows() const {
    const std::size_t perRow = std::size_t(width_) * std::size_t(ChannelsOf(colourType_));
    // Rounded up, as each row starts on a new byte: 3 grey samples of 4 bits are 12 bits and take
    // 2 bytes.
    const std::size_t rowBytes = (perRow * std::size_t(bitDepth_) + 7) / 8;
    std::string rows(rowBytes * std::size_t(height_), '\0');
    for (std::size_t y = 0; y < std::size_t(height_); ++y) {
        for (std::size_t i = 0; i < perRow; ++i) {
            const std::uint16_t sample = samples_[y * perRow + i];
            char* row = rows.data() + y * rowBytes;
            if (bitDepth_ == 16) {
                row[2 * i] = char(sample >> 8);
                row[2 * i + 1] = char(sample);
            } else {
                const std::size_t bit = i * std::size_t(bitDepth_);
                // With depth 2, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4,
                // next to sample 0 in the top two bits. The OR needs the zero-filled buffer, and a
                // sample too large for the depth would spill into its neighbour.
                row[bit / 8] = char(row[bit / 8] | sample << (8 - bitDepth_ - std::int32_t(bit % 8)));
            }
        }
    }
    return rows;
}

std::string PngWriter::Bytes() const {
    std::vector<png_color> palette;
    for (const std::uint32_t colour : palette_) {
        palette.push_back({png_byte(colour >> 16), png_byte(colour >> 8), png_byte(colour)});
    }
    const std::string rows = Rows();
    std::string out;
    // Only borrows pointers, so palette, rows and out must live until Encode returns. The row size
    // is taken back from the packed data, with 1 as divisor when the height is 0.
    const Encoding encoding{png_uint_32(width_),
                            png_uint_32(height_),
                            colourType_,
                            bitDepth_,
                            interlaced_ ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                            palette.data(),
                            int(palette.size()),
                            alphas_.data(),
                            int(alphas_.size()),
                            reinterpret_cast<const png_byte*>(rows.data()),
                            rows.size() / std::size_t(height_ > 0 ? height_ : 1),
                            &out};
    if (!Encode(&encoding)) {
        // libpng may have appended part of the file before the error.
        out.clear();
    }
    return out;
}

std::string PngFile(const Picture& picture) {
    std::vector<std::uint16_t> samples;
    // Each pixel is split in the order red, green, blue: 0x00C6A6D0 gives 198, 166, 208.
    for (const std::uint32_t pixel : picture.Pixels()) {
        samples.push_back(std::uint16_t(pixel >> 16 & 0xFF));
        samples.push_back(std::uint16_t(pixel >> 8 & 0xFF));
        samples.push_back(std::uint16_t(pixel & 0xFF));
    }
    return PngWriter(picture.Width(), picture.Height(), PngWriter::Rgb, 8).Samples(std::move(samples)).Bytes();
}

} // namespace datakit
