/*
 * Converts single colours and whole pictures between the engine's images and device rasters, in
 * both directions. A picture conversion first checks that the two depths go together, then locks
 * the pixels and, for palettised rasters, the palette, and hands the area common to both to one of
 * four loops. Images hold one byte per index or four bytes per colour, while rasters pack 4-bit
 * indices in pairs, keep palettes as 32-bit words and store direct colours in their own pixel
 * format. The locks end with the scope, so every return path gives them back.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/formats/ColorPacking.h"
#include "engine/core/device/formats/PixelChannels.h"
#include "engine/core/device/rasters/RasterExtension.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// A lock (of level 0, or of the palette) for the length of a conversion, unless the raster holds one already.
template <StandardFunction Lock, StandardFunction Unlock, std::int32_t HeldFlags>
class ScopedLock {
public:
    ScopedLock(Raster* raster, std::int32_t mode) : raster_(raster) {
        // A raster that is locked already is used as it is. taken_ then stays false and the
        // destructor leaves the caller's lock in place.
        if (!Held()) {
            void* locked = nullptr;
            taken_ = Lock(&locked, raster, mode) != 0;
        }
    }
    ~ScopedLock() {
        if (taken_) {
            Unlock(nullptr, raster_, 0);
        }
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    // Asks the raster's flags and not taken_, so it answers yes for a lock of the caller's as well
    // as for one taken here. Callers test it after construction to learn whether the pixels can be
    // reached.
    bool Held() const { return (raster_->privateFlags & HeldFlags) != 0; }

private:
    Raster* raster_;
    bool taken_ = false;
};

using PixelsLock = ScopedLock<StdRasterLock, StdRasterUnlock, RasterLockedRead | RasterLockedWrite>;
using PaletteLock =
    ScopedLock<StdRasterLockPalette, StdRasterUnlockPalette, RasterPaletteLockedRead | RasterPaletteLockedWrite>;

// Lets a caller raise the error and return failure in one statement.
std::int32_t Refuse(std::int32_t code) {
    RaiseCoreError(code);
    return 0;
}

std::uint8_t* ImageRow(const Image* image, std::int32_t y) {
    return image->pixels + std::ptrdiff_t{y} * image->stride;
}

std::uint8_t* RasterRow(const Raster* raster, std::int32_t y) {
    return raster->pixels + std::ptrdiff_t{y} * raster->stride;
}

// The palette entry of an index byte of the image; a 4-bit image counts only the low 4 bits.
Rgba PaletteColor(const Image* image, std::uint8_t index) {
    // The entry count is a power of two, so one less serves as the mask: with 16 entries the byte
    // 0x3A picks entry 10.
    const std::size_t mask = std::size_t(ImagePaletteEntries(image->depth)) - 1;
    Rgba color{};
    std::memcpy(&color, image->palette + (index & mask) * 4, 4);
    return color;
}

// Raster palettes keep alpha in the top byte, then red, green and blue: 0x80FF4020 gives red 0xFF,
// green 0x40, blue 0x20 and alpha 0x80. ColorWord is the exact reverse.
Rgba WordColor(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)};
}

std::uint32_t ColorWord(Rgba color) {
    return std::uint32_t{color.alpha} << 24 | std::uint32_t{color.red} << 16 | std::uint32_t{color.green} << 8 |
           color.blue;
}

// Index `x` of a raster row: 4-bit rows hold two, the low nibble first.
std::uint8_t RasterIndex(const std::uint8_t* row, std::int32_t depth, std::int32_t x) {
    if (depth == 8) {
        return row[x];
    }
    // From the byte 0xB4, an even x gets 4 and an odd x gets 11.
    const std::uint8_t pair = row[x / 2];
    return static_cast<std::uint8_t>((x & 1) == 0 ? pair & 0x0F : pair >> 4);
}

// Puts a pixel together byte by byte, lowest first, so the bytes 0x34 0x12 read as 0x1234. This
// also serves 3-byte pixels, which have no integer type of their own and may start at any address.
std::uint32_t ReadValue(const std::uint8_t* row, std::int32_t bytes, std::int32_t x) {
    std::uint32_t value = 0;
    for (std::int32_t i = 0; i < bytes; ++i) {
        value |= std::uint32_t{row[x * bytes + i]} << (8 * i);
    }
    return value;
}

// The counterpart of ReadValue. Only the low `bytes` bytes are stored, so a 2-byte pixel does not
// spill into its neighbour.
void WriteValue(std::uint8_t* row, std::int32_t bytes, std::int32_t x, std::uint32_t value) {
    for (std::int32_t i = 0; i < bytes; ++i) {
        row[x * bytes + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

struct Area {
    std::int32_t width;
    std::int32_t height;
};

// Only the part both have is converted.
Area Common(const Image* image, const Raster* raster) {
    return {std::min(image->width, raster->width), std::min(image->height, raster->height)};
}

std::int32_t PalettisedToImage(Image* image, const Raster* raster, Area area) {
    for (std::int32_t y = 0; y < area.height; ++y) {
        const std::uint8_t* in = RasterRow(raster, y);
        std::uint8_t* out = ImageRow(image, y);
        for (std::int32_t x = 0; x < area.width; ++x) {
            const std::uint8_t index = RasterIndex(in, raster->depth, x);
            // A 32-bit image has no use for indices, so each one is looked up in the raster's
            // palette and written as a colour. Otherwise the index is kept, one to a byte even in
            // a 4-bit image.
            if (image->depth == 32) {
                const Rgba color = WordColor(raster->palette[index]);
                std::memcpy(out + std::ptrdiff_t{x} * 4, &color, 4);
            } else {
                out[x] = index;
            }
        }
    }
    if (image->depth != 32) {
        // The count follows the raster: 16 entries for 4 bits, 256 for 8. When a 4-bit raster
        // fills an 8-bit image, the image's other entries stay as they were.
        const std::int32_t entries = 1 << raster->depth;
        for (std::int32_t i = 0; i < entries; ++i) {
            const Rgba color = WordColor(raster->palette[i]);
            std::memcpy(image->palette + std::ptrdiff_t{i} * 4, &color, 4);
        }
    }
    return 1;
}

std::int32_t DirectToImage(Image* image, const Raster* raster, Area area) {
    // The channel layout is worked out once for the whole picture, from the format kept in the
    // raster's extension. Only 32-bit images get here, so each output pixel is a whole Rgba.
    const PixelChannels channels = ChannelSetUp(RasterExtensionOf(raster)->pixelFormat->format);
    const std::int32_t bytes = raster->depth / 8;
    for (std::int32_t y = 0; y < area.height; ++y) {
        const std::uint8_t* in = RasterRow(raster, y);
        auto* out = reinterpret_cast<Rgba*>(ImageRow(image, y));
        for (std::int32_t x = 0; x < area.width; ++x) {
            out[x] = UnpackPixel(channels, ReadValue(in, bytes, x));
        }
    }
    return 1;
}

std::int32_t ImageToPalettised(Raster* raster, const Image* image, Area area) {
    for (std::int32_t y = 0; y < area.height; ++y) {
        const std::uint8_t* in = ImageRow(image, y);
        std::uint8_t* out = RasterRow(raster, y);
        // Both sides hold one index per byte here, so the row is copied as it stands. Rows are
        // still taken one at a time because the strides may differ.
        if (raster->depth == 8) {
            std::memcpy(out, in, std::size_t(area.width));
            continue;
        }
        // Two image bytes make one raster byte, the first in the low nibble: the indices 1, 2, 3,
        // 4, 5 become 0x21, 0x43, 0x05. With an odd width the last high nibble is written as 0.
        for (std::int32_t x = 0; x < area.width; x += 2) {
            const std::uint8_t high = x + 1 < area.width ? in[x + 1] & 0x0F : 0;
            out[x / 2] = static_cast<std::uint8_t>((in[x] & 0x0F) | high << 4);
        }
    }
    // The image decides how many entries are written, so a 4-bit image in an 8-bit raster sets
    // only the first 16.
    const std::int32_t entries = ImagePaletteEntries(image->depth);
    for (std::int32_t i = 0; i < entries; ++i) {
        raster->palette[i] = ColorWord(PaletteColor(image, static_cast<std::uint8_t>(i)));
    }
    return 1;
}

std::int32_t ImageToDirect(Raster* raster, const Image* image, Area area) {
    const PixelChannels channels = ChannelSetUp(RasterExtensionOf(raster)->pixelFormat->format);
    const KeyThresholds& thresholds = Driver().thresholds;
    const std::int32_t bytes = raster->depth / 8;
    for (std::int32_t y = 0; y < area.height; ++y) {
        const std::uint8_t* in = ImageRow(image, y);
        std::uint8_t* out = RasterRow(raster, y);
        for (std::int32_t x = 0; x < area.width; ++x) {
            Rgba color{};
            // Palettised images are looked up pixel by pixel, so both kinds of image go through
            // the same packing with the driver's key thresholds.
            if (image->depth == 32) {
                std::memcpy(&color, in + std::ptrdiff_t{x} * 4, 4);
            } else {
                color = PaletteColor(image, in[x]);
            }
            WriteValue(out, bytes, x, PackPixel(channels, thresholds, color));
        }
    }
    return 1;
}

bool Palettised(std::int32_t depth) {
    return depth == 4 || depth == 8;
}

bool Direct(std::int32_t depth) {
    return depth == 16 || depth == 24 || depth == 32;
}

} // namespace

std::int32_t StdPackColor(void* pixel, void* color, std::int32_t format) {
    // The driver's camera format code goes along with the requested format. The pixel is handed on
    // as a 32-bit word, so the caller must give room for four bytes even for a smaller format.
    return PackColor(*static_cast<const Rgba*>(color), format, std::int32_t(Driver().cameraFormatCode),
                     static_cast<std::uint32_t*>(pixel))
               ? 1
               : 0;
}

std::int32_t StdUnpackColor(void* color, void* pixel, std::int32_t format) {
    // Reads the pixel as a full 32-bit word, as StdPackColor hands it out.
    return UnpackColor(*static_cast<const std::uint32_t*>(pixel), format, std::int32_t(Driver().cameraFormatCode),
                       static_cast<Rgba*>(color))
               ? 1
               : 0;
}

std::int32_t StdImageFromRaster(void* target, void* source, std::int32_t) {
    auto* image = static_cast<Image*>(target);
    auto* raster = static_cast<Raster*>(source);
    // An image of another depth gets a plain 0 with no error raised, unlike a raster whose depth
    // does not suit the image.
    if (image->depth != 4 && image->depth != 8 && image->depth != 32) {
        return 0;
    }
    const bool toIndices = image->depth != 32;
    // Indices can only come from indices, as no palette is ever built from direct colours. An
    // 8-bit raster also needs an 8-bit image, since an index such as 200 does not fit in 4 bits. A
    // 32-bit image takes every known raster depth.
    if (toIndices ? !(raster->depth == 4 || (raster->depth == 8 && image->depth == 8))
                  : !(Palettised(raster->depth) || Direct(raster->depth))) {
        return Refuse(ErrorInvalidDepth);
    }
    const PixelsLock pixels(raster, RasterLockRead);
    if (!pixels.Held()) {
        return 0;
    }
    const Area area = Common(image, raster);
    if (!Palettised(raster->depth)) {
        return DirectToImage(image, raster, area);
    }
    // Taken only for palettised rasters and after the pixels, so it is given back before them when
    // the function returns.
    const PaletteLock palette(raster, RasterLockRead);
    return palette.Held() ? PalettisedToImage(image, raster, area) : 0;
}

std::int32_t StdRasterFromImage(void* target, void* source, std::int32_t) {
    auto* raster = static_cast<Raster*>(target);
    const auto* image = static_cast<const Image*>(source);
    // A raster of 4 bits takes only 4-bit images, one of 8 bits only palettised ones, and a direct-colour raster
    // any image of a known depth.
    const bool fits = raster->depth == 4   ? image->depth == 4
                      : raster->depth == 8 ? Palettised(image->depth)
                                           : Direct(raster->depth) && (Palettised(image->depth) || image->depth == 32);
    if (!fits) {
        // Only a palettised raster raises the error; for the other depths the refusal is a plain
        // 0.
        return Palettised(raster->depth) ? Refuse(ErrorInvalidFormat) : 0;
    }
    const PixelsLock pixels(raster, RasterLockWrite);
    if (!pixels.Held()) {
        return 0;
    }
    const Area area = Common(image, raster);
    if (!Palettised(raster->depth)) {
        return ImageToDirect(raster, image, area);
    }
    // The palette is locked for writing too, because the image's colours replace the raster's
    // along with its indices.
    const PaletteLock palette(raster, RasterLockWrite);
    return palette.Held() ? ImageToPalettised(raster, image, area) : 0;
}

} // namespace engine
