#pragma once

#include "engine/core/raster/Raster.h"
#include "platform/ddraw/Palette.h"
#include "platform/ddraw/PixelFormat.h"
#include "platform/ddraw/Surface.h"

#include <cstdint>

namespace engine {

struct CameraExtension;

// A pixel format shared by a raster and its sub-rasters, freed when the last of them lets it go.
struct SharedPixelFormat {
    std::int32_t references;
    platform::ddraw::PixelFormat format;
};

// The driver's block in every raster, made by the raster's creation and destroyed by its destruction.
struct RasterExtension {
    bool colorKey;                                          // the surface was made with a source colour key
    platform::ddraw::Ref<platform::ddraw::Surface> surface; // level 0; a sub-raster's is its parent's
    SharedPixelFormat* pixelFormat;
    platform::ddraw::Ref<platform::ddraw::Palette> palette;
    std::uint8_t lockedLevel;
    CameraExtension* camera; // one of the windowed cameras drawing into the raster, or null
};

RasterExtension* RasterExtensionOf(const Raster* raster);
// The surface a raster shows (its parent's for a sub-raster); null for a raster without one, the engine's empty
// raster among them, which has no block of the device at all.
platform::ddraw::Surface* SurfaceOf(const Raster* raster);

SharedPixelFormat* SharedPixelFormatCreate(const platform::ddraw::PixelFormat& format);
void SharedPixelFormatRelease(SharedPixelFormat* shared);

} // namespace engine
