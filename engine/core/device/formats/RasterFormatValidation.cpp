/*
 * Checks the format and depth a raster asks for against what the driver was set up with, and fills
 * in what the request left open. ValidateRasterFormat picks the path by raster type: normal,
 * camera and z-buffer rasters are compared with one code, texture kinds are looked up in the
 * driver's format lists. Both paths settle the depth through TakeDepth, and a refusal raises a
 * core error and returns 0. The driver's templates and lists must be built beforehand.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/formats/RasterFormatCode.h"

namespace engine {
namespace {

constexpr std::int32_t kMipBits = RasterFormatMipmap | RasterFormatAutoMipmap;
constexpr std::int32_t kCodeBits = RasterFormatPal4 | RasterFormatPal8 | RasterFormatPixelMask;

std::int32_t Refuse(std::int32_t code) {
    RaiseCoreError(code);
    return 0;
}

std::uint8_t FormatByte(std::uint32_t word) {
    // Keeps bits 8 to 15 of the word; the bits on either side are lost.
    return static_cast<std::uint8_t>(word >> 8);
}

// Depth 0 takes the format's depth; any other must be it.
std::int32_t TakeDepth(Raster* raster, std::int32_t formatDepth) {
    if (raster->depth == 0) {
        raster->depth = formatDepth;
    } else if (raster->depth != formatDepth) {
        return Refuse(ErrorInvalidDepth);
    }
    return 1;
}

// Normal, camera and z-buffer rasters have the one format of their kind.
std::int32_t ValidateFixed(std::int32_t flags, Raster* raster, std::uint32_t code, std::int32_t depth) {
    const std::int32_t given = flags & kCodeBits;
    // Mipmap bits are refused here. A request without code bits accepts the format the kind has;
    // one that names a format must name exactly that one.
    if ((flags & kMipBits) != 0 || (given != 0 && std::uint32_t(given) != code)) {
        return Refuse(ErrorInvalidRasterFormat);
    }
    raster->format = FormatByte(code);
    return TakeDepth(raster, depth);
}

const TextureFormatEntry* EntryByDepth(const TextureFormatList& list, std::int32_t flags, std::int32_t depth) {
    // A palette bit without pixel bits does not name a full format, so no entry is picked from the
    // depth and the request is refused.
    if ((flags & (RasterFormatPal4 | RasterFormatPal8)) != 0) {
        return nullptr;
    }
    switch (depth) {
        case 0:
            return list.defaultFormat != nullptr ? list.defaultFormat
                                                 : (list.format888 != nullptr ? list.format888 : list.format8888);
        case 16:
            // TextureFormatsChooseDefaults takes the default from 565, 555, 1555 and 4444, so it
            // serves as the 16-bit entry.
            return list.defaultFormat;
        case 24:
            return list.format888;
        case 32:
            return list.format8888;
        default:
            return nullptr;
    }
}

std::int32_t ValidateTexture(std::int32_t flags, Raster* raster, const TextureFormatList& list, bool keepMipBits) {
    const TextureFormatEntry* entry = (flags & RasterFormatPixelMask) == 0
                                          ? EntryByDepth(list, flags, raster->depth)
                                          : FindTextureFormat(list, std::uint32_t(flags & kCodeBits));
    if (entry == nullptr) {
        return Refuse(ErrorInvalidRasterFormat);
    }
    // The depth is settled before the format is stored, so a refused request leaves the raster as
    // it was.
    if (TakeDepth(raster, std::int32_t(entry->surfaceTemplate.pixelFormat.bitCount)) == 0) {
        return 0;
    }
    // A camera texture may ask for mipmaps without being refused, but the bits are dropped from
    // the stored format.
    const std::uint32_t mipBits = keepMipBits ? std::uint32_t(flags & kMipBits) : 0;
    raster->format = FormatByte(mipBits | entry->formatCode);
    return 1;
}

} // namespace

std::int32_t ValidateRasterFormat(std::int32_t flags, Raster* raster) {
    const D3D7Driver& driver = Driver();
    switch (flags & kRasterTypeMask) {
        case RasterTypeNormal:
        case RasterTypeCamera:
            return ValidateFixed(flags, raster, driver.cameraFormatCode,
                                 std::int32_t(PixelFormatDepth(driver.cameraTemplate.pixelFormat)));
        case RasterTypeZBuffer:
            return ValidateFixed(flags, raster, driver.zFormatCode,
                                 std::int32_t(PixelFormatDepth(driver.zTemplate.pixelFormat)));
        case RasterTypeTexture:
            return ValidateTexture(flags, raster, driver.formats.textures, true);
        case RasterTypeCameraTexture:
            return ValidateTexture(flags, raster, driver.formats.cameraTextures, false);
        default:
            return Refuse(ErrorInvalidRasterFormat);
    }
}

} // namespace engine
