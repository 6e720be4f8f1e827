/*
 * Makes and destroys the surface, palette and pixel format behind a raster. StdRasterCreate builds
 * the driver's block in place, checks the format and then makes a surface by the raster's type, or
 * shares the screen's own for depth and camera rasters in full screen. StdRasterSubRaster instead
 * points a raster at its parent's surface and pixel format. A creation that fails tears its block
 * down through Refuse, and StdRasterDestroy does so for a finished raster once it is no longer the
 * target or tied to a camera.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/device/camera/CameraContext.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/formats/RasterFormatCode.h"
#include "engine/core/device/rasters/RasterExtension.h"

#include <array>
#include <cstring>
#include <new>

namespace engine {
namespace {

using namespace platform::ddraw;

// The raster's format byte holds the format word shifted down by 8, so the mip flags are shifted
// the same way to be tested against it.
constexpr std::int32_t kMipBitsInFormatByte = (RasterFormatMipmap | RasterFormatAutoMipmap) >> 8;

// A surface of the raster's size from a description; its description read back, or false.
bool MakeSurface(const SurfaceDesc& model, Raster* raster, RasterExtension* extension, SurfaceDesc& made) {
    // Works on a copy, because the model is a template shared by other rasters and must not take
    // on this one's size.
    SurfaceDesc desc = model;
    desc.width = static_cast<std::uint32_t>(raster->width);
    desc.height = static_cast<std::uint32_t>(raster->height);
    if (Failed(Driver().directDraw->CreateSurface(desc, extension->surface))) {
        return false;
    }
    extension->surface->GetSurfaceDesc(made);
    return true;
}

// The raster takes a surface from a description, its depth and row length from what was made.
bool MakeOwnSurface(const SurfaceDesc& model, Raster* raster, RasterExtension* extension) {
    SurfaceDesc made;
    if (!MakeSurface(model, raster, extension, made)) {
        return false;
    }
    // The pitch and the actual format are known only once the surface exists, so they come from
    // the description read back.
    raster->depth = static_cast<std::int32_t>(PixelFormatDepth(made.pixelFormat));
    raster->stride = made.pitch;
    extension->pixelFormat->format = made.pixelFormat;
    return true;
}

// The raster shares one of the screen's surfaces.
void ShareSurface(Surface* surface, const SurfaceDesc& desc, Raster* raster, RasterExtension* extension) {
    extension->surface = Ref<Surface>(surface);
    // Writes into the shared format, which StdRasterCreate has to allocate before it calls any of
    // the surface makers.
    extension->pixelFormat->format = desc.pixelFormat;
    raster->depth = static_cast<std::int32_t>(PixelFormatDepth(desc.pixelFormat));
    raster->stride = desc.pitch;
}

bool MakeTexture(Raster* raster, RasterExtension* extension, const TextureFormatEntry& entry, bool mipmapped) {
    SurfaceDesc model = entry.surfaceTemplate;
    if (mipmapped) {
        model.caps.caps |= SurfaceCap::MipMap | SurfaceCap::Complex;
    }
    extension->colorKey = (model.flags & DescFlag::SourceColorKey) != 0;
    SurfaceDesc made;
    if (!MakeSurface(model, raster, extension, made)) {
        return false;
    }
    extension->pixelFormat->format = model.pixelFormat;
    raster->depth = static_cast<std::int32_t>(model.pixelFormat.bitCount);
    // Stays 0 while the texture is unlocked; StdRasterLock puts in the pitch of the locked level.
    raster->stride = 0;
    if (entry.paletteFlags == 0) {
        return true;
    }
    // A paletted texture gets its palette at once, with all entries 0: 16 of them for the 4-bit
    // flag, otherwise 256. If this fails the whole creation fails, and Refuse drops the surface
    // already made.
    const std::array<PaletteEntry, 256> black{};
    const std::size_t size = (entry.paletteFlags & PaletteFlag::Bits4) != 0 ? 16 : 256;
    return Succeeded(
               Driver().directDraw->CreatePalette(entry.paletteFlags, {black.data(), size}, extension->palette)) &&
           Succeeded(extension->surface->SetPalette(extension->palette.Get()));
}

bool CreateTexture(Raster* raster, RasterExtension* extension, const TextureFormatList& list, bool keepMipBits) {
    // The mip flags are masked out of the search, as they say nothing about the pixel layout.
    const TextureFormatEntry* entry = FindTextureFormat(
        list, std::uint32_t(RasterFormatWord(raster) & (RasterFormatPal8 | RasterFormatPal4 | RasterFormatPixelMask)));
    if (entry == nullptr) {
        entry = list.defaultFormat;
    }
    // Camera textures pass false, so they lose their mip flags and are made with a single level.
    const std::uint8_t mipBits = keepMipBits ? raster->format & kMipBitsInFormatByte : 0;
    // The format byte is rewritten to the entry chosen, so after a fall back to the default it
    // tells what the raster got rather than what was asked for.
    raster->format = static_cast<std::uint8_t>(entry->formatCode >> 8) | mipBits;
    return MakeTexture(raster, extension, *entry, mipBits != 0);
}

bool CreateZBuffer(Raster* raster, RasterExtension* extension) {
    D3D7Driver& driver = Driver();
    // Success without a surface: the raster is marked as not allocated and SurfaceOf gives null
    // for it.
    if (driver.selectedEntry->noZBuffer) {
        raster->flags |= RasterDontAllocate;
        raster->depth = 0;
        raster->stride = 0;
        return true;
    }
    // In full screen the raster shares the screen's depth buffer; in a window it gets one of its
    // own size.
    if (DriverIsFullScreen()) {
        ShareSurface(driver.globalContext.zBuffer.Get(), driver.zBufferDesc, raster, extension);
        return true;
    }
    return MakeOwnSurface(driver.zTemplate, raster, extension);
}

bool CreateCamera(Raster* raster, RasterExtension* extension) {
    D3D7Driver& driver = Driver();
    if (DriverIsFullScreen()) {
        ShareSurface(driver.globalContext.backBuffer.Get(), driver.primaryDesc, raster, extension);
        return true;
    }
    return MakeOwnSurface(driver.cameraTemplate, raster, extension);
}

// Lets go of what a raster holds of the device, and of the block itself.
void DestroyExtension(RasterExtension* extension) {
    // The pixel format is a plain counted pointer that the destructor would not release, so it
    // goes first, while the block still holds it.
    SharedPixelFormatRelease(extension->pixelFormat);
    extension->~RasterExtension();
}

// The raster failed to be made: what was made for it goes.
std::int32_t Refuse(RasterExtension* extension) {
    DestroyExtension(extension);
    return 0;
}

} // namespace

std::int32_t StdRasterCreate(void*, void* target, std::int32_t flags) {
    auto* raster = static_cast<Raster*>(target);
    RasterExtension* extension = RasterExtensionOf(raster);
    raster->type = static_cast<std::uint8_t>(flags & kRasterTypeMask);
    raster->flags = static_cast<std::uint8_t>(flags & kRasterFlagsMask);
    raster->pixels = nullptr;
    // The block is raw memory of the raster's free list.
    new (extension) RasterExtension{};
    // Noted before the validation is handed the raster, so that a request for depth 0 can still be
    // recognised below.
    const std::int32_t requestedDepth = raster->depth;
    if (ValidateRasterFormat(flags, raster) == 0) {
        return Refuse(extension);
    }
    // The screen's format is a starting value that the surface makers overwrite; a raster that
    // leaves early without a surface keeps it.
    extension->pixelFormat = SharedPixelFormatCreate(Driver().primaryDesc.pixelFormat);
    if (extension->pixelFormat == nullptr) {
        return Refuse(extension);
    }
    // An empty raster is valid but gets no surface. Its depth becomes 16 if the caller gave 0, and
    // otherwise stays as validated.
    if (raster->width == 0 || raster->height == 0) {
        raster->flags |= RasterDontAllocate;
        raster->stride = 0;
        raster->depth = requestedDepth == 0 ? 16 : raster->depth;
        return 1;
    }
    // The block and its pixel format are ready at this point, but no surface is made.
    if ((raster->flags & RasterDontAllocate) != 0) {
        return 1;
    }
    bool made = false;
    const TextureFormatTables& formats = Driver().formats;
    switch (raster->type) {
        case RasterTypeNormal:
            made = MakeOwnSurface(Driver().normalTemplate, raster, extension);
            break;
        case RasterTypeZBuffer:
            made = CreateZBuffer(raster, extension);
            break;
        case RasterTypeCamera:
            made = CreateCamera(raster, extension);
            break;
        case RasterTypeTexture:
            made = CreateTexture(raster, extension, formats.textures, true);
            if (!made) {
                RaiseDeviceError("Failed to create DD Surface for Texture");
            }
            break;
        case RasterTypeCameraTexture:
            made = CreateTexture(raster, extension, formats.cameraTextures, false);
            if (!made) {
                RaiseDeviceError("Failed to create DD Surface for Camera Texture");
            }
            break;
        default:
            RaiseCoreError(ErrorInvalidRasterFormat);
            break;
    }
    return made ? 1 : Refuse(extension);
}

std::int32_t StdRasterDestroy(void*, void* target, std::int32_t) {
    auto* raster = static_cast<Raster*>(target);
    // Otherwise later fills and draws would reach a destroyed raster through the driver state.
    if (Driver().target.raster == raster) {
        Driver().target = {};
    }
    // Needs the block, so it has to come before the block is destroyed.
    ForgetRasterCameras(RasterExtensionOf(raster));
    DestroyExtension(RasterExtensionOf(raster));
    // Frees the copy of a palette lock that was not ended; after an unlock this is already null.
    EngineFree(raster->palette);
    raster->palette = nullptr;
    raster->width = 0;
    raster->height = 0;
    raster->stride = 0;
    raster->type = 0;
    raster->flags = 0;
    raster->privateFlags = 0;
    raster->format = 0;
    return 1;
}

std::int32_t StdRasterSubRaster(void* target, void* source, std::int32_t) {
    auto* subRaster = static_cast<Raster*>(target);
    const auto* parent = static_cast<const Raster*>(source);
    RasterExtension* extension = RasterExtensionOf(subRaster);
    const RasterExtension* parentExtension = RasterExtensionOf(parent);
    // The format from the sub-raster's own creation is released before its pointer is replaced, or
    // it would leak. The parent's format then gains a holder: a count of 1 becomes 2, and it
    // outlives whichever raster is destroyed first.
    SharedPixelFormatRelease(extension->pixelFormat);
    subRaster->stride = parent->stride;
    subRaster->depth = parent->depth;
    subRaster->type = parent->type;
    subRaster->format = parent->format;
    subRaster->pixels = nullptr;
    extension->pixelFormat = parentExtension->pixelFormat;
    ++extension->pixelFormat->references;
    extension->surface = parentExtension->surface;
    return 1;
}

} // namespace engine
