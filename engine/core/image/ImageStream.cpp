/*
 * Writes an image to a stream as a chunk and reads it back. The chunk holds a struct chunk with
 * width, height, depth and stride, followed by the raw pixel rows and then the palette. Writing
 * puts out the outer image header itself, whereas reading starts at the struct chunk, so the
 * caller should have read the outer header already. The reader creates a new image and copes with
 * rows stored at another stride than that image's.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/image/Image.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"

#include <algorithm>

namespace engine {
namespace {

// Positions in the stored field array; the writer's initializer must keep the same order.
enum StructField { FieldWidth, FieldHeight, FieldDepth, FieldStride, FieldCount };

// Padding at the ends of rows counts too, as the rows are stored whole.
std::uint32_t PixelBytes(const Image* image) {
    return static_cast<std::uint32_t>(image->stride) * static_cast<std::uint32_t>(image->height);
}

std::uint32_t PaletteBytes(const Image* image) {
    return static_cast<std::uint32_t>(ImagePaletteEntries(image->depth)) * 4;
}

// A zero length succeeds without touching the stream or the buffer.
bool ReadExactly(Stream* stream, void* buffer, std::uint32_t length) {
    return length == 0 || StreamRead(stream, buffer, length) == length;
}

bool WriteAll(Stream* stream, const void* buffer, std::uint32_t length) {
    return length == 0 || StreamWrite(stream, buffer, length) != nullptr;
}

// Rows stored with another stride than the image's: a shorter stored row fills the start of the image's row, a
// longer one is cut to it.
bool ReadRowsByStride(Stream* stream, Image* image, std::int32_t storedStride) {
    // With 12 bytes stored and an image stride of 8, each row reads 8 and skips 4. With the two
    // swapped it reads 8, skips 0 and leaves the last 4 bytes of the image's row as they were.
    const auto stored = static_cast<std::uint32_t>(storedStride);
    const auto kept = std::min(stored, static_cast<std::uint32_t>(image->stride));
    for (std::int32_t y = 0; y < image->height; ++y) {
        if (!ReadExactly(stream, image->pixels + std::size_t(y) * image->stride, kept) ||
            StreamSkip(stream, stored - kept) == nullptr) {
            return false;
        }
    }
    return true;
}

bool ReadPixels(Stream* stream, Image* image, std::int32_t storedStride) {
    const bool rows = storedStride == image->stride ? ReadExactly(stream, image->pixels, PixelBytes(image))
                                                    : ReadRowsByStride(stream, image, storedStride);
    return rows && ReadExactly(stream, image->palette, PaletteBytes(image));
}

} // namespace

// The size of the outer chunk's content: the one header counted here is the struct chunk's.
std::int32_t ImageStreamGetSize(const Image* image) {
    return static_cast<std::int32_t>(kChunkHeaderSize + kImageStructSize + PixelBytes(image) + PaletteBytes(image));
}

Image* ImageStreamWrite(Image* image, Stream* stream) {
    const std::int32_t fields[FieldCount] = {image->width, image->height, image->depth, image->stride};
    // The chain stops at the first write that fails; what went out before it is not taken back.
    const bool written =
        StreamWriteChunkHeader(stream, ChunkTypeImage, static_cast<std::uint32_t>(ImageStreamGetSize(image)),
                               kLibraryVersion, kLibraryBuild) != nullptr &&
        StreamWriteChunkHeader(stream, ChunkTypeStruct, kImageStructSize, kLibraryVersion, kLibraryBuild) != nullptr &&
        StreamWriteInt32s(stream, fields, sizeof fields) != nullptr &&
        WriteAll(stream, image->pixels, PixelBytes(image)) && WriteAll(stream, image->palette, PaletteBytes(image));
    return written ? image : nullptr;
}

Image* ImageStreamRead(Stream* stream) {
    std::uint32_t length = 0;
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0) {
        return nullptr;
    }
    std::int32_t fields[FieldCount] = {};
    // The length test must come first, or the unsigned subtraction could wrap. A longer struct is
    // accepted and its surplus skipped, so that the stream then stands at the pixels.
    if (length < kImageStructSize || StreamReadInt32s(stream, fields, sizeof fields) == nullptr ||
        StreamSkip(stream, length - kImageStructSize) == nullptr) {
        RaiseCoreError(ErrorShortRead);
        return nullptr;
    }
    const std::int32_t width = fields[FieldWidth];
    const std::int32_t height = fields[FieldHeight];
    const std::int32_t depth = fields[FieldDepth];
    // Bits per pixel round up to whole bytes, so a width of 10 needs a stored stride of at least
    // 10 at depth 4 and 40 at depth 32.
    const std::int32_t storedStride = fields[FieldStride];
    // A stored row must at least hold its pixels, or some of the image would be left unread.
    if (!ImageIsValidSize(width, height, depth) || storedStride < std::int64_t{(depth + 7) / 8} * width) {
        RaiseCoreError(ErrorInvalidImageFormat);
        return nullptr;
    }
    Image* image = ImageCreate(width, height, depth);
    if (image == nullptr) {
        return nullptr;
    }
    if (ImageAllocatePixels(image) == nullptr || !ReadPixels(stream, image, storedStride)) {
        ImageDestroy(image);
        return nullptr;
    }
    return image;
}

} // namespace engine
