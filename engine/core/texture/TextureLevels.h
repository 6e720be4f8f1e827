#pragma once

#include "engine/core/image/Image.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/texture/Texture.h"
#include "engine/core/texture/TextureLoad.h"

#include <array>
#include <cstdint>

namespace engine {

constexpr std::int32_t kTexturePaletteBytes = 256 * 4;
constexpr std::int32_t kTextureMaxLevels = 16;

// Copies a name into a loader buffer of kTextureLoadNameSize, cutting a longer one with error 0x8000001E.
void TextureCopyLoadName(char* buffer, const char* name);

// For a palettised raster the image gets a palette of the raster's size in `palette`: its own, or one quantized
// from its colours. False when the image cannot be palettised; the image is then as it was.
bool TexturePalettiseForRaster(const Raster* raster, Image** image, std::uint8_t* palette);

// The size of a mip level, from a lock of it in `mode`. False when it cannot be locked.
bool TextureLevelSize(Raster* raster, std::int32_t level, std::int32_t* width, std::int32_t* height,
                      std::int32_t mode = RasterLockWrite | RasterLockNoFetch);

// The pictures of a raster's mip levels on their way into it. Destroys every picture it holds but `keep` (the
// caller's), and with `ownsRaster` the raster too when the levels are abandoned or cannot be written.
class TextureLevelImages {
public:
    explicit TextureLevelImages(Raster* raster, const Image* keep = nullptr, bool ownsRaster = true);
    ~TextureLevelImages();
    TextureLevelImages(const TextureLevelImages&) = delete;
    TextureLevelImages& operator=(const TextureLevelImages&) = delete;

    // The raster's levels, at most kTextureMaxLevels.
    std::int32_t Count() const { return count_; }
    Image* At(std::int32_t level) const { return images_[std::size_t(level)]; }
    void Adopt(std::int32_t level, Image* image) { images_[std::size_t(level)] = image; }
    // Null, for the caller to return.
    EngineTexture* Abandon();
    // Palettises the pictures together for a palettised raster, corrects their gamma and writes each into its
    // level; false when that fails.
    bool WriteAll();

private:
    void DestroyImages();

    Raster* raster_;
    const Image* keep_;
    bool ownsRaster_;
    std::int32_t count_;
    std::array<Image*, kTextureMaxLevels> images_{};
    std::uint8_t palette_[kTexturePaletteBytes]{};
};

} // namespace engine
