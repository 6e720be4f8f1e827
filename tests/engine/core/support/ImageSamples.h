/*
 * Makes small images for tests and gives direct references to their pixels and palette entries.
 * BlankImage supplies the zeroed storage that RampImage fills with a predictable pattern, and
 * ImagePtr destroys the image when it goes out of scope. The accessors check no bounds.
 */
#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace enginetest {

struct ImageDeleter {
    void operator()(engine::Image* image) const { engine::ImageDestroy(image); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageDeleter>;

// An image with its own pixels, all zero.
inline ImagePtr BlankImage(std::int32_t width, std::int32_t height, std::int32_t depth) {
    ImagePtr image(engine::ImageCreate(width, height, depth));
    if (image && engine::ImageAllocatePixels(image.get()) == nullptr) {
        // An image without pixels is dropped, so the caller gets either a complete image or null.
        image.reset();
    }
    if (image) {
        // One clear covers the rows, padding included, and 4 bytes for each palette entry, which
        // relies on the palette following the pixels directly.
        std::memset(image->pixels, 0,
                    std::size_t(image->stride) * std::size_t(image->height) +
                        std::size_t(engine::ImagePaletteEntries(depth)) * 4);
    }
    return image;
}

inline engine::Rgba& Pixel32(engine::Image* image, std::int32_t x, std::int32_t y) {
    // The stride counts bytes, so the row is found before the cast and x then steps in whole
    // pixels of 4 bytes.
    return reinterpret_cast<engine::Rgba*>(image->pixels + std::size_t(y) * image->stride)[x];
}

inline std::uint8_t& Index(engine::Image* image, std::int32_t x, std::int32_t y) {
    return image->pixels[std::size_t(y) * image->stride + std::size_t(x)];
}

inline engine::Rgba& Entry(engine::Image* image, std::int32_t index) {
    return reinterpret_cast<engine::Rgba*>(image->palette)[index];
}

// A palettised image whose entry i is (i, 2i, 3i, 255 - i) and whose pixel (x, y) is index (x + y) mod the
// palette's size.
inline ImagePtr RampImage(std::int32_t width, std::int32_t height, std::int32_t depth) {
    ImagePtr image = BlankImage(width, height, depth);
    const std::int32_t entries = engine::ImagePaletteEntries(depth);
    for (std::int32_t i = 0; i < entries; ++i) {
        // The casts keep the low 8 bits: entry 100 has a third component of 300 - 256 = 44.
        Entry(image.get(), i) = {std::uint8_t(i), std::uint8_t(2 * i), std::uint8_t(3 * i), std::uint8_t(255 - i)};
    }
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The depth must be one with a palette, since the entry count is the divisor. With 16
            // entries, pixel (10, 9) gets index 3.
            Index(image.get(), x, y) = std::uint8_t((x + y) % entries);
        }
    }
    return image;
}

} // namespace enginetest
