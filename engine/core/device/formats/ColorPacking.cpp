/*
 * Converts single colours to packed pixel values and back with fixed arithmetic for each raster
 * format. PackColor and UnpackColor mirror each other case by case, and for the default format
 * each calls itself once with the camera's format. Formats without alpha bits use the value 0 for
 * a transparent pixel, so packing has to keep opaque colours away from it.
 */
#include "engine/core/device/formats/ColorPacking.h"

#include "engine/core/raster/Raster.h"

namespace engine {
namespace {

// A colour-keyed format never turns an opaque colour into the key.
std::uint32_t NotKey(std::uint32_t value) {
    // The value 1 is the lowest blue bit, the smallest visible change to black.
    return value == 0 ? 1 : value;
}

// The cut to the low 8 bits is relied on: shifts such as v >> 8 still carry the higher channels.
std::uint8_t Byte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

bool PackColor(Rgba color, std::int32_t format, std::int32_t cameraFormat, std::uint32_t* pixel) {
    const std::uint32_t r = color.red;
    const std::uint32_t g = color.green;
    const std::uint32_t b = color.blue;
    const std::uint32_t a = color.alpha;
    *pixel = 0;
    switch (format & RasterFormatPixelMask) {
        // The top bit of alpha moves from bit 7 to bit 15, so alpha 128 and above sets it and 127
        // and below does not.
        case RasterFormat1555:
            *pixel = (r / 8) << 10 | (g / 8) << 5 | b / 8 | (a & 0x80) << 8;
            return true;
        // Dropping the low bits can turn a dark colour into 0: 7, 3, 7 packs to 0 and becomes 1 if
        // its alpha is not 0.
        case RasterFormat565:
            *pixel = a == 0 ? 0 : NotKey((r / 8) << 11 | (g / 4) << 5 | b / 8);
            return true;
        case RasterFormat4444:
            *pixel = (r / 16) << 8 | (g & 0xF0) | b / 16 | (a / 16) << 12;
            return true;
        case RasterFormat8888:
            *pixel = a << 24 | r << 16 | g << 8 | b;
            return true;
        case RasterFormat888:
            *pixel = a == 0 ? 0 : NotKey(r << 16 | g << 8 | b);
            return true;
        case RasterFormatDefault: {
            const std::int32_t camera = cameraFormat & RasterFormatPixelMask;
            // Refusing a camera format that is itself the default one stops the recursion.
            if (camera == RasterFormatDefault || !PackColor(color, camera, 0, pixel)) {
                return false;
            }
            *pixel = a == 0 ? 0 : NotKey(*pixel);
            return true;
        }
        default:
            return false;
    }
}

bool UnpackColor(std::uint32_t pixel, std::int32_t format, std::int32_t cameraFormat, Rgba* color) {
    const std::uint32_t v = pixel;
    switch (format & RasterFormatPixelMask) {
        // The freed low bits stay 0 and are not filled in, so a full 5-bit channel, 31, comes back
        // as 248 and not 255.
        case RasterFormat1555:
            *color = {Byte((v / 128) & 0xF8), Byte((v / 4) & 0xF8), Byte(v * 8), Byte((v & 0x8000) != 0 ? 255 : 0)};
            return true;
        case RasterFormat565:
            *color = {Byte((v / 256) & 0xF8), Byte((v / 8) & 0xFC), Byte(v * 8), Byte(v == 0 ? 0 : 255)};
            return true;
        case RasterFormat4444:
            *color = {Byte((v / 16) & 0xF0), Byte(v & 0xF0), Byte((v * 16) & 0xF0), Byte((v / 256) & 0xF0)};
            return true;
        case RasterFormat8888:
            *color = {Byte(v >> 16), Byte(v >> 8), Byte(v), Byte(v >> 24)};
            return true;
        case RasterFormat888:
            *color = {Byte(v >> 16), Byte(v >> 8), Byte(v), Byte(v == 0 ? 0 : 255)};
            return true;
        case RasterFormatDefault: {
            const std::int32_t camera = cameraFormat & RasterFormatPixelMask;
            if (camera == RasterFormatDefault || !UnpackColor(pixel, camera, 0, color)) {
                return false;
            }
            // Replaces the alpha that the camera format gave: under the key convention, a 1555
            // pixel of 0x001F is opaque although its alpha bit is clear.
            color->alpha = pixel == 0 ? 0 : 255;
            return true;
        }
        default:
            // On failure `color` is left as it was, while PackColor sets its pixel to 0.
            return false;
    }
}

} // namespace engine
