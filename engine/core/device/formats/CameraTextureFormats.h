#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

// Lists the formats of surfaces that can be both textures and targets of the 3D device, one entry per raster
// format code, and chooses the list's defaults. False, with the device error recorded, when DirectDraw cannot
// list them.
bool ListCameraTextureFormats(D3D7Driver& driver, bool softwareRasteriser, bool alphaPalette);

} // namespace engine
