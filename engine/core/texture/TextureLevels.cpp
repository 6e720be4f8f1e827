/*
 * Carries pictures from memory into a raster's mip levels: fits them to its palette depth,
 * corrects their gamma and writes them level by level under a lock. The holder class is filled
 * through Adopt, and WriteAll then expects a picture in each slot below Count.
 */
#include "engine/core/texture/TextureLevels.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/image/ImageQuantizer.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kRgbaBytes = 4;

// 4 or 8 for a palettised raster, else 0.
std::int32_t PaletteDepth(const Raster* raster) {
    const std::int32_t word = RasterFormatWord(raster);
    if ((word & RasterFormatPal4) != 0) {
        return 4;
    }
    return (word & RasterFormatPal8) != 0 ? 8 : 0;
}

} // namespace

void TextureCopyLoadName(char* buffer, const char* name) {
    const std::size_t length = std::strlen(name);
    constexpr std::size_t kKept = kTextureLoadNameSize - 1;
    if (length > kKept) {
        // The error does not stop the copy: a name of 300 characters still leaves its first 255
        // and a terminator in the buffer.
        RaiseCoreError(ErrorStringTooLong, name, kKept, kTextureLoadNameSize);
    }
    const std::size_t copied = length > kKept ? kKept : length;
    std::memcpy(buffer, name, copied);
    buffer[copied] = '\0';
}

bool TexturePalettiseForRaster(const Raster* raster, Image** image, std::uint8_t* palette) {
    const std::int32_t depth = PaletteDepth(raster);
    if (depth == 0) {
        return true;
    }
    if ((*image)->palette == nullptr && ImagePalettize(image, depth) == 0) {
        return false;
    }
    // The image ends up pointing at the caller's buffer, which must therefore outlive every later
    // use of the image's palette.
    std::memcpy(palette, (*image)->palette, std::size_t(ImagePaletteEntries((*image)->depth)) * kRgbaBytes);
    (*image)->palette = palette;
    return true;
}

bool TextureLevelSize(Raster* raster, std::int32_t level, std::int32_t* width, std::int32_t* height,
                      std::int32_t mode) {
    // While a level is locked the raster's width and height are that level's, so they are read
    // before the unlock.
    if (RasterLock(raster, level, mode) == nullptr) {
        return false;
    }
    *width = raster->width;
    *height = raster->height;
    RasterUnlock(raster);
    return true;
}

TextureLevelImages::TextureLevelImages(Raster* raster, const Image* keep, bool ownsRaster)
    : raster_(raster), keep_(keep), ownsRaster_(ownsRaster), count_(RasterGetNumLevels(raster)) {
    // Level 0 is handled even when the raster reports no levels; the upper bound keeps indexes
    // inside images_.
    if (count_ < 1) {
        count_ = 1;
    } else if (count_ > kTextureMaxLevels) {
        count_ = kTextureMaxLevels;
    }
}

TextureLevelImages::~TextureLevelImages() {
    DestroyImages();
}

void TextureLevelImages::DestroyImages() {
    for (Image*& image : images_) {
        if (image != nullptr && image != keep_) {
            ImageDestroy(image);
        }
        // Clearing each slot lets the destructor run after Abandon without destroying a picture
        // twice.
        image = nullptr;
    }
}

EngineTexture* TextureLevelImages::Abandon() {
    DestroyImages();
    // An owned raster is gone after this, also when WriteAll returns false, so the caller must not
    // destroy it again.
    if (ownsRaster_) {
        RasterDestroy(raster_);
    }
    return nullptr;
}

bool TextureLevelImages::WriteAll() {
    const std::int32_t depth = PaletteDepth(raster_);
    if (depth != 0) {
        if (ImageListPalettize(palette_, keep_, images_.data(), count_, depth) == 0) {
            Abandon();
            return false;
        }
        // Levels that shared a palette already keep theirs; pointing them all at the one copy lets one gamma
        // correction serve every level.
        for (std::int32_t level = 0; level < count_; ++level) {
            images_[std::size_t(level)]->palette = palette_;
        }
        ImageGammaCorrect(images_[0]);
    } else {
        for (std::int32_t level = 0; level < count_; ++level) {
            ImageGammaCorrect(images_[std::size_t(level)]);
        }
    }
    for (std::int32_t level = 0; level < count_; ++level) {
        Image*& image = images_[std::size_t(level)];
        const bool written = RasterLock(raster_, level, RasterLockWrite | RasterLockNoFetch) != nullptr &&
                             RasterSetFromImage(raster_, image) != nullptr;
        // Tells a held lock from a refused one, so a level whose copy failed is still unlocked
        // before Abandon.
        if (raster_->pixels != nullptr) {
            RasterUnlock(raster_);
        }
        if (!written) {
            Abandon();
            return false;
        }
        if (image != keep_) {
            ImageDestroy(image);
        }
        // If level 2 then fails, Abandon finds slots 0 and 1 empty and destroys pictures from 2
        // up.
        image = nullptr;
    }
    return true;
}

} // namespace engine
