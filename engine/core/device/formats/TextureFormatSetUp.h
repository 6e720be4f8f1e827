#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

// Reads what the started device can do and builds what rasters are made from: the raster templates, the texture
// and camera-texture format lists with their defaults, the choice table, and (for a device that keys colours) the
// key thresholds. False, with the device error recorded, when the device cannot tell or offers no texture format
// the engine can use.
bool TextureFormatsSetUp(D3D7Driver& driver, platform::d3d::Device& device);

} // namespace engine
