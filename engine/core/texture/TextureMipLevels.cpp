/*
 * Makes the file names of smaller mip levels, and makes the levels themselves by resampling.
 * Generation starts from a 32-bit picture of level 0, derives each level from the one before and
 * hands the chain to TextureLevelImages to write. The raster stays the caller's, even on failure.
 */
#include "engine/core/image/ImageResample.h"
#include "engine/core/texture/TextureLevels.h"
#include "engine/core/texture/TextureLoad.h"

#include <cstring>

namespace engine {
namespace {

constexpr char kLevelDigits[] = "0123456789abcdef";
constexpr std::int32_t kLastNamedLevel = 15;

void AppendSuffix(char* name, char digit) {
    const std::size_t length = strnlen(name, kTextureLoadNameSize);
    // The suffix needs two characters and a terminator: a name of 253 characters still gets it,
    // one of 254 stays unchanged.
    if (length + 2 < std::size_t(kTextureLoadNameSize)) {
        name[length] = 'm';
        name[length + 1] = digit;
        name[length + 2] = '\0';
    }
}

// Level 0's picture in 32 bits: the caller's, a copy of it, or the raster's own pixels.
Image* LevelZero(Raster* raster, Image* image) {
    // The result may be the caller's own picture, so the generator passes that picture as the one
    // to keep.
    if (image != nullptr && image->depth == 32) {
        return image;
    }
    Image* full = ImageCreate(raster->width, raster->height, 32);
    if (full == nullptr) {
        return nullptr;
    }
    const bool filled =
        ImageAllocatePixels(full) != nullptr &&
        (image != nullptr ? ImageCopy(full, image) != nullptr : ImageSetFromRaster(full, raster) != nullptr);
    if (!filled) {
        ImageDestroy(full);
        return nullptr;
    }
    return full;
}

// Writing the levels must not start their rebuilding again.
class AutoMipmapPause {
public:
    // The format byte holds the format word's bits from 8 up, hence the shift. Without the flag
    // bit_ is 0 and the destructor restores nothing.
    explicit AutoMipmapPause(Raster* raster) : raster_(raster), bit_(raster->format & (RasterFormatAutoMipmap >> 8)) {
        raster_->format = std::uint8_t(raster_->format & ~bit_);
    }
    ~AutoMipmapPause() { raster_->format = std::uint8_t(raster_->format | bit_); }
    AutoMipmapPause(const AutoMipmapPause&) = delete;
    AutoMipmapPause& operator=(const AutoMipmapPause&) = delete;

private:
    Raster* raster_;
    std::uint8_t bit_;
};

} // namespace

char MipLevelSuffixDigit(std::int32_t level) {
    // Level 10 gives 'a'; levels 0 and 16 give no digit, which leaves the names unchanged.
    return level >= 1 && level <= kLastNamedLevel ? kLevelDigits[level] : '\0';
}

std::int32_t TextureDefaultMipName(char* name, char* maskName, std::uint8_t level, std::int32_t) {
    const char digit = MipLevelSuffixDigit(level);
    if (digit != '\0') {
        AppendSuffix(name, digit);
        if (maskName != nullptr && maskName[0] != '\0') {
            AppendSuffix(maskName, digit);
        }
    }
    return 1;
}

Raster* TextureDefaultGenerateMipLevels(Raster* raster, Image* image) {
    Image* top = LevelZero(raster, image);
    if (top == nullptr) {
        return nullptr;
    }
    const AutoMipmapPause pause(raster);
    // Declared after the pause, so the remaining pictures are destroyed before the automatic bit
    // returns.
    TextureLevelImages levels(raster, image, false);
    levels.Adopt(0, top);
    for (std::int32_t level = 1; level < levels.Count(); ++level) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (!TextureLevelSize(raster, level, &width, &height, RasterLockRead)) {
            return nullptr;
        }
        Image* smaller = ImageCreate(width, height, 32);
        if (smaller == nullptr) {
            return nullptr;
        }
        // Adopted before its pixels are allocated, so that a failure there leaves its destruction
        // to levels.
        levels.Adopt(level, smaller);
        if (ImageAllocatePixels(smaller) == nullptr) {
            return nullptr;
        }
        // A 64x64 level 0 gives 32x32, and that gives 16x16. Gamma correction waits for WriteAll,
        // once the whole chain exists.
        ImageResample(smaller, levels.At(level - 1));
    }
    return levels.WriteAll() ? raster : nullptr;
}

} // namespace engine
