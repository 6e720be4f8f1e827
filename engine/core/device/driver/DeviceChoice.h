#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

// Chooses the 3D device of a display adapter into its entry: among the devices with perspective-correct
// textures a later one wins unless it gives up hardware rasterisation or hardware transform and lighting the
// current one has; then its z-buffer format, the smallest depth of at least 16 bits. False when there is no such
// device, or it needs a z-buffer and offers no format.
bool ChooseDevice(platform::ddraw::DirectDraw& directDraw, DisplayDriverEntry& entry);

} // namespace engine
