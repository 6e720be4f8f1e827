/*
 * Copies pixels between images of equal or different depth, turns colours into alpha and merges a
 * mask's alpha into a picture. ImageCopy picks a conversion by the pair of depths and works at the
 * destination's size, into pixels that must already be allocated. A mask goes through
 * ImageMakeMask before ImageApplyMask, which reads nothing but the mask's alpha bytes. A
 * palettised picture is first expanded to 32 bits, since alpha per pixel has no place in a shared
 * palette.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/image/Image.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

bool Palettised(std::int32_t depth) {
    return depth == 4 || depth == 8;
}

bool CoversImage(const Image* source, const Image* destination) {
    return source->width >= destination->width && source->height >= destination->height;
}

std::uint8_t* Row(const Image* image, std::int32_t y) {
    return image->pixels + std::size_t(y) * image->stride;
}

// Goes row by row because the two strides may differ; rowBytes leaves out the padding at the row's
// end.
void CopyRows(Image* destination, const Image* source, std::size_t rowBytes) {
    for (std::int32_t y = 0; y < destination->height; ++y) {
        std::memcpy(Row(destination, y), Row(source, y), rowBytes);
    }
}

// The palette entry of an index byte. A 4-bit image keeps one index in a byte, and a byte from a file may hold
// more than 4 bits: only the low 4 count.
const std::uint8_t* EntryOf(const Image* image, std::uint8_t index) {
    // The entry count is a power of two, so count - 1 is a bit mask: at depth 4, byte 0x2F & 15
    // gives entry 15, at byte 60. Call this for depths 4 and 8 only, because a count of 0 would
    // wrap to a mask of all ones.
    const std::size_t mask = std::size_t(ImagePaletteEntries(image->depth)) - 1;
    return image->palette + (index & mask) * 4;
}

void ExpandThroughPalette(Image* destination, const Image* source) {
    for (std::int32_t y = 0; y < destination->height; ++y) {
        const std::uint8_t* in = Row(source, y);
        std::uint8_t* out = Row(destination, y);
        for (std::int32_t x = 0; x < destination->width; ++x) {
            std::memcpy(out + std::size_t(x) * 4, EntryOf(source, in[x]), 4);
        }
    }
}

void MaskEntries(std::uint8_t* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* entry = entries + i * 4;
        // Red 10, green 200, blue 30 gives alpha 200. The old alpha plays no part and the colours
        // stay.
        entry[3] = std::max({entry[0], entry[1], entry[2]});
    }
}

// A 4- or 8-bit image becomes 32-bit in a block of its own, through its palette.
Image* ExpandTo32Bits(Image* image) {
    // The copy holds the indices and palette, so the expansion can read them after the image's own
    // block is gone.
    Image* copy = ImageCreate(image->width, image->height, image->depth);
    if (copy == nullptr) {
        return nullptr;
    }
    if (ImageAllocatePixels(copy) == nullptr || ImageCopy(copy, image) == nullptr) {
        ImageDestroy(copy);
        return nullptr;
    }
    // Taken before the allocation, which sets ImageOwnsPixels. Pixels the image only borrowed must
    // not be freed here, though it owns the new block afterwards.
    const std::uint32_t ownedBefore = image->flags & ImageOwnsPixels;
    std::uint8_t* pixelsBefore = image->pixels;
    std::uint8_t* paletteBefore = image->palette;
    image->depth = 32;
    // ImageAllocatePixels does not free the block it replaces, so the old pointers are held aside,
    // to be put back on failure or freed on success.
    image->pixels = nullptr;
    image->palette = nullptr;
    if (ImageAllocatePixels(image) == nullptr) {
        image->depth = copy->depth;
        image->stride = copy->stride;
        image->pixels = pixelsBefore;
        image->palette = paletteBefore;
        ImageDestroy(copy);
        return nullptr;
    }
    if (ownedBefore != 0) {
        EngineFree(pixelsBefore);
    }
    ExpandThroughPalette(image, copy);
    ImageDestroy(copy);
    return image;
}

} // namespace

Image* ImageCopy(Image* destination, const Image* source) {
    if (!CoversImage(source, destination)) {
        RaiseCoreError(ErrorInvalidImageFormat);
        return nullptr;
    }
    const std::int32_t from = source->depth;
    const std::int32_t to = destination->depth;
    // Equal depths are not enough: two images of an unsupported depth fall through to the error at
    // the end.
    if (from == to && (Palettised(from) || from == 32)) {
        if (Palettised(from)) {
            std::memcpy(destination->palette, source->palette, std::size_t(ImagePaletteEntries(from)) * 4);
        }
        CopyRows(destination, source, std::size_t((to + 7) / 8) * destination->width);
        return destination;
    }
    if (from == 4 && to == 8) {
        CopyRows(destination, source, std::size_t(destination->width));
        return destination;
    }
    if (Palettised(from) && to == 32) {
        ExpandThroughPalette(destination, source);
        return destination;
    }
    // Reached for pairs that would reduce the depth, such as 32 to 8, and for unsupported depths.
    RaiseCoreError(ErrorInvalidImageFormat);
    return nullptr;
}

Image* ImageMakeMask(Image* image) {
    if (Palettised(image->depth)) {
        // Changing the 16 or 256 entries covers every pixel that refers to them, so the rows need
        // no work.
        MaskEntries(image->palette, std::size_t(ImagePaletteEntries(image->depth)));
    } else if (image->depth == 32) {
        for (std::int32_t y = 0; y < image->height; ++y) {
            MaskEntries(Row(image, y), std::size_t(image->width));
        }
    }
    return image;
}

Image* ImageApplyMask(Image* image, const Image* mask) {
    const bool knownDepths =
        (Palettised(image->depth) || image->depth == 32) && (Palettised(mask->depth) || mask->depth == 32);
    // A mask comes from a file of its own, so it may be smaller than its picture.
    if (!knownDepths || !CoversImage(mask, image)) {
        RaiseCoreError(ErrorInvalidImageFormat);
        return nullptr;
    }
    // Runs after the checks, so a rejected mask leaves the image unexpanded. From here on the
    // image has 4 bytes per pixel.
    if (Palettised(image->depth) && ExpandTo32Bits(image) == nullptr) {
        return nullptr;
    }
    for (std::int32_t y = 0; y < image->height; ++y) {
        std::uint8_t* out = Row(image, y);
        const std::uint8_t* in = Row(mask, y);
        for (std::int32_t x = 0; x < image->width; ++x) {
            // The mask keeps its own depth: a palettised one is looked up per index byte, a 32-bit
            // one is read directly.
            const std::uint8_t* maskPixel = Palettised(mask->depth) ? EntryOf(mask, in[x]) : in + std::size_t(x) * 4;
            out[std::size_t(x) * 4 + 3] = maskPixel[3];
        }
    }
    return image;
}

} // namespace engine
