/*
 * Finds the driver's block at a fixed offset from a raster's address, and counts the holders of a
 * shared pixel format. The offset is read from the driver state on each call.
 */
#include "engine/core/device/rasters/RasterExtension.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

RasterExtension* RasterExtensionOf(const Raster* raster) {
    return reinterpret_cast<RasterExtension*>(reinterpret_cast<std::uintptr_t>(raster) +
                                              static_cast<std::uintptr_t>(Driver().rasterExtensionOffset));
}

platform::ddraw::Surface* SurfaceOf(const Raster* raster) {
    return raster != nullptr && raster->parent != nullptr ? RasterExtensionOf(raster)->surface.Get() : nullptr;
}

SharedPixelFormat* SharedPixelFormatCreate(const platform::ddraw::PixelFormat& format) {
    auto* shared = static_cast<SharedPixelFormat*>(EngineMalloc(sizeof(SharedPixelFormat)));
    if (shared != nullptr) {
        // The creator is the first holder and owes one release.
        shared->references = 1;
        shared->format = format;
    }
    return shared;
}

void SharedPixelFormatRelease(SharedPixelFormat* shared) {
    // Null is accepted, so a block whose format was never made can be released too.
    if (shared != nullptr && --shared->references == 0) {
        EngineFree(shared);
    }
}

} // namespace engine
