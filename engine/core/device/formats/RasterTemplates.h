#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

// The descriptions z-buffer, camera and normal rasters are made from, with their raster format codes, from the
// screen's pixel format and the chosen device's z-buffer format. A software rasteriser keeps its surfaces in
// system memory; a device that keys colours gets normal rasters keyed on black.
void BuildRasterTemplates(D3D7Driver& driver, bool softwareRasteriser, bool colorKey);

} // namespace engine
