#pragma once

#include "engine/core/Raster.h"
#include "engine/core/RenderDevice.h"
#include "platform/ddraw/Surface.h"

namespace engine {

// The Direct3D 7 driver's device record, to give to EngineSetDevice. EngineOpen's parameter is the address of a
// variable holding the program's platform::window::GlWindow*.
const RenderDevice* D3D7GetDeviceRecord();

// The surface of a raster, for callers that bind textures themselves; null for a raster without one.
platform::ddraw::Surface* D3D7RasterGetTextureSurface(const Raster* raster);

} // namespace engine
