/*
 * Saves an image as an uncompressed 24-bit BMP, into an open stream or a named file. The request
 * is checked before any byte goes out; then come the headers and the rows, bottom row first, as
 * BMP expects for a positive height. The same size functions feed the header fields and the row
 * loop, so the two agree. One writer object carries the success flag through all steps and decides
 * the result.
 */
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Bmp.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kFileHeaderSize = 14;
constexpr std::int32_t kWrittenBits = 24;
constexpr std::int32_t kBytesPerPixel = 3;
constexpr std::int32_t kRgba = 4;

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(Stream* stream) : stream_(stream) {}
    // A field of 2 or 4 bytes.
    void Put(std::uint32_t value, std::int32_t bytes) {
        std::uint8_t out[4];
        if (bytes == 2) {
            PutLittle16(out, std::uint16_t(value));
        } else {
            PutLittle32(out, value);
        }
        Bytes(out, std::uint32_t(bytes));
    }
    // After the first failed write ok_ stays false and later calls do nothing, so callers need not
    // test each field. A zero length, such as the padding of a 4-pixel row, writes nothing and is
    // no failure.
    void Bytes(const void* data, std::uint32_t length) {
        if (length > 0 && ok_) {
            ok_ = StreamWrite(stream_, data, length) != nullptr;
        }
    }
    bool Ok() const { return ok_; }

private:
    Stream* stream_;
    bool ok_ = true;
};

void WriteHeaders(LittleEndianWriter& out, std::int32_t headerType, std::int32_t width, std::int32_t height) {
    const std::int32_t infoSize = BmpInfoHeaderSize(headerType);
    out.Bytes("BM", 2);
    out.Put(std::uint32_t(BmpFileSize(headerType, width, height)), 4);
    out.Put(0, 2);
    out.Put(0, 2);
    // The pixels follow the two headers directly because 24-bit data has no colour table.
    out.Put(std::uint32_t(kFileHeaderSize + infoSize), 4);
    out.Put(std::uint32_t(infoSize), 4);
    const std::int32_t sideBytes = headerType == BmpHeaderWindows ? 4 : 2;
    out.Put(std::uint32_t(width), sideBytes);
    out.Put(std::uint32_t(height), sideBytes);
    out.Put(1, 2);
    out.Put(kWrittenBits, 2);
    if (headerType == BmpHeaderWindows) {
        for (std::int32_t field = 0; field < 6; ++field) {
            out.Put(0, 4);
        }
    }
}

const std::uint8_t* ColorOf(const Image* image, const std::uint8_t* row, std::int32_t x) {
    if (image->depth == 32) {
        return row + std::ptrdiff_t{x} * kRgba;
    }
    // Palette images hold one index per byte, at depth 4 too. The mask drops stray high bits that
    // would reach past the palette; it relies on the entry count being a power of two.
    return image->palette + std::ptrdiff_t{row[x] & (ImagePaletteEntries(image->depth) - 1)} * kRgba;
}

void WriteRow(LittleEndianWriter& out, const Image* image, std::int32_t y, std::int32_t width, std::uint8_t* buffer) {
    const std::uint8_t* row = image->pixels + std::ptrdiff_t{y} * image->stride;
    const std::int32_t rowSize = BmpRowSize(kWrittenBits, width);
    if (buffer != nullptr) {
        // Clearing the whole row also zeroes the padding after the last pixel.
        std::memset(buffer, 0, std::size_t(rowSize));
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* color = ColorOf(image, row, x);
            // BMP stores blue first, so the colour bytes are reversed and the fourth is dropped.
            buffer[x * 3] = color[2];
            buffer[x * 3 + 1] = color[1];
            buffer[x * 3 + 2] = color[0];
        }
        out.Bytes(buffer, std::uint32_t(rowSize));
        return;
    }
    // Without a row buffer the pixels go out one at a time.
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint8_t* color = ColorOf(image, row, x);
        const std::uint8_t bgr[kBytesPerPixel] = {color[2], color[1], color[0]};
        out.Bytes(bgr, kBytesPerPixel);
    }
    const std::uint8_t padding[3] = {};
    out.Bytes(padding, std::uint32_t(rowSize - width * kBytesPerPixel));
}

} // namespace

std::int32_t BmpFileHeaderSize(std::int32_t headerType) {
    return headerType == BmpHeaderWindows || headerType == BmpHeaderOs2 ? kFileHeaderSize : 0;
}

std::int32_t BmpInfoHeaderSize(std::int32_t headerType) {
    if (headerType == BmpHeaderWindows) {
        return kBmpWindowsInfoHeaderSize;
    }
    return headerType == BmpHeaderOs2 ? kBmpOs2InfoHeaderSize : 0;
}

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits make 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes, 1 of them padding. The 64-bit product keeps a wide row from overflowing
// before the division.
std::int32_t BmpRowSize(std::int32_t bitsPerPixel, std::int32_t width) {
    return std::int32_t((std::int64_t{bitsPerPixel} * width + 31) / 32 * 4);
}

std::int32_t BmpFileSize(std::int32_t headerType, std::int32_t width, std::int32_t height) {
    return BmpFileHeaderSize(headerType) + BmpInfoHeaderSize(headerType) + height * BmpRowSize(kWrittenBits, width);
}

Stream* BmpStreamWrite(Stream* stream, std::int32_t headerType, std::int32_t width, std::int32_t height,
                       const Image* image) {
    const bool knownDepth = image->depth == 4 || image->depth == 8 || image->depth == 32;
    const bool fits = width > 0 && height > 0 && width <= image->width && height <= image->height;
    // An info size of 0 marks an unknown header type.
    if (!knownDepth || !fits || BmpInfoHeaderSize(headerType) == 0) {
        return nullptr;
    }
    LittleEndianWriter out(stream);
    WriteHeaders(out, headerType, width, height);
    // A failed allocation does not stop the save: WriteRow accepts a null buffer and takes its
    // slower path.
    auto* buffer = static_cast<std::uint8_t*>(EngineMalloc(std::size_t(BmpRowSize(kWrittenBits, width))));
    for (std::int32_t y = height - 1; y >= 0 && out.Ok(); --y) {
        WriteRow(out, image, y, width, buffer);
    }
    EngineFree(buffer);
    return out.Ok() ? stream : nullptr;
}

Image* ImageWriteBmp(Image* image, const char* path) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, path);
    if (stream == nullptr) {
        return nullptr;
    }
    const Stream* written = BmpStreamWrite(stream, BmpHeaderWindows, image->width, image->height, image);
    StreamClose(stream, nullptr);
    return written != nullptr ? image : nullptr;
}

} // namespace engine
