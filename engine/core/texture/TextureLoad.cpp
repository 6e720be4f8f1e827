#include "engine/core/texture/TextureLoad.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/image/ImageQuantizer.h"
#include "engine/core/image/ImageResample.h"
#include "engine/core/texture/TextureLevels.h"

#include <cstring>

namespace engine {
namespace {

// The name with the extension of the first registered format whose file exists, when one does: a name given
// with its extension finds no file with a second one and stays as it is.
void WithExtension(char* buffer, const char* name) {
    TextureCopyLoadName(buffer, name);
    if (const char* extension = ImageFindFileType(buffer)) {
        std::strncat(buffer, extension, std::size_t(kTextureLoadNameSize) - 1 - std::strlen(buffer));
    }
}

bool HasMask(const char* maskName) {
    return maskName != nullptr && maskName[0] != '\0';
}

// The picture fitted to the size: resampled in 32 bits and, when it came at 4 or 8 bits, palettised back.
Image* Fit(Image* image, std::int32_t width, std::int32_t height) {
    const std::int32_t readDepth = image->depth;
    Image* resampled = ImageCreateResampled(image, width, height);
    ImageDestroy(image);
    if (resampled == nullptr || readDepth == 32) {
        return resampled;
    }
    if (ImagePalettize(&resampled, readDepth) == 0) {
        ImageDestroy(resampled);
        return nullptr;
    }
    return resampled;
}

// The file names of one level, made afresh from the requested names: the texture keeps the requested ones.
struct LevelNames {
    char name[kTextureLoadNameSize];
    char mask[kTextureLoadNameSize];

    void For(const char* requested, const char* requestedMask, std::uint8_t level, std::int32_t flags) {
        TextureCopyLoadName(name, requested);
        mask[0] = '\0';
        if (HasMask(requestedMask)) {
            TextureCopyLoadName(mask, requestedMask);
        }
        TextureGenerateMipName(name, mask, level, flags);
    }
};

// Level 0's picture and the raster the device chose for it; null, with nothing left, when either fails.
Raster* ReadLevelZero(const LevelNames& names, std::int32_t flags, Image** image) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::int32_t format = 0;
    *image = TextureReadImageForRaster(names.name, names.mask, flags, &width, &height, &depth, &format);
    if (*image == nullptr) {
        return nullptr;
    }
    Raster* raster = RasterCreate(width, height, depth, format);
    if (raster == nullptr) {
        ImageDestroy(*image);
        *image = nullptr;
    }
    return raster;
}

EngineTexture* Wrap(Raster* raster, const char* name, const char* maskName) {
    EngineTexture* texture = TextureCreate(raster);
    if (texture == nullptr) {
        RasterDestroy(raster);
        return nullptr;
    }
    TextureSetName(texture, name);
    TextureSetMaskName(texture, HasMask(maskName) ? maskName : "");
    return texture;
}

// Writes the image into the raster's level 0 and destroys it; on failure the raster goes too.
Raster* Fill(Raster* raster, Image* image) {
    Raster* filled = RasterSetFromImage(raster, image);
    ImageDestroy(image);
    if (filled == nullptr) {
        RasterDestroy(raster);
    }
    return filled;
}

} // namespace

EngineTexture* TextureDefaultRead(const char* name, const char* maskName) {
    return TextureGetMipmapping() != 0 ? TextureReadMipmapped(name, maskName) : TextureReadPlain(name, maskName);
}

Image* TextureReadImageForRaster(const char* name, const char* maskName, std::int32_t flags, std::int32_t* width,
                                 std::int32_t* height, std::int32_t* depth, std::int32_t* format) {
    char file[kTextureLoadNameSize];
    char maskFile[kTextureLoadNameSize] = "";
    WithExtension(file, name);
    if (HasMask(maskName)) {
        WithExtension(maskFile, maskName);
    }
    Image* image = ImageReadMaskedImage(file, maskFile);
    if (image == nullptr) {
        return nullptr;
    }
    if ((*width == 0 || *height == 0) && ImageFindRasterFormat(image, flags, width, height, depth, format) == nullptr) {
        RaiseCoreError(ErrorInvalidImageFormat);
        ImageDestroy(image);
        return nullptr;
    }
    if (image->width == *width && image->height == *height) {
        return image;
    }
    return Fit(image, *width, *height);
}

EngineTexture* TextureReadPlain(const char* name, const char* maskName) {
    LevelNames level;
    level.For(name, maskName, 0, kTextureFlagsPlain);
    Image* image = nullptr;
    Raster* raster = ReadLevelZero(level, kTextureFlagsPlain, &image);
    if (raster == nullptr) {
        return nullptr;
    }
    std::uint8_t palette[kTexturePaletteBytes];
    if (!TexturePalettiseForRaster(raster, &image, palette)) {
        ImageDestroy(image);
        RasterDestroy(raster);
        return nullptr;
    }
    ImageGammaCorrect(image);
    if (Fill(raster, image) == nullptr) {
        return nullptr;
    }
    return Wrap(raster, name, maskName);
}

EngineTexture* TextureReadMipmapped(const char* name, const char* maskName) {
    const std::int32_t flags = TextureGetAutoMipmapping() != 0 ? kTextureFlagsAutoMipmapped : kTextureFlagsMipmapped;
    LevelNames names;
    names.For(name, maskName, 0, flags);
    Image* image = nullptr;
    Raster* raster = ReadLevelZero(names, flags, &image);
    if (raster == nullptr) {
        return nullptr;
    }
    const std::int32_t word = RasterFormatWord(raster);
    if ((word & RasterFormatMipmap) == 0 || (word & RasterFormatAutoMipmap) != 0) {
        // Without levels there is only level 0; with automatic ones the device builds the rest from it, and the
        // gamma with them.
        if ((word & RasterFormatMipmap) == 0) {
            ImageGammaCorrect(image);
        }
        return Fill(raster, image) != nullptr ? Wrap(raster, name, maskName) : nullptr;
    }
    TextureLevelImages levels(raster);
    levels.Adopt(0, image);
    for (std::int32_t level = 1; level < levels.Count(); ++level) {
        names.For(name, maskName, std::uint8_t(level), flags);
        std::int32_t levelWidth = 0;
        std::int32_t levelHeight = 0;
        if (!TextureLevelSize(raster, level, &levelWidth, &levelHeight)) {
            return levels.Abandon();
        }
        std::int32_t unusedDepth = 0;
        std::int32_t unusedFormat = 0;
        Image* levelImage = TextureReadImageForRaster(names.name, names.mask, flags, &levelWidth, &levelHeight,
                                                      &unusedDepth, &unusedFormat);
        if (levelImage == nullptr) {
            return levels.Abandon();
        }
        levels.Adopt(level, levelImage);
    }
    if (!levels.WriteAll()) {
        return nullptr;
    }
    return Wrap(raster, name, maskName);
}

} // namespace engine
