/*
 * Opens a raster's pixels and palette to the processor and closes them again. A pixel lock maps
 * one mip level and puts its address and pitch into the raster, whose former values are saved
 * there until the unlock. A palette lock hands out an allocated copy of the entries, which the
 * unlock writes back if the lock was for writing. Private flags record the kind of lock, and the
 * unlocks act on them, so each successful lock has to be paired with its unlock.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/rasters/RasterExtension.h"
#include "engine/core/device/rasters/SurfaceLocks.h"
#include "engine/core/texture/Texture.h"

#include <array>

namespace engine {
namespace {

using namespace platform::ddraw;

constexpr std::int32_t kPaletteLockNoRead = 0x4;

// Gives the number of palette entries, with 0 for a raster that has no palette format.
std::int32_t PaletteSize(const Raster* raster) {
    const std::int32_t word = RasterFormatWord(raster);
    if ((word & RasterFormatPal4) != 0) {
        return 16;
    }
    return (word & RasterFormatPal8) != 0 ? 256 : 0;
}

// Pixel and palette locks share this mapping by passing their own pair of flags; a mode with both
// bits yields both flags.
std::uint8_t PrivateFlagsFor(std::int32_t mode, std::uint8_t read, std::uint8_t write) {
    return static_cast<std::uint8_t>(((mode & RasterLockRead) != 0 ? read : 0) |
                                     ((mode & RasterLockWrite) != 0 ? write : 0));
}

} // namespace

std::int32_t StdRasterLock(void* out, void* target, std::int32_t modeAndLevel) {
    auto* raster = static_cast<Raster*>(target);
    RasterExtension* extension = RasterExtensionOf(raster);
    const std::int32_t mode = modeAndLevel & (RasterLockRead | RasterLockWrite);
    const std::int32_t level = RasterLockLevelOf(modeAndLevel);
    // The surface is tested first, so the pixel format is read only for a raster that has one.
    // FourCC formats are refused.
    if (SurfaceOf(raster) == nullptr || (extension->pixelFormat->format.flags & PixelFormatFlag::FourCC) != 0 ||
        mode == 0) {
        return 0;
    }
    Surface* surface = SurfaceLevel(extension->surface.Get(), level);
    if (surface == nullptr) {
        RaiseCoreError(ErrorNoSuchLevel);
        return 0;
    }
    SurfaceDesc desc;
    std::uint8_t* memory = nullptr;
    switch (mode) {
        case RasterLockRead:
            memory = SurfaceLockRead(surface, desc);
            break;
        case RasterLockWrite:
            memory = SurfaceLockWrite(surface, desc);
            break;
        // Just the read and write bits together arrive here, as a mode of 0 was refused above.
        default:
            memory = SurfaceLockReadWrite(surface, desc);
            break;
    }
    if (memory == nullptr) {
        RaiseDeviceError("Failed to lock D3D surface");
        return 0;
    }
    // There is one set of saved values, so a raster must be unlocked before it is locked again.
    raster->savedWidth = raster->width;
    raster->savedHeight = raster->height;
    raster->savedStride = raster->stride;
    // Moves from the surface's corner to the raster's own. With offsets 4 and 8, a pitch of 1024
    // and a depth of 16 that is 8 * 1024 + 4 * 2 = 8200 bytes.
    raster->pixels = memory + std::ptrdiff_t{raster->yOffset} * desc.pitch +
                     std::ptrdiff_t{raster->xOffset} * ((raster->depth + 7) / 8);
    raster->stride = desc.pitch;
    // The description covers the whole level, so only a raster that is its own parent takes its
    // size; a sub-raster keeps its smaller one.
    if (raster->parent == raster) {
        raster->width = static_cast<std::int32_t>(desc.width);
        raster->height = static_cast<std::int32_t>(desc.height);
    }
    extension->lockedLevel = static_cast<std::uint8_t>(level);
    raster->privateFlags |= PrivateFlagsFor(mode, RasterLockedRead, RasterLockedWrite);
    *static_cast<std::uint8_t**>(out) = raster->pixels;
    return 1;
}

std::int32_t StdRasterUnlock(void*, void* target, std::int32_t) {
    auto* raster = static_cast<Raster*>(target);
    RasterExtension* extension = RasterExtensionOf(raster);
    // The level comes from the lock, since the unlock's own argument is ignored.
    Surface* surface = SurfaceLevel(extension->surface.Get(), extension->lockedLevel);
    if (surface == nullptr) {
        RaiseCoreError(ErrorNoSuchLevel);
        return 0;
    }
    if (SurfaceUnlock(surface) == 0) {
        RaiseDeviceError("Failed to unlock D3D surface");
        return 0;
    }
    raster->width = raster->savedWidth;
    raster->height = raster->savedHeight;
    raster->stride = raster->savedStride;
    raster->pixels = nullptr;
    // Worked out before the next line clears the flag it depends on.
    const bool wroteLevelZero = (raster->privateFlags & RasterLockedWrite) != 0 && extension->lockedLevel == 0;
    raster->privateFlags &= static_cast<std::uint8_t>(~(RasterLockedRead | RasterLockedWrite));
    // The smaller levels of an automatically mipmapped texture follow every change of level 0.
    if (wroteLevelZero && (RasterFormatWord(raster) & RasterFormatAutoMipmap) != 0) {
        TextureRasterGenerateMipLevels(raster, nullptr);
    }
    return 1;
}

std::int32_t StdRasterLockPalette(void* out, void* target, std::int32_t mode) {
    auto* raster = static_cast<Raster*>(target);
    const RasterExtension* extension = RasterExtensionOf(raster);
    // A copy left by an earlier palette lock is dropped before a new one is made.
    EngineFree(raster->palette);
    raster->palette = nullptr;
    const std::int32_t size = PaletteSize(raster);
    if (size == 0 || !extension->palette) {
        *static_cast<std::uint32_t**>(out) = raster->palette;
        return 0;
    }
    auto* words = static_cast<std::uint32_t*>(EngineMalloc(std::size_t(size) * sizeof(std::uint32_t)));
    if (words == nullptr) {
        return 0;
    }
    // With this bit the copy is not filled from the palette, so the caller has to write all of its
    // entries before an unlock that stores them.
    if ((mode & kPaletteLockNoRead) == 0) {
        std::array<PaletteEntry, 256> entries{};
        extension->palette->GetEntries(0, {entries.data(), std::size_t(size)});
        for (std::int32_t i = 0; i < size; ++i) {
            const PaletteEntry& entry = entries[std::size_t(i)];
            // Red 0x12, green 0x34, blue 0x56 and flags 0 become 0x00123456.
            // StdRasterUnlockPalette takes the word apart in the same order.
            words[i] = std::uint32_t{entry.flags} << 24 | std::uint32_t{entry.red} << 16 |
                       std::uint32_t{entry.green} << 8 | entry.blue;
        }
    }
    raster->palette = words;
    raster->privateFlags |= PrivateFlagsFor(mode, RasterPaletteLockedRead, RasterPaletteLockedWrite);
    *static_cast<std::uint32_t**>(out) = words;
    return 1;
}

std::int32_t StdRasterUnlockPalette(void*, void* target, std::int32_t) {
    auto* raster = static_cast<Raster*>(target);
    const RasterExtension* extension = RasterExtensionOf(raster);
    if (raster->palette == nullptr) {
        return 0;
    }
    // After a lock for reading alone, changes to the copy are discarded.
    if ((raster->privateFlags & RasterPaletteLockedWrite) != 0 && extension->palette) {
        std::array<PaletteEntry, 256> entries{};
        const std::int32_t size = PaletteSize(raster);
        for (std::int32_t i = 0; i < size; ++i) {
            const std::uint32_t word = raster->palette[i];
            entries[std::size_t(i)] = {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                                       static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)};
        }
        extension->palette->SetEntries(0, {entries.data(), std::size_t(size)});
    }
    raster->privateFlags &= static_cast<std::uint8_t>(~(RasterPaletteLockedRead | RasterPaletteLockedWrite));
    EngineFree(raster->palette);
    raster->palette = nullptr;
    return 1;
}

// Walks the chain of levels from level 0; a raster without a surface counts 0 and still succeeds.
std::int32_t StdRasterCountMipLevels(void* out, void* target, std::int32_t) {
    std::int32_t count = 0;
    for (Surface* surface = SurfaceOf(static_cast<Raster*>(target)); surface != nullptr;
         surface = SurfaceNextLevel(surface)) {
        ++count;
    }
    *static_cast<std::int32_t*>(out) = count;
    return 1;
}

} // namespace engine
