/*
 * Reads a bitmap file into a newly created image. ImageReadBmp checks the signature and header
 * size, then ReadBody parses the information header, normalises it through Acceptable, creates the
 * image, and reads the palette and pixels. The input is read strictly forwards, with a running
 * byte count that places the pixel data. Plain rows and run-length rows share one row buffer, and
 * both go through BmpConvertRow.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Bmp.h"

#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr std::uint16_t kSignature = 0x4D42; // "BM"
constexpr std::int32_t kSignatureBytes = 4;  // the signature and half of the file size, read first
// 4 + 14 = 18 bytes: the 14-byte file header and the 4-byte size that opens the information
// header.
constexpr std::int32_t kFileHeaderRest = 14; // the rest of the file header and the information header's size
constexpr std::int32_t kInfoSizeBytes = 4;

enum BmpCompression : std::int32_t {
    BmpCompressionNone = 0,
    BmpCompressionRle8 = 1,
    BmpCompressionRle4 = 2,
};

// RLE8 escape codes after a zero count.
constexpr std::uint8_t kRleEndOfLine = 0;
constexpr std::uint8_t kRleEndOfBitmap = 1;
constexpr std::uint8_t kRleDelta = 2;

// Filled in stages: ImageReadBmp sets the offset and header size, ReadInfoHeader the raw fields,
// and Acceptable then rewrites height, topDown, compression and colorCount into the form the later
// steps rely on.
struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::int32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool topDown = false;
    std::int32_t bitsPerPixel = 0;
    std::int32_t compression = BmpCompressionNone;
    std::int32_t colorCount = 0;
};

void Refuse(std::int32_t code) {
    ErrorSet({kBmpErrorPluginId, code});
}

std::int32_t Le16(const std::uint8_t* bytes) {
    // Goes through a signed 16-bit type, so 0xFFFF comes back as -1 and not 65535.
    return std::int16_t(GetLittle16(bytes));
}

std::int32_t Le32(const std::uint8_t* bytes) {
    return std::int32_t(GetLittle32(bytes));
}

bool KnownBitCount(std::int32_t bits) {
    switch (bits) {
        case 1:
        case 4:
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

std::int32_t DepthFor(std::int32_t bits) {
    if (bits == 1 || bits == 4) {
        return 4;
    }
    return bits == 8 ? 8 : 32;
}

// The file read so far, counting bytes so that the pixel data's offset can be checked against it.
class BmpInput {
public:
    explicit BmpInput(const char* path) : stream_(StreamOpen(StreamTypeFileName, StreamAccessRead, path)) {}
    // Closing here covers each early return in ImageReadBmp. Copying is deleted because a second
    // copy would close the same stream again.
    ~BmpInput() {
        if (stream_ != nullptr) {
            StreamClose(stream_, nullptr);
        }
    }
    BmpInput(const BmpInput&) = delete;
    BmpInput& operator=(const BmpInput&) = delete;

    bool Open() const { return stream_ != nullptr; }
    std::uint32_t Position() const { return position_; }

    bool Read(void* buffer, std::uint32_t length) {
        const std::uint32_t got = StreamRead(stream_, buffer, length);
        // Counts what actually arrived, so the position stays right even after a short read.
        position_ += got;
        return got == length;
    }
    bool Skip(std::uint32_t length) {
        if (length == 0) {
            return true;
        }
        if (StreamSkip(stream_, length) == nullptr) {
            return false;
        }
        position_ += length;
        return true;
    }

private:
    Stream* stream_;
    std::uint32_t position_ = 0;
};

bool ReadInfoHeader(BmpInput& input, BmpHeader& header) {
    std::uint8_t fields[kBmpWindowsInfoHeaderSize - kInfoSizeBytes]{};
    // The size field itself is already consumed, so offsets into `fields` are 4 less than in the
    // header. A 124-byte header leaves 120 bytes: 36 are kept and 84 skipped. A 12-byte one leaves
    // 8 and skips none.
    const std::int32_t rest = header.infoSize - kInfoSizeBytes;
    const std::int32_t kept = rest < std::int32_t(sizeof(fields)) ? rest : std::int32_t(sizeof(fields));
    if (!input.Read(fields, std::uint32_t(kept)) || !input.Skip(std::uint32_t(rest - kept))) {
        return false;
    }
    // The short header has no compression or colour count, so those keep their defaults:
    // uncompressed, and a count of 0 that Acceptable widens to the full palette.
    if (header.infoSize == kBmpOs2InfoHeaderSize) {
        header.width = Le16(fields);
        header.height = Le16(fields + 2);
        header.bitsPerPixel = Le16(fields + 6);
    } else {
        header.width = Le32(fields);
        header.height = Le32(fields + 4);
        header.bitsPerPixel = Le16(fields + 10);
        header.compression = Le32(fields + 12);
        header.colorCount = Le32(fields + 28); // colours used
    }
    return true;
}

// Sizes, bit count and compression this reader takes; an error recorded for those it does not.
bool Acceptable(BmpHeader& header) {
    if (header.compression == BmpCompressionRle4 || !KnownBitCount(header.bitsPerPixel)) {
        Refuse(header.compression == BmpCompressionRle4 ? ErrorInvalidImageFormat : ErrorInvalidFormat);
        return false;
    }
    if (header.bitsPerPixel == 24) {
        header.compression = BmpCompressionNone; // 24-bit rows are read as stored whatever the field says
    }
    const bool rle = header.compression == BmpCompressionRle8;
    // Run-length data is accepted at 8 bits only, and other compression values are refused, so
    // DecodeRle8 can count on one byte per pixel.
    if ((header.compression != BmpCompressionNone && !rle) || (rle && header.bitsPerPixel != 8)) {
        Refuse(ErrorInvalidImageFormat);
        return false;
    }
    // A run-length file is not treated as top-down: a negative height there is left as it is and
    // goes on to the size check.
    header.topDown = header.height < 0 && !rle;
    // The most negative height has no positive counterpart: no picture is that tall anyway.
    if (header.height == std::numeric_limits<std::int32_t>::min()) {
        Refuse(ErrorInvalidImageFormat);
        return false;
    }
    if (header.topDown) {
        header.height = -header.height;
    }
    const std::int32_t depth = DepthFor(header.bitsPerPixel);
    if (!ImageIsValidSize(header.width, header.height, depth)) {
        Refuse(ErrorInvalidImageFormat);
        return false;
    }
    if (header.bitsPerPixel <= 8) {
        const std::int32_t all = 1 << header.bitsPerPixel;
        // A count of zero, below zero or above the maximum means a full palette. At 4 bits, 0 and
        // 20 both become 16, while 10 stays 10. This also keeps ReadPalette's writes within the
        // entries the bit count can index.
        header.colorCount = header.colorCount > 0 && header.colorCount <= all ? header.colorCount : all;
    } else {
        header.colorCount = 0;
    }
    return true;
}

bool ReadPalette(BmpInput& input, const BmpHeader& header, Image* image) {
    // Cleared first because the file may supply fewer entries than the image has; a 1-bit file
    // fills at most 2 of a depth 4 palette. Indices past the count then find zeros.
    std::memset(image->palette, 0, std::size_t(ImagePaletteEntries(image->depth)) * 4);
    const std::int32_t entrySize = header.infoSize == kBmpOs2InfoHeaderSize       ? 3
                                   : header.infoSize == kBmpWindowsInfoHeaderSize ? 4
                                                                                  : 0;
    // Indexed files need a header of exactly 12 or 40 bytes. Other accepted sizes work only above
    // 8 bits, where ReadBody does not call this.
    if (entrySize == 0) {
        Refuse(ErrorInvalidImageFormat);
        return false;
    }
    for (std::int32_t i = 0; i < header.colorCount; ++i) {
        std::uint8_t entry[4];
        if (!input.Read(entry, std::uint32_t(entrySize))) {
            return false;
        }
        std::uint8_t* out = image->palette + std::ptrdiff_t{i} * 4;
        // Entries are stored blue first. The fourth byte, when there is one, is dropped and alpha
        // set to opaque.
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
        out[3] = 255;
    }
    return true;
}

// 15-bit pixels are stored in 16 bits like 16-bit ones; a row sized from 15 bits would be too short to hold them.
std::int32_t StoredRowSize(const BmpHeader& header) {
    // At 15 bits, a row of 17 pixels takes 17 * 16 = 272 bits, raised to 288, or 36 bytes;
    // counting 15 bits each would give 255, raised to 256, just 32 bytes.
    return BmpRowSize(header.bitsPerPixel == 15 ? 16 : header.bitsPerPixel, header.width);
}

std::int32_t ImageRowOf(const BmpHeader& header, std::int32_t fileRow) {
    // Bottom-up files start with the lowest row: with height 3, file rows 0, 1, 2 land in image
    // rows 2, 1, 0.
    return header.topDown ? fileRow : header.height - 1 - fileRow;
}

bool ReadRows(BmpInput& input, const BmpHeader& header, Image* image, std::vector<std::uint8_t>& row) {
    const auto rowSize = std::uint32_t(StoredRowSize(header));
    for (std::int32_t j = 0; j < header.height; ++j) {
        if (!input.Read(row.data(), rowSize) ||
            !BmpConvertRow(row.data(), header.bitsPerPixel, image, ImageRowOf(header, j))) {
            return false;
        }
    }
    return true;
}

// Runs and literals a row at a time; pixels a row's codes do not reach keep the previous row's values, and rows
// the data never reaches are zero.
bool DecodeRle8(BmpInput& input, const BmpHeader& header, Image* image, std::vector<std::uint8_t>& row) {
    const std::size_t width = std::size_t(header.width);
    std::size_t x = 0;
    std::int32_t j = 0;
    // Ends when all rows are stored or at the end-of-bitmap code. Reaching the right edge does not
    // finish a row; only an escape code does, and input that runs out before then fails the whole
    // read.
    while (j < header.height) {
        std::uint8_t pair[2];
        if (!input.Read(pair, 2)) {
            return false;
        }
        const std::uint8_t count = pair[0];
        const std::uint8_t value = pair[1];
        if (count > 0) {
            // Pixels past the row's width are dropped, which keeps an overlong run inside the
            // buffer.
            for (std::uint8_t i = 0; i < count && x < width; ++i) {
                row[x++] = value;
            }
        } else if (value == kRleEndOfLine || value == kRleEndOfBitmap) {
            // The result can go unchecked: Acceptable allows run-length data at 8 bits only, and
            // DepthFor gives such images depth 8, a pair BmpConvertRow takes. End of bitmap stores
            // the current row too before leaving the loop.
            BmpConvertRow(row.data(), header.bitsPerPixel, image, ImageRowOf(header, j));
            ++j;
            x = 0;
            if (value == kRleEndOfBitmap) {
                break;
            }
        } else if (value == kRleDelta) {
            Refuse(ErrorInvalidImageFormat);
            return false;
        } else {
            std::uint8_t literal[256];
            // Literals are padded to an even length: 3 pixels occupy 4 bytes. The largest value,
            // 255, reads 256 bytes, exactly the buffer's size. The padding must be read, or the
            // next pair would start one byte early.
            const std::uint32_t length = value + (value & 1u);
            if (!input.Read(literal, length)) {
                return false;
            }
            for (std::uint8_t i = 0; i < value && x < width; ++i) {
                row[x++] = literal[i];
            }
        }
    }
    for (; j < header.height; ++j) {
        std::memset(image->pixels + std::ptrdiff_t{ImageRowOf(header, j)} * image->stride, 0,
                    std::size_t(image->stride));
    }
    return true;
}

bool ReadPixels(BmpInput& input, const BmpHeader& header, Image* image) {
    // The stream is not moved back, so an offset inside the headers or palette already read is
    // refused. The check also keeps the unsigned subtraction below from wrapping. An 8-bit file
    // with a 40-byte header and 256 colours has reached 14 + 40 + 1024 = 1078 here.
    if (header.pixelOffset < input.Position()) {
        Refuse(ErrorInvalidImageFormat);
        return false;
    }
    if (!input.Skip(header.pixelOffset - input.Position())) {
        return false;
    }
    // Stored rows, or decoded run-length rows of one byte per pixel.
    const std::int32_t rowSize = StoredRowSize(header);
    // Sized for the larger of the two uses, and zeroed so that pixels the first run-length row
    // does not reach come out as index 0.
    std::vector<std::uint8_t> row(std::size_t(rowSize > header.width ? rowSize : header.width), 0);
    return header.compression == BmpCompressionNone ? ReadRows(input, header, image, row)
                                                    : DecodeRle8(input, header, image, row);
}

Image* ReadBody(BmpInput& input, BmpHeader& header) {
    if (!ReadInfoHeader(input, header) || !Acceptable(header)) {
        return nullptr;
    }
    Image* image = ImageCreate(header.width, header.height, DepthFor(header.bitsPerPixel));
    if (image == nullptr) {
        return nullptr;
    }
    // The order follows the file, palette before pixels, and the image's buffers must exist before
    // either is filled. A failure at any step destroys the image, so the caller gets a complete
    // picture or null.
    const bool read = ImageAllocatePixels(image) != nullptr &&
                      (header.bitsPerPixel > 8 || ReadPalette(input, header, image)) &&
                      ReadPixels(input, header, image);
    if (!read) {
        ImageDestroy(image);
        return nullptr;
    }
    return image;
}

} // namespace

Image* ImageReadBmp(const char* path) {
    BmpInput input(path);
    if (!input.Open()) {
        return nullptr;
    }
    std::uint8_t start[kSignatureBytes + kFileHeaderRest];
    // The signature is checked after the first 4 bytes, so a file of another kind is turned away
    // before more is read. No error is recorded here for a mismatch.
    if (!input.Read(start, kSignatureBytes) || GetLittle16(start) != kSignature ||
        !input.Read(start + kSignatureBytes, kFileHeaderRest)) {
        return nullptr;
    }
    BmpHeader header;
    header.pixelOffset = std::uint32_t(Le32(start + 10));
    header.infoSize = Le32(start + 14);
    // The lower bounds also ensure that the remaining length ReadInfoHeader computes is never
    // negative.
    if (header.infoSize != kBmpOs2InfoHeaderSize &&
        (header.infoSize < kBmpWindowsInfoHeaderSize || header.infoSize > kBmpMaxInfoHeaderSize)) {
        Refuse(ErrorInvalidImageFormat);
        return nullptr;
    }
    return ReadBody(input, header);
}

std::int32_t BmpRegisterFileFormat() {
    return ImageRegisterFileFormat("bmp", ImageReadBmp, nullptr);
}

} // namespace engine
