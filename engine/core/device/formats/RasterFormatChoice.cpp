/*
 * Proposes a raster that the device can hold for a given image, writing size, type, flags and
 * format into the caller's raster. Normal, z-buffer and camera rasters go on to
 * ValidateRasterFormat. For a texture the image's alpha is classified first, which picks a format
 * from the driver's tables. The mip bits are settled next, because they decide whether the size
 * must be cut to powers of two.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/texture/Texture.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

using platform::d3d::TextureCap;
using platform::d3d::TextureFilterCap;

constexpr std::uint32_t kMipFilterCaps = TextureFilterCap::MipNearest | TextureFilterCap::MipLinear |
                                         TextureFilterCap::LinearMipNearest | TextureFilterCap::LinearMipLinear;

// Alpha from this value up counts as opaque in a palette, and alpha below the next one counts as
// clear for all images.
constexpr std::uint8_t kOpaqueFrom = 240;
constexpr std::uint8_t kClearBelow = 16;

// How much of the image is translucent, from its palette entries or pixels.
AlphaClass AlphaClassOf(const Image* image) {
    // Depths 4 and 8 hold palette indices, one byte per pixel. Any other depth is read as four
    // bytes per pixel with alpha last, so the rows must have that layout.
    const bool palettised = image->depth == 4 || image->depth == 8;
    // Alpha 245 is opaque in a palette but makes a direct-colour image fully translucent in class.
    const std::uint8_t fullFrom = palettised ? kOpaqueFrom : 255;
    AlphaClass found = AlphaOpaque;
    for (std::int32_t y = 0; y < image->height; ++y) {
        const std::uint8_t* row = image->pixels + std::ptrdiff_t{y} * image->stride;
        for (std::int32_t x = 0; x < image->width; ++x) {
            // The mask keeps an index within the palette, so stray high bits in a 4-bit image's
            // bytes are ignored.
            const std::size_t index =
                palettised ? std::size_t(row[x] & (ImagePaletteEntries(image->depth) - 1)) : std::size_t(x);
            const std::uint8_t alpha = (palettised ? image->palette : row)[index * 4 + 3];
            if (alpha >= kClearBelow && alpha < fullFrom) {
                // One partly translucent pixel settles the class, so the scan ends here. A clear
                // pixel only raises it to one-bit, as a later pixel may still need full alpha. An
                // image without pixels stays opaque.
                return AlphaFull;
            }
            if (alpha < kClearBelow) {
                found = AlphaOneBit;
            }
        }
    }
    return found;
}

// Rounds down, so 300 becomes 256, and a power of two stays as it is.
std::int32_t PowerOfTwoBelow(std::int32_t side) {
    return std::int32_t(std::bit_floor(std::uint32_t(side)));
}

// The mip bits a texture request keeps: levels only when the device can filter them and the texture module's
// switch is on; built by the device when the automatic switch is on too.
std::int32_t GrantedMipBits(std::int32_t flags, const platform::d3d::DeviceDesc& caps) {
    if ((flags & RasterFormatMipmap) == 0 || (caps.triangleCaps.textureFilterCaps & kMipFilterCaps) == 0 ||
        TextureGetMipmapping() == 0) {
        return 0;
    }
    // The automatic bit is granted by the module's switch alone, even if the request did not ask
    // for it.
    return TextureGetAutoMipmapping() != 0 ? RasterFormatMipmap | RasterFormatAutoMipmap : RasterFormatMipmap;
}

// The device's limits on a texture's size; mip chains halve down to 1, so they need powers of two.
void FitTexture(Raster* proposal, const platform::d3d::DeviceDesc& caps, bool mipmapped) {
    const auto fit = [](std::int32_t side, std::uint32_t least, std::uint32_t most) {
        // The lower limit is applied last, so it wins if the two limits ever conflict.
        return std::max(std::min(side, std::int32_t(most)), std::int32_t(least));
    };
    proposal->width = fit(proposal->width, caps.minTextureWidth, caps.maxTextureWidth);
    proposal->height = fit(proposal->height, caps.minTextureHeight, caps.maxTextureHeight);
    const std::uint32_t textureCaps = caps.triangleCaps.textureCaps;
    // Each side is rounded by itself, so proportions can change: 300 by 200 becomes 256 by 128.
    if (mipmapped || (textureCaps & TextureCap::Pow2) != 0) {
        proposal->width = PowerOfTwoBelow(proposal->width);
        proposal->height = PowerOfTwoBelow(proposal->height);
    }
    if ((textureCaps & TextureCap::SquareOnly) != 0) {
        // Taking the smaller side after the rounding keeps it a power of two; 256 by 128 ends as
        // 128 by 128.
        proposal->width = proposal->height = std::min(proposal->width, proposal->height);
    }
}

} // namespace

std::int32_t StdChooseRasterFormat(void* out, void* source, std::int32_t flags) {
    auto* proposal = static_cast<Raster*>(out);
    const auto* image = static_cast<const Image*>(source);
    proposal->width = image->width;
    proposal->height = image->height;
    // A texture proposal keeps depth 0; for the other types ValidateRasterFormat sets the depth.
    proposal->depth = 0;
    proposal->type = static_cast<std::uint8_t>(flags & kRasterTypeMask);
    proposal->flags = static_cast<std::uint8_t>(flags & kRasterFlagsMask);
    switch (proposal->type) {
        case RasterTypeNormal:
        case RasterTypeZBuffer:
        case RasterTypeCamera:
            return ValidateRasterFormat(flags, proposal);
        case RasterTypeTexture: {
            const D3D7Driver& driver = Driver();
            const TextureFormatEntry* entry = TextureFormatForImage(driver.formats, image->depth, AlphaClassOf(image));
            if (entry == nullptr) {
                RaiseCoreError(ErrorInvalidRasterFormat);
                return 0;
            }
            const std::int32_t mipBits = GrantedMipBits(flags, driver.caps);
            // The raster stores its format as one byte, bits 8 to 15 of the format word, so code
            // and mip bits are joined before the shift.
            proposal->format = static_cast<std::uint8_t>((std::int32_t(entry->formatCode) | mipBits) >> 8);
            // The granted mip bits count here, not the requested ones, so a refused mip request
            // does not force powers of two.
            FitTexture(proposal, driver.caps, mipBits != 0);
            return 1;
        }
        default:
            RaiseCoreError(ErrorInvalidRasterFormat);
            return 0;
    }
}

} // namespace engine
