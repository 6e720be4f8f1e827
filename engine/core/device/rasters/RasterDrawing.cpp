/*
 * Fills the current target raster and draws other rasters into it, whole, colour-keyed or scaled.
 * The target lives in the driver state: StdSetRasterTarget stores it with its offsets and clip
 * rectangle, and the fills and draws read it from there, so it has to be set first. Rectangles are
 * clipped in the target's own coordinates and then shifted to surface coordinates for a device
 * blit. A draw whose blit is not available or fails goes to the pixel loop in SoftwareDraw
 * instead. Without a target the result is 0, while a draw or fill clipped away counts as success.
 */
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/rasters/DrawClipping.h"
#include "engine/core/device/rasters/RasterExtension.h"

#include <cstring>

namespace engine {
namespace {

using namespace platform::ddraw;

// Turns a position and size into the edges a blit takes, moved by the raster's place within its
// surface. A rectangle at 10, 20 of size 30 by 40 with offsets 5 and 6 gives 15, 26, 45, 66.
Rect OnSurface(const EngineRect& rect, std::int32_t xOffset, std::int32_t yOffset) {
    return {rect.x + xOffset, rect.y + yOffset, rect.x + xOffset + rect.width, rect.y + yOffset + rect.height};
}

// The bytes that are not copied stay 0, so a 16-bit pixel can be compared with a 32-bit mask. The
// copy also spares the pixel from having to be aligned.
std::uint32_t ReadValue(const std::uint8_t* pixel, std::int32_t bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, pixel, std::size_t(bytes));
    return value;
}

// Which source pixels a transparent draw leaves out, by the source's depth. A 32-bit format without alpha keeps
// its fourth byte 0 and marks a clear pixel by the colour 0, as the 24-bit one does.
class Transparency {
public:
    explicit Transparency(const Raster* source)
        : depth_(source->depth), keyed_((RasterFormatWord(source) & RasterFormatPixelMask) == RasterFormat888) {
        const PixelFormat& screen = Driver().primaryDesc.pixelFormat;
        // The mask comes from the screen's format, not the source's. It stays 0 when the screen
        // has no alpha.
        if ((screen.flags & PixelFormatFlag::AlphaPixels) != 0 && screen.alphaMask != 0) {
            alphaMask16_ = screen.alphaMask;
        }
    }

    bool Opaque(const std::uint8_t* pixel) const {
        switch (depth_) {
            case 16: {
                const std::uint32_t value = ReadValue(pixel, 2);
                // With a mask of 0x8000 the value 0x8000 is drawn and 0x7FFF is left out; without
                // a mask just the value 0 is left out.
                return alphaMask16_ != 0 ? (value & alphaMask16_) != 0 : value != 0;
            }
            case 24:
                return (pixel[0] | pixel[1] | pixel[2]) != 0;
            default:
                return keyed_ ? (pixel[0] | pixel[1] | pixel[2]) != 0 : pixel[3] != 0;
        }
    }

private:
    std::int32_t depth_;
    bool keyed_;
    std::uint32_t alphaMask16_ = 0;
};

// The two rasters locked for a software draw: the source to read, the target to write.
class DrawLocks {
public:
    DrawLocks(Raster* source, Raster* target) : source_(source), target_(target) {
        std::uint8_t* pixels = nullptr;
        // The pointer handed out is not used: SoftwareDraw takes the pixels and stride that the
        // lock leaves in each raster.
        sourceLocked_ = StdRasterLock(&pixels, source, RasterLockRead) != 0;
        // The target is tried only once the source is locked, so targetLocked_ alone tells that
        // both are held.
        targetLocked_ = sourceLocked_ && StdRasterLock(&pixels, target, RasterLockWrite) != 0;
    }
    ~DrawLocks() {
        if (targetLocked_) {
            StdRasterUnlock(nullptr, target_, 0);
        }
        if (sourceLocked_) {
            StdRasterUnlock(nullptr, source_, 0);
        }
    }
    // A copy would unlock the same rasters a second time.
    DrawLocks(const DrawLocks&) = delete;
    DrawLocks& operator=(const DrawLocks&) = delete;

    bool Held() const { return targetLocked_; }

private:
    Raster* source_;
    Raster* target_;
    bool sourceLocked_ = false;
    bool targetLocked_ = false;
};

// Steps through the source as the destination advances: an accumulator that starts at minus the destination's
// size gains the source's size at each destination pixel, and the source moves on while it is not negative.
class SourceStepper {
public:
    SourceStepper(std::int32_t sourceSize, std::int32_t destinationSize)
        : sourceSize_(sourceSize), destinationSize_(destinationSize), error_(-destinationSize) {}

    std::int32_t Position() const { return position_; }
    void Advance() {
        // After n steps the position is n * source / destination, rounded down, so it stays inside
        // the source. A source of 2 over a destination of 4 gives 0, 0, 1, 1, and 4 over 2 gives
        // 0, 2. A destination size of 0 would keep this loop running for ever; SoftwareDraw steps
        // only inside loops bounded by that size.
        for (error_ += sourceSize_; error_ >= 0; error_ -= destinationSize_) {
            ++position_;
        }
    }

private:
    std::int32_t sourceSize_;
    std::int32_t destinationSize_;
    std::int32_t error_;
    std::int32_t position_ = 0;
};

std::int32_t SoftwareDraw(Raster* source, const ClippedDraw& draw, bool transparent) {
    Raster* target = Driver().target.raster;
    // Pixels are copied as raw bytes with no conversion, so both depths must agree, and depths
    // below 16 are refused.
    if (source->depth != target->depth || source->depth < 16) {
        return 0;
    }
    const DrawLocks locks(source, target);
    if (!locks.Held()) {
        return 0;
    }
    const std::int32_t bytes = source->depth / 8;
    const Transparency transparency(source);
    SourceStepper rows(draw.source.height, draw.destination.height);
    for (std::int32_t y = 0; y < draw.destination.height; ++y, rows.Advance()) {
        // The lock has already moved pixels to the raster's own corner of the surface, so the
        // offsets a blit needs must not be added here.
        const std::uint8_t* in = source->pixels + std::ptrdiff_t{draw.source.y + rows.Position()} * source->stride;
        std::uint8_t* out = target->pixels + std::ptrdiff_t{draw.destination.y + y} * target->stride;
        // Every row starts again at the left of the source. With equal widths the stepper moves
        // one source pixel for each destination pixel.
        SourceStepper columns(draw.source.width, draw.destination.width);
        for (std::int32_t x = 0; x < draw.destination.width; ++x, columns.Advance()) {
            const std::uint8_t* pixel = in + std::ptrdiff_t{draw.source.x + columns.Position()} * bytes;
            if (!transparent || transparency.Opaque(pixel)) {
                std::memcpy(out + std::ptrdiff_t{draw.destination.x + x} * bytes, pixel, std::size_t(bytes));
            }
        }
    }
    return 1;
}

// A device that keys colours draws with its own blit, keyed on the source's colour key.
bool KeyedBlit(Raster* source, const ClippedDraw& draw) {
    if ((Driver().caps.triangleCaps.textureCaps & platform::d3d::TextureCap::Transparency) == 0) {
        return false;
    }
    const RasterTarget& target = Driver().target;
    const Rect dest = OnSurface(draw.destination, target.xOffset, target.yOffset);
    const Rect from = OnSurface(draw.source, source->xOffset, source->yOffset);
    return Succeeded(
        SurfaceOf(target.raster)->Blt(&dest, SurfaceOf(source), &from, BltFlag::KeySource | BltFlag::Wait, nullptr));
}

// Nothing is left to draw once a draw is clipped away.
std::int32_t DrawTransparent(Raster* source, bool visible, const ClippedDraw& draw) {
    if (!visible) {
        return 1;
    }
    // A blit that is unsupported or fails leaves the draw to the software loop, whose result is
    // then the draw's.
    return KeyedBlit(source, draw) ? 1 : SoftwareDraw(source, draw, true);
}

bool HasTarget() {
    return SurfaceOf(Driver().target.raster) != nullptr;
}

// The same value is a depth or a colour, depending on the type of the target raster.
std::int32_t Fill(const EngineRect& rect, std::uint32_t value) {
    const RasterTarget& target = Driver().target;
    Surface* surface = SurfaceOf(target.raster);
    if (surface == nullptr) {
        return 0;
    }
    ClippedDraw area{};
    // A fill stays inside the target, which may be a sub-raster of a larger surface.
    if (!ClipDraw(target.clip, rect, {0, 0}, area)) {
        return 1;
    }
    const Rect dest = OnSurface(area.destination, target.xOffset, target.yOffset);
    BltFx fx;
    std::uint32_t flags = BltFlag::Wait;
    switch (target.raster->type) {
        case RasterTypeZBuffer:
            fx.fillDepth = value;
            flags |= BltFlag::DepthFill;
            break;
        case RasterTypeNormal:
        case RasterTypeCamera:
        case RasterTypeTexture:
        case RasterTypeCameraTexture:
            fx.fillColor = value;
            flags |= BltFlag::ColorFill;
            break;
        default:
            // Other raster types are left untouched, and the fill still reports success.
            return 1;
    }
    return Succeeded(surface->Blt(&dest, nullptr, nullptr, flags, &fx)) ? 1 : 0;
}

EngineRect WholeOf(const Raster* raster, EnginePoint at) {
    return {at.x, at.y, raster->width, raster->height};
}

} // namespace

std::int32_t StdSetRasterTarget(void*, void* raster, std::int32_t) {
    auto* target = static_cast<Raster*>(raster);
    if (SurfaceOf(target) == nullptr) {
        // The raster drawn into before is no longer the caller's target.
        Driver().target = {};
        return 0;
    }
    // The clip is in the raster's own coordinates, with the offsets kept apart until a blit is
    // made. A sub-raster at 64, 32 of size 100 by 50 has the clip 0, 0, 100, 50.
    Driver().target = {target, target->xOffset, target->yOffset, {0, 0, target->width, target->height}};
    return 1;
}

std::int32_t StdFillRect(void*, void* rect, std::int32_t value) {
    return Fill(*static_cast<const EngineRect*>(rect), static_cast<std::uint32_t>(value));
}

std::int32_t StdFillRaster(void*, void*, std::int32_t value) {
    // Fill checks for a target before it uses the rectangle, so no check is needed here.
    return Fill(Driver().target.clip, static_cast<std::uint32_t>(value));
}

std::int32_t StdDrawRaster(void* raster, void* position, std::int32_t) {
    auto* source = static_cast<Raster*>(raster);
    if (!HasTarget()) {
        return 0;
    }
    ClippedDraw draw{};
    const bool visible =
        ClipDraw(Driver().target.clip, WholeOf(source, *static_cast<const EnginePoint*>(position)), {0, 0}, draw);
    return DrawTransparent(source, visible, draw);
}

// The rectangle gives the destination and the whole raster is the source, so differing sizes
// stretch or shrink the picture, in the blit and in the software loop alike.
std::int32_t StdDrawRasterScaled(void* raster, void* rect, std::int32_t) {
    auto* source = static_cast<Raster*>(raster);
    if (!HasTarget()) {
        return 0;
    }
    ClippedDraw draw{};
    const bool visible =
        ClipScaledDraw(Driver().target.clip, *static_cast<const EngineRect*>(rect), WholeOf(source, {0, 0}), draw);
    return DrawTransparent(source, visible, draw);
}

// Copies the clear pixels too: the blit carries no key flag, and the fallback is told not to test
// for transparency.
std::int32_t StdCopyRaster(void* raster, void* position, std::int32_t) {
    auto* source = static_cast<Raster*>(raster);
    const RasterTarget& target = Driver().target;
    if (!HasTarget()) {
        return 0;
    }
    ClippedDraw draw{};
    if (!ClipDraw(target.clip, WholeOf(source, *static_cast<const EnginePoint*>(position)), {0, 0}, draw)) {
        return 1;
    }
    const Rect dest = OnSurface(draw.destination, target.xOffset, target.yOffset);
    const Rect from = OnSurface(draw.source, source->xOffset, source->yOffset);
    Surface* surface = SurfaceOf(target.raster);
    if (Succeeded(surface->Blt(&dest, SurfaceOf(source), &from, BltFlag::Wait, nullptr))) {
        return 1;
    }
    return SoftwareDraw(source, draw, false);
}

} // namespace engine
